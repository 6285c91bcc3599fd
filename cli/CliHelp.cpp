/*
 * Builds the help text printed for one command, and the version line. CommandHelp compares the
 * word with the four known commands and assembles that command's text. Each text is made from a
 * command-specific block plus shared pieces: the --allow-files-outside line, the batch note with
 * the exit statuses, and a --db line aligned to the command's option column. Any other word gets a
 * null QString.
 */
#include "cli/CliHelp.h"

#include "Version.h"

namespace cli {

namespace {

// Shared by fills, recolour and render, the commands that open drawings. The description column
// starts at character 25 ("  --allow-files-outside  "), and the continuation line is indented to
// the same column.
const QString kFiles =
    QStringLiteral("  --allow-files-outside  soubory, které kresba jmenuje (obrázky, styly, texty), čte i mimo\n"
                   "                         její složku; bez volby jen z ní a ze složek pod ní\n");

// Has no trailing line break, so every command that uses it puts it last.
const QString kBatch =
    QStringLiteral("Je-li kreseb více, píše se na standardní chybový výstup průběh ([1/37] SOUBOR: první z 37)\n"
                   "a selhání každé z nich; ostatní se zpracují dál.\n"
                   "Stav: 0 vše v pořádku, 1 některé soubory selhaly, 2 chybné volání.");

// The --db line, its text starting at column.
QString dbLine(int column)
{
    // leftJustified pads "  --db SOUBOR" (13 characters) with spaces up to column, so the
    // description lines up with the command's other options: 20 for recolour, 31 for palette. It
    // does not truncate, because truncation is off by default.
    return QStringLiteral("  --db SOUBOR").leftJustified(column)
        + QStringLiteral("databáze palet; bez volby ta, kterou naposledy použily dialogy palet\n");
}

}  // namespace

QString CommandHelp(const QString& command)
{
    // Matching is exact and case-sensitive; each branch returns its text at once.
    if (command == QLatin1String("fills"))
        return QStringLiteral("Použití: tintomatique-cli fills KRESBA… [--json] [--allow-files-outside]\n"
                              "\n"
                              "Vypíše řádky kresby, jak je dává Přidat: výplně objektů seskupené podle shody.\n"
                              "Každý řádek výstupu: soubor, číslo řádku, klíč výplně, počet objektů a popis\n"
                              "výplně, oddělené tabulátorem.\n"
                              "  --json   za každou kresbu jeden objekt JSON na jednom řádku (file a rows;\n"
                              "           u řádku row, key, objects, description a fill)\n")
            + kFiles + QLatin1Char('\n') + kBatch;
    // Built from pieces so the --db line can be aligned by dbLine. The pieces print in the order
    // they are joined.
    if (command == QLatin1String("recolour"))
        return QStringLiteral(
                   "Použití: tintomatique-cli recolour KRESBA… (--palette NÁZEV [--db SOUBOR] [--rows N,N… | --all]\n"
                   "                   | --map KLÍČ=VÝPLŇ…) (-o VÝSTUP.svg | -o SLOŽKA | --in-place)\n"
                   "                   [--allow-files-outside]\n"
                   "\n"
                   "Přebarví řádky kresby (jak je vypíše fills) a kresbu uloží jako SVG.\n"
                   "  --palette NÁZEV   dá výplně palety popořadě vybraným řádkům\n"
                   "  --rows N,N…       řádky pro paletu (čísla z fills, od 1); bez volby všechny\n"
                   "  --all             všechny řádky (jako bez --rows)\n")
            + dbLine(20)
            + QStringLiteral("  --map KLÍČ=VÝPLŇ… dá řádku s klíčem KLÍČ výplň VÝPLŇ; více dvojic za sebou\n"
                             "                    (--map K1=V1 K2=V2) i opakovaně. VÝPLŇ je klíč výplně, #rrggbb,\n"
                             "                    název barvy (red, navy…), none nebo popis výplně v JSON\n"
                             "  -o VÝSTUP.svg     výstupní soubor (jen s jednou kresbou)\n"
                             "  -o SLOŽKA         výstupy do složky pod jmény kreseb s příponou .svg\n"
                             "  --in-place        přepíše kresbu (SVG) na místě; soubor jen pro čtení nepřepíše\n")
            + kFiles
            + QStringLiteral("\n"
                             "Za každou kresbu jeden řádek: soubor, změněné řádky z řádků kresby (1/37: jeden\n"
                             "z 37) a výstup, nebo „beze změny“.\n")
            + kBatch;
    // render has no --db line; it reads no palette database.
    if (command == QLatin1String("render"))
        return QStringLiteral(
                   "Použití: tintomatique-cli render KRESBA -o OBRÁZEK.(png|jpg|bmp|…) [--width N] [--page N]\n"
                   "                   [--allow-files-outside]\n"
                   "\n"
                   "Nakreslí stránky kresby do obrázků; formát určuje přípona.\n"
                   "  --width N   šířka obrázku v pixelech, výška v poměru; bez volby při 96 dpi\n"
                   "  --page N    jen stránka N (od 1) do OBRÁZEK; bez volby každá stránka do vlastního\n"
                   "              souboru (u kresby o více stránkách OBRÁZEK-2.png…)\n")
            + kFiles + QLatin1Char('\n') + kBatch;
    // palette gets no batch note; its status line is written out at the end of its own text
    // instead.
    if (command == QLatin1String("palette"))
        return QStringLiteral(
                   "Použití: tintomatique-cli palette PODPŘÍKAZ … [--db SOUBOR]\n"
                   "  palette list                 palety databáze v českém pořadí: název, počet výplní, popis\n"
                   "  palette show NÁZEV [--json]  výplně palety (--json: celá paleta jako JSON)\n"
                   "  palette export NÁZEV -o SOUBOR.(gpl|ase|soc|json)\n"
                   "  palette import SOUBOR… [--name NÁZEV]\n"
                   "                               palety ze souborů; --name jen s jedním souborem\n"
                   "  palette rename STARÝ NOVÝ    přejmenuje paletu\n"
                   "  palette delete NÁZEV         smaže paletu i s výplněmi\n")
            + dbLine(31)
            + QStringLiteral("\n"
                             "Název palety je v databázi jedinečný a nesmí být prázdný. Import do databáze,\n"
                             "která ještě není (--db), ji vytvoří. Má-li starší databáze více palet téhož názvu,\n"
                             "rename a delete působí na nejstarší z nich.\n"
                             "Stav: 0 vše v pořádku, 1 některé soubory selhaly, 2 chybné volání.");
    // The null QString for any word not matched above.
    return {};
}

QString VersionText()
{
    // Each arg() replaces the lowest-numbered marker left, so the chain fills %1 to %4 in order
    // with the Version.h parts.
    return QStringLiteral("tintomatique-cli %1.%2.%3.%4")
        .arg(TINTO_VERSION_MAJOR)
        .arg(TINTO_VERSION_MINOR)
        .arg(TINTO_VERSION_BUILD)
        .arg(TINTO_VERSION_REVISION);
}

}  // namespace cli
