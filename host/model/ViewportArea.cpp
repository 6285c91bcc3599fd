#include "host/model/ViewportArea.h"

#include <algorithm>
#include <cmath>

namespace host {

ViewportArea::ViewportArea(const QPainterPath& area) : m_area(area)
{
    // A rectangle as QPainterPath::addRect() leaves it and a transform along the axes maps it:
    // a move and four lines back to the start, each side along an axis.
    if (area.elementCount() != 5 || area.fillRule() != Qt::OddEvenFill)
        return;
    QPointF p[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = area.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return;
        p[i] = QPointF(e.x, e.y);
    }
    const bool upright = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    const bool across = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    if (p[4] != p[0] || !(upright || across))
        return;
    m_left = std::min(p[0].x(), p[2].x());
    m_right = std::max(p[0].x(), p[2].x());
    m_top = std::min(p[0].y(), p[2].y());
    m_bottom = std::max(p[0].y(), p[2].y());
    // The path takes upright sides whose ends are nearly level as level (it skips them when
    // it tells inside from outside): such an area goes the long way.
    m_rectangle = std::isfinite(m_left) && std::isfinite(m_right) && std::isfinite(m_top) && std::isfinite(m_bottom)
        && m_left < m_right && m_top < m_bottom && !qFuzzyCompare(m_top, m_bottom);
    m_controls = area.controlPointRect();
}

bool ViewportArea::contains(const QRectF& rect) const
{
    const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    if (!m_rectangle || !(left < right && top < bottom) || !std::isfinite(right) || !std::isfinite(bottom))
        return m_area.contains(rect);
    // The path's answer: within its control points, and crossed by none of its sides (a side
    // that touches rect crosses it, and an odd-even path then says no). Inside that, the
    // centre is inside and no corner of the area is in rect.
    return m_controls.contains(rect) && m_left < left && right < m_right && m_top < top && bottom < m_bottom;
}

}  // namespace host
