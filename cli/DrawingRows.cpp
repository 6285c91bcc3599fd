#include "cli/DrawingRows.h"

#include "cli/CliMessageBoxes.h"
#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "replace/FillGrouping.h"
#include "replace/FillKey.h"
#include "replace/frmEditGraphic.h"

#include <QHash>
#include <QStringList>

namespace cli {

namespace {
// A failure the fill record reported (and was answered Abort) ends the file.
[[noreturn]] void refused(const QString& what)
{
    throw Error(ErrNo::HostMemberFailed, what);
}
}  // namespace

std::vector<FillRow> CollectRows(word::Document& document)
{
    // The working list: every object of the drawing, groups opened up, in the host's order.
    QList<std::shared_ptr<word::Shape>> work;
    std::shared_ptr<word::Shapes> shapes = document.Shapes();
    const long count = shapes->Count();
    work.reserve(count);
    for (long i = 1; i <= count; ++i) {
        std::shared_ptr<word::Shape> shape = shapes->Item(i);
        if (shape->Type() == word::shape::Group)
            frmEditGraphic::ShapeToCollection(*shape->GroupItems(), work);
        else
            work.append(std::move(shape));
    }

    std::vector<FillProfile> profiles(size_t(work.size()), RefusedFillProfile());
    for (qsizetype i = 0; i < work.size(); ++i) {
        std::shared_ptr<word::FillFormat> fill;
        try {
            fill = work[i]->Fill();
        } catch (const Error&) {
            continue;  // a shape whose fill cannot be had is like no other
        }
        if (fill)
            profiles[size_t(i)] = ReadFillProfile(*fill);
    }

    std::vector<FillRow> rows;
    QHash<QString, int> keys;
    for (const std::vector<size_t>& members : GroupByFill(profiles)) {
        FillRow row;
        row.shapes.reserve(qsizetype(members.size()));
        for (size_t m : members)
            row.shapes.append(std::move(work[qsizetype(m)]));
        row.fill = std::make_shared<CFill>();
        try {
            std::shared_ptr<word::FillFormat> first = row.shapes.front()->Fill();
            row.fill->SaveOriginalFormat(*first);
        } catch (const Error& e) {
            refused(e.description());
        }
        // The record reports a refused read itself (answered Abort here).
        if (const QString report = CliMessageBoxes::instance().take(); !report.isEmpty())
            refused(report);
        // Fills the comparison cannot tell apart, yet did not group (a refused read), get
        // their row's place after the key, so every row has a key of its own.
        QString key = FillKey(profiles[members.front()]);
        const int seen = keys[key]++;
        if (seen > 0)
            key += QStringLiteral("-%1").arg(seen + 1);
        row.key = key;
        rows.push_back(std::move(row));
    }
    return rows;
}

int Discolour(word::Document& document, std::vector<FillRow>& rows)
{
    int changed = 0;
    std::shared_ptr<word::Shapes> shapes = document.Shapes();
    for (FillRow& row : rows) {
        if (!row.fill->Change() || row.shapes.isEmpty())
            continue;
        QStringList names;
        names.reserve(row.shapes.size());
        for (const auto& shape : row.shapes)
            names.append(shape->Name());
        std::shared_ptr<word::FillFormat> fill = shapes->Range(names)->Fill();
        row.fill->SetFormat(*fill);
        row.fill->ApplyChange();
        ++changed;
    }
    return changed;
}

}  // namespace cli
