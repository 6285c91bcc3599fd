#include "host/formats/SvgShapes.h"

#include "host/formats/SvgNumbers.h"
#include "host/formats/SvgPath.h"
#include "host/formats/SvgStyleSheet.h"

#include <cmath>
#include <cstring>

namespace host::svg {

ShapeKind shapeKind(pugi::xml_node el)
{
    const char* n = localName(el);
    if (!std::strcmp(n, "rect")) return ShapeKind::Rect;
    if (!std::strcmp(n, "circle")) return ShapeKind::Circle;
    if (!std::strcmp(n, "ellipse")) return ShapeKind::Ellipse;
    if (!std::strcmp(n, "line")) return ShapeKind::Line;
    if (!std::strcmp(n, "polyline")) return ShapeKind::Polyline;
    if (!std::strcmp(n, "polygon")) return ShapeKind::Polygon;
    if (!std::strcmp(n, "path")) return ShapeKind::Path;
    return ShapeKind::NotAShape;
}

QPainterPath shapeOutline(pugi::xml_node el, ShapeKind kind, QSizeF vp, QRectF* rectOut, bool* rounded)
{
    auto len = [&](const char* name, double base) {
        return lengthOr(QString::fromUtf8(el.attribute(name).value()), 0.0, base);
    };
    const double diag = std::sqrt((vp.width() * vp.width() + vp.height() * vp.height()) / 2.0);
    QPainterPath p;
    if (rounded)
        *rounded = false;
    switch (kind) {
    case ShapeKind::Rect: {
        const QRectF r(len("x", vp.width()), len("y", vp.height()), len("width", vp.width()), len("height", vp.height()));
        if (!(r.width() > 0 && r.height() > 0))
            return p;
        const bool hasRx = el.attribute("rx"), hasRy = el.attribute("ry");
        double rx = len("rx", vp.width()), ry = len("ry", vp.height());
        if (hasRx && !hasRy)
            ry = rx;
        else if (hasRy && !hasRx)
            rx = ry;
        rx = std::min(std::max(rx, 0.0), r.width() / 2);
        ry = std::min(std::max(ry, 0.0), r.height() / 2);
        if (rectOut)
            *rectOut = r;
        if (rx > 0 && ry > 0) {
            p.addRoundedRect(r, rx, ry);
            if (rounded)
                *rounded = true;
        } else
            p.addRect(r);
        return p;
    }
    case ShapeKind::Circle:
    case ShapeKind::Ellipse: {
        const double cx = len("cx", vp.width()), cy = len("cy", vp.height());
        double rx, ry;
        if (kind == ShapeKind::Circle)
            rx = ry = len("r", diag);
        else {
            rx = len("rx", vp.width());
            ry = len("ry", vp.height());
        }
        if (!(rx > 0 && ry > 0))
            return p;
        const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
        if (rectOut)
            *rectOut = box;
        if (rounded)
            *rounded = true;
        p.addEllipse(box);
        return p;
    }
    case ShapeKind::Line:
        p.moveTo(len("x1", vp.width()), len("y1", vp.height()));
        p.lineTo(len("x2", vp.width()), len("y2", vp.height()));
        return p;
    case ShapeKind::Polyline:
    case ShapeKind::Polygon:
        return parsePoints(QString::fromUtf8(el.attribute("points").value()), kind == ShapeKind::Polygon);
    case ShapeKind::Path:
        return parsePathData(QString::fromUtf8(el.attribute("d").value()));
    case ShapeKind::NotAShape:
        break;
    }
    return p;
}

}  // namespace host::svg
