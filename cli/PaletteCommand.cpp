// palette list|show|export|import|rename|delete: the palettes of a database, to and from
// palette files.
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/FillText.h"
#include "common/Error.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/FillSample.h"
#include "palette/exchange/PaletteDatabase.h"
#include "palette/exchange/PaletteFormats.h"

#include <algorithm>
#include <QCollator>
#include <QFileInfo>
#include <QLocale>

namespace cli {

namespace {

// The option naming the palette database. Every subcommand accepts it, and DatabasePath resolves
// the path from the arguments.
const QString kDb = QStringLiteral("--db");
// This list is quoted in both usage errors of RunPalette.
const QString kSubcommands = QStringLiteral("list, show, export, import, rename, delete");

int list(const Arguments& args)
{
    args.allowOnly({kDb});
    if (!args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz palette list nebere další slova.")};
    // Each line printed holds the name, the entry count ("?" when the summary's count is negative)
    // and the description on one line.
    PaletteDatabase database(DatabasePath(args));
    // Listed in Czech order ("Šedá" before "Zelená"), whatever the user's language.
    QList<PaletteSummary> palettes = database.palettes();
    const QCollator czech{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    // A stable sort keeps the database's order for names the collator treats as equal.
    std::stable_sort(palettes.begin(), palettes.end(), [&](const PaletteSummary& a, const PaletteSummary& b) {
        return czech.compare(a.name, b.name) < 0;
    });
    for (const PaletteSummary& p : palettes)
        out(QStringLiteral("%1\t%2\t%3")
                .arg(p.name, p.count < 0 ? QStringLiteral("?") : QString::number(p.count), oneLine(p.description)));
    return Success;
}

int show(const Arguments& args)
{
    // --json prints FormatPalette's JSON as is. Without it, a header line is followed by one
    // numbered line for each fill.
    args.allowOnly({kDb, QStringLiteral("--json")});
    if (args.files.size() != 1)
        throw UsageError{QStringLiteral("Příkaz palette show čeká název jedné palety.")};
    PaletteDatabase database(DatabasePath(args));
    const PaletteFile palette = database.read(database.find(args.files.first()));
    if (args.flag(QStringLiteral("--json"))) {
        // FormatPalette reports what it simplified in this list. The JSON output ignores it.
        QStringList unused;
        // The formatted bytes are written straight to standard output, not through out().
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
    // The format is worked out from the target's extension before the database is opened. Its
    // Error is rethrown as a UsageError, so a bad name counts as a misuse of the command.
    try {
        PaletteFormatOf(target);
    } catch (const Error& e) {
        throw UsageError{e.description()};
    }
    PaletteDatabase database(DatabasePath(args));
    const PaletteFile palette = database.read(database.find(args.files.first()));
    QStringList simplified;
    // WritePaletteFile collects notes on what the target format could not keep. Each note goes to
    // standard error, prefixed with the target.
    WritePaletteFile(palette, target, simplified);
    for (const QString& note : simplified)
        err(QStringLiteral("%1: %2").arg(target, note));
    // Name, number of entries and target file, separated by tabs.
    out(QStringLiteral("%1\t%2\t%3").arg(palette.name).arg(palette.entries.size()).arg(target));
    return Success;
}

int importPalettes(const Arguments& args)
{
    args.allowOnly({kDb, QStringLiteral("--name")});
    if (args.files.isEmpty())
        throw UsageError{QStringLiteral("Příkaz palette import potřebuje aspoň jeden soubor.")};
    // --name would give every palette the same name, so it is refused with more than one file.
    if (args.has(QStringLiteral("--name")) && args.files.size() != 1)
        throw UsageError{QStringLiteral("Volba --name jde jen s jedním souborem.")};
    if (args.has(QStringLiteral("--name")) && args.value(QStringLiteral("--name")).trimmed().isEmpty())
        throw UsageError{QStringLiteral("Název palety (--name) nesmí být prázdný.")};
    // Every file's extension is checked before the database is opened, so one bad name fails the
    // whole call before anything is imported.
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
        // Only a database named by --db may be created. The default path goes through the plain
        // constructor.
        if (args.has(kDb)) {
            bool created = false;
            database = PaletteDatabase::openOrCreate(path, created);
            if (created)
                err(QStringLiteral("Vytvořena nová databáze palet %1.").arg(path));
        } else {
            database = std::make_unique<PaletteDatabase>(path);
        }
    } catch (const Error& e) {
        err(oneLine(e.description()));
        return SomeFailed;
    }
    host::HostApplication& app = Host();
    // Each fill added gets a sample picture rendered through the host, which add receives as this
    // callback.
    const auto preview = [&app](const FillParameters& fill) { return FillSamplePng(app, fill); };
    // Each file is read, named and added in turn, and ForEachFile's status is the result of the
    // call.
    return ForEachFile(args.files, [&](const QString& file) {
        PaletteFile palette = ReadPaletteFile(file);
        if (args.has(QStringLiteral("--name")))
            palette.name = args.value(QStringLiteral("--name"));
        // A file that names its palette blank is named after the file.
        if (palette.name.trimmed().isEmpty())
            palette.name = QFileInfo(file).completeBaseName();
        database->add(palette, preview);
        // File, palette name and number of entries, separated by tabs.
        out(QStringLiteral("%1\t%2\t%3").arg(file, palette.name).arg(palette.entries.size()));
    });
}

int renamePalette(const Arguments& args)
{
    args.allowOnly({kDb});
    if (args.files.size() != 2)
        throw UsageError{QStringLiteral("Použití: palette rename STARÝ NOVÝ")};
    // Only the new name is checked here. Whether the old name exists is left to rename.
    if (args.files[1].trimmed().isEmpty())
        throw UsageError{QStringLiteral("Nový název palety nesmí být prázdný.")};
    PaletteDatabase database(DatabasePath(args));
    database.rename(args.files[0], args.files[1]);
    out(QStringLiteral("%1\t%2").arg(args.files[0], args.files[1]));
    return Success;
}

int deletePalette(const Arguments& args)
{
    args.allowOnly({kDb});
    if (args.files.size() != 1)
        throw UsageError{QStringLiteral("Příkaz palette delete čeká název jedné palety.")};
    PaletteDatabase database(DatabasePath(args));
    // The name printed is the one given, once remove returns.
    database.remove(args.files.first());
    out(args.files.first());
    return Success;
}

}  // namespace

// Subcommands are matched exactly and case-sensitively against their names.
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
    if (args.subcommand == QLatin1String("rename"))
        return renamePalette(args);
    if (args.subcommand == QLatin1String("delete"))
        return deletePalette(args);
    // A missing subcommand and an unknown one get different messages, and both list the valid
    // subcommands.
    if (args.subcommand.isEmpty())
        throw UsageError{QStringLiteral("Příkaz palette čeká jeden z podpříkazů: %1.").arg(kSubcommands)};
    throw UsageError{QStringLiteral("Neznámý příkaz palette %1 (%2).").arg(args.subcommand, kSubcommands)};
}

}  // namespace cli
