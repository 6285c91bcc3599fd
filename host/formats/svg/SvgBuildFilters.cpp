#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgFilters.h"

#include <cstring>

namespace host::svg::builder {

// A group without content still shows what its filter makes in a region of user units (a
// flood, a tile, an image): it is kept, empty, over that region and drawn through it.
void Builder::filteredEmptyGroup(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& parentStyle,
                                 const QTransform& ctm, std::vector<Staged>& group)
{
    auto g = std::make_unique<ShapeNode>();
    g->type = word::shape::Group;
    g->geometry = Geometry::Group;
    g->name = nameFor(seen);
    g->fill.visible = word::tri::False;
    g->line.visible = word::tri::False;
    filterLook(el, parentStyle, ctm, *g);
    if (!g->look || !g->look->filter || g->look->filter->region.isEmpty())
        return;
    g->setBounds(g->look->filter->region);
    group.push_back(std::move(g));
}

// The object an element with a filter made is drawn through it (an object inside drawn
// through a filter of its own keeps that one). Elements a filter shows as images are
// read as a marker's content is: drawn only.
void Builder::filterLook(xml::xml_node el, const SvgStyle& parentStyle, QTransform ctm, ShapeNode& node)
{
    const QStringList chain = filterReferences(el);
    const QString key = chain.join(QLatin1Char(' '));
    if (chain.isEmpty() || (node.look && node.look->filter) || m_filtersRead.contains(key))
        return;
    if (const char* t = el.attribute("transform").value(); *t)
        ctm = transformOf(t) * ctm;
    if (!ctm.isInvertible())
        return;
    const SvgStyle style = computeStyle(parentStyle, el, m_sheet, m_scratch);
    FilterSources sources;
    sources.viewport = m_viewport;
    sources.picture = [this](const QString& href) -> std::shared_ptr<const QImage> {
        const std::shared_ptr<const FillImage> img = image(href);
        return img ? std::make_shared<const QImage>(img->picture()) : nullptr;
    };
    sources.drawn = [&](xml::xml_node target, const QTransform& at) {
        return drawnOnly([&](std::vector<Staged>& drawn) { walk(target, style, at, drawn, 1.0, nullptr); });
    };
    auto solid = [&](const SvgPaint& paint, double opacity) {
        if (paint.kind != SvgPaint::Kind::Color && paint.kind != SvgPaint::Kind::CurrentColor)
            return QColor();
        QColor c = style.resolve(paint);
        c.setAlphaF(float(c.alphaF() * opacity));
        return c;
    };
    sources.fill = solid(style.fill, style.fillOpacity);
    sources.stroke = solid(style.stroke, style.strokeOpacity);
    const QRectF box = userBox(node, ctm.inverted());
    auto server = [&](const SvgPaint& paint, double opacity) -> std::shared_ptr<const FillData> {
        auto f = std::make_shared<FillData>();
        if (paint.kind != SvgPaint::Kind::Url || box.isEmpty() || !m_servers.fill(paint.url, box, ctm, opacity, *f))
            return nullptr;
        return f;
    };
    sources.fillServer = server(style.fill, style.fillOpacity);
    sources.strokeServer = server(style.stroke, style.strokeOpacity);
    sources.paintBox = unitSquareOnto(box) * ctm;
    m_filtersRead.insert(key);
    std::shared_ptr<const FilterEffect> filter = readFilter(m_ids, chain, box, ctm, sources);
    m_filtersRead.remove(key);
    if (!filter)
        return;
    ShapeLook filtered = node.look ? *node.look : ShapeLook();
    filtered.filter = std::move(filter);
    node.look = std::make_shared<const ShapeLook>(std::move(filtered));
}

}  // namespace host::svg::builder
