/*
 * Turns press, move and release on the canvas into selection changes on the shown document. A
 * press on an object changes the selection at once. A press on empty paper starts a band, and
 * release then tells a click from a drag by whether the pointer ever moved kDragPixels away.
 */
#include "host/app/SelectionTool.h"

#include "host/model/DocumentModel.h"

#include <algorithm>
#include <unordered_set>

namespace desktop {

namespace {
constexpr double kDragPixels = 3.0;
}

void SelectionTool::press(QPointF widgetPoint, Qt::KeyboardModifiers modifiers)
{
    auto document = m_canvas.document();
    if (!document)
        return;
    m_extend = extends(modifiers);
    host::ShapeNode* hit = m_canvas.topShapeAt(m_canvas.toDocument(widgetPoint));
    if (hit) {
        m_banding = false;
        // Without Shift or Ctrl, the hit object replaces the whole selection; with either, it is
        // toggled in or out.
        if (!m_extend) {
            document->select({hit});
            return;
        }
        std::vector<host::ShapeNode*> selection = document->selection();
        auto it = std::find(selection.begin(), selection.end(), hit);
        if (it != selection.end())
            selection.erase(it);
        else
            selection.push_back(hit);
        document->select(selection);
        return;
    }
    m_banding = true;
    m_dragged = false;
    m_from = m_to = widgetPoint;
}

void SelectionTool::move(QPointF widgetPoint)
{
    if (!m_banding)
        return;
    m_to = widgetPoint;
    const QPointF d = m_to - m_from;
    // The larger of the two distances counts. From (10,10), a move to (12,11) is still a click,
    // while one to (13,10) makes a drag, which stays a drag even if the pointer comes back.
    if (std::max(std::abs(d.x()), std::abs(d.y())) >= kDragPixels)
        m_dragged = true;
}

void SelectionTool::release(QPointF widgetPoint)
{
    if (!m_banding)
        return;
    // The release point counts as a last move, so a drag with no move events in between still
    // registers.
    move(widgetPoint);
    m_banding = false;
    auto document = m_canvas.document();
    if (!document)
        return;
    if (!m_dragged) {
        if (!m_extend)
            document->clearSelection();
        return;
    }
    // The band is mapped corner by corner from widget pixels into document coordinates before
    // asking for the objects inside.
    const QRectF rect(m_canvas.toDocument(band().topLeft()), m_canvas.toDocument(band().bottomRight()));
    std::vector<host::ShapeNode*> inside = m_canvas.shapesInside(rect);
    if (!m_extend) {
        document->select(inside);
        return;
    }
    std::vector<host::ShapeNode*> selection = document->selection();
    std::unordered_set<host::ShapeNode*> chosen(selection.begin(), selection.end());
    // Objects already selected keep their order, and new ones from the band follow, each only
    // once.
    for (host::ShapeNode* s : inside)
        if (chosen.insert(s).second)
            selection.push_back(s);
    document->select(selection);
}

}  // namespace desktop
