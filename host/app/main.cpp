// The Tintomatique drawing program.
//
//     tintomatique [drawing.svg ...]        starts with the registered add-ins and the drawings
//     tintomatique --register <module>      registers the add-in module for the current user
#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "common/services/Translations.h"
#include "host/addins/AddInRegistry.h"
#include "host/addins/GuardedApplication.h"
#include "host/addins/RegisterAddIn.h"
#include "host/app/DocumentFiles.h"
#include "host/app/MainWindow.h"
#include "host/model/HostApplication.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

namespace {

// Registration needs no display.
int registerModule(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tintomatique"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tintomatique --register <module>\n");
        return 2;
    }
    try {
        host::registerAddIn(args[1]);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    std::printf("Registered %s in %s\n", qPrintable(args[1]), qPrintable(host::AddInRegistry::defaultFile()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--register")
        return registerModule(argc, argv);

    host::GuardedApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintomatique"));
    LoadQtTranslations();
    const QStringList args = QApplication::arguments().mid(1);

    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    host::HostOptions options;
    options.NormalTemplatePath = QDir(config).filePath(QStringLiteral("Normal.json"));
    std::shared_ptr<host::HostApplication> app;
    try {
        app = host::HostApplication::create(options);
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation);
        app = host::HostApplication::create(host::HostOptions{});
    }

    int rc = 0;
    {
        // The window (and with it the add-ins) goes before the application object.
        QApplication::setQuitOnLastWindowClosed(false);
        desktop::MainWindow window(app, host::AddInRegistry());
        QObject::connect(&window, &desktop::MainWindow::closed, &qapp, &QCoreApplication::quit);
        window.show();
        window.startUp();
        for (const QString& path : args)
            window.files()->open(path);
        rc = QApplication::exec();
        window.shutDown();
    }
    return rc;
}
