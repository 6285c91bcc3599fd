#pragma once
#include <QString>

// Message boxes with the system's style flags and answer codes. The Qt box is the default;
// tests install a scripted responder (see setMessageBoxService).
namespace vb {
// Buttons
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
// Icons
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
// Default button
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
// Answers
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;

constexpr int ButtonsMask = 7;
constexpr int IconMask = 112;
}  // namespace vb

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the answer code of the pressed button.
    virtual int show(const QString& text, int style, const QString& title) = 0;
};

// The title used when a caller gives none.
QString DefaultMsgBoxTitle();

// Shows a message box through the installed service; an empty title gives the default title.
int MsgBox(const QString& text, int style = vb::OKOnly, const QString& title = QString());

// Installs a service (nullptr restores the Qt box). Returns the previous one.
MessageBoxService* setMessageBoxService(MessageBoxService* service);
