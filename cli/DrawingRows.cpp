#include "cli/DrawingRows.h"

#include "cli/CliMessageBoxes.h"
#include "cli/LeafFillProfile.h"
#include "common/Error.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/model/DocumentModel.h"
#include "host/model/HostApplication.h"
#include "replace/FillGrouping.h"
#include "replace/FillKey.h"

#include <QHash>

namespace cli {

namespace {
// A failure the fill record reported (and was answered Abort) ends the file.
[[noreturn]] void refused(const QString& what)
{
    throw Error(ErrNo::HostMemberFailed, what);
}
}  // namespace

std::vector<FillRow> CollectRows(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document)
{
    // The working list: every object of the drawing, groups opened up, in the host's order
    // (the order the dialog's collection walks the object model in).
    std::vector<host::ShapeNode*> work;
    work.reserve(document->count());
    for (const auto& shape : document->shapes())
        shape->forEachLeaf([&](host::ShapeNode& leaf) { work.push_back(&leaf); });

    std::vector<FillProfile> profiles;
    profiles.reserve(work.size());
    for (const host::ShapeNode* shape : work)
        profiles.push_back(LeafFillProfile(shape->fill));

    std::vector<FillRow> rows;
    QHash<QString, int> keys;
    for (const std::vector<size_t>& members : GroupByFill(profiles)) {
        FillRow row;
        row.shapes.reserve(members.size());
        for (size_t m : members)
            row.shapes.push_back(work[m]);
        row.fill = std::make_shared<CFill>();
        try {
            std::shared_ptr<word::FillFormat> first = app.shape(document, *row.shapes.front())->Fill();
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

int Discolour(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document,
              std::vector<FillRow>& rows)
{
    int changed = 0;
    for (FillRow& row : rows) {
        if (!row.fill->Change() || row.shapes.empty())
            continue;
        std::shared_ptr<word::FillFormat> fill = app.range(document, row.shapes)->Fill();
        row.fill->SetFormat(*fill);
        row.fill->ApplyChange();
        ++changed;
    }
    return changed;
}

}  // namespace cli
