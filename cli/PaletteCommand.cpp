// palette list|show|export|import: the palettes of a database, to and from palette files.
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/FillText.h"
#include "common/Error.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/FillSample.h"
#include "palette/exchange/PaletteDatabase.h"
#include "palette/exchange/PaletteFormats.h"

#include <QFileInfo>

namespace cli {

namespace {

const QString kDb = QStringLiteral("--db");

int list(const Arguments& args)
{
    args.allowOnly({kDb});
    if (!args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz palette list nebere další slova.")};
    PaletteDatabase database(DatabasePath(args));
    for (const PaletteSummary& p : database.palettes())
        out(QStringLiteral("%1\t%2\t%3")
                .arg(p.name, p.count < 0 ? QStringLiteral("?") : QString::number(p.count), oneLine(p.description)));
    return Success;
}

int show(const Arguments& args)
{
    args.allowOnly({kDb, QStringLiteral("--json")});
    if (args.files.size() != 1)
        throw UsageError{QStringLiteral("Příkaz palette show čeká název jedné palety.")};
    PaletteDatabase database(DatabasePath(args));
    const PaletteFile palette = database.read(database.find(args.files.first()));
    if (args.flag(QStringLiteral("--json"))) {
        QStringList unused;
        std::fputs(FormatPalette(palette, PaletteFormat::Json, unused).constData(), stdout);
        return Success;
    }
    out(QStringLiteral("%1\t%2").arg(palette.name, oneLine(palette.description)));
    for (qsizetype i = 0; i < palette.entries.size(); ++i)
        out(QStringLiteral("%1\t%2").arg(i + 1).arg(FillText(palette.entries[i].fill)));
    return Success;
}

int exportPalette(const Arguments& args)
{
    args.allowOnly({kDb, QStringLiteral("-o")});
    if (args.files.size() != 1 || !args.has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("Použití: palette export NÁZEV -o SOUBOR.(gpl|ase|soc|json)")};
    const QString target = args.value(QStringLiteral("-o"));
    try {
        PaletteFormatOf(target);
    } catch (const Error& e) {
        throw UsageError{e.description()};
    }
    PaletteDatabase database(DatabasePath(args));
    const PaletteFile palette = database.read(database.find(args.files.first()));
    QStringList simplified;
    WritePaletteFile(palette, target, simplified);
    for (const QString& note : simplified)
        err(QStringLiteral("%1: %2").arg(target, note));
    out(QStringLiteral("%1\t%2\t%3").arg(palette.name).arg(palette.entries.size()).arg(target));
    return Success;
}

int importPalettes(const Arguments& args)
{
    args.allowOnly({kDb, QStringLiteral("--name")});
    if (args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz palette import potřebuje aspoň jeden soubor.")};
    if (args.has(QStringLiteral("--name")) && args.files.size() != 1)
        throw UsageError{QStringLiteral("Volba --name jde jen s jedním souborem.")};
    for (const QString& file : args.files) {
        try {
            PaletteFormatOf(file);
        } catch (const Error& e) {
            throw UsageError{e.description()};
        }
    }
    // A database named by --db that does not exist yet is made.
    const QString path = DatabasePath(args);
    std::unique_ptr<PaletteDatabase> database;
    try {
        if (args.has(kDb) && !QFileInfo::exists(path)) {
            database = PaletteDatabase::create(path);
            err(QStringLiteral("Vytvořena nová databáze palet %1.").arg(path));
        } else {
            database = std::make_unique<PaletteDatabase>(path);
        }
    } catch (const Error& e) {
        err(oneLine(e.description()));
        return SomeFailed;
    }
    host::HostApplication& app = Host();
    const auto preview = [&app](const FillParameters& fill) { return FillSamplePng(app, fill); };
    return ForEachFile(args.files, [&](const QString& file) {
        PaletteFile palette = ReadPaletteFile(file);
        if (args.has(QStringLiteral("--name")))
            palette.name = args.value(QStringLiteral("--name"));
        if (palette.name.isEmpty())
            palette.name = QFileInfo(file).completeBaseName();
        database->add(palette, preview);
        out(QStringLiteral("%1\t%2\t%3").arg(file, palette.name).arg(palette.entries.size()));
    });
}

}  // namespace

int RunPalette(const Arguments& args)
{
    if (args.subcommand == QLatin1String("list"))
        return list(args);
    if (args.subcommand == QLatin1String("show"))
        return show(args);
    if (args.subcommand == QLatin1String("export"))
        return exportPalette(args);
    if (args.subcommand == QLatin1String("import"))
        return importPalettes(args);
    throw UsageError{QStringLiteral("Neznámý příkaz palette %1 (list, show, export, import).").arg(args.subcommand)};
}

}  // namespace cli
