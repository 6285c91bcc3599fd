// The Tintomatique drawing program.
//
//     tintomatique [drawing.svg ...]        starts with the registered add-ins and the drawings
//     tintomatique --register <module>      registers the add-in module for the current user
//     tintomatique --help | --version
#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "common/services/Translations.h"
#include "host/addins/AddInRegistry.h"
#include "host/addins/GuardedApplication.h"
#include "host/addins/RegisterAddIn.h"
#include "host/app/DocumentFiles.h"
#include "host/app/MainWindow.h"
#include "host/app/ProgramInstall.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/HostApplication.h"
#include "Version.h"

#include <cstdio>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kRegister = QStringLiteral("register");
const QString kCheck = QStringLiteral("check-install");

// What the command line asks for; everything but Run needs no display.
enum class Task { Run, Help, Version, Register, Mistake };

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Kreslicí program s doplňkem Tintomatique, který přebarvuje objekty kresby podle výplně."));
    // Our own help and version options: their descriptions are Czech like the rest.
    parser.addOption({{QStringLiteral("h"), kHelp}, QStringLiteral("Zobrazí tuto nápovědu a skončí.")});
    parser.addOption({{QStringLiteral("v"), kVersion}, QStringLiteral("Zobrazí verzi programu a skončí.")});
    parser.addOption(
        {kRegister, QStringLiteral("Zaregistruje modul doplňku pro přihlášeného uživatele."), QStringLiteral("modul")});
    parser.addOption(
        {kCheck,
         QStringLiteral("Spustí program, vypíše jeho doplňky a databázi palet a skončí (kód 1, když něco chybí).")});
    parser.addPositionalArgument(QStringLiteral("kresby"),
                                 QStringLiteral("Kresby SVG, WMF nebo EMF, které se otevřou."),
                                 QStringLiteral("[kresba ...]"));
}

// Reads the command line before any application object exists. A line with options it does not
// know (Qt's own such as -platform among them) is left to the program, which reads it again; a
// known option without its value is a mistake told on the console.
Task taskOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(args))
        return parser.unknownOptionNames().isEmpty() ? Task::Mistake : Task::Run;
    if (parser.isSet(kHelp))
        return Task::Help;
    if (parser.isSet(kVersion))
        return Task::Version;
    return parser.isSet(kRegister) ? Task::Register : Task::Run;
}

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tintomatique"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(TINTO_VERSION_MAJOR).arg(TINTO_VERSION_MINOR).arg(TINTO_VERSION_BUILD));
}

// Help, version and registration: no display needed.
int answerOnTheConsole(Task task, int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    nameTheProgram();
    LoadQtTranslations();
    QCommandLineParser parser;
    describe(parser);
    parser.process(core);  // a mistake is told here, and the program ends
    if (task == Task::Help) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (task == Task::Version) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    const QString module = parser.value(kRegister);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    try {
        host::registerAddIn(module);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    std::printf("Doplněk %s je zaregistrován v %s\n", qPrintable(module),
                qPrintable(host::AddInRegistry::defaultFile()));
    return 0;
}

// Checking the installation answers on the console: a message box would wait for a click
// nobody makes. Each box is printed and answered the way that changes nothing.
class ConsoleMessages : public MessageBoxService {
public:
    int show(const QString& text, int style, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        switch (style & vb::ButtonsMask) {
        case vb::YesNo: return vb::No;
        case vb::OKCancel:
        case vb::YesNoCancel:
        case vb::RetryCancel: return vb::Cancel;
        case vb::AbortRetryIgnore: return vb::Abort;
        default: return vb::OK;
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const Task task = taskOf(argc, argv);
    if (task != Task::Run)
        return answerOnTheConsole(task, argc, argv);

    host::GuardedApplication qapp(argc, argv);
    nameTheProgram();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/program/tintomatique.png")));
    QApplication::setDesktopFileName(QStringLiteral("tintomatique"));
    LoadQtTranslations();
    QCommandLineParser parser;
    describe(parser);
    parser.process(qapp);
    const QStringList args = parser.positionalArguments();
    ConsoleMessages console;
    if (parser.isSet(kCheck))
        setMessageBoxService(&console);

    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    host::HostOptions options;
    options.NormalTemplatePath = QDir(config).filePath(QStringLiteral("Normal.json"));
    std::shared_ptr<host::HostApplication> app;
    try {
        app = host::HostApplication::create(host::WithDrawingParts(options));
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation);
        app = host::HostApplication::create(host::WithDrawingParts());
    }
    try {
        desktop::registerInstalledAddInOnFirstStart(host::AddInRegistry());
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation);
    }

    int rc = 0;
    {
        // The window (and with it the add-ins) goes before the application object.
        QApplication::setQuitOnLastWindowClosed(false);
        desktop::MainWindow window(app, host::AddInRegistry());
        QObject::connect(&window, &desktop::MainWindow::closed, &qapp, &QCoreApplication::quit);
        window.show();
        window.startUp();
        if (parser.isSet(kCheck)) {
            QStringList lines;
            rc = desktop::describeInstallation(*window.addIns(), lines) ? 0 : 1;
            std::printf("%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
            window.shutDown();
            return rc;
        }
        for (const QString& path : args)
            window.files()->open(path);
        rc = QApplication::exec();
        window.shutDown();
    }
    return rc;
}
