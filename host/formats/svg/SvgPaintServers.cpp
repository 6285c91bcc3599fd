/*
 * Turns SVG gradient and pattern elements, found by id, into fills, for which fill is the entry
 * point. It tries a built-in model gradient first, then a user texture made from the paint laid
 * out in the object's box, and for a gradient without extent a solid colour. Gradients are
 * resolved through their href chains once per element and cached by node, as are stop lists,
 * element styles and pattern content text. Laid-out gradient paints are shared through an
 * exact-bits key of their numbers and stops, and textures through the paint's key. Pattern content
 * is recorded as drawing steps while the tree and style sheet are at hand, and painted into pixels
 * only when the tile is first drawn.
 */
#include "host/formats/svg/SvgPaintServers.h"

#include "host/formats/svg/SvgGradientStyles.h"
#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgPaintDescription.h"
#include "host/formats/svg/SvgShapes.h"
#include "host/formats/svg/SvgTransform.h"
#include "host/formats/xml/XmlPugiBridge.h"
#include "host/render/FillDesigns.h"
#include "host/render/FillRenderer.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <QPainter>
#include <sstream>
#include <string_view>

namespace host::svg {

namespace {

// Bounds on how many href links are followed, which also ends reference cycles, and on how deeply
// nested groups of pattern content are recorded.
constexpr int kMaxHrefChain = 32;
constexpr int kMaxContentDepth = 16;

// The plain href wins; xlink:href is read only when href is absent or empty.
QString href(xml::xml_node n)
{
    const char* h = n.attribute("href").value();
    if (!*h)
        h = n.attribute("xlink:href").value();
    return QString::fromUtf8(h);
}

bool isGradient(xml::xml_node n)
{
    const char* name = localName(n);
    return !std::strcmp(name, "linearGradient") || !std::strcmp(name, "radialGradient");
}

bool isPattern(xml::xml_node n)
{
    return !std::strcmp(localName(n), "pattern");
}

// Coordinates of gradients and pattern tiles: fractions ("50%") or numbers.
double coord(const char* text, double fallback)
{
    // Plain numbers, as editors write them, need no conversion.
    if (double v = 0; const char* end = decimal::shortDecimal(text, decimal::TextEnd(), v))
        if (!*end)
            return v;
    // Anything that is not a bare number (units, percentages, spaces) goes through lengthOr after
    // trimming; blank text gives the fallback.
    const QString t = QString::fromUtf8(text).trimmed();
    if (t.isEmpty())
        return fallback;
    if (t.endsWith(QLatin1Char('%')))
        return lengthOr(t, fallback * 100.0, 1.0);
    return lengthOr(t, fallback);
}

// Red goes in the low byte, green in the next and blue in the third, and alpha is dropped: opaque
// red (255,0,0) gives 0x0000FF.
int32_t rgbOf(QColor c)
{
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Maps the unit square onto box: for box (10,20,100,50), (0,0) goes to (10,20) and (0.5,0.5) to
// (60,45).
QTransform boxUnits(const QRectF& box)
{
    return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

// A copy of the elements below node, without ids (they mean something only in their own
// file) and with plain href, as one line of SVG text.
QString contentText(xml::xml_node node)
{
    // The copy lives in its own document, so stripping attributes never touches the drawing's
    // tree.
    pugi::xml_document copy;
    for (xml::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == xml::node_element)
            appendCopy(copy, c);
    // An iterative pre-order walk over every copied node; only attributes change, so the links it
    // follows stay valid.
    for (pugi::xml_node n = copy.first_child(); n;) {
        if (n.type() == pugi::node_element) {
            n.remove_attribute("id");
            if (pugi::xml_attribute x = n.attribute("xlink:href")) {
                // The value is copied out before the attribute is removed, and an href already
                // present is kept instead.
                const std::string value = x.value();
                n.remove_attribute(x);
                if (!n.attribute("href"))
                    n.append_attribute("href").set_value(value.c_str());
            }
        }
        if (n.first_child())
            n = n.first_child();
        else {
            // Climbs to the nearest ancestor with a next sibling; at the top the document node has
            // none and no parent, so n becomes null and the walk ends.
            while (n && !n.next_sibling())
                n = n.parent();
            if (n)
                n = n.next_sibling();
        }
    }
    std::ostringstream out;
    // Raw output without a declaration keeps the text on one line with no indentation, so equal
    // content gives equal text.
    copy.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

}  // namespace

xml::xml_node PaintServers::find(QStringView id) const
{
    return m_ids.find(id);
}

// Recurses up through the parents and memoizes each element's style by its node, so shared
// ancestors are computed once; non-element nodes such as the document root give the document
// style.
const SvgStyle& PaintServers::styleInDocument(xml::xml_node node)
{
    // Stops inherit their colour and opacity (and currentColor) from where the gradient is;
    // gradients mostly share their ancestors, whose styles are worked out once.
    if (!node || node.type() != xml::node_element)
        return m_documentStyle;
    if (const auto it = m_styles.find(node.internal_object()); it != m_styles.end())
        return it->second;
    SvgStyle style = computeStyle(styleInDocument(node.parent()), node, m_sheet, m_scratch);
    return m_styles.try_emplace(node.internal_object(), std::move(style)).first->second;
}

const PaintServers::Stops& PaintServers::stopsOf(xml::xml_node node)
{
    // Cached per gradient element; an element without stop children caches an empty list with any
    // left false.
    const auto [it, added] = m_stops.try_emplace(node.internal_object());
    Stops& stops = it->second;
    if (!added)
        return stops;
    double last = 0;
    const SvgStyle* gradientStyle = nullptr;
    for (xml::xml_node s = node.first_child(); s; s = s.next_sibling()) {
        if (s.type() != xml::node_element || std::strcmp(localName(s), "stop") != 0)
            continue;
        // The gradient's own style is worked out only once a stop is found, since the stops
        // inherit from it.
        if (!gradientStyle)
            gradientStyle = &styleInDocument(node);
        stops.any = true;
        const SvgStyle st = computeStyle(*gradientStyle, s, m_sheet, m_scratch);
        double off = std::clamp(parseOpacity(Utf16Text(s.attribute("offset").value()).view(), 0.0), 0.0, 1.0);
        // Offsets never go backwards: offsets 0.6 then 0.3 become 0.6 and 0.6, and the loop below
        // then moves the second to 0.600000001. At 1.0 the nudge is capped, so equal offsets there
        // stay equal.
        off = std::max(off, last);
        last = off;
        QColor c = st.stopColor;
        // stop-opacity multiplies into the colour's own alpha.
        c.setAlphaF(float(c.alphaF() * st.stopOpacity));
        stops.list.push_back({off, c});
    }
    // Qt's gradients take only increasing offsets; equal offsets get a hair apart.
    for (qsizetype i = 1; i < stops.list.size(); ++i)
        if (stops.list[i].first <= stops.list[i - 1].first)
            stops.list[i].first = std::min(1.0, stops.list[i - 1].first + 1e-9);
    return stops;
}

bool PaintServers::gradient(const QString& id, Gradient& g)
{
    // Returns a copy of the cached gradient; unknown ids and non-gradient elements give false.
    const Gradient* found = gradientAt(find(id));
    if (found)
        g = *found;
    return found;
}

const PaintServers::Gradient* PaintServers::gradientAt(xml::xml_node node)
{
    if (!node || !isGradient(node))
        return nullptr;
    // The cached gradient of an element already includes everything it inherits through its href
    // chain.
    const auto [it, added] = m_gradients.try_emplace(node.internal_object());
    Gradient& g = it->second;
    if (!added)
        return &g;
    // Linear or radial is decided by the element named, never by the elements it links to.
    g.radial = !std::strcmp(localName(node), "radialGradient");
    // Each attribute from the first element of the href chain that has it: one pass over
    // each element's attributes.
    enum Slot { Units, Transform, Spread, X1, Y1, X2, Y2, Cx, Cy, R, Fx, Fy, Slots };
    static constexpr std::array<std::string_view, Slots> kNames = {
        "gradientUnits", "gradientTransform", "spreadMethod", "x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
    // A null entry means not yet seen; walking from the named element outward, the first value
    // found for a name is kept.
    std::array<const char*, Slots> value = {};
    bool haveStops = false;
    // Follows links to either kind of gradient, so a linear gradient can take attributes and stops
    // from a radial one; the walk stops at a missing target, a non-gradient or kMaxHrefChain
    // links.
    for (int chain = 0; node && isGradient(node) && chain < kMaxHrefChain; ++chain) {
        node.forEachAttribute([&](const char* name, const char* v) {
            const std::string_view n(name);
            for (size_t i = 0; i < Slots; ++i)
                if (n == kNames[i]) {
                    if (!value[i])
                        value[i] = v;
                    break;
                }
        });
        // The stops of the first element in the chain that has any, shared by every gradient
        // that takes them.
        if (!haveStops) {
            // Until an element with stops is found, g.stops is overwritten on each step; if none
            // has stops it ends empty.
            const Stops& stops = stopsOf(node);
            haveStops = stops.any;
            g.stops = stops.list;
        }
        node = referenced(node);
    }
    // Any value other than userSpaceOnUse means box units.
    if (const char* v = value[Units])
        g.userSpace = !std::strcmp(v, "userSpaceOnUse");
    if (const char* v = value[Transform]) {
        g.transform = parseTransform(std::string_view(v));
        // An identity transform counts as none, which keeps a model gradient possible.
        g.hasTransform = !g.transform.isIdentity();
    }
    // Unknown spread values are treated as pad.
    if (const char* v = value[Spread])
        g.spread = !std::strcmp(v, "reflect") ? QGradient::ReflectSpread
            : !std::strcmp(v, "repeat")       ? QGradient::RepeatSpread
                                              : QGradient::PadSpread;
    // Attributes that were never given leave the Gradient's own defaults; the fallback only serves
    // text that does not parse as a number.
    auto number = [&](Slot slot, double& out, double fallback) {
        if (value[slot])
            out = coord(value[slot], fallback);
    };
    number(X1, g.x1, 0);
    number(Y1, g.y1, 0);
    number(X2, g.x2, 1);
    number(Y2, g.y2, 0);
    number(Cx, g.cx, 0.5);
    number(Cy, g.cy, 0.5);
    number(R, g.r, 0.5);
    number(Fx, g.fx, 0.5);
    number(Fy, g.fy, 0.5);
    // An unset focus falls back to the resolved centre, which may itself come from further along
    // the chain.
    if (!value[Fx])
        g.fx = g.cx;
    if (!value[Fy])
        g.fy = g.cy;
    return &g;
}

xml::xml_node PaintServers::referenced(xml::xml_node node) const
{
    const char* h = node.attribute("href").value();
    if (!*h)
        h = node.attribute("xlink:href").value();
    // Only same-document "#id" references are followed; anything else ends the chain.
    if (*h != '#')
        return {};
    return find(Utf16Text(h + 1).view());
}

bool PaintServers::modelGradient(const Gradient& g, const QRectF& bbox, const QTransform& toPoints, double alpha,
                                 FillData& out)
{
    // A model gradient: box units (or user units on the box edges), no transform, no
    // rotation of the shape, one opacity for all stops.
    bool plain = !g.hasTransform && g.spread == QGradient::PadSpread && toPoints.m12() == 0 && toPoints.m21() == 0
        && toPoints.m11() > 0 && toPoints.m22() > 0 && bbox.width() > 0 && bbox.height() > 0;
    for (const auto& s : g.stops)
        plain = plain && s.second.alpha() == g.stops[0].second.alpha();
    if (!plain)
        return false;
    GradientGeometry geo;
    geo.radial = g.radial;
    // User-space coordinates become box fractions: with the box at x 10 and width 100, x 60
    // becomes 0.5.
    auto fx = [&](double x) { return g.userSpace ? (x - bbox.x()) / bbox.width() : x; };
    auto fy = [&](double y) { return g.userSpace ? (y - bbox.y()) / bbox.height() : y; };
    if (g.radial) {
        geo.centre = {fx(g.cx), fy(g.cy)};
        geo.radius = g.userSpace ? g.r / bbox.width() : g.r;
        // The radius is measured against the width alone, so a model radial needs a square box,
        // equal point scales and its focus at the centre.
        const bool square = std::fabs(bbox.width() - bbox.height()) < 1e-6 * bbox.width()
            && std::fabs(toPoints.m11() - toPoints.m22()) < 1e-9 * toPoints.m11();
        if (!square || std::fabs(g.fx - g.cx) > 1e-9 || std::fabs(g.fy - g.cy) > 1e-9)
            return false;
    } else {
        geo.from = {fx(g.x1), fy(g.y1)};
        geo.to = {fx(g.x2), fy(g.y2)};
    }
    int style = 0, variant = 0;
    QGradientStops foreToBack;
    // Colours are matched opaque; the shared alpha goes into the transparency at the end.
    QGradientStops opaque = g.stops;
    for (auto& s : opaque)
        s.second.setAlpha(255);
    if (!matchModelGradient(geo, opaque, style, variant, foreToBack))
        return false;
    bool done = false;
    // Two stops exactly at 0 and 1 give a two-colour gradient. Otherwise each preset in turn is
    // compared offset by offset within 1e-3, with exact RGB, and the first match wins.
    if (foreToBack.size() == 2 && foreToBack[0].first == 0 && foreToBack[1].first == 1) {
        out.foreColor = rgbOf(foreToBack[0].second);
        out.backColor = rgbOf(foreToBack[1].second);
        out.setTwoColorGradient(style, variant);
        done = true;
    } else {
        for (int p = 1; p <= word::fill::PresetGradientCount && !done; ++p) {
            QGradientStops preset = render::presetGradientStops(p);
            for (auto& s : preset)
                s.second.setAlpha(255);
            if (preset.size() != foreToBack.size())
                continue;
            bool same = true;
            for (qsizetype i = 0; i < preset.size() && same; ++i)
                same = std::fabs(preset[i].first - foreToBack[i].first) < 1e-3
                    && preset[i].second.rgb() == foreToBack[i].second.rgb();
            if (same) {
                out.setPresetGradient(style, variant, p);
                done = true;
            }
        }
    }
    if (done)
        out.transparency = float(1.0 - alpha * g.stops[0].second.alphaF());
    return done;
}

PaintServers::KeptPaint* PaintServers::gradientPaint(const Gradient& g, const QRectF& bbox)
{
    // Gradient space onto the box's unit square.
    QTransform toBox = g.transform;
    // For user units, gradient space goes to user space and then through the inverse of boxUnits
    // into the box's unit square.
    if (g.userSpace) {
        if (!(bbox.width() > 0 && bbox.height() > 0))
            return nullptr;
        toBox = g.transform * boxUnits(bbox).inverted();
    }
    // Fewer than two stops is left to fill, which paints the last stop's colour.
    if (!toBox.isInvertible() || g.stops.size() < 2)
        return nullptr;
    PaintFill laid;
    if (!g.radial) {
        // The colour is a function of one linear form of the box point; the axis from the
        // form's zero to its one, at right angles to the bands, says it once.
        const QPointF d(g.x2 - g.x1, g.y2 - g.y1);
        // The gradient's parameter at a point is its projection onto x1→x2 divided by the squared
        // length.
        const double length2 = d.x() * d.x() + d.y() * d.y();
        if (!(length2 > 0))
            return nullptr;
        const QTransform back = toBox.inverted();
        auto along = [&](QPointF b) {
            const QPointF q = back.map(b) - QPointF(g.x1, g.y1);
            return (q.x() * d.x() + q.y() * d.y()) / length2;
        };
        // In box coordinates that parameter is c + a·b. The point from = −c·a/|a|² gives 0 and to
        // = from + a/|a|² gives 1. With user units on a (0,0,200,100) box and x1=0, x2=200, c is 0
        // and a is (1,0), so from is (0,0) and to is (1,0).
        const double c = along({0, 0});
        const QPointF a(along({1, 0}) - c, along({0, 1}) - c);
        const double a2 = a.x() * a.x() + a.y() * a.y();
        if (!(a2 > 0))
            return nullptr;
        laid.kind = PaintFill::Kind::Linear;
        laid.from = -c * a / a2;
        laid.to = laid.from + a / a2;
    } else {
        if (!(g.r > 0))
            return nullptr;
        // e maps the gradient's unit circle onto the box: scaled by r, moved to the centre, then
        // through toBox.
        const QTransform e = QTransform(g.r, 0, 0, g.r, g.cx, g.cy) * toBox;
        // The focus is taken in unit-circle coordinates, so a length above 1 lies outside the
        // circle.
        QPointF f((g.fx - g.cx) / g.r, (g.fy - g.cy) / g.r);
        if (const double len = std::hypot(f.x(), f.y()); len > 1.0)
            f /= len;  // a focus outside the circle moves onto it
        // The unit circle turned (or mirrored) so that its map onto the box is symmetric:
        // L = Q·P with P = √(LᵀL); the focus turns with it.
        const double s00 = e.m11() * e.m11() + e.m21() * e.m21();
        const double s01 = e.m11() * e.m12() + e.m21() * e.m22();
        const double s11 = e.m12() * e.m12() + e.m22() * e.m22();
        const double s = std::fabs(e.m11() * e.m22() - e.m12() * e.m21());
        const double t = std::sqrt(s00 + s11 + 2 * s);
        // A singular map squeezes the circle to a line or point and has no paint.
        if (!(s > 0 && t > 0))
            return nullptr;
        const QTransform p((s00 + s) / t, s01 / t, s01 / t, (s11 + s) / t, 0, 0);
        const QTransform q = QTransform(e.m11(), e.m12(), e.m21(), e.m22(), 0, 0) * p.inverted();
        laid.kind = PaintFill::Kind::Radial;
        laid.circle = QTransform(p.m11(), p.m12(), p.m21(), p.m22(), e.dx(), e.dy());
        laid.focus = q.map(f);
    }
    // Equal numbers and stops give an equal description: the paint made first serves.
    PaintShape shape{laid.kind, g.spread, {}, g.stops};
    if (laid.kind == PaintFill::Kind::Linear)
        shape.numbers = {laid.from.x(), laid.from.y(), laid.to.x(), laid.to.y(), 0, 0, 0, 0};
    else
        shape.numbers = {laid.circle.m11(), laid.circle.m12(), laid.circle.m21(), laid.circle.m22(),
                         laid.circle.dx(),  laid.circle.dy(),  laid.focus.x(),    laid.focus.y()};
    // Only a newly added key is described and stored; a later equal shape reuses that paint.
    auto [it, added] = m_gradientPaints.try_emplace(std::move(shape));
    if (added) {
        laid.spread = g.spread;
        laid.stops = g.stops;
        describePaint(laid);
        it->second.paint = std::make_shared<const PaintFill>(std::move(laid));
    }
    return &it->second;
}

bool PaintServers::PaintShape::operator==(const PaintShape& o) const
{
    // Bitwise comparison matches the hash: 0.0 and −0.0 differ, and a NaN equals itself.
    if (kind != o.kind || spread != o.spread || std::memcmp(numbers.data(), o.numbers.data(), sizeof numbers) != 0
        || stops.size() != o.stops.size())
        return false;
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (std::memcmp(&stops[i].first, &o.stops[i].first, sizeof(double)) != 0
            || stops[i].second.rgba64() != o.stops[i].second.rgba64())
            return false;
    return true;
}

size_t PaintServers::PaintShapeHash::operator()(const PaintShape& shape) const
{
    // The numbers' bits, as operator== compares them, mixed word by word.
    uint64_t h = uint64_t(shape.kind) * 4 + uint64_t(shape.spread);
    auto mix = [&h](uint64_t word) {
        h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    };
    for (const double n : shape.numbers)
        mix(std::bit_cast<uint64_t>(n));
    for (const auto& [offset, colour] : shape.stops) {
        mix(std::bit_cast<uint64_t>(offset));
        mix(colour.rgba64());
    }
    return size_t(h);
}

std::shared_ptr<PaintFill> PaintServers::patternPaint(xml::xml_node node, const QRectF& bbox, bool* noTile)
{
    if (noTile)
        *noTile = false;
    // Attributes and content through the href chain: each from the first that has it.
    static const char* const names[] = {
        "x", "y", "width", "height", "patternUnits", "patternContentUnits", "patternTransform"};
    // Each of the seven names, in the order of names, is filled from the first pattern in the
    // chain that has it.
    xml::xml_attribute attr[7];
    xml::xml_node viewBoxOf, content;
    xml::xml_node n = node;
    for (int chain = 0; n && isPattern(n) && chain < kMaxHrefChain; ++chain) {
        for (int i = 0; i < 7; ++i)
            if (!attr[i])
                attr[i] = n.attribute(names[i]);
        if (!viewBoxOf && n.attribute("viewBox"))
            viewBoxOf = n;
        // content is the pattern element holding the children, taken from the first one in the
        // chain with any element child.
        if (!content)
            for (xml::xml_node c = n.first_child(); c && !content; c = c.next_sibling())
                if (c.type() == xml::node_element)
                    content = n;
        const QString next = href(n);
        n = next.startsWith(QLatin1Char('#')) ? find(next.mid(1)) : xml::xml_node();
    }
    // A tile is in box units unless patternUnits is exactly userSpaceOnUse, while content is in
    // box units only when patternContentUnits is exactly objectBoundingBox.
    const bool tileInBox = std::strcmp(attr[4].value(), "userSpaceOnUse") != 0;
    const bool contentInBox = !std::strcmp(attr[5].value(), "objectBoundingBox");
    if ((tileInBox || contentInBox) && !(bbox.width() > 0 && bbox.height() > 0))
        return nullptr;
    double x = coord(attr[0].value(), 0), y = coord(attr[1].value(), 0);
    double w = coord(attr[2].value(), 0), h = coord(attr[3].value(), 0);
    // For box (10,20,100,50), x 0.1 and width 0.25 become x 20 and width 25.
    if (tileInBox) {
        x = bbox.x() + x * bbox.width();
        y = bbox.y() + y * bbox.height();
        w *= bbox.width();
        h *= bbox.height();
    }
    // A zero, negative or unparsable size sets noTile, so the caller can use the paint's fallback.
    if (!(w > 0 && h > 0)) {
        if (noTile)
            *noTile = true;
        return nullptr;
    }
    if (!content)
        return nullptr;
    // Content → tile (the tile at the origin) → pattern space → user units → the box.
    QTransform contentToTile;
    // A viewBox decides the content's mapping and takes precedence over contentInBox.
    if (viewBoxOf)
        contentToTile = viewBoxTransform(viewBoxOf, w, h);
    else if (contentInBox)
        contentToTile = QTransform::fromScale(bbox.width(), bbox.height());
    // The tile's origin is moved to (x,y), then patternTransform applies, then user units go into
    // the box.
    QTransform toBox = QTransform::fromTranslate(x, y) * parseTransform(std::string_view(attr[6].value()));
    if (bbox.width() > 0 && bbox.height() > 0)
        toBox = toBox * boxUnits(bbox).inverted();
    else
        return nullptr;
    if (!toBox.isInvertible())
        return nullptr;
    // Tiles repeat: the placement counts only up to whole tiles.
    const QPointF a(w * toBox.m11(), w * toBox.m12()), b(h * toBox.m21(), h * toBox.m22());
    const double det = a.x() * b.y() - a.y() * b.x();
    double alpha = (toBox.dx() * b.y() - toBox.dy() * b.x()) / det;
    double beta = (a.x() * toBox.dy() - a.y() * toBox.dx()) / det;
    // Keeps only the fraction, and a fraction within 1e-9 of 1 becomes 0, so nearly whole shifts
    // describe the same as none.
    auto wrap = [](double v) {
        v -= std::floor(v);
        return v > 1.0 - 1e-9 ? 0.0 : v;
    };
    alpha = wrap(alpha);
    beta = wrap(beta);
    toBox = QTransform(toBox.m11(), toBox.m12(), toBox.m21(), toBox.m22(), alpha * a.x() + beta * b.x(),
                       alpha * a.y() + beta * b.y());

    auto paint = std::make_shared<PaintFill>();
    paint->kind = PaintFill::Kind::Pattern;
    paint->tile = QRectF(0, 0, w, h);
    paint->toBox = toBox;
    // Content text is cached per content element.
    QString inner = m_contents.value(content.internal_object());
    if (inner.isNull()) {
        inner = contentText(content);
        m_contents.insert(content.internal_object(), inner);
    }
    // The content-to-tile mapping is written into the content only when it is not the identity.
    paint->content = contentToTile.isIdentity()
        ? inner
        : QStringLiteral("<g transform=\"matrix(%1 %2 %3 %4 %5 %6)\">%7</g>")
              .arg(descriptionNumber(contentToTile.m11()), descriptionNumber(contentToTile.m12()),
                   descriptionNumber(contentToTile.m21()), descriptionNumber(contentToTile.m22()),
                   descriptionNumber(contentToTile.dx()), descriptionNumber(contentToTile.dy()), inner);
    describePaint(*paint);

    // The tile's picture, about as fine as the box shows it at 512 pixels. What its content
    // paints is worked out now, while the drawing's tree and style sheet are at hand; the
    // pixels are painted when the tile is first drawn.
    const double perUnit = 512.0 * std::sqrt(std::fabs(toBox.determinant()));
    const QSize size(std::clamp(int(std::ceil(w * perUnit)), 4, 512), std::clamp(int(std::ceil(h * perUnit)), 4, 512));
    auto steps = std::make_shared<std::vector<TileStep>>();
    // Steps are recorded in pixel coordinates: content to tile, then tile to pixels.
    const TileState start{contentToTile * QTransform::fromScale(size.width() / w, size.height() / h), 1.0};
    // Counts patterns being recorded, which recordContent checks to limit url fills nested inside
    // patterns.
    ++m_tilesPainting;
    recordContent(*steps, start, QSizeF(size), content, SvgStyle(), 0);
    --m_tilesPainting;
    // The closure holds the steps by shared pointer and the size by value, and paints all steps in
    // recorded order.
    paint->tileImage = LazyPicture([steps, size] {
        QImage tile(size, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        for (const TileStep& step : *steps)
            step.paint(p);
        return tile;
    });
    return paint;
}

void PaintServers::TileStep::paint(QPainter& p) const
{
    // Each step sets its own full transform and opacity, so steps need no save or restore between
    // them.
    p.setTransform(at.transform);
    p.setOpacity(at.opacity);
    switch (kind) {
    case Kind::FillColor: p.fillPath(path, color); break;
    case Kind::Stroke: p.strokePath(path, QPen(color, width)); break;
    case Kind::Picture: p.drawImage(box, image->picture()); break;
    case Kind::Paint: render::paintFill(p, path, box, fill, render::TileScale::Drawing); break;
    }
}

// The simple shapes, groups and images of a pattern's content in their colours, as steps
// painted in order on a tile of the given size.
void PaintServers::recordContent(std::vector<TileStep>& steps, const TileState& parentAt, const QSizeF& tileSize,
                                 xml::xml_node parent, const SvgStyle& parentStyle, int depth)
{
    // Groups nested deeper than kMaxContentDepth are dropped without drawing.
    if (depth > kMaxContentDepth)
        return;
    for (xml::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != xml::node_element)
            continue;
        // Styles start from the SvgStyle passed in, a default one at the top, so content does not
        // inherit from the pattern's ancestors.
        const SvgStyle st = computeStyle(parentStyle, c, m_sheet, m_scratch);
        if (!st.display)
            continue;
        TileState at = parentAt;
        if (const char* t = c.attribute("transform").value(); *t)
            at.transform = parseTransform(std::string_view(t)) * at.transform;
        // Opacity multiplies down the group tree.
        at.opacity = std::clamp(at.opacity * st.opacity, 0.0, 1.0);  // as QPainter keeps it
        auto step = [&](TileStep::Kind kind) -> TileStep& {
            TileStep& s = steps.emplace_back();
            s.at = at;
            s.kind = kind;
            return s;
        };
        const char* name = localName(c);
        if (!std::strcmp(name, "g")) {
            recordContent(steps, at, tileSize, c, st, depth + 1);
        } else if (!std::strcmp(name, "image")) {
            // An image that does not load is skipped; missing width and height take the picture's
            // pixel size.
            if (std::shared_ptr<const FillImage> image = m_loadImage(href(c))) {
                TileStep& s = step(TileStep::Kind::Picture);
                s.box = QRectF(lengthOr(c.attribute("x").value(), 0), lengthOr(c.attribute("y").value(), 0),
                               lengthOr(c.attribute("width").value(), image->picture().width()),
                               lengthOr(c.attribute("height").value(), image->picture().height()));
                s.image = std::move(image);
            }
        } else if (const ShapeKind kind = shapeKind(c); kind != ShapeKind::NotAShape) {
            // Lines are never filled, only stroked.
            QPainterPath path = shapeOutline(c, kind, tileSize);
            path.setFillRule(st.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
            if (kind != ShapeKind::Line
                && (st.fill.kind == SvgPaint::Kind::Color || st.fill.kind == SvgPaint::Kind::CurrentColor)) {
                QColor col = st.resolve(st.fill);
                col.setAlphaF(float(col.alphaF() * st.fillOpacity));
                TileStep& s = step(TileStep::Kind::FillColor);
                s.path = path;
                s.color = col;
            } else if (kind != ShapeKind::Line && st.fill.kind == SvgPaint::Kind::Url) {
                // A gradient or pattern inside a pattern (not too deep: a pattern may name itself).
                FillData f;
                const QRectF box = path.boundingRect();
                // A url fill inside a pattern is filled for the path's own box; once four patterns
                // are being recorded, or if the fill fails, only a colour fallback is used.
                if (m_tilesPainting < 4 && fill(st.fill.url, box, at.transform, st.fillOpacity, f)) {
                    TileStep& s = step(TileStep::Kind::Paint);
                    s.path = path;
                    s.box = box;
                    s.fill = std::move(f);
                } else if (st.fill.hasFallback && st.fill.fallbackKind == SvgPaint::Kind::Color) {
                    QColor col = st.fill.fallbackColor;
                    col.setAlphaF(float(col.alphaF() * st.fillOpacity));
                    TileStep& s = step(TileStep::Kind::FillColor);
                    s.path = path;
                    s.color = col;
                }
            }
            // Only solid or currentColor strokes of positive width are recorded; the path is moved
            // in last because any fill step already copied it.
            if ((st.stroke.kind == SvgPaint::Kind::Color || st.stroke.kind == SvgPaint::Kind::CurrentColor)
                && st.strokeWidth > 0) {
                QColor col = st.resolve(st.stroke);
                col.setAlphaF(float(col.alphaF() * st.strokeOpacity));
                TileStep& s = step(TileStep::Kind::Stroke);
                s.path = std::move(path);
                s.color = col;
                s.width = st.strokeWidth;
            }
        }
    }
}

std::shared_ptr<const FillImage> PaintServers::texture(std::shared_ptr<const PaintFill> paint)
{
    // Textures are kept by key, so paints with equal descriptions share one image in this
    // PaintServers.
    if (auto it = m_kept.constFind(paint->key); it != m_kept.constEnd())
        return *it;
    std::shared_ptr<const FillImage> image = paintTexture(paint);
    m_kept.insert(paint->key, image);
    return image;
}

std::shared_ptr<const PaintFill> PaintServers::paintOf(const QString& id, const QRectF& bbox)
{
    const xml::xml_node node = find(id);
    if (!node)
        return nullptr;
    // A pattern is laid out for this box; a gradient's paint comes from the shared cache; anything
    // else gives null.
    if (isPattern(node))
        return patternPaint(node, bbox);
    const Gradient* g = gradientAt(node);
    const KeptPaint* kept = g ? gradientPaint(*g, bbox) : nullptr;
    return kept ? kept->paint : nullptr;
}

bool PaintServers::fill(const QString& id, const QRectF& bbox, const QTransform& toPoints, double alpha, FillData& out)
{
    const xml::xml_node node = find(id);
    if (!node)
        return false;
    if (const Gradient* found = gradientAt(node)) {
        const Gradient& g = *found;
        // A gradient with no stops paints nothing, and that counts as handled.
        if (g.stops.isEmpty()) {
            out.visible = word::tri::False;
            return true;
        }
        if (modelGradient(g, bbox, toPoints, alpha, out))
            return true;
        if (KeptPaint* kept = gradientPaint(g, bbox)) {
            // The texture is made once per kept paint and reused.
            if (!kept->image)
                kept->image = texture(kept->paint);
            out.setUserTextured(kept->image);
            out.transparency = float(1.0 - alpha);
            return true;
        }
        // One stop, or no extent: the area takes the last stop's colour.
        const QColor last = g.stops.back().second;
        out.setSolid();
        out.foreColor = rgbOf(last);
        out.transparency = float(1.0 - alpha * last.alphaF());
        return true;
    }
    if (!isPattern(node))
        return false;
    // A pattern of one image: a user texture of that image (its file, when it has one).
    xml::xml_node content = node;
    // Finds the first pattern in the chain that has element children, the same holder patternPaint
    // draws.
    for (int chain = 0; content && chain < kMaxHrefChain; ++chain) {
        bool any = false;
        for (xml::xml_node c = content.first_child(); c && !any; c = c.next_sibling())
            any = c.type() == xml::node_element;
        if (any)
            break;
        const QString next = href(content);
        content = next.startsWith(QLatin1Char('#')) ? find(next.mid(1)) : xml::xml_node();
    }
    xml::xml_node only;
    int elements = 0;
    for (xml::xml_node c = content ? content.first_child() : xml::xml_node(); c; c = c.next_sibling())
        if (c.type() == xml::node_element) {
            ++elements;
            only = c;
        }
    // Exactly one element child that is an image is used as the texture directly, without the
    // tile's size or placement.
    if (elements == 1 && !std::strcmp(localName(only), "image")) {
        if (std::shared_ptr<const FillImage> image = m_loadImage(href(only)); image) {
            out.setUserTextured(image);
            out.transparency = float(1.0 - alpha);
            return true;
        }
    }
    bool noTile = false;
    std::shared_ptr<const PaintFill> paint = patternPaint(node, bbox, &noTile);
    // Returning false lets the caller use the fill's fallback paint.
    if (noTile)
        return false;  // a tile without extent: the paint's fallback, as for a missing one
    if (!paint) {
        out.visible = word::tri::False;  // a pattern without content paints nothing
        return true;
    }
    out.setUserTextured(texture(paint));
    out.transparency = float(1.0 - alpha);
    return true;
}

}  // namespace host::svg
