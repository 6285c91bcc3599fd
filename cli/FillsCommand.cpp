// fills DRAWING… [--json]: the rows "Přidat" gives for each whole drawing.
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/DrawingRows.h"
#include "cli/FillText.h"
#include "cli/OpenedDrawing.h"
#include "common/services/PaintLibrary.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/app/DrawingFile.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/FillJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {
// The fill record, with the description behind a paint key (an SVG gradient or pattern), so
// that the fill can be given to another drawing (recolour --map KEY='{...}').
QJsonObject fillJson(const FillParameters& fill)
{
    // FillToJson gives the plain record. A user-defined texture whose name is a paint key also
    // gets the paint's description under "Paint", because the key alone does not carry the
    // gradient or pattern.
    QJsonObject json = FillToJson(fill);
    if (fill.Type == word::fill::Textured && fill.TextureType == word::fill::UserDefinedTexture
        && IsPaintKey(fill.TextureName))
        json.insert(QStringLiteral("Paint"), PaintDescription(fill.TextureName));
    return json;
}
}  // namespace

int RunFills(const Arguments& args)
{
    // Only --json and the option for files outside the drawing's folder are accepted here.
    args.allowOnly({QStringLiteral("--json"), kAllowFilesOutside});
    if (args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz fills potřebuje aspoň jednu kresbu.")};
    const bool json = args.flag(QStringLiteral("--json"));
    host::HostApplication& app = Host();
    // The status of the whole call is whatever ForEachFile returns after running this body for
    // each path.
    return ForEachFile(args.files, [&](const QString& path) {
        // Opening this drawing first closes the one the previous file left open, so only one
        // drawing is held at a time.
        OpenedDrawing drawing(path, app, args.flag(kAllowFilesOutside));
        const ReplacementRows rows = CollectRows(app, drawing.model());
        if (json) {
            QJsonArray list;
            // Rows count from 1, the same numbering recolour --rows uses.
            for (int k = 1; k <= rows.count(); ++k) {
                const ReplacementRow& r = *rows.row(k);
                QJsonObject row;
                row.insert(QStringLiteral("row"), qint64(k));
                row.insert(QStringLiteral("key"), r.key);
                row.insert(QStringLiteral("objects"), qint64(r.shapes.size()));
                // Both the description and the record come from OriginalSet, the fill as read from
                // the drawing.
                row.insert(QStringLiteral("description"), FillText(r.fill->OriginalSet()));
                row.insert(QStringLiteral("fill"), fillJson(r.fill->OriginalSet()));
                list.append(row);
            }
            QJsonObject result;
            result.insert(QStringLiteral("file"), path);
            result.insert(QStringLiteral("rows"), list);
            // One compact JSON object for each drawing, so each drawing takes exactly one line of
            // output.
            out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
            return;
        }
        // Without --json, each row is one tab-separated line: path, row number, key, number of
        // objects and the fill's description.
        for (int k = 1; k <= rows.count(); ++k) {
            const ReplacementRow& r = *rows.row(k);
            out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                    .arg(path)
                    .arg(k)
                    .arg(r.key)
                    .arg(r.shapes.size())
                    .arg(FillText(r.fill->OriginalSet())));
        }
    });
}

}  // namespace cli
