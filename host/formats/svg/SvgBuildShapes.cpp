#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgFillRecord.h"
#include "host/formats/svg/SvgMarkers.h"
#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::svg::builder {

void Builder::shape(xml::xml_node el, const ElementAttributes& seen, ShapeKind kind, const SvgStyle& style,
                    const QTransform& ctm, std::vector<Staged>& group, double opacity, xml::xml_node* useElement)
{
    // A hidden shape is not drawn: no object, as with display: none.
    if (!style.visible)
        return;
    const bool axisAligned = ctm.m12() == 0 && ctm.m21() == 0;
    const bool boxed = kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse;
    ShapeBox box;
    KeptPath kept;  // a path read straight into the form kept, when no marker reads its outline
    QRectF keptBounds, keptBox;  // its bounds on the page, and in user units for paint servers
    const bool servers = style.fill.kind == SvgPaint::Kind::Url || style.stroke.kind == SvgPaint::Kind::Url;
    const Qt::FillRule rule = style.evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
    if (boxed) {
        if (!shapeBox(seen.shape, kind, m_viewport, box))
            return;
    } else if (!marked(style) && deferOutline(seen.shape, kind, ctm, rule, kept, servers ? &keptBox : nullptr)) {
        // made when first used
    } else if (!marked(style)
               && keepOutline(seen.shape, kind, ctm, rule, kept, keptBounds, servers ? &keptBox : nullptr)) {
        if (!kept)
            return;
    } else {
        m_outline.clear();
        addOutline(seen.shape, kind, m_viewport, m_outline);
        if (m_outline.isEmpty())
            return;
    }
    auto node = std::make_unique<ShapeNode>();
    node->name = nameFor(seen);
    // Rectangles and ellipses in line with the page need no outline of their own.
    QRectF bbox = box.rect;
    if (boxed && axisAligned && (kind != ShapeKind::Rect || !box.rounded)) {
        node->geometry = kind == ShapeKind::Rect ? Geometry::Rectangle : Geometry::Ellipse;
        node->setBounds(mappedBox(ctm, box.rect));
        // A paint server sizes itself by the outline's exact bounds.
        if (kind != ShapeKind::Rect && style.fill.kind == SvgPaint::Kind::Url)
            bbox = boxOutline(kind, box).boundingRect();
    } else if (kept.isDeferred()) {
        node->path = std::move(kept);
        node->deferBounds();
        bbox = keptBox;
        node->geometry = Geometry::Path;
    } else if (kept) {
        node->path = std::move(kept);
        node->setBounds(keptBounds);
        bbox = keptBox;
        node->geometry = Geometry::Path;
    } else {
        QPainterPath boxPath = boxed ? boxOutline(kind, box) : QPainterPath();
        QPainterPath& local = boxed ? boxPath : m_outline;  // m_outline is read again for markers
        // The box in user units lays out paint servers only (a path's is costly to find).
        if (style.fill.kind == SvgPaint::Kind::Url || style.stroke.kind == SvgPaint::Kind::Url)
            bbox = local.boundingRect();
        local.setFillRule(style.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        // Kept with its points mapped to the page, and its bounds found there.
        node->path = KeptPath(local, ctm);
        node->setBounds(node->path.boundingRect());
        node->geometry = kind == ShapeKind::Line ? Geometry::Line : Geometry::Path;
    }
    node->type = kind == ShapeKind::Line                                                       ? word::shape::Line
        : (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) ? word::shape::AutoShape
                                                                                               : word::shape::Freeform;
    ShapeSource src;
    src.element = m_elementPlace;  // numberElements() places instances
    // An instance's paint is written on its <use> only when nothing in the content
    // gives paint; otherwise on the element itself, where it takes effect.
    const xml::xml_node written = useElement && !m_paintInContent ? *useElement : el;
    src.opacity = opacity;
    src.toPoints = m_drawing.addTransform(ctm);
    src.fillOrigin = src.fileFillOrigin = style.fillOrigin;
    src.fillOpacityOrigin = src.fileFillOpacityOrigin = style.fillOpacityOrigin;
    src.strokeOrigin = style.strokeOrigin;
    src.strokeOpacityOrigin = style.strokeOpacityOrigin;
    src.strokeWidthOrigin = style.strokeWidthOrigin;
    // An object's opacity applies to its fill and stroke together: with both, it is drawn
    // into a layer of its own, so that the stroke does not show the fill through it.
    const double outerLayers = m_layers;
    // So is one drawn through a filter: the opacity applies to the filter's result.
    const bool ownLayer = style.opacity < 1.0
        && ((kind != ShapeKind::Line && style.fill.kind != SvgPaint::Kind::None
             && style.stroke.kind != SvgPaint::Kind::None && style.strokeWidth > 0)
            || mayHaveFilter(seen));
    if (ownLayer)
        m_layers *= style.opacity;
    if (kind == ShapeKind::Line)
        node->fill.visible = word::tri::False;
    else
        fillOf(el, seen.fillRecord, style, bbox, ctm, opacity, node->fill);
    lineOf(style, ctm, opacity, node->line, node->look);
    if (node->fill.image && node->fill.image->paint
        && !(ctm.m12() == 0 && ctm.m21() == 0 && ctm.m11() > 0 && ctm.m22() > 0)) {
        // The page shows the box turned or mirrored: the paint turns with it.
        ShapeLook turned = node->look ? *node->look : ShapeLook();
        turned.paintBox = unitSquareOnto(bbox) * ctm;
        node->look = std::make_shared<const ShapeLook>(std::move(turned));
    }
    if (style.stroke.kind == SvgPaint::Kind::Url)
        paintedStroke(style, bbox, ctm, opacity, node->line, node->look);
    if (style.strokeFirst && (node->line.visible == word::tri::True || (node->look && node->look->strokePaint))) {
        ShapeLook under = node->look ? *node->look : ShapeLook();
        under.strokeFirst = true;
        node->look = std::make_shared<const ShapeLook>(std::move(under));
    }
    if (m_clip || m_layers != 1.0)
        clipLook(node->look);
    if (ownLayer) {
        ShapeLook layer = node->look ? *node->look : ShapeLook();
        layer.layerOpacity *= style.opacity;
        layer.inLayers = m_layers;
        node->look = std::make_shared<const ShapeLook>(std::move(layer));
        m_layers = outerLayers;
    }
    src.fill = src.fileFill = m_drawing.addFill(node->fill);
    src.line = src.fileLine = m_drawing.addLine(node->line);
    if (!m_inMarker) {
        if (useElement)
            m_instances.push_back({m_drawing.shapes().size(), written, *useElement});
        m_drawing.shapes().add(*node, src);
        if ((kind == ShapeKind::Path || kind == ShapeKind::Line || kind == ShapeKind::Polyline
             || kind == ShapeKind::Polygon)
            && marked(style))
            markersOf(style, QPainterPath(m_outline), ctm, *node);  // a copy: markers read paths too
    }
    group.push_back(std::move(node));
}

// A path or point list kept as its place in the file's text, made when first used (see
// KeptPath::deferred()): false when it is to be read now (text the tree does not hold as
// the file has it, or that draws nothing, which makes no object). userBox, when given, gets
// its bounds in user units, which lay out a paint server (the data is read for them).
bool Builder::deferOutline(const ShapeAttributes& at, ShapeKind kind, const QTransform& ctm, Qt::FillRule rule,
                           KeptPath& kept, QRectF* userBox) const
{
    using A = ShapeAttributes;
    const bool points = kind == ShapeKind::Polyline || kind == ShapeKind::Polygon;
    if (kind != ShapeKind::Path && !points)
        return false;
    const bool close = kind == ShapeKind::Polygon;
    const std::string_view text = at[points ? A::Points : A::D];
    const qint64 place = m_source.placeOf(text);
    if (place < 0)
        return false;
    const bool draws = userBox ? (points ? pointsBox(text, close, *userBox) : pathDataBox(text, *userBox))
                               : (points ? pointsDraw(text, close) : pathDataDraws(text));
    if (!draws)
        return false;
    const KeptPath::Maker make = !points ? makePathData : close ? makePolygon : makePolyline;
    kept = KeptPath::deferred(m_source.bytes(), place, qsizetype(text.size()), ctm, rule, make);
    return true;
}

// The markers an element's path shows on its vertices, drawn after its line.
void Builder::markersOf(const SvgStyle& style, const QPainterPath& path, const QTransform& ctm, ShapeNode& node)
{
    if (style.markerStart().isEmpty() && style.markerMid().isEmpty() && style.markerEnd().isEmpty())
        return;
    const std::vector<MarkerVertex> vertices = markerVertices(path);
    if (vertices.empty())
        return;
    std::vector<Staged> drawn;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const QString& id = i == 0     ? style.markerStart()
            : i + 1 == vertices.size() ? style.markerEnd()
                                       : style.markerMid();
        const xml::xml_node marker = id.isEmpty() ? xml::xml_node() : m_ids.find(id);
        if (!marker || std::strcmp(localName(marker), "marker"))
            continue;
        const MarkerVertex& v = vertices[i];
        const double w = lengthOr(marker.attribute("markerWidth").value(), 3),
                     h = lengthOr(marker.attribute("markerHeight").value(), 3);
        if (w <= 0 || h <= 0)
            continue;
        const QTransform box = viewBoxTransform(marker, w, h);
        const QPointF ref = box.map(
            QPointF(lengthOr(marker.attribute("refX").value(), 0), lengthOr(marker.attribute("refY").value(), 0)));
        const std::string_view orient = marker.attribute("orient").value();
        double angle = 0;
        if (orient == "auto" || orient == "auto-start-reverse")
            angle = v.angle + (orient == "auto-start-reverse" && i == 0 ? 180.0 : 0.0);
        else
            angle = marker.attribute("orient").as_double();
        const double scale =
            std::strcmp(marker.attribute("markerUnits").value(), "userSpaceOnUse") ? style.strokeWidth : 1.0;
        QTransform at = box * QTransform::fromTranslate(-ref.x(), -ref.y()) * QTransform::fromScale(scale, scale);
        at = at * QTransform().rotate(angle) * QTransform::fromTranslate(v.at.x(), v.at.y()) * ctm;
        std::vector<const Declaration*> scratch;
        const SvgStyle markerStyle = computeStyle(SvgStyle(), marker, m_sheet, scratch);
        const bool outer = m_inMarker;
        const std::shared_ptr<const QPainterPath> outerClip = m_clip;
        const ViewportScope viewport(m_viewport);
        m_inMarker = true;
        // The object's own clip applies to its markers as to itself when they are drawn.
        m_clip = nullptr;
        const std::vector<double> vb = parseNumberList(QString::fromUtf8(marker.attribute("viewBox").value()));
        m_viewport = vb.size() == 4 && vb[2] > 0 && vb[3] > 0 ? QSizeF(vb[2], vb[3]) : QSizeF(w, h);
        const size_t before = drawn.size();
        for (xml::xml_node c = marker.first_child(); c; c = c.next_sibling())
            if (c.type() == xml::node_element)
                walk(c, markerStyle, at, drawn, markerStyle.opacity, nullptr);
        m_clip = outerClip;
        // The marker's viewport clips its content unless its overflow is visible.
        if (!overflowVisible(marker)) {
            QPainterPath rect;
            rect.addRect(QRectF(0, 0, w, h));
            const auto area = std::make_shared<const QPainterPath>(
                (QTransform::fromTranslate(-ref.x(), -ref.y()) * QTransform::fromScale(scale, scale)
                 * QTransform().rotate(angle) * QTransform::fromTranslate(v.at.x(), v.at.y()) * ctm)
                    .map(rect));
            for (size_t k = before; k < drawn.size(); ++k)
                clipOverflow(area, *drawn[k]);
        }
        m_inMarker = outer;
    }
    if (drawn.empty())
        return;
    ShapeLook marked = node.look ? *node.look : ShapeLook();
    for (Staged& s : drawn)
        marked.markers.push_back(std::shared_ptr<const ShapeNode>(std::move(s)));
    node.look = std::make_shared<const ShapeLook>(std::move(marked));
}

