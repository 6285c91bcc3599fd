#include "common/services/System.h"

#include "common/Error.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

class QtProgramLauncher : public ProgramLauncher {
public:
    void start(const QString& path) override
    {
        if (!QProcess::startDetached(path, {}))
            throw Error(ErrNo::FileNotFound, QStringLiteral("Program \"%1\" nelze spustit.").arg(path));
    }
};

QtProgramLauncher g_qtLauncher;
ProgramLauncher* g_launcher = nullptr;

double screenDpi(double dpi)
{
    if (dpi > 0)
        return dpi;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return 96.0;
}

}  // namespace

void DoEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents);
}

void SetOnTop(QWidget* window, bool onTop)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window; show it again where it was.
    if (wasVisible) {
        window->setGeometry(geometry);
        window->show();
    }
}

void SetForegroundWindow(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

void StartProgram(const QString& path)
{
    (g_launcher ? g_launcher : &g_qtLauncher)->start(path);
}

ProgramLauncher* setProgramLauncher(ProgramLauncher* launcher)
{
    ProgramLauncher* previous = g_launcher;
    g_launcher = launcher;
    return previous;
}

QString TempPath()
{
    QString path = QDir::tempPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

int TwipsToPixels(double twips, double dpi)
{
    return static_cast<int>(std::lround(twips * screenDpi(dpi) / 1440.0));
}

double PixelsToTwips(int pixels, double dpi)
{
    return pixels * 1440.0 / screenDpi(dpi);
}

void SetDialogFont(QWidget* form)
{
    QFont font = form->font();
    font.setPointSize(8);
    form->setFont(font);
}
