#pragma once
#include <QString>

class QGroupBox;
class QWidget;

// Processes pending window events once (keeps a window answering during long work).
void DoEvents();

// Makes a window topmost (true) or ends that (false), keeping its position and size. While a
// topmost window is shown, every dialog the program opens is made topmost too, so that it
// appears above that window and takes the input.
void SetOnTop(QWidget* window, bool onTop);

// True while a window of the program that stays on top is shown (and not minimised).
bool TopmostWindowShown();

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

// Dialog geometry: twips (1/1440 inch) to device pixels and back at the screen's logical dpi
// (15 twips a pixel at 96 dpi). dpi 0 means the primary screen's.
int TwipsToPixels(double twips, double dpi = 0);
double PixelsToTwips(int pixels, double dpi = 0);

// Gives a dialog the 8-point font its design geometry (in twips) is laid out for.
void SetDialogFont(QWidget* form);

// Gives a captioned frame the look the design geometry assumes: its caption on its top line,
// the contents from the caption's foot.
void SetFrameLook(QGroupBox* frame);

// A control whose text needs more room in the dialog's font than its design width gives it
// grows to the right (a centred label to both sides), keeping its place: no text is cut.
void WidenForText(QWidget* control);
// A holder (a frame, a dialog) grows to the right until every child lies inside its contents.
void WidenToHold(QWidget* holder);