// record: the element carries our own record of its fill.
void Builder::fillOf(xml::xml_node el, bool record, const SvgStyle& style, const QRectF& bbox, const QTransform& ctm,
                     double opacity, FillData& f)
{
    const auto restore = [&] {
        if (record)
            restoreRecord(el, style, f);
    };
    const double alpha = style.fillOpacity * opacity;
    // The paint's kind and colour, read where they lie.
    const SvgPaint& paint = style.fill;
    SvgPaint::Kind kind = paint.kind;
    const QColor* color = &paint.color;
    if (kind == SvgPaint::Kind::Url) {
        if (m_servers.fill(paint.url, bbox, ctm, alpha, f)) {
            restore();
            return;
        }
        // A missing reference: the fallback, or nothing.
        kind = paint.hasFallback ? paint.fallbackKind : SvgPaint::Kind::None;
        color = &paint.fallbackColor;
    }
    if (kind == SvgPaint::Kind::None) {
        f.visible = word::tri::False;
        restore();
        return;
    }
    const QColor& c = kind == SvgPaint::Kind::CurrentColor ? style.color : *color;  // as style.resolve() gives it
    // f is a new object's fill, solid already; anything else is made solid.
    if (!(f.type == word::fill::Solid && !f.image))
        f.setSolid();
    const ColorChannels::Channels& channels = m_colors.of(c);
    f.foreColor = channels.rgb;
    f.transparency = float(std::clamp(1.0 - alpha * channels.alpha, 0.0, 1.0));
    restore();
}

