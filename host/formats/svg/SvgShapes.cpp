/*
 * Turns an SVG shape element's attributes into an outline. shapeKind tells which shape an element
 * is from its local name. shapeBox reads the box of a rect, circle or ellipse from lengths
 * measured against the viewport size, and boxOutline draws that box. Lines, polylines, polygons
 * and paths go through addOutline, which appends to a caller's path, or keepOutline, which hands
 * point and path data to keepPoints/keepPathData with a transform and fill rule. The overloads
 * taking an xml node read a ShapeAttributes once and pass it on, and shapeOutline joins both
 * routes for one element.
 */
#include "host/formats/svg/SvgShapes.h"

#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPath.h"
#include "host/formats/svg/SvgStyleSheet.h"

#include <cmath>
#include <cstring>

namespace host::svg {

ShapeKind shapeKind(xml::xml_node el)
{
    return shapeKind(localName(el));
}

ShapeKind shapeKind(const char* n)
{
    // One comparison at most: the first letters tell the names apart.
    auto is = [](const char* rest, const char* of, ShapeKind kind) {
        return std::strcmp(rest, of) ? ShapeKind::NotAShape : kind;
    };
    switch (n[0]) {
    case 'r': return is(n + 1, "ect", ShapeKind::Rect);
    case 'c': return is(n + 1, "ircle", ShapeKind::Circle);
    case 'e': return is(n + 1, "llipse", ShapeKind::Ellipse);
    case 'l': return is(n + 1, "ine", ShapeKind::Line);
    // "pa" can only be path; otherwise "oly" must follow, and the fifth letter chooses: "polyline"
    // has 'l' there and is checked from n+5, "polygon" has 'g' and is checked from n+4. A short
    // name such as "p" stops at its terminator in strncmp.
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

// A length attribute; 0 when it is left out or not a length. A plain number, as lengths
// mostly are, is read here in line: digits alone ("0", "25", as drawings made by programs
// write them) first, then a short decimal.
[[gnu::always_inline]] inline double length(const ShapeAttributes& at, ShapeAttributes::Name name, double base)
{
    const char* text = at.values[name];
    if (!text)
        return 0.0;
    // One digit, the commonest length of all ("0", "5").
    if (const unsigned digit = unsigned(uchar(text[0])) - '0'; digit < 10 && !text[1])
        return double(digit);
    // Up to 15 digits: the whole number is exact, as shortDecimal() reads it.
    uint64_t whole = 0;
    const char* c = text;
    // More than 15 digits, or any other character, leaves the loop early and falls through to the
    // decimal reader.
    for (; decimal::isDigit(*c) && c - text < 15; ++c)
        whole = whole * 10 + uint64_t(*c - '0');
    // c != text keeps an empty text from reading as 0 here. "25" gives 25.0; "2.5" stops at '.'
    // and goes on.
    if (!*c && c != text)
        return double(int64_t(whole));
    if (double v = 0; const char* end = decimal::shortDecimal(text, decimal::TextEnd(), v))
        if (!*end)
            return v;
    // Anything shortDecimal cannot read to the end, such as a number with a unit, is left to
    // lengthOr with the base.
    return lengthOr(text, 0.0, base);
}

// A radius given as a length: neither left out nor "auto".
bool givenRadius(const ShapeAttributes& at, ShapeAttributes::Name name)
{
    return at.values[name] && std::strcmp(at.values[name], "auto");
}

}  // namespace

bool shapeBox(xml::xml_node el, ShapeKind kind, QSizeF vp, ShapeBox& box)
{
    return shapeBox(ShapeAttributes(el), kind, vp, box);
}

bool shapeBox(const ShapeAttributes& at, ShapeKind kind, QSizeF vp, ShapeBox& box)
{
    using A = ShapeAttributes;
    // Reset first so a false return leaves a default box behind.
    box = ShapeBox();
    if (kind == ShapeKind::Rect) {
        const QRectF r(length(at, A::X, vp.width()), length(at, A::Y, vp.height()), length(at, A::Width, vp.width()),
                       length(at, A::Height, vp.height()));
        // Written negated so NaN sizes are rejected along with zero and negative ones.
        if (!(r.width() > 0 && r.height() > 0))
            return false;
        const bool givenX = givenRadius(at, A::Rx), givenY = givenRadius(at, A::Ry);
        if (!givenX && !givenY) {
            box.rect = r;
            return true;
        }
        double rx = givenX ? length(at, A::Rx, vp.width()) : 0.0;
        double ry = givenY ? length(at, A::Ry, vp.height()) : 0.0;
        // A single given radius serves for both: rx="4" alone gives ry=4.
        if (givenX && !givenY)
            ry = rx;
        else if (givenY && !givenX)
            rx = ry;
        // Radii are held to half a side: rx=30 on a width of 40 becomes 20.
        rx = std::min(std::max(rx, 0.0), r.width() / 2);
        ry = std::min(std::max(ry, 0.0), r.height() / 2);
        box.rect = r;
        // rx="0" with ry="5" keeps a plain rect, though both radii are stored.
        box.rounded = rx > 0 && ry > 0;
        box.rx = rx;
        box.ry = ry;
        return true;
    }
    const double cx = length(at, A::Cx, vp.width()), cy = length(at, A::Cy, vp.height());
    double rx, ry;
    if (kind == ShapeKind::Circle) {
        // The base for a percentage r: a 300 by 400 viewport gives sqrt(125000), about 353.55.
        const double diag = std::sqrt((vp.width() * vp.width() + vp.height() * vp.height()) / 2.0);
        rx = ry = length(at, A::R, diag);
    } else {
        // A radius left out (or "auto") takes the other one's value.
        const bool autoX = !givenRadius(at, A::Rx), autoY = !givenRadius(at, A::Ry);
        rx = length(at, A::Rx, vp.width());
        ry = length(at, A::Ry, vp.height());
        if (autoX && !autoY)
            rx = ry;
        else if (autoY && !autoX)
            ry = rx;
    }
    if (!(rx > 0 && ry > 0))
        return false;
    // The ellipse's bounding box: cx=50 and r=10 give x=40 and width 20.
    box.rect = QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry);
    box.rounded = true;
    return true;
}

QPainterPath boxOutline(ShapeKind kind, const ShapeBox& box)
{
    QPainterPath p;
    // Every kind but Rect is drawn as an ellipse, so the box must come from shapeBox for a circle
    // or ellipse.
    if (kind != ShapeKind::Rect)
        p.addEllipse(box.rect);
    else if (box.rounded)
        p.addRoundedRect(box.rect, box.rx, box.ry);
    else
        p.addRect(box.rect);
    return p;
}

void addOutline(xml::xml_node el, ShapeKind kind, QSizeF vp, QPainterPath& path)
{
    addOutline(ShapeAttributes(el), kind, vp, path);
}

void addOutline(const ShapeAttributes& at, ShapeKind kind, QSizeF vp, QPainterPath& path)
{
    using A = ShapeAttributes;
    switch (kind) {
    case ShapeKind::Line:
        path.moveTo(length(at, A::X1, vp.width()), length(at, A::Y1, vp.height()));
        path.lineTo(length(at, A::X2, vp.width()), length(at, A::Y2, vp.height()));
        return;
    case ShapeKind::Polyline:
    // at[] gives "" for a missing attribute, so the string_view always has text to point at.
    case ShapeKind::Polygon: parsePoints(std::string_view(at[A::Points]), kind == ShapeKind::Polygon, path); return;
    case ShapeKind::Path: parsePathData(std::string_view(at[A::D]), path); return;
    // Rect, Circle and Ellipse add nothing here; their outline comes from shapeBox and boxOutline.
    default: return;
    }
}

bool keepOutline(const ShapeAttributes& at, ShapeKind kind, const QTransform& to, Qt::FillRule rule, KeptPath& kept,
                 QRectF& bounds, QRectF* userBounds)
{
    using A = ShapeAttributes;
    switch (kind) {
    case ShapeKind::Polyline:
    case ShapeKind::Polygon:
        return keepPoints(std::string_view(at[A::Points]), kind == ShapeKind::Polygon, to, rule, kept, bounds,
                          userBounds);
    case ShapeKind::Path: return keepPathData(std::string_view(at[A::D]), to, rule, kept, bounds, userBounds);
    // Only point lists and path data can be kept this way; a line or a box shape returns false.
    default: return false;
    }
}

QPainterPath shapeOutline(xml::xml_node el, ShapeKind kind, QSizeF vp, QRectF* rectOut, bool* rounded)
{
    QPainterPath p;
    // Cleared first so the early return for an empty box still reports false; rectOut is left
    // untouched then.
    if (rounded)
        *rounded = false;
    if (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) {
        ShapeBox box;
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
