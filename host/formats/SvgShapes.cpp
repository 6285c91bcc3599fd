/*
 * Classifies SVG element names into shape kinds and turns shape elements into QPainterPaths. Rect,
 * circle and ellipse go through shapeBox, which reads their geometry attributes in one pass
 * through BoxAttributes, resolves percentages against the viewport vp and gives a rectangle with
 * corner radii; boxOutline then draws it. Lines, polylines, polygons and paths are added by
 * addOutline from their own attributes. shapeOutline is the single entry point that chooses
 * between the two routes.
 */
#include "host/formats/SvgShapes.h"

#include "host/formats/SvgNumbers.h"
#include "host/formats/SvgPath.h"
#include "host/formats/SvgStyleSheet.h"

#include <cmath>
#include <cstring>

namespace host::svg {

ShapeKind shapeKind(pugi::xml_node el)
{
    return shapeKind(localName(el));
}

ShapeKind shapeKind(const char* n)
{
    // One comparison at most: the first letters tell the names apart.
    auto is = [](const char* rest, const char* of, ShapeKind kind) {
        return std::strcmp(rest, of) ? ShapeKind::NotAShape : kind;
    };
    // "polyline" takes the 'p' case; n[1] is not 'a', "oly" matches, and n[4] being 'l' leads to a
    // comparison with "ine". n[4] is read only after the three letters before it have matched.
    switch (n[0]) {
    case 'r': return is(n + 1, "ect", ShapeKind::Rect);
    case 'c': return is(n + 1, "ircle", ShapeKind::Circle);
    case 'e': return is(n + 1, "llipse", ShapeKind::Ellipse);
    case 'l': return is(n + 1, "ine", ShapeKind::Line);
    case 'p':
        if (n[1] == 'a')
            return is(n + 2, "th", ShapeKind::Path);
        if (std::strncmp(n + 1, "oly", 3))
            return ShapeKind::NotAShape;
        return n[4] == 'l' ? is(n + 5, "ine", ShapeKind::Polyline) : is(n + 4, "gon", ShapeKind::Polygon);
    default: return ShapeKind::NotAShape;
    }
}

namespace {

// The attributes a box is made of, found in one pass (the first of each name counts); null
// when the element has none of that name.
struct BoxAttributes {
    // Slot numbers index values; Count is the array size.
    enum { X, Y, Width, Height, Rx, Ry, Cx, Cy, R, Count };
    const char* values[Count] = {};

