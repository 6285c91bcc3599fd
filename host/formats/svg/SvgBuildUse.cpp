#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgNumbers.h"

#include <cstring>

namespace host::svg::builder {

// An instance of what a <use> shows: a <symbol> in a viewport of its own, or any other
// element as if it stood in the <use>'s place (an <svg> sized by the <use>). Only elements of
// this drawing are shown.
void Builder::use(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
                  std::vector<Staged>& group, double opacity, xml::xml_node* useElement)
{
    const QString ref = hrefOf(el);
    if (!ref.startsWith(QLatin1Char('#')))
        return;  // other files are never read
    xml::xml_node target = m_ids.find(ref.mid(1));
    if (!target)
        return;
    const double x = lengthOr(el.attribute("x").value(), 0, m_viewport.width());
    const double y = lengthOr(el.attribute("y").value(), 0, m_viewport.height());
    const QTransform at = QTransform::fromTranslate(x, y) * ctm;
    xml::xml_node outer = useElement ? *useElement : el;
    if (!std::strcmp(localName(target), "symbol")) {
        const ViewportScope viewport(m_viewport);
        QTransform inner = at;
        std::shared_ptr<const QPainterPath> overflowClip;
        if (!enterViewport(target, symbolBox(el, target), inner, overflowClip))
            return;
        const size_t before = group.size();
        const SvgStyle symbolStyle = computeStyle(style, target, m_sheet, m_scratch);
        const PaintInContent symbolPaint(m_paintInContent, givesPaint(symbolStyle));
        groupOf(seen.id, group, [&](std::vector<Staged>& g) {
            for (xml::xml_node c = target.first_child(); c; c = c.next_sibling())
                if (c.type() == xml::node_element)
                    walk(c, symbolStyle, inner, g, opacity * symbolStyle.opacity, &outer);
        });
        if (overflowClip && group.size() > before)
            clipOverflow(overflowClip, *group.back());
    } else {
        // The instance takes the name of the <use> when the content is one shape; an
        // <svg> shown takes its size from the <use> when the <use> gives one.
        m_useName = QString::fromUtf8(seen.id);
        if (!std::strcmp(localName(target), "svg"))
            m_useSizeOf = el;
        walk(target, style, at, group, opacity, &outer);
        m_useSizeOf = xml::xml_node();
        m_useName.clear();
    }
}

}  // namespace host::svg::builder
