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
    switch (n[0]) {
    case 'r':
    case 'c':
    case 'e':
    case 'l':
    case 'p': break;
    default: return ShapeKind::NotAShape;
    }
    if (!std::strcmp(n, "rect"))
        return ShapeKind::Rect;
    if (!std::strcmp(n, "circle"))
        return ShapeKind::Circle;
    if (!std::strcmp(n, "ellipse"))
        return ShapeKind::Ellipse;
    if (!std::strcmp(n, "line"))
        return ShapeKind::Line;
    if (!std::strcmp(n, "polyline"))
        return ShapeKind::Polyline;
    if (!std::strcmp(n, "polygon"))
        return ShapeKind::Polygon;
    if (!std::strcmp(n, "path"))
        return ShapeKind::Path;
    return ShapeKind::NotAShape;
}

namespace {

// The attributes a box is made of, found in one pass (the first of each name counts).
struct BoxAttributes {
    enum { X, Y, Width, Height, Rx, Ry, Cx, Cy, R, Count };
    pugi::xml_attribute values[Count];

    explicit BoxAttributes(pugi::xml_node el)
    {
        for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
            const int which = indexOf(a.name());
            if (which >= 0 && !values[which])
                values[which] = a;
        }
    }
    static int indexOf(const char* n)
    {
        switch (n[0]) {
        case 'x': return n[1] ? -1 : X;
        case 'y': return n[1] ? -1 : Y;
        case 'w': return std::strcmp(n, "width") ? -1 : Width;
        case 'h': return std::strcmp(n, "height") ? -1 : Height;
        case 'r':
            if (!n[1])
                return R;
            if (n[2])
                return -1;
            return n[1] == 'x' ? Rx : n[1] == 'y' ? Ry : -1;
        case 'c':
            if (!n[1] || n[2])
                return -1;
            return n[1] == 'x' ? Cx : n[1] == 'y' ? Cy : -1;
        default: return -1;
        }
    }
};

}  // namespace

bool shapeBox(pugi::xml_node el, ShapeKind kind, QSizeF vp, ShapeBox& box)
{
    const BoxAttributes at(el);
    auto len = [&](int which, double base) { return lengthOr(at.values[which].value(), 0.0, base); };
    box = ShapeBox();
    if (kind == ShapeKind::Rect) {
        const QRectF r(len(BoxAttributes::X, vp.width()), len(BoxAttributes::Y, vp.height()),
                       len(BoxAttributes::Width, vp.width()), len(BoxAttributes::Height, vp.height()));
        if (!(r.width() > 0 && r.height() > 0))
            return false;
        pugi::xml_attribute ax = at.values[BoxAttributes::Rx], ay = at.values[BoxAttributes::Ry];
        if (!std::strcmp(ax.value(), "auto"))
            ax = pugi::xml_attribute();
        if (!std::strcmp(ay.value(), "auto"))
            ay = pugi::xml_attribute();
        if (!ax && !ay) {
            box.rect = r;
            return true;
        }
        double rx = lengthOr(ax.value(), 0.0, vp.width()), ry = lengthOr(ay.value(), 0.0, vp.height());
        if (ax && !ay)
            ry = rx;
        else if (ay && !ax)
            rx = ry;
        rx = std::min(std::max(rx, 0.0), r.width() / 2);
        ry = std::min(std::max(ry, 0.0), r.height() / 2);
        box.rect = r;
        box.rounded = rx > 0 && ry > 0;
        box.rx = rx;
        box.ry = ry;
        return true;
    }
    const double diag = std::sqrt((vp.width() * vp.width() + vp.height() * vp.height()) / 2.0);
    const double cx = len(BoxAttributes::Cx, vp.width()), cy = len(BoxAttributes::Cy, vp.height());
    double rx, ry;
    if (kind == ShapeKind::Circle)
        rx = ry = len(BoxAttributes::R, diag);
    else {
        // A radius left out (or "auto") takes the other one's value.
        const pugi::xml_attribute ax = at.values[BoxAttributes::Rx], ay = at.values[BoxAttributes::Ry];
        const bool autoX = !ax || !std::strcmp(ax.value(), "auto"), autoY = !ay || !std::strcmp(ay.value(), "auto");
        rx = len(BoxAttributes::Rx, vp.width());
        ry = len(BoxAttributes::Ry, vp.height());
        if (autoX && !autoY)
            rx = ry;
        else if (autoY && !autoX)
            ry = rx;
    }
    if (!(rx > 0 && ry > 0))
        return false;
    box.rect = QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry);
    box.rounded = true;
    return true;
}

QPainterPath boxOutline(ShapeKind kind, const ShapeBox& box)
{
    QPainterPath p;
    if (kind != ShapeKind::Rect)
        p.addEllipse(box.rect);
    else if (box.rounded)
        p.addRoundedRect(box.rect, box.rx, box.ry);
    else
        p.addRect(box.rect);
    return p;
}

QPainterPath shapeOutline(pugi::xml_node el, ShapeKind kind, QSizeF vp, QRectF* rectOut, bool* rounded)
{
    auto len = [&](const char* name, double base) { return lengthOr(el.attribute(name).value(), 0.0, base); };
    QPainterPath p;
    if (rounded)
        *rounded = false;
    switch (kind) {
    case ShapeKind::Rect:
    case ShapeKind::Circle:
    case ShapeKind::Ellipse: {
        ShapeBox box;
        if (!shapeBox(el, kind, vp, box))
            return p;
        if (rectOut)
            *rectOut = box.rect;
        if (rounded)
            *rounded = box.rounded;
        return boxOutline(kind, box);
    }
    case ShapeKind::Line:
        p.moveTo(len("x1", vp.width()), len("y1", vp.height()));
        p.lineTo(len("x2", vp.width()), len("y2", vp.height()));
        return p;
    case ShapeKind::Polyline:
    case ShapeKind::Polygon:
        return parsePoints(std::string_view(el.attribute("points").value()), kind == ShapeKind::Polygon);
    case ShapeKind::Path: return parsePathData(std::string_view(el.attribute("d").value()));
    case ShapeKind::NotAShape: break;
    }
    return p;
}

}  // namespace host::svg
