// recolour DRAWING… (--palette NAME [--db FILE] | --map KEY=FILL…) [--rows N,N… | --all]
//          (-o OUT | --in-place)
// A palette's fills go, in order, to the chosen rows (as "Načíst..." does for marked rows);
// a map gives the rows of named fills new fills; then "Pře&barvit", then the program's save.
#include "cli/CliMessageBoxes.h"
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/DrawingRows.h"
#include "cli/FillMap.h"
#include "cli/OpenedDrawing.h"
#include "common/Error.h"
#include "fill/CFill.h"
#include "host/app/DrawingFile.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/PaletteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <set>

namespace cli {

namespace {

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

// Where each drawing is saved (-o), worked out before any is opened: the file -o names, or
// the drawing's name in the folder -o names (a metafile's with .svg, as it is saved as SVG).
// Refuses a name the SVG it gets would not fit, and two drawings that would be written to
// the same file, the first result lost.
QStringList outputPaths(const Arguments& args)
{
    const QString target = args.value(QStringLiteral("-o"));
    if (args.files.size() == 1 && !QFileInfo(target).isDir()) {
        if (QFileInfo(target).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0)
            throw UsageError{QStringLiteral("Kresba se ukládá jako SVG: název %1 musí mít příponu .svg.").arg(target)};
        return {target};
    }
    QStringList paths;
    QHash<QString, QString> writtenFrom;
    for (const QString& file : args.files) {
        const QFileInfo source(file);
        const QString suffix = source.suffix().toLower();
        const bool metafile = suffix == QLatin1String("wmf") || suffix == QLatin1String("emf");
        const QString path =
            QDir(target).filePath(metafile ? source.completeBaseName() + QStringLiteral(".svg") : source.fileName());
        const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (const auto other = writtenFrom.constFind(absolute); other != writtenFrom.constEnd())
            throw UsageError{QStringLiteral("Kresby %1 a %2 by se obě zapsaly do %3; zapište je do různých složek.")
                                 .arg(*other, file, path)};
        writtenFrom.insert(absolute, file);
        paths.append(path);
    }
    return paths;
}

// --in-place replaces the drawing's file: one that is read-only is left alone, as editors do.
void checkWritable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;  // opening it says so
    // The mode's bits too: the superuser may write any file, yet a file without them is read-only.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!info.isWritable() || !(info.permissions() & anyWrite))
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Soubor je jen pro čtení; --in-place ho nepřepíše (výsledek zapíše -o)."));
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
    // A map names its rows by key: rows chosen by number would be left as they are.
    if (byMap && (args.has(QStringLiteral("--rows")) || args.flag(QStringLiteral("--all"))))
        throw UsageError{QStringLiteral("Volby --rows a --all patří k --palette; --map vybírá řádky klíči.")};
    if (args.has(QStringLiteral("-o")) == args.flag(QStringLiteral("--in-place")))
        throw UsageError{QStringLiteral("Zadejte buď -o VÝSTUP, nebo --in-place.")};
    if (args.files.size() > 1 && args.has(QStringLiteral("-o")) && !QFileInfo(args.value(QStringLiteral("-o"))).isDir())
        throw UsageError{QStringLiteral("Pro více kreseb musí -o jmenovat existující složku.")};
    const QStringList outputs = args.has(QStringLiteral("-o")) ? outputPaths(args) : QStringList();
    const std::set<int> chosen = parseRows(args);
    const QList<MapEntry> map = byMap ? ParseMap(args.values(QStringLiteral("--map"))) : QList<MapEntry>();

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

    // What the call names and a drawing lacks: rows beyond its count, keys of no row. One drawing
    // fails for it. In a batch a key or row may rightly be missing from some drawings: each
    // drawing tells it and goes on, and the call fails for what no drawing had.
    std::set<QString> keysUnmet;
    for (const MapEntry& m : map)
        keysUnmet.insert(m.key);
    std::set<int> rowsUnmet = chosen;
    const auto lacking = [&](const QString& path, const QStringList& missing) {
        if (missing.isEmpty())
            return;
        if (args.files.size() == 1)
            throw Error(ErrNo::SubscriptOutOfRange, missing.join(QLatin1Char(' ')));
        for (const QString& m : missing)
            err(QStringLiteral("%1: %2").arg(path, m));
    };

    host::HostApplication& app = Host();
    qsizetype index = -1;
    const int status = ForEachFile(args.files, [&](const QString& path) {
        const QString target = outputs.value(++index);
        if (target.isEmpty())
            checkWritable(path);
        OpenedDrawing drawing(path, app, args.flag(kAllowFilesOutside));
        desktop::DrawingFile* file = &drawing.file();
        const std::shared_ptr<host::DocumentModel> model = drawing.model();
        ReplacementRows rows = CollectRows(app, model);

        if (byPalette) {
            QStringList missing;
            for (const int k : chosen)
                if (k > rows.count())
                    missing.append(QStringLiteral("Kresba nemá řádek %1 (má jich %2).").arg(k).arg(rows.count()));
                else
                    rowsUnmet.erase(k);
            lacking(path, missing);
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
            QStringList missing;
            for (const MapEntry& m : map)
                if (!rowOfKey.contains(m.key))
                    missing.append(QStringLiteral("Řádek s klíčem %1 v kresbě není.").arg(m.key));
                else
                    keysUnmet.erase(m.key);
            lacking(path, missing);
            for (const MapEntry& m : map) {
                const auto found = rowOfKey.constFind(m.key);
                if (found == rowOfKey.constEnd())
                    continue;  // told above; the other keys still apply
                ReplacementRow& row = *rows.row(*found);
                const FillParameters f = MappedFill(m.fill, row, rows, rowOfKey);
                row.fill->NewSet() = f;
                row.fill->setNewVisible(f.Visible);  // marks the record changed
            }
        }
        if (const QString report = CliMessageBoxes::instance().take(); !report.isEmpty())
            throw Error(ErrNo::DatabaseError, report);

        const int changed = Recolour(app, rows);
        if (target.isEmpty() && changed == 0) {
            out(QStringLiteral("%1\t0/%2\tbeze změny").arg(path).arg(rows.count()));
            return;
        }
        file->save(target);
        out(QStringLiteral("%1\t%2/%3\t%4").arg(path).arg(changed).arg(rows.count()).arg(file->path()));
    });
    if (args.files.size() == 1)
        return status;
    for (const QString& key : keysUnmet)
        err(QStringLiteral("Řádek s klíčem %1 nemá žádná z kreseb.").arg(key));
    for (const int k : rowsUnmet)
        err(QStringLiteral("Řádek %1 nemá žádná z kreseb.").arg(k));
    return keysUnmet.empty() && rowsUnmet.empty() ? status : int(SomeFailed);
}

}  // namespace cli
