#pragma once
// Selecting like an office drawing layer: a click selects the topmost object (the whole group
// for a click on a member), Shift or Ctrl with a click adds or removes an object, a drag on
// empty paper draws a rubber band that selects the objects lying wholly inside it (added to
// the selection with Shift or Ctrl); a click on empty paper clears the selection.
#include <QPointF>
#include <QRectF>
#include <Qt>

namespace desktop {

class Canvas;

class SelectionTool {
public:
    explicit SelectionTool(Canvas& canvas) : m_canvas(canvas) { }

    void press(QPointF widgetPoint, Qt::KeyboardModifiers modifiers);
    void move(QPointF widgetPoint);
    void release(QPointF widgetPoint);
    void cancel() { m_banding = false; }

    // The rubber band in widget pixels while dragging.
    bool banding() const { return m_banding && m_dragged; }
    QRectF band() const { return QRectF(m_from, m_to).normalized(); }

private:
    static bool extends(Qt::KeyboardModifiers m) { return m & (Qt::ShiftModifier | Qt::ControlModifier); }

    Canvas& m_canvas;
    bool m_banding = false;
    bool m_dragged = false;
    bool m_extend = false;
    QPointF m_from, m_to;
};

}  // namespace desktop
