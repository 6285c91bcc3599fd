#include "common/services/System.h"

#include "common/Error.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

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

// A dialog shown while a topmost window is on the screen would open beneath it and, being
// modal, block it: the program would look frozen. Every dialog that appears meanwhile is made
// topmost too, just before it reaches the screen, so that it opens above and takes the input.
class DialogsAboveTopmost : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowType() != Qt::Dialog)
            return false;
        if (type == QEvent::Show && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && TopmostWindowShown()) {
            setOnTop(window, true);
            window->setProperty(kRaised, true);
        } else if (type == QEvent::Hide && window->property(kRaised).toBool()) {
            // A dialog shown again later is an ordinary one unless a topmost window is shown then.
            setOnTop(window, false);
            window->setProperty(kRaised, QVariant());
        }
        return false;
    }

private:
    static constexpr const char* kRaised = "tintoAboveTopmost";
    // The window is made already (a show event comes before the window system shows it):
    // the flag goes to the widget and its window without making the window anew.
    static void setOnTop(QWidget* window, bool onTop)
    {
        Qt::WindowFlags flags = window->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        window->overrideWindowFlags(flags);
        if (QWindow* handle = window->windowHandle())
            handle->setFlags(flags);
    }
};

void keepDialogsAboveTopmost()
{
    static QPointer<DialogsAboveTopmost> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new DialogsAboveTopmost(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace

bool TopmostWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup
            && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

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
    if (onTop)
        keepDialogsAboveTopmost();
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

void SetFrameLook(QGroupBox* frame)
{
    // On the frame itself, not on its dialog: a style sheet makes every widget below the one
    // that carries it go through the style-sheet machinery, and the replacement dialog's rows
    // (thousands of widgets) would pay for it at every "Přidat".
    frame->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px;"
                       " padding: 0 2px; background-color: palette(window); }"));
}

void WidenForText(QWidget* control)
{
    control->ensurePolished();
    int needed = 0;
    if (auto* push = qobject_cast<QPushButton*>(control)) {
        // The text and the button's frame (a style's minimum button width is no text's need).
        QString text = push->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const QStyle* style = push->style();
        needed = push->fontMetrics().horizontalAdvance(text)
            + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
    } else if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) {
        needed = control->sizeHint().width();
    }
    if (needed <= control->width())
        return;
    // A centred label keeps its centre; anything else its left edge.
    const auto* label = qobject_cast<QLabel*>(control);
    const int left = label && (label->alignment() & Qt::AlignHCenter) ? control->x() - (needed - control->width()) / 2
                                                                      : control->x();
    control->setGeometry(left, control->y(), needed, control->height());
}

void WidenToHold(QWidget* holder)
{
    holder->ensurePolished();
    const int rightMargin = holder->width() - 1 - holder->contentsRect().right();
    int needed = holder->width();
    for (QObject* child : holder->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow())
            needed = std::max(needed, w->geometry().right() + 1 + rightMargin);
    }
    if (needed > holder->width())
        holder->resize(needed, holder->height());
}
