/*
 * Replaces the message box service for its lifetime and restores the previous one on destruction;
 * show logs each box, then answers from the queue or, once it is empty, with a default.
 */
#include "ScriptedMessageBoxes.h"

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(setMessageBoxService(this))
{
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    setMessageBoxService(m_previous);
}

void ScriptedMessageBoxes::answer(std::initializer_list<int> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

int ScriptedMessageBoxes::show(const QString& text, int style, const QString& title)
{
    m_boxes.push_back({text, title, style});
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // The default depends only on the button bits, so icon bits in style never change the answer.
    switch (style & vb::ButtonsMask) {
    case vb::AbortRetryIgnore: return vb::Abort;
    case vb::YesNo:
    case vb::YesNoCancel: return vb::Yes;
    case vb::RetryCancel: return vb::Retry;
    default: return vb::OK;
    }
}