// Our own record of a fill SVG cannot say, when the paint is still the one we wrote.
void Builder::restoreRecord(xml::xml_node el, const SvgStyle& style, FillData& f)
{
    const xml::xml_attribute rec = el.attribute(kFillAttribute);
    if (!rec)
        return;
    const QString written = QString::fromUtf8(el.attribute(kPaintAttribute).value());
    const QString now = style.fill.kind == SvgPaint::Kind::Url ? QStringLiteral("url(#%1)").arg(style.fill.url)
        : style.fill.kind == SvgPaint::Kind::None              ? QStringLiteral("none")
                                                               : colorText(style.resolve(style.fill));
    if (written != now)
        return;
    FillData exact;
    QString name;
    bool known = false;
    if (!decodeFillRecord(QString::fromUtf8(rec.value()), exact, name, known))
        return;
    if (exact.image == nullptr && exact.isUserTexture() && f.image && f.image->paint) {
        exact.image = f.image;  // a paint server is named by its content, never by the record
    } else if (exact.image == nullptr && (exact.isUserTexture() || exact.type == word::fill::Picture) && f.image) {
        // The picture comes from the paint server; its name from the record.
        auto img = std::make_shared<FillImage>(*f.image);
        img->nameKnown = known;
        img->fileName = known ? name : QString();
        exact.image = std::move(img);
    }
    f = exact;
}

