// fills DRAWING… [--json]: the rows "Přidat" gives for each whole drawing.
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/DrawingRows.h"
#include "cli/FillText.h"
#include "fill/CFill.h"
#include "host/app/DrawingFile.h"
#include "host/model/HostApplication.h"
#include "palette/exchange/FillJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

int RunFills(const Arguments& args)
{
    args.allowOnly({QStringLiteral("--json")});
    if (args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz fills potřebuje aspoň jednu kresbu.")};
    const bool json = args.flag(QStringLiteral("--json"));
    host::HostApplication& app = Host();
    return ForEachFile(args.files, [&](const QString& path) {
        std::unique_ptr<desktop::DrawingFile> file = desktop::DrawingFile::open(path, app);
        const std::shared_ptr<host::DocumentModel> model = file->document();
        struct Close {
            host::HostApplication& app;
            host::DocumentModel& doc;
            ~Close() { app.closeDocument(doc); }
        } close{app, *model};
        const std::vector<FillRow> rows = CollectRows(*app.document(model));
        if (json) {
            QJsonArray list;
            for (size_t i = 0; i < rows.size(); ++i) {
                QJsonObject row;
                row.insert(QStringLiteral("row"), qint64(i + 1));
                row.insert(QStringLiteral("key"), rows[i].key);
                row.insert(QStringLiteral("objects"), rows[i].shapes.size());
                row.insert(QStringLiteral("description"), FillText(rows[i].fill->OriginalSet()));
                row.insert(QStringLiteral("fill"), FillToJson(rows[i].fill->OriginalSet()));
                list.append(row);
            }
            QJsonObject result;
            result.insert(QStringLiteral("file"), path);
            result.insert(QStringLiteral("rows"), list);
            out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
            return;
        }
        for (size_t i = 0; i < rows.size(); ++i)
            out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                    .arg(path)
                    .arg(i + 1)
                    .arg(rows[i].key)
                    .arg(rows[i].shapes.size())
                    .arg(FillText(rows[i].fill->OriginalSet())));
    });
}

}  // namespace cli
