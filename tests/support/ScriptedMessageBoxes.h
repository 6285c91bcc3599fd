#pragma once
#include "common/services/MessageBox.h"

#include <deque>
#include <QList>
#include <QString>

// Records every message box and answers from a script. While one exists it replaces the Qt
// boxes; an empty script answers with the box's first button (OK, Abort, Yes, Retry).
class ScriptedMessageBoxes : public MessageBoxService {
public:
    struct Box {
        QString text;
        QString title;
        int style = 0;
        int buttons() const { return style & vb::ButtonsMask; }
        int icon() const { return style & vb::IconMask; }
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queues answers for the next boxes, in order.
    void answer(std::initializer_list<int> answers);
    const QList<Box>& boxes() const { return m_boxes; }
    int count() const { return static_cast<int>(m_boxes.size()); }
    const Box& last() const { return m_boxes.back(); }
    void clear() { m_boxes.clear(); }

    int show(const QString& text, int style, const QString& title) override;

private:
    QList<Box> m_boxes;
    std::deque<int> m_answers;
    MessageBoxService* m_previous;
};
