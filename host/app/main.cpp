#include "common/services/Translations.h"

#include <QApplication>
#include <QMainWindow>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintomatique"));
    LoadQtTranslations();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tintomatique"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
