#pragma once
// Selecting like an office drawing layer: a click selects the topmost object (the whole group
// for a click on a member), Shift or Ctrl with a click adds or removes an object, a drag on
// empty paper draws a rubber band that selects the objects lying wholly inside it (added to
// the selection with Shift or Ctrl); a click on empty paper clears the selection.
#include <memory>
#include <QPointF>
#include <QRectF>
#include <Qt>
#include <vector>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace desktop {

// What the tool asks of the view it selects in (the canvas): the document shown, where a
// widget point lies in it, and its top-level objects at a point or inside a rectangle.
class SelectionSurface {
public:
    virtual const std::shared_ptr<host::DocumentModel>& document() const = 0;
    virtual QPointF toDocument(QPointF widgetPoint) const = 0;
    virtual host::ShapeNode* topShapeAt(QPointF documentPoint) const = 0;
    virtual std::vector<host::ShapeNode*> shapesInside(const QRectF& documentRect) const = 0;

protected:
    ~SelectionSurface() = default;
};

class SelectionTool {
public:
    explicit SelectionTool(SelectionSurface& surface) : m_canvas(surface) { }

    void press(QPointF widgetPoint, Qt::KeyboardModifiers modifiers);
    void move(QPointF widgetPoint);
    void release(QPointF widgetPoint);
    void cancel() { m_banding = false; }

    // The rubber band in widget pixels while dragging.
    bool banding() const { return m_banding && m_dragged; }
    QRectF band() const { return QRectF(m_from, m_to).normalized(); }

private:
    static bool extends(Qt::KeyboardModifiers m) { return m & (Qt::ShiftModifier | Qt::ControlModifier); }

    SelectionSurface& m_canvas;
    bool m_banding = false;
    bool m_dragged = false;
    bool m_extend = false;
    QPointF m_from, m_to;
};

}  // namespace desktop
