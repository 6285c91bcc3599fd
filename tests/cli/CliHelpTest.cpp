// The command line's help: the usage, a text per command however asked for, the version.
#include "CliProcess.h"

#include "Version.h"

namespace {

// Each case starts the program as its own process, all sharing one empty configuration folder, and
// checks the exit status and a fragment of the expected stream; status 2 marks a refused call,
// such as an unknown command or a value given to --help.
TEST(CliHelp, EachCommandHasItsOwnTextAndUnknownOnesAreRefused)
{
    QTemporaryDir config;
    // Built from the same version macros the program is compiled with, so the check follows every
    // version change; the trailing newline makes the match fail if anything is printed after the
    // revision on that line.
    const QString version = QStringLiteral("tintomatique-cli %1.%2.%3.%4\n")
                                .arg(TINTO_VERSION_MAJOR)
                                .arg(TINTO_VERSION_MINOR)
                                .arg(TINTO_VERSION_BUILD)
                                .arg(TINTO_VERSION_REVISION);
    // One row of the table: the arguments, the exit status expected, and a fragment that must
    // appear in the stream the status selects.
    struct Case {
        QStringList args;
        int status;
        QString text;  // in standard output when the status is 0, else in standard error
    };
    const QList<Case> cases{
        {{QStringLiteral("--help")}, 0, QStringLiteral("tintomatique-cli help PŘÍKAZ")},
        {{QStringLiteral("help")}, 0, QStringLiteral("tintomatique-cli palette delete NÁZEV")},
        {{QStringLiteral("help"), QStringLiteral("recolour")}, 0, QStringLiteral("(1/37: jeden\nz 37)")},
        {{QStringLiteral("recolour"), QStringLiteral("-h")}, 0, QStringLiteral("--rows N,N…       řádky pro paletu")},
        {{QStringLiteral("fills"), QStringLiteral("x.svg"), QStringLiteral("--help")},
         0,
         QStringLiteral("jeden objekt JSON na jednom řádku")},
        {{QStringLiteral("render"), QStringLiteral("-h")}, 0, QStringLiteral("bez volby při 96 dpi")},
        {{QStringLiteral("palette"), QStringLiteral("list"), QStringLiteral("-h")},
         0,
         QStringLiteral("palette rename STARÝ NOVÝ")},
        {{QStringLiteral("help"), QStringLiteral("palette")},
         0,
         QStringLiteral("bez volby ta, kterou naposledy použily dialogy palet")},
        {{QStringLiteral("--version")}, 0, version},
        {{QStringLiteral("help"), QStringLiteral("nic")}, 2, QStringLiteral("Neznámý příkaz nic.")},
        {{QStringLiteral("--help=ano")}, 2, QStringLiteral("Volba --help nemá hodnotu.")},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the joined arguments, so a failing row can
        // be told apart from the others.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = RunCli(c.args, config.path());
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // The stream is chosen by the expected status, so a help text printed to standard error
        // for a successful call would not count.
        EXPECT_TRUE((c.status == 0 ? run.out : run.err).contains(c.text)) << run.out.toStdString();
    }
}

}  // namespace
