#pragma once
// The host's command bars and their controls as plain data, shared by the object-model
// wrappers, the desktop toolbars and the normal-template file.
#include "common/word/Word.h"

#include <memory>
#include <QString>
#include <vector>

namespace host {

struct CommandBarData;

// A text an add-in hands over, copied into the host's own memory: a literal of the add-in
// lives in its module and is gone when the module is unloaded, while bars, their captions
// and the status bar stay.
inline QString ownText(const QString& text)
{
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
}

// A live click handler; the subscription object owns it, the control only sees it weakly.
struct ClickSlot : word::ClickSubscription {
    word::ClickHandler handler;
};

struct ControlData {
    int id = word::control::Button;
    QString tag, caption, tooltip;
    bool enabled = true;
    Picture face;
    bool deleted = false;
    CommandBarData* bar = nullptr;
    std::vector<std::weak_ptr<ClickSlot>> clicks;
};

struct CommandBarData {
    QString name;
    bool builtIn = false;
    bool visible = false;
    int position = word::bar::Top;
    int left = 0, top = 0, rowIndex = 0;
    bool deleted = false;
    std::vector<std::shared_ptr<ControlData>> controls;
};

struct CommandBarSet {
    std::vector<std::shared_ptr<CommandBarData>> bars;
    // The built-in bars: Standard, Formatting and Drawing (with fill colour 1051 and fill effects 1006).
    static CommandBarSet builtIn();
    // User bars with their controls and the place of every bar, as JSON; throws Error on failure.
    QByteArray save() const;
    // Restores what save() wrote onto this set (built-in bars keep their controls).
    void restore(const QByteArray& json);
};

}  // namespace host
