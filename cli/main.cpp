// tintomatique-cli: recolouring drawings and moving palettes without the window. The same
// host model, fill matching and palette database code as the drawing program and its add-in.
#include "cli/CliArguments.h"
#include "cli/CliHelp.h"
#include "cli/CliMessageBoxes.h"
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "common/Error.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <QGuiApplication>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TINTO_LEAK_CHECKED
#endif

namespace {

int run()
{
    try {
        const cli::Arguments args = cli::ParseArguments(QGuiApplication::arguments().mid(1));
        if (args.flag(QStringLiteral("--version"))) {
            cli::out(cli::VersionText());
            return cli::Success;
        }
        // help [COMMAND], or -h/--help anywhere: the command's own help, else the usage.
        const bool helpCommand = args.command == QLatin1String("help");
        if (helpCommand || args.flag(QStringLiteral("--help")) || args.flag(QStringLiteral("-h"))) {
            const QString topic = helpCommand ? args.files.value(0) : args.command;
            if (topic.isEmpty()) {
                cli::out(cli::UsageText());
                return cli::Success;
            }
            const QString help = cli::CommandHelp(topic);
            if (help.isNull())
                throw cli::UsageError{QStringLiteral("Neznámý příkaz %1.").arg(topic)};
            cli::out(help);
            return cli::Success;
        }
        if (args.command == QLatin1String("fills"))
            return cli::RunFills(args);
        if (args.command == QLatin1String("recolour"))
            return cli::RunRecolour(args);
        if (args.command == QLatin1String("render"))
            return cli::RunRender(args);
        if (args.command == QLatin1String("palette"))
            return cli::RunPalette(args);
        throw cli::UsageError{args.command.isEmpty() ? QStringLiteral("Chybí příkaz.")
                                                     : QStringLiteral("Neznámý příkaz %1.").arg(args.command)};
    } catch (const cli::UsageError& e) {
        cli::err(e.message);
        cli::err(cli::UsageText());
        return cli::Usage;
    } catch (const Error& e) {
        cli::err(cli::oneLine(e.description()));
        return cli::SomeFailed;
    } catch (const std::bad_alloc&) {
        cli::err(cli::OutOfMemoryText());
        return cli::SomeFailed;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Opening a drawing makes large blocks (the file's bytes, the XML tree's arrays) and frees
    // some of them before the rest of the work makes its own. Blocks up to 32 MB come from
    // the heap instead of mappings of their own, so later ones reuse those pages rather than
    // touching fresh ones, which costs the system time for every page (a 100 000-object
    // recolour: a fifth fewer page faults). Larger blocks are still mapped apart. (Under
    // valgrind, whose heap stops growing at a fixed size, a large drawing then fails to open
    // for want of memory: profile the benchmarks, or the program built without this line.)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program's settings: the palette database the dialogs last used is the default.
    QGuiApplication::setApplicationName(QStringLiteral("Tintomatique"));
    setMessageBoxService(&cli::CliMessageBoxes::instance());
    const int status = run();
    // Everything the commands write is written and closed by now (saved drawings, pictures,
    // palette databases); what is left is memory. The process ends without taking apart the
    // last drawing, the host and the application object: the system frees it all at once.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef TINTO_LEAK_CHECKED
    // What is left is still reachable; the leak check that would run at exit runs now.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