    explicit BoxAttributes(pugi::xml_node el)
    {
        for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
            const int which = indexOf(a.name());
            // For duplicate attribute names, the first one counts.
            if (which >= 0 && !values[which])
                values[which] = a.value();
        }
    }
    static int indexOf(const char* n)
    {
        switch (n[0]) {
        // Accepts "x", "y" and "r" as single letters, rx, ry, cx and cy as two letters, and width
        // and height in full; every other name gives -1.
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
    // A radius given as a length: neither left out nor "auto".
    bool givenRadius(int which) const { return values[which] && std::strcmp(values[which], "auto"); }
    // A missing attribute gives 0. base is what 100% means: "50%" with a base of 200 gives 100.
    double length(int which, double base) const { return values[which] ? lengthOr(values[which], 0.0, base) : 0.0; }
};

}  // namespace

bool shapeBox(pugi::xml_node el, ShapeKind kind, QSizeF vp, ShapeBox& box)
{
    const BoxAttributes at(el);
    box = ShapeBox();
    if (kind == ShapeKind::Rect) {
        const QRectF r(at.length(BoxAttributes::X, vp.width()), at.length(BoxAttributes::Y, vp.height()),
                       at.length(BoxAttributes::Width, vp.width()), at.length(BoxAttributes::Height, vp.height()));
        // A width or height that is zero, negative or NaN rejects the rectangle; the negated test
        // also catches NaN.
        if (!(r.width() > 0 && r.height() > 0))
            return false;
        const bool givenX = at.givenRadius(BoxAttributes::Rx), givenY = at.givenRadius(BoxAttributes::Ry);
        if (!givenX && !givenY) {
            box.rect = r;
            return true;
        }
        double rx = givenX ? at.length(BoxAttributes::Rx, vp.width()) : 0.0;
        double ry = givenY ? at.length(BoxAttributes::Ry, vp.height()) : 0.0;
        // A single given radius serves for both: rx="5" alone makes ry 5. Each radius is then
        // clamped to half its side, so rx 30 on a width of 40 becomes 20.
        if (givenX && !givenY)
            ry = rx;
        else if (givenY && !givenX)
            rx = ry;
        rx = std::min(std::max(rx, 0.0), r.width() / 2);
        ry = std::min(std::max(ry, 0.0), r.height() / 2);
        box.rect = r;
        // Corners are rounded only when both radii end up positive, so rx="0" gives square
        // corners.
        box.rounded = rx > 0 && ry > 0;
        box.rx = rx;
        box.ry = ry;
        return true;
    }
    const double cx = at.length(BoxAttributes::Cx, vp.width()), cy = at.length(BoxAttributes::Cy, vp.height());
    double rx, ry;
    if (kind == ShapeKind::Circle) {
        // Circle percentages are measured against sqrt((w² + h²) / 2): a 300 by 400 viewport gives
        // about 353.6.
        const double diag = std::sqrt((vp.width() * vp.width() + vp.height() * vp.height()) / 2.0);
        rx = ry = at.length(BoxAttributes::R, diag);
    } else {
        // A radius left out (or "auto") takes the other one's value.
        const bool autoX = !at.givenRadius(BoxAttributes::Rx), autoY = !at.givenRadius(BoxAttributes::Ry);
        rx = at.length(BoxAttributes::Rx, vp.width());
        ry = at.length(BoxAttributes::Ry, vp.height());
        if (autoX && !autoY)
            rx = ry;
        else if (autoY && !autoX)
            ry = rx;
    }
    // Radii that are not positive reject the shape; otherwise the box is the rectangle around the
    // centre, and rounded marks it as an ellipse.
    if (!(rx > 0 && ry > 0))
        return false;
    box.rect = QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry);
    box.rounded = true;
    return true;
}

QPainterPath boxOutline(ShapeKind kind, const ShapeBox& box)
{
    QPainterPath p;
    // Every kind other than Rect is drawn as the ellipse inscribed in the box.
    if (kind != ShapeKind::Rect)
        p.addEllipse(box.rect);
    else if (box.rounded)
        p.addRoundedRect(box.rect, box.rx, box.ry);
    else
        p.addRect(box.rect);
    return p;
}

void addOutline(pugi::xml_node el, ShapeKind kind, QSizeF vp, QPainterPath& path)
{
    // A missing or unreadable coordinate falls back to 0.
    auto len = [&](const char* name, double base) { return lengthOr(el.attribute(name).value(), 0.0, base); };
    switch (kind) {
    case ShapeKind::Line:
        path.moveTo(len("x1", vp.width()), len("y1", vp.height()));
        path.lineTo(len("x2", vp.width()), len("y2", vp.height()));
        return;
    case ShapeKind::Polyline:
    case ShapeKind::Polygon:
        // The flag tells parsePoints whether to close the outline, which is done for polygons
        // only.
        parsePoints(std::string_view(el.attribute("points").value()), kind == ShapeKind::Polygon, path);
        return;
    case ShapeKind::Path: parsePathData(std::string_view(el.attribute("d").value()), path); return;
    default: return;
    }
}

QPainterPath shapeOutline(pugi::xml_node el, ShapeKind kind, QSizeF vp, QRectF* rectOut, bool* rounded)
{
    QPainterPath p;
    // rounded is cleared first, so a rejected box reports false; rectOut is written only when the
    // box is valid.
    if (rounded)
        *rounded = false;
    if (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) {
        ShapeBox box;
        // A box that fails to resolve gives an empty path.
        if (!shapeBox(el, kind, vp, box))
            return p;
        if (rectOut)
            *rectOut = box.rect;
        if (rounded)
            *rounded = box.rounded;
        return boxOutline(kind, box);
    }
    addOutline(el, kind, vp, p);
    return p;
}

}  // namespace host::svg
