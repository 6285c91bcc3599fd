#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgText.h"
#include "host/formats/svg/SvgTreeWalk.h"
#include "host/formats/xml/XmlPugiBridge.h"

namespace host::svg::builder {

// A text is drawn only: one object of the document, whose runs are drawn with their own
// fonts, fills and strokes. With a stroke and an opacity of its own, it is drawn into a
// layer, as a shape is.
void Builder::text(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
                   std::vector<Staged>& group, double opacity)
{
    const double outerLayers = m_layers;
    const bool ownLayer = style.opacity < 1.0 && style.fill.kind != SvgPaint::Kind::None
        && style.stroke.kind != SvgPaint::Kind::None && style.strokeWidth > 0;
    if (ownLayer)
        m_layers *= style.opacity;
    const TextSources sources{m_sheet,
                              m_viewport,
                              opacity / m_layers,
                              [this](const QString& href) { return textElement(href); },
                              [this](const QString& href) { return nearbyText(href); },
                              [this](xml::xml_node n) { return spaceBefore(n); }};
    auto draft = std::make_shared<TextDraft>(el, style, sources);
    if (draft->empty()) {
        m_layers = outerLayers;
        return;
    }
    auto look = std::make_shared<ShapeLook>();
    look->textTransform = ctm;
    auto node = std::make_unique<ShapeNode>();
    node->name = nameFor(seen);
    node->type = word::shape::TextBox;
    node->setText(draft->content());
    if (!draft->paintedByServer()) {
        // Laid out when first drawn or measured: its fonts are found then.
        look->laterText = std::make_shared<const LaterText>([draft] {
            TextLayout t = draft->place();
            return LaterText::Layout{std::move(t.runs), t.box};
        });
        node->deferBounds();
    } else {
        TextLayout t = draft->place();
        // Gradients and patterns are laid out on the box of the whole text.
        for (size_t r = 0; r < t.runs.size(); ++r) {
            const auto& [server, alpha] = t.fillServers[r];
            if (server.isEmpty())
                continue;
            auto paint = std::make_shared<FillData>();
            if (m_servers.fill(server, t.box, ctm, alpha, *paint) && paint->visible != word::tri::False) {
                t.runs[r].paint = std::move(paint);
                look->paintBox = unitSquareOnto(t.box) * ctm;
            }
        }
        look->runs = std::move(t.runs);
        node->setBounds(ctm.mapRect(t.box));
    }
    node->look = std::move(look);
    clipLook(node->look);
    if (ownLayer) {
        ShapeLook layer = *node->look;
        layer.layerOpacity *= style.opacity;
        layer.inLayers = m_layers;
        node->look = std::make_shared<const ShapeLook>(std::move(layer));
        m_layers = outerLayers;
    }
    node->fill.visible = word::tri::False;
    node->line.visible = word::tri::False;
    group.push_back(std::move(node));
}

// The white space between the tag before an element and the element, which the tree
// does not keep. (The tree is read from the text in place: white space between tags is
// left as it was, and a tag that ends in a zero there ended in '>', where its name or the
// document type declaration met it.)
QString Builder::spaceBefore(xml::xml_node n) const
{
    const qint64 at = m_source.startOf(n);
    if (at <= 0)
        return {};
    const QByteArray& bytes = m_source.bytes();
    qint64 i = at;
    while (i > 0 && (bytes[i - 1] == ' ' || bytes[i - 1] == '\t' || bytes[i - 1] == '\n' || bytes[i - 1] == '\r'))
        --i;
    if (i == at || i == 0 || (bytes[i - 1] != '>' && bytes[i - 1] != '\0'))
        return {};
    return QString::fromLatin1(bytes.constData() + i, at - i);
}

// The element a <tref> names: in this drawing ("#id"), or in a drawing beside it
// ("file.svg#id"), read once.
xml::xml_node Builder::textElement(const QString& href)
{
    const qsizetype hash = href.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {};
    const QString id = href.mid(hash + 1);
    if (hash == 0)
        return m_ids.find(id);
    const QString file = href.left(hash);
    auto it = m_linkedDrawings.find(file);
    if (it == m_linkedDrawings.end()) {
        auto doc = std::make_shared<xml::xml_document>();
        const std::optional<DrawingFolder::File> linked = m_files.read(file, kMaxLinkedTextBytes);
        if (!linked || !loadAsPugixmlDefault(*doc, linked->bytes.constData(), size_t(linked->bytes.size())))
            doc.reset();
        it = m_linkedDrawings.insert(file, doc);
    }
    if (!*it)
        return {};
    const QByteArray wanted = id.toUtf8();
    const xml::xml_node root = (*it)->document_element();
    for (xml::xml_node n = root; n; n = NextInTree(n, root))
        if (n.type() == xml::node_element && wanted == n.attribute("id").value())
            return n;
    return {};
}

}  // namespace host::svg::builder
