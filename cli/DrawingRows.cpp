#include "cli/DrawingRows.h"

#include "cli/CliMessageBoxes.h"
#include "common/Error.h"
#include "common/Steps.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"

namespace cli {

namespace {
const QString kSource = QStringLiteral("tintomatique-cli");

// A failure reported (and answered Abort) ends the file, with the report as its message.
void throwReported()
{
    if (const QString report = CliMessageBoxes::instance().take(); !report.isEmpty())
        throw Error(ErrNo::HostMemberFailed, report);
}
}  // namespace

ReplacementRows CollectRows(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document)
{
    // Every object of the drawing, in the host's order (the order the dialog's collection
    // walks the object model in).
    std::vector<host::ShapeNode*> all;
    all.reserve(document->shapes().size());
    for (const auto& shape : document->shapes())
        all.push_back(shape.get());
    ReplacementRows rows;
    Steps steps(QStringLiteral("Při vyhledávání typů výplní v kresbě vznikla chyba..."), kSource);
    ReplacementRows::CollectHooks hooks;
    // A record the host refused (reported by the record itself) ends the collection.
    hooks.added = [](int) {
        throwReported();
        return true;
    };
    rows.collect(*app.range(document, std::move(all)), steps, 1, hooks);
    throwReported();
    return rows;
}

int Recolour(host::HostApplication& app, ReplacementRows& rows)
{
    Steps steps(QStringLiteral("Při převádění výplní došlo k chybě..."), kSource);
    const int changed = rows.recolour(app, steps);
    throwReported();
    return changed;
}

}  // namespace cli
