// recolour DRAWING… (--palette NAME [--db FILE] | --map KEY=FILL…) [--rows N,N… | --all]
//          (-o OUT | --in-place)
// A palette's fills go, in order, to the chosen rows (as "Načíst..." does for marked rows);
// a map gives the rows of named fills new fills; then "Pře&barvit", then the program's save.
#include "cli/CliMessageBoxes.h"
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/DrawingRows.h"
#include "cli/OpenedDrawing.h"
#include "common/Error.h"
#include "common/services/PaintLibrary.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/app/DrawingFile.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/FillJson.h"
#include "palette/exchange/PaletteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

namespace cli {

namespace {

struct MapEntry {
    QString key;
    QString fill;
};

QList<MapEntry> parseMap(const QStringList& values)
{
    QList<MapEntry> map;
    for (const QString& v : values) {
        const qsizetype eq = v.indexOf(QLatin1Char('='));
        if (eq <= 0 || eq + 1 >= v.size())
            throw UsageError{QStringLiteral("--map čeká KLÍČ=VÝPLŇ, ne \"%1\".").arg(v)};
        const QString fill = v.mid(eq + 1);
        int32_t rgb = 0;
        if (fill.startsWith(QLatin1Char('#')) && !ParseColorText(fill, rgb))
            throw UsageError{QStringLiteral("Barva \"%1\" není ve tvaru #rrggbb.").arg(fill)};
        if (fill.startsWith(QLatin1Char('{'))) {
            QJsonParseError error;
            const QJsonDocument json = QJsonDocument::fromJson(fill.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !json.isObject())
                throw UsageError{QStringLiteral("Popis výplně \"%1\" není platný JSON.").arg(fill)};
            try {
                FillFromJson(json.object());
            } catch (const Error& e) {
                throw UsageError{e.description()};
            }
        }
        map.append({v.left(eq), fill});
    }
    return map;
}

// The rows chosen by --rows (1-based, as the dialog counts them); every row when absent.
std::set<int> parseRows(const Arguments& args)
{
    std::set<int> rows;
    if (!args.has(QStringLiteral("--rows")))
        return rows;
    for (const QString& part : args.value(QStringLiteral("--rows")).split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1)
            throw UsageError{QStringLiteral("--rows čeká čísla řádků od 1 oddělená čárkou, ne \"%1\".").arg(part)};
        rows.insert(n);
    }
    return rows;
}

// The new fill a map gives to a row: another row's current fill by key, a colour, none or a
// JSON description (members left out keep the row's current values).
FillParameters mappedFill(const QString& fill, const ReplacementRow& row, const ReplacementRows& rows,
                          const QHash<QString, int>& rowOfKey)
{
    const FillParameters& current = row.fill->OriginalSet();
    if (fill == QLatin1String("none")) {
        FillParameters f = current;
        f.Visible = word::tri::False;
        return f;
    }
    int32_t rgb = 0;
    if (ParseColorText(fill, rgb)) {
        FillParameters f = SolidFill(rgb);
        f.BackColorRGB = current.BackColorRGB;
        f.Transparency = current.Transparency;
        return f;
    }
    if (fill.startsWith(QLatin1Char('{'))) {
        const QJsonObject json = QJsonDocument::fromJson(fill.toUtf8()).object();
        // A paint of another drawing comes with its description ("Paint", as fills --json gives it).
        if (json.value(QStringLiteral("Paint")).isString())
            RememberPaint(json.value(QStringLiteral("Paint")).toString());
        return FillFromJson(json, current);
    }
    if (const auto other = rowOfKey.constFind(fill); other != rowOfKey.constEnd())
        return rows.row(*other)->fill->OriginalSet();
    throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Výplň %1 v kresbě není.").arg(fill));
}

// Where a drawing is saved: beside itself, the file -o names, or in the folder -o names.
QString outputPath(const Arguments& args, const QString& path, const desktop::DrawingFile& file)
{
    if (args.flag(QStringLiteral("--in-place")))
        return {};
    QString target = args.value(QStringLiteral("-o"));
    if (args.files.size() == 1 && !QFileInfo(target).isDir())
        return target;
    const QFileInfo source(path);
    const QString name = file.needsSvgPath() ? source.completeBaseName() + QStringLiteral(".svg") : source.fileName();
    return QDir(target).filePath(name);
}

}  // namespace

