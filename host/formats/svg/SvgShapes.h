#pragma once
// The outlines of SVG's basic shapes and paths, in the element's user units.
#include "host/formats/svg/SvgShapeAttributes.h"
#include "host/model/KeptPath.h"

#include "host/formats/xml/XmlTree.h"
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace host::svg {

enum class ShapeKind { NotAShape, Rect, Circle, Ellipse, Line, Polyline, Polygon, Path };

ShapeKind shapeKind(xml::xml_node element);
// The same from the element's name without its prefix (localName()).
ShapeKind shapeKind(const char* localName);
// The box of a rect, circle or ellipse without making its outline: false when it draws
// nothing. rounded is true for ellipses and rects with rounded corners (rx, ry).
struct ShapeBox {
    QRectF rect;
    bool rounded = false;
    double rx = 0, ry = 0;
};
bool shapeBox(xml::xml_node element, ShapeKind kind, QSizeF viewport, ShapeBox& box);
// The same from the element's attributes noted already.
bool shapeBox(const ShapeAttributes& attributes, ShapeKind kind, QSizeF viewport, ShapeBox& box);
// QTransform::mapRect() to the bit, in line for the transforms that only move or scale, as
// most do (a negative size is made positive by a scale and kept by a move, as there).
inline QRectF mappedBox(const QTransform& t, const QRectF& r)
{
    switch (t.type()) {
    case QTransform::TxNone:
    case QTransform::TxTranslate: return r.translated(t.dx(), t.dy());
    case QTransform::TxScale: {
        double x = t.m11() * r.x() + t.dx(), y = t.m22() * r.y() + t.dy();
        double w = t.m11() * r.width(), h = t.m22() * r.height();
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
        return QRectF(x, y, w, h);
    }
    default: return t.mapRect(r);
    }
}
// The outline of a box from shapeBox().
QPainterPath boxOutline(ShapeKind kind, const ShapeBox& box);
// Adds the outline of a line, polyline, polygon or path to path, which is empty: new, or
// cleared (a path reused from element to element keeps the room it grew).
void addOutline(xml::xml_node element, ShapeKind kind, QSizeF viewport, QPainterPath& path);
void addOutline(const ShapeAttributes& attributes, ShapeKind kind, QSizeF viewport, QPainterPath& path);
// The outline of a path, polyline or polygon mapped through `to` and kept with fill rule
// `rule`, as KeptPath(outline, to) keeps it, and its bounds, without making a QPainterPath
// (see keepPathData()): kept is left null when the outline is empty; userBounds, when given,
// gets the bounds in user units. False for other kinds, and for outlines that must be made as
// a QPainterPath.
bool keepOutline(const ShapeAttributes& attributes, ShapeKind kind, const QTransform& to, Qt::FillRule rule,
                 KeptPath& kept, QRectF& bounds, QRectF* userBounds = nullptr);
// The outline; empty when the shape draws nothing (zero size, no data). viewport is the
// size percentages refer to. For Rect without rounded corners, rect holds the rectangle
// and rounded is false; for circles and ellipses rect holds the box.
QPainterPath shapeOutline(xml::xml_node element, ShapeKind kind, QSizeF viewport, QRectF* rect = nullptr,
                          bool* rounded = nullptr);

}  // namespace host::svg
