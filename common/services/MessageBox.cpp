/*
 * Shows message boxes whose style flags and answers use the vb codes. MsgBox fills in the default
 * title and hands the call to the installed service, or to the built-in Qt one when none is
 * installed. The Qt service splits the style into icon bits, button-set bits and default-button
 * bits. It pairs each offered QMessageBox button with its vb answer and returns the answer of the
 * button pressed.
 */
#include "common/services/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtMessageBoxService : public MessageBoxService {
public:
    int show(const QString& text, int style, const QString& title) override
    {
        // Parented to the active window so the box appears over it; with no active window it has
        // no parent.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (style & vb::IconMask) {
        case vb::Critical: box.setIcon(QMessageBox::Critical); break;
        case vb::Question: box.setIcon(QMessageBox::Question); break;
        case vb::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case vb::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct Choice {
            QMessageBox::StandardButton button;
            int answer;
        };
        QList<Choice> choices;
        switch (style & vb::ButtonsMask) {
        case vb::OKCancel: choices = {{QMessageBox::Ok, vb::OK}, {QMessageBox::Cancel, vb::Cancel}}; break;
        case vb::AbortRetryIgnore:
            choices = {
                {QMessageBox::Abort, vb::Abort}, {QMessageBox::Retry, vb::Retry}, {QMessageBox::Ignore, vb::Ignore}};
            break;
        case vb::YesNoCancel:
            choices = {{QMessageBox::Yes, vb::Yes}, {QMessageBox::No, vb::No}, {QMessageBox::Cancel, vb::Cancel}};
            break;
        case vb::YesNo: choices = {{QMessageBox::Yes, vb::Yes}, {QMessageBox::No, vb::No}}; break;
        case vb::RetryCancel: choices = {{QMessageBox::Retry, vb::Retry}, {QMessageBox::Cancel, vb::Cancel}}; break;
        default: choices = {{QMessageBox::Ok, vb::OK}}; break;
        }
        for (const Choice& c : choices)
            box.addButton(c.button);
        // DefaultButton3 wins over DefaultButton2. An index past the offered buttons, such as
        // DefaultButton3 with YesNo (index 2 of two buttons), leaves Qt's own default in place.
        int defaultIndex = (style & vb::DefaultButton3) ? 2 : (style & vb::DefaultButton2) ? 1 : 0;
        if (defaultIndex < choices.size())
            box.setDefaultButton(choices[defaultIndex].button);
        box.exec();
        const auto pressed = box.standardButton(box.clickedButton());
        for (const Choice& c : choices)
            if (c.button == pressed)
                return c.answer;
        // Closed with Escape or the window's close button.
        if ((style & vb::ButtonsMask) == vb::OKOnly)
            return vb::OK;
        return vb::Cancel;
    }
};

QtMessageBoxService g_qtService;
MessageBoxService* g_service = nullptr;

}  // namespace

QString DefaultMsgBoxTitle()
{
    return QStringLiteral("Tintomatique");
}

int MsgBox(const QString& text, int style, const QString& title)
{
    MessageBoxService* service = g_service ? g_service : &g_qtService;
    // The empty title is replaced before the service is called, so a scripted service sees the
    // default title as well.
    return service->show(text, style, title.isEmpty() ? DefaultMsgBoxTitle() : title);
}

MessageBoxService* setMessageBoxService(MessageBoxService* service)
{
    // Returning the previous service lets a caller put it back later.
    MessageBoxService* previous = g_service;
    g_service = service;
    return previous;
}