int RunRecolour(const Arguments& args)
{
    args.allowOnly({QStringLiteral("--palette"), QStringLiteral("--db"), QStringLiteral("--map"),
                    QStringLiteral("--rows"), QStringLiteral("--all"), QStringLiteral("-o"),
                    QStringLiteral("--in-place"), kAllowFilesOutside});
    if (args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz recolour potřebuje aspoň jednu kresbu.")};
    const bool byPalette = args.has(QStringLiteral("--palette")), byMap = args.has(QStringLiteral("--map"));
    if (byPalette == byMap)
        throw UsageError{QStringLiteral("Zadejte buď --palette, nebo --map.")};
    if (args.has(QStringLiteral("--db")) && !byPalette)
        throw UsageError{QStringLiteral("Volba --db patří k --palette.")};
    if (args.has(QStringLiteral("--rows")) && args.flag(QStringLiteral("--all")))
        throw UsageError{QStringLiteral("Zadejte buď --rows, nebo --all.")};
    if (args.has(QStringLiteral("-o")) == args.flag(QStringLiteral("--in-place")))
        throw UsageError{QStringLiteral("Zadejte buď -o VÝSTUP, nebo --in-place.")};
    if (args.files.size() > 1 && args.has(QStringLiteral("-o")) && !QFileInfo(args.value(QStringLiteral("-o"))).isDir())
        throw UsageError{QStringLiteral("Pro více kreseb musí -o jmenovat existující složku.")};
    const std::set<int> chosen = parseRows(args);
    const QList<MapEntry> map = byMap ? parseMap(args.values(QStringLiteral("--map"))) : QList<MapEntry>();

    // The palette is read once for all drawings; an unknown one fails the whole call.
    std::unique_ptr<PaletteDatabase> database;
    PaletteSummary palette;
    if (byPalette) {
        try {
            database = std::make_unique<PaletteDatabase>(DatabasePath(args));
            palette = database->find(args.value(QStringLiteral("--palette")));
        } catch (const Error& e) {
            err(oneLine(e.description()));
            return SomeFailed;
        }
    }

    host::HostApplication& app = Host();
    return ForEachFile(args.files, [&](const QString& path) {
        OpenedDrawing drawing(path, app, args.flag(kAllowFilesOutside));
        desktop::DrawingFile* file = &drawing.file();
        const std::shared_ptr<host::DocumentModel> model = drawing.model();
        ReplacementRows rows = CollectRows(app, model);

        if (byPalette) {
            QList<CFill*> marked;
            for (int k = 1; k <= rows.count(); ++k)
                if (chosen.empty() || chosen.count(k))
                    marked.append(rows.row(k)->fill.get());
            database->give(palette, marked);
        } else {
            // Every row has a key of its own.
            QHash<QString, int> rowOfKey;
            rowOfKey.reserve(rows.count());
            for (int k = 1; k <= rows.count(); ++k)
                rowOfKey.insert(rows.row(k)->key, k);
            for (const MapEntry& m : map) {
                const auto found = rowOfKey.constFind(m.key);
                // A key of no row (a typo, or a fill of another drawing) changes nothing: told,
                // so that it does not pass for a recolouring; the other keys still apply.
                if (found == rowOfKey.constEnd()) {
                    err(QStringLiteral("%1: Řádek s klíčem %2 v kresbě není.").arg(path, m.key));
                    continue;
                }
                ReplacementRow& row = *rows.row(*found);
                const FillParameters f = mappedFill(m.fill, row, rows, rowOfKey);
                row.fill->NewSet() = f;
                row.fill->setNewVisible(f.Visible);  // marks the record changed
            }
        }
        if (const QString report = CliMessageBoxes::instance().take(); !report.isEmpty())
            throw Error(ErrNo::DatabaseError, report);

        const int changed = Recolour(app, rows);
        const QString target = outputPath(args, path, *file);
        if (target.isEmpty() && changed == 0) {
            out(QStringLiteral("%1\t0/%2\tbeze změny").arg(path).arg(rows.count()));
            return;
        }
        file->save(target);
        out(QStringLiteral("%1\t%2/%3\t%4").arg(path).arg(changed).arg(rows.count()).arg(file->path()));
    });
}

}  // namespace cli
