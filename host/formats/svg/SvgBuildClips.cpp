#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgFilters.h"
#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPath.h"

#include <cstring>

namespace host::svg::builder {

// The object's box in the user units toUser maps document points to: its outline's (a
// group: its members' together).
QRectF Builder::userBox(const ShapeNode& node, const QTransform& toUser)
{
    if (!node.isGroup()) {
        const QPainterPath outline = node.outline();
        return outline.isEmpty() ? toUser.mapRect(node.bounds().normalized()) : toUser.map(outline).boundingRect();
    }
    QRectF box;
    for (const auto& c : node.children)
        box = box.united(userBox(*c, toUser));
    return box;
}

// The object an element with a mask made is drawn through it (an object inside drawn
// through a mask of its own keeps that one). The mask's content is read as a marker's is:
// drawn only, outside the clips and layers of the masked element's groups.
void Builder::maskLook(xml::xml_node el, QTransform ctm, ShapeNode& node)
{
    const QString id = maskReference(el);
    if (id.isEmpty() || (node.look && node.look->mask) || m_masksRead.contains(id))
        return;
    const xml::xml_node maskEl = m_ids.find(id);
    if (!maskEl || std::strcmp(localName(maskEl), "mask"))
        return;
    if (const char* t = el.attribute("transform").value(); *t)
        ctm = transformOf(t) * ctm;
    if (!ctm.isInvertible())
        return;
    const QRectF box = userBox(node, ctm.inverted());
    QRectF user;
    if (!std::strcmp(maskEl.attribute("maskUnits").value(), "userSpaceOnUse")) {
        const double vw = m_viewport.width(), vh = m_viewport.height();
        user = QRectF(lengthOr(maskEl.attribute("x").value(), -0.1 * vw, vw),
                      lengthOr(maskEl.attribute("y").value(), -0.1 * vh, vh),
                      lengthOr(maskEl.attribute("width").value(), 1.2 * vw, vw),
                      lengthOr(maskEl.attribute("height").value(), 1.2 * vh, vh));
    } else {
        user = QRectF(box.x() + lengthOr(maskEl.attribute("x").value(), -0.1, 1.0) * box.width(),
                      box.y() + lengthOr(maskEl.attribute("y").value(), -0.1, 1.0) * box.height(),
                      lengthOr(maskEl.attribute("width").value(), 1.2, 1.0) * box.width(),
                      lengthOr(maskEl.attribute("height").value(), 1.2, 1.0) * box.height());
    }
    auto mask = std::make_shared<ShapeMask>();
    if (user.width() > 0 && user.height() > 0) {  // otherwise the object shows nowhere
        QPainterPath region;
        region.addRect(user);
        mask->region = ctm.map(region);
        const QTransform contentCtm = !std::strcmp(maskEl.attribute("maskContentUnits").value(), "objectBoundingBox")
            ? QTransform(box.width(), 0, 0, box.height(), box.x(), box.y()) * ctm
            : ctm;
        std::vector<const Declaration*> scratch;
        const SvgStyle maskStyle = computeStyle(SvgStyle(), maskEl, m_sheet, scratch);
        m_masksRead.insert(id);
        mask->content = drawnOnly([&](std::vector<Staged>& drawn) {
            for (xml::xml_node c = maskEl.first_child(); c; c = c.next_sibling())
                if (c.type() == xml::node_element)
                    walk(c, maskStyle, contentCtm, drawn, maskStyle.opacity, nullptr);
        });
        m_masksRead.remove(id);
    }
    ShapeLook masked = node.look ? *node.look : ShapeLook();
    masked.mask = std::move(mask);
    node.look = std::make_shared<const ShapeLook>(std::move(masked));
}

// Clips one object by area too (document points).
void Builder::addClip(ShapeNode& leaf, const std::shared_ptr<const QPainterPath>& area)
{
    ShapeLook clipped = leaf.look ? *leaf.look : ShapeLook();
    clipped.clip = clipped.clip ? std::make_shared<const QPainterPath>(clipped.clip->intersected(*area)) : area;
    leaf.look = std::make_shared<const ShapeLook>(std::move(clipped));
}

// Clips the object a group, <use>, picture or text made by a clip in the units of its box,
// now that the box is known: each object inside keeps what the clip leaves of its own
// clip. ctm maps the element's parent's user units.
void Builder::clipToBox(xml::xml_node clipEl, xml::xml_node el, QTransform ctm, ShapeNode& node)
{
    if (const char* t = el.attribute("transform").value(); *t)
        ctm = transformOf(t) * ctm;
    if (!ctm.isInvertible())
        return;
    const QRectF box = userBox(node, ctm.inverted());
    const auto area = std::make_shared<const QPainterPath>(clipArea(clipEl, box, ctm));
    node.forEachLeaf([&](ShapeNode& leaf) { addClip(leaf, area); });
}

// The area a <clipPath> leaves, in document points, for the element el whose user units
// ctm maps there. A clip in the units of the element's box is laid on the box of a shape
// (other elements are clipped by clipToBox once their box is known).
QPainterPath Builder::clipArea(xml::xml_node clipEl, xml::xml_node el, const QTransform& ctm)
{
    return clipArea(clipEl, inBoxUnits(clipEl) ? shapeBoxInUserUnits(el) : QRectF(), ctm);
}

// The same for a box already known (in the element's user units).
QPainterPath Builder::clipArea(xml::xml_node clipEl, const QRectF& box, const QTransform& ctm)
{
    const auto everything = [&ctm] {
        QPainterPath p;
        p.addRect(-1e7, -1e7, 2e7, 2e7);
        return ctm.map(p);
    };
    QTransform at = ctm;
    if (inBoxUnits(clipEl)) {
        if (!(box.width() > 0 && box.height() > 0))
            return everything();
        at = QTransform(box.width(), 0, 0, box.height(), box.x(), box.y()) * ctm;
    }
    if (const char* t = clipEl.attribute("transform").value(); *t)
        at = transformOf(t) * at;
    QPainterPath area;
    bool unknown = false;
    for (xml::xml_node c = clipEl.first_child(); c; c = c.next_sibling())
        if (c.type() == xml::node_element)
            addToClip(c, at, area, unknown, 0);
    // A clip made of what is not read here clips nothing rather than hiding the element.
    if (area.isEmpty() && unknown)
        return everything();
    return area;
}

// The box of a shape element in its own user units; empty for anything else.
QRectF Builder::shapeBoxInUserUnits(xml::xml_node el) const
{
    const ShapeKind kind = shapeKind(el);
    if (kind == ShapeKind::NotAShape)
        return QRectF();
    if (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) {
        ShapeBox box;
        return shapeBox(el, kind, m_viewport, box) ? boxOutline(kind, box).boundingRect() : QRectF();
    }
    return shapeOutline(el, kind, m_viewport).boundingRect();
}

void Builder::addToClip(xml::xml_node c, const QTransform& at, QPainterPath& area, bool& unknown, int uses)
{
    if (!std::strcmp(c.attribute("display").value(), "none"))
        return;
    QTransform own = at;
    if (const char* t = c.attribute("transform").value(); *t)
        own = transformOf(t) * at;
    if (!std::strcmp(localName(c), "use")) {
        const QString ref = hrefOf(c);
        const xml::xml_node target = ref.startsWith(QLatin1Char('#')) ? m_ids.find(ref.mid(1)) : xml::xml_node();
        if (!target || uses > 8) {
            unknown = true;
            return;
        }
        const double x = lengthOr(c.attribute("x").value(), 0, m_viewport.width());
        const double y = lengthOr(c.attribute("y").value(), 0, m_viewport.height());
        addToClip(target, QTransform::fromTranslate(x, y) * own, area, unknown, uses + 1);
        return;
    }
    const ShapeKind kind = shapeKind(c);
    if (kind == ShapeKind::NotAShape || kind == ShapeKind::Line || kind == ShapeKind::Polyline) {
        unknown = unknown || kind == ShapeKind::NotAShape;
        return;
    }
    QPainterPath local;
    ShapeBox box;
    if (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) {
        if (!shapeBox(c, kind, m_viewport, box))
            return;
        local = boxOutline(kind, box);
    } else
        local = shapeOutline(c, kind, m_viewport);
    const QString rule = QString::fromUtf8(c.attribute("clip-rule").value());
    local.setFillRule(rule == QLatin1String("evenodd") ? Qt::OddEvenFill : Qt::WindingFill);
    area = area.isEmpty() ? own.map(local) : area.united(own.map(local));
}

}  // namespace host::svg::builder
