#pragma once
#include <QString>

class QWidget;

// Processes pending window events once (keeps a window answering during long work).
void DoEvents();

// Makes a window topmost (true) or ends that (false), keeping its position and size.
void SetOnTop(QWidget* window, bool onTop);

// Brings a window to the front and gives it the focus.
void SetForegroundWindow(QWidget* window);

// Starts a program by its path with a normal window. Throws Error when it cannot be started.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual void start(const QString& path) = 0;
};
void StartProgram(const QString& path);
ProgramLauncher* setProgramLauncher(ProgramLauncher* launcher);  // nullptr: QProcess

// The user's temporary folder, ending with a separator.
QString TempPath();

// Dialog geometry: twips (1/1440 inch) to device pixels and back at the screen's logical dpi
// (15 twips a pixel at 96 dpi). dpi 0 means the primary screen's.
int TwipsToPixels(double twips, double dpi = 0);
double PixelsToTwips(int pixels, double dpi = 0);

// Gives a dialog the 8-point font its design geometry (in twips) is laid out for.
void SetDialogFont(QWidget* form);