// How the stroke is drawn beyond its line format; one object for runs of equal ones.
std::shared_ptr<const ShapeLook> Builder::strokeLook(const SvgStyle& style, const QTransform& ctm, double scale,
                                                     double alpha, bool dashed)
{
    // A page that stretches the user space more one way than the other stretches the line.
    const bool similar =
        (std::fabs(ctm.m11() - ctm.m22()) <= 1e-9 * scale && std::fabs(ctm.m12() + ctm.m21()) <= 1e-9 * scale)
        || (std::fabs(ctm.m11() + ctm.m22()) <= 1e-9 * scale && std::fabs(ctm.m12() - ctm.m21()) <= 1e-9 * scale);
    const std::optional<QTransform> strokeSpace = similar ? std::nullopt : std::optional<QTransform>(ctm);
    // The layers the object is drawn in apply their opacity themselves.
    const double strokeAlpha = std::clamp(alpha / m_layers, 0.0, 1.0);
    const double dashOffset = dashed ? style.dashOffset * scale : 0.0;
    // The last look made here has nothing else set: these alone tell whether it is the same.
    if (m_lastLook && m_lastLook->inLayers == m_layers && m_lastLook->strokeSpace == strokeSpace
        && m_lastLook->strokeAlpha == strokeAlpha && m_lastLook->dashOffset == dashOffset)
        return m_lastLook;
    ShapeLook look;
    look.inLayers = m_layers;
    look.strokeSpace = strokeSpace;
    look.strokeAlpha = strokeAlpha;
    look.dashOffset = dashOffset;
    m_lastLook = std::make_shared<const ShapeLook>(std::move(look));
    return m_lastLook;
}

