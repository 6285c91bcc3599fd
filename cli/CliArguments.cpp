/*
 * Turns the command line's words into an Arguments record and holds the general usage text.
 * ParseArguments walks the words once, left to right. Bare words fill the command first, then the
 * sub-command (for palette only), then the files. Words starting with "-" are looked up in the
 * flag and option tables, and options take their value after "=" or from the next word. A command
 * later calls allowOnly with its own list to refuse options that belong to other commands; every
 * refusal is thrown as a UsageError carrying a Czech message.
 */
#include "cli/CliArguments.h"

#include "replace/FillKey.h"

namespace cli {

namespace {
// Options that take a value: a word here must be followed by one, given either as "--opt=value" or
// as the next word.
const QStringList kWithValue{QStringLiteral("--palette"), QStringLiteral("--db"),  QStringLiteral("--map"),
                             QStringLiteral("--rows"),    QStringLiteral("-o"),    QStringLiteral("--width"),
                             QStringLiteral("--name"),    QStringLiteral("--page")};
// Flags take no value. kAllowFilesOutside comes from the header, so the commands that open
// drawings test the same name.
const QStringList kFlags{QStringLiteral("--json"), QStringLiteral("--all"), QStringLiteral("--in-place"),
                         QStringLiteral("--help"), QStringLiteral("-h"),    QStringLiteral("--version"),
                         kAllowFilesOutside};
// Only these options may appear more than once; each occurrence appends to the same value list
// instead of being refused.
const QStringList kRepeatable{QStringLiteral("--map")};

// --map takes the pairs that follow its first one too (--map K1=F1 K2=F2): a word that starts
// with a fill key and "=" is never a file name the call means.
bool isMapPair(const QString& word)
{
    // Example: for "f0123456789ab=#ff0000", eq is 13, so the part before it is tested as a fill
    // key. A word starting with "=" (eq 0) or without "=" (eq -1) is never a pair.
    const qsizetype eq = word.indexOf(QLatin1Char('='));
    return eq > 0 && IsFillKey(word.left(eq));
}
}  // namespace

// Options are checked before flags, and the first one outside allowed is thrown. Since QHash
// iteration order is unspecified, which of several stray options is named is not fixed.
void Arguments::allowOnly(const QStringList& allowed) const
{
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        if (!allowed.contains(it.key()))
            throw UsageError{QStringLiteral("Volba %1 nepatří k příkazu %2.").arg(it.key(), command)};
    for (const QString& f : flags)
        if (!allowed.contains(f))
            throw UsageError{QStringLiteral("Volba %1 nepatří k příkazu %2.").arg(f, command)};
}

Arguments ParseArguments(const QStringList& words)
{
    Arguments a;
    // Set once "--" is seen; from then on every word, even one starting with "-", is positional.
    bool onlyFiles = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words[i];
        // A lone "-" counts as positional. Positional words fill command, then subcommand (only
        // under palette), then files: "palette show Moje" gives command palette, subcommand show
        // and files [Moje].
        if (onlyFiles || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            if (a.command.isEmpty())
                a.command = word;
            else if (a.command == QLatin1String("palette") && a.subcommand.isEmpty())
                a.subcommand = word;
            else
                a.files.append(word);
            continue;
        }
        // "--" itself is consumed and not stored anywhere.
        if (word == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        QString value;
        bool inlineValue = false;
        // Only long options are split at "=": "--db=x.db" gives word "--db" and value "x.db". A
        // short "-o=x" stays whole and is then refused as an unknown option.
        if (word.startsWith(QLatin1String("--")) && word.contains(QLatin1Char('='))) {
            const qsizetype eq = word.indexOf(QLatin1Char('='));
            value = word.mid(eq + 1);
            word = word.left(eq);
            inlineValue = true;
        }
        // The split happens before this lookup, so "--json=1" is reported as a flag given a value,
        // not as an unknown option.
        if (kFlags.contains(word)) {
            if (inlineValue)
                throw UsageError{QStringLiteral("Volba %1 nemá hodnotu.").arg(word)};
            a.flags.append(word);
            continue;
        }
        if (!kWithValue.contains(word))
            throw UsageError{QStringLiteral("Neznámá volba %1.").arg(word)};
        // The next word is taken whatever it looks like, so "--db --json" stores "--json" as the
        // database path.
        if (!inlineValue) {
            if (i + 1 >= words.size())
                throw UsageError{QStringLiteral("Volbě %1 chybí hodnota.").arg(word)};
            value = words[++i];
        }
        // A second occurrence of a non-repeatable option is refused even when both values are
        // equal.
        if (a.options.contains(word) && !kRepeatable.contains(word))
            throw UsageError{QStringLiteral("Volba %1 je zadána vícekrát.").arg(word)};
        // operator[] creates the list on first use, which is what makes has() true for this option
        // afterwards.
        a.options[word].append(value);
        // After --map's own value, following words are taken as long as they are KEY=FILL pairs.
        // The first other word ends the run and is parsed normally, so in "--map K1=V1 K2=V2
        // a.svg" the name a.svg stays a file.
        if (word == QLatin1String("--map"))
            while (i + 1 < words.size() && isMapPair(words[i + 1]))
                a.options[word].append(words[++i]);
    }
    return a;
}

QString UsageText()
{
    // The exit statuses listed at the end match ExitStatus in CliOutput.h; per-command texts come
    // from CommandHelp.
    return QStringLiteral("Použití:\n"
                          "  tintomatique-cli fills KRESBA… [--json] [--allow-files-outside]\n"
                          "  tintomatique-cli recolour KRESBA… (--palette NÁZEV [--db SOUBOR] [--rows N,N… | --all]\n"
                          "                   | --map KLÍČ=VÝPLŇ…) (-o VÝSTUP.svg | -o SLOŽKA | --in-place)\n"
                          "                   [--allow-files-outside]\n"
                          "  tintomatique-cli render KRESBA -o OBRÁZEK.(png|jpg|bmp|…) [--width N] [--page N]\n"
                          "                   [--allow-files-outside]\n"
                          "  tintomatique-cli palette list [--db SOUBOR]\n"
                          "  tintomatique-cli palette show NÁZEV [--db SOUBOR] [--json]\n"
                          "  tintomatique-cli palette export NÁZEV -o SOUBOR.(gpl|ase|soc|json) [--db SOUBOR]\n"
                          "  tintomatique-cli palette import SOUBOR… [--db SOUBOR] [--name NÁZEV]\n"
                          "  tintomatique-cli palette rename STARÝ NOVÝ [--db SOUBOR]\n"
                          "  tintomatique-cli palette delete NÁZEV [--db SOUBOR]\n"
                          "\n"
                          "KLÍČ je klíč výplně, jak ho vypíše fills (f a 12 šestnáctkových číslic).\n"
                          "VÝPLŇ je klíč výplně, #rrggbb, název barvy (red, navy…), none nebo popis výplně\n"
                          "v JSON. --map bere více dvojic za sebou (--map K1=V1 K2=V2) i opakovaně.\n"
                          "Klíč nebo řádek (--rows), který kresba nemá, je chyba; v dávce se u každé kresby\n"
                          "jen oznámí a chybou je, nemá-li ho žádná z kreseb.\n"
                          "Přípona výstupu určuje formát: recolour ukládá kresby jako SVG (.svg), render\n"
                          "obrázek podle přípony; jinou příponu odmítnou. Dvě kresby téhož volání se nikdy\n"
                          "nezapíší do téhož souboru; --in-place nepřepíše soubor jen pro čtení.\n"
                          "render bez --page kreslí každou stránku do vlastního souboru: u kresby o více\n"
                          "stránkách s číslem stránky před příponou (OBRÁZEK-2.png).\n"
                          "Soubory, které kresba jmenuje (obrázky, styly, texty), se čtou jen z její složky\n"
                          "a složek pod ní; --allow-files-outside dovolí i soubory mimo ni.\n"
                          "Název palety je v databázi jedinečný; import do databáze, která ještě není, ji vytvoří.\n"
                          "Stav: 0 vše v pořádku, 1 některé soubory selhaly, 2 chybné volání.\n"
                          "Nápověda k příkazu: tintomatique-cli help PŘÍKAZ (nebo PŘÍKAZ -h); verze: --version.");
}

}  // namespace cli
