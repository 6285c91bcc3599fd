// The main of every test program: the host's QApplication (offscreen in CI), settings in a temporary
// folder, then GoogleTest.
#include "common/services/Settings.h"
#include "host/addins/GuardedApplication.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    host::GuardedApplication app(argc, argv);
    QTemporaryDir settingsDir;
    setSettingsFile(settingsDir.filePath(QStringLiteral("Tintomatique.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
