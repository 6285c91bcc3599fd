#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgNumbers.h"

#include <cstring>
#include <unordered_map>

namespace host::svg::builder {

namespace {

// Elements of our namespace or of another vocabulary (editor metadata) are never drawn.
bool isForeign(xml::xml_node n)
{
    const char* name = n.name();
    return std::strchr(name, ':') != nullptr && std::strncmp(name, "svg:", 4) != 0;
}

}  // namespace

// The viewport of a nested <svg> in its parent's user units: x, y, width and height, the
// size 100 % unless given (a <use> showing it gives its own width and height).
QRectF Builder::nestedSvgBox(xml::xml_node el)
{
    const xml::xml_node sized = m_useSizeOf;
    m_useSizeOf = xml::xml_node();
    auto size = [&](const char* attr, double base) {
        const char* v = sized && sized.attribute(attr) ? sized.attribute(attr).value() : el.attribute(attr).value();
        return lengthOr(v, base, base);
    };
    return QRectF(lengthOr(el.attribute("x").value(), 0, m_viewport.width()),
                  lengthOr(el.attribute("y").value(), 0, m_viewport.height()), size("width", m_viewport.width()),
                  size("height", m_viewport.height()));
}

// The viewport of a <symbol> a <use> shows, at the <use>'s place: the <use>'s width and
// height, else the symbol's own, else 100 %.
QRectF Builder::symbolBox(xml::xml_node use, xml::xml_node symbol) const
{
    auto size = [&](const char* attr, double base) {
        const char* v = use.attribute(attr) ? use.attribute(attr).value() : symbol.attribute(attr).value();
        return lengthOr(v, base, base);
    };
    return QRectF(lengthOr(symbol.attribute("x").value(), 0, m_viewport.width()),
                  lengthOr(symbol.attribute("y").value(), 0, m_viewport.height()), size("width", m_viewport.width()),
                  size("height", m_viewport.height()));
}

// Enters the viewport box (in the units ctm maps) of a nested <svg> or a shown <symbol>:
// ctm becomes the user space of its content, its viewBox fitted into the box, and
// percentages inside refer to it (the caller keeps the size to put back). The box clips
// what is drawn inside unless its overflow is visible: clip is set to it in document
// points (see clipOverflow). False when the box has no area (nothing inside is drawn).
bool Builder::enterViewport(xml::xml_node el, const QRectF& box, QTransform& ctm,
                            std::shared_ptr<const QPainterPath>& clip)
{
    if (!(box.width() > 0 && box.height() > 0))
        return false;
    if (!overflowVisible(el)) {
        QPainterPath rect;
        rect.addRect(box);
        clip = std::make_shared<const QPainterPath>(ctm.map(rect));
    }
    const std::vector<double> vb = parseNumberList(QString::fromUtf8(el.attribute("viewBox").value()));
    m_viewport = vb.size() == 4 && vb[2] > 0 && vb[3] > 0 ? QSizeF(vb[2], vb[3]) : box.size();
    ctm = viewBoxTransform(el, box.width(), box.height()) * QTransform::fromTranslate(box.x(), box.y()) * ctm;
    return true;
}

// Clips the objects inside a viewport where they reach out of it (area: the viewport in
// document points), which is told as they are drawn (see ViewportClip). Objects that
// shared a look share the look made of it.
void Builder::clipOverflow(const std::shared_ptr<const QPainterPath>& area, ShapeNode& node)
{
    std::unordered_map<const ShapeLook*, std::shared_ptr<const ShapeLook>> made;
    node.forEachLeaf([&](ShapeNode& leaf) {
        std::shared_ptr<const ShapeLook>& look = made[leaf.look.get()];
        if (!look) {
            ShapeLook within = leaf.look ? *leaf.look : ShapeLook();
            within.viewports = std::make_shared<const ViewportClip>(area, std::move(within.viewports));
            look = std::make_shared<const ShapeLook>(std::move(within));
        }
        leaf.look = look;
    });
}

// The child a <switch> draws: the first element whose conditions hold (what only
// describes it does not count).
xml::xml_node Builder::switchChoice(xml::xml_node el) const
{
    for (xml::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != xml::node_element || isForeign(c))
            continue;
        const char* name = localName(c);
        if (!std::strcmp(name, "title") || !std::strcmp(name, "desc") || !std::strcmp(name, "metadata"))
            continue;
        if (conditionsHold(c, m_languages))
            return c;
    }
    return {};
}

}  // namespace host::svg::builder
