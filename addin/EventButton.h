#pragma once
// A toolbar button reference whose clicks its owner handles: while it holds a button, that
// button's clicks reach the handler; releasing the reference ends the handling.
#include "common/word/Word.h"

#include <memory>

class EventButton {
public:
    explicit EventButton(word::ClickHandler handler) : m_handler(std::move(handler)) { }

    // Holds the button (nullptr releases it) and handles its clicks.
    void set(std::shared_ptr<word::CommandBarControl> control)
    {
        m_clicks.reset();
        m_control = std::move(control);
        if (m_control)
            m_clicks = m_control->OnClick(m_handler);
    }
    void release() { set(nullptr); }

    // The button; fails with "object variable not set" while none is held.
    word::CommandBarControl& operator*() const;
    word::CommandBarControl* operator->() const { return &**this; }
    const std::shared_ptr<word::CommandBarControl>& get() const { return m_control; }
    explicit operator bool() const { return m_control != nullptr; }

private:
    word::ClickHandler m_handler;
    std::shared_ptr<word::CommandBarControl> m_control;
    std::shared_ptr<word::ClickSubscription> m_clicks;
};