void Builder::lineOf(const SvgStyle& style, const QTransform& ctm, double opacity, LineData& line,
                     std::shared_ptr<const ShapeLook>& look)
{
    const SvgPaint& stroke = style.stroke;
    // A paint server's line format is its fallback (or none).
    const bool server = stroke.kind == SvgPaint::Kind::Url;
    const SvgPaint::Kind kind = !server ? stroke.kind : stroke.hasFallback ? stroke.fallbackKind : SvgPaint::Kind::None;
    if (kind == SvgPaint::Kind::None || kind == SvgPaint::Kind::Invalid || style.strokeWidth <= 0) {
        line.visible = word::tri::False;
        return;
    }
    line.visible = word::tri::True;
    const QColor c = server ? stroke.fallbackColor : style.resolve(stroke);
    const ColorChannels::Channels& channels = m_colors.of(c.isValid() ? c : QColor(Qt::black));
    line.foreColor = channels.rgb;
    const double scale = std::sqrt(std::fabs(ctm.determinant()));
    line.weight = float(style.strokeWidth * scale);
    line.dashStyle = style.dashes.empty() ? 1 : 4;  // dashed
    line.cap = style.lineCap == Qt::RoundCap ? LineCap::Round
        : style.lineCap == Qt::SquareCap     ? LineCap::Square
                                             : LineCap::Flat;
    line.join = style.lineJoin == Qt::RoundJoin ? LineJoin::Round
        : style.lineJoin == Qt::BevelJoin       ? LineJoin::Bevel
                                                : LineJoin::Miter;
    line.miterLimit = float(style.miterLimit);
    // SVG repeats an odd list of lengths twice; negative or all-zero lengths draw a solid line.
    double total = 0;
    for (const double d : style.dashes)
        total += d < 0 ? -1e300 : d;
    line.dashes.clear();
    if (total > 0)
        for (int twice = 0; twice < (style.dashes.size() % 2 ? 2 : 1); ++twice)
            for (const double d : style.dashes)
                line.dashes.push_back(float(d * scale));
    else
        line.dashStyle = 1;
    look = strokeLook(style, ctm, scale, style.strokeOpacity * opacity * (c.isValid() ? channels.alpha : 1.0),
                      !line.dashes.empty());
}

// A stroke painted by a gradient or pattern: drawn with the line's shape and the paint
// server's fill, beside the line format (which keeps the fallback colour or no line).
void Builder::paintedStroke(const SvgStyle& style, const QRectF& bbox, const QTransform& ctm, double opacity,
                            const LineData& line, std::shared_ptr<const ShapeLook>& look)
{
    if (style.strokeWidth <= 0)
        return;
    // A straight line has a box without width or height; a gradient in user units still
    // paints its stroke, laid out in a box as wide as the line.
    QRectF box = bbox;
    if (!(box.width() > 0))
        box.adjust(-style.strokeWidth / 2, 0, style.strokeWidth / 2, 0);
    if (!(box.height() > 0))
        box.adjust(0, -style.strokeWidth / 2, 0, style.strokeWidth / 2);
    auto paint = std::make_shared<FillData>();
    if (!m_servers.fill(style.stroke.url, box, ctm, style.strokeOpacity * opacity / m_layers, *paint)
        || paint->visible == word::tri::False)
        return;
    SvgStyle solid = style;
    solid.stroke = SvgPaint::ofColor(Qt::black);
    auto shapeOfLine = std::make_shared<LineData>();
    std::shared_ptr<const ShapeLook> lineLook;
    lineOf(solid, ctm, opacity, *shapeOfLine, lineLook);
    ShapeLook painted = look ? *look : ShapeLook();
    painted.dashOffset = lineLook ? lineLook->dashOffset : 0.0;
    painted.strokeShape = std::move(shapeOfLine);
    painted.strokePaint = std::move(paint);
    painted.strokeBox = unitSquareOnto(box) * ctm;
    painted.strokeReadAs = line;
    look = std::make_shared<const ShapeLook>(std::move(painted));
}

}  // namespace host::svg::builder
