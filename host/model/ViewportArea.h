#pragma once
// A viewport's area in document points, asked for each object inside whether the object lies
// within it (see ViewportClip). The answers are QPainterPath::contains()'s; an area that is one rectangle along
// the axes, what a viewport not turned is, gives them without a walk of the path.
#include <QPainterPath>
#include <QRectF>

namespace host {

class ViewportArea {
public:
    explicit ViewportArea(const QPainterPath& area);  // kept by reference
    bool contains(const QRectF& rect) const;

private:
    const QPainterPath& m_area;
    bool m_rectangle = false;  // the sides below are the area's
    QRectF m_controls;  // the path's control point rectangle
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

}  // namespace host
