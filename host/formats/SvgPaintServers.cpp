/*
 * Resolves gradient and pattern elements of an SVG tree, found by id through the IdIndex, into
 * model fills. gradient() follows the href chain, where the nearest element that gives an
 * attribute or stops wins, then orders the offsets and builds a text key from the result. fill()
 * first tries to express a gradient as a model two-colour or preset gradient. When that fails, and
 * for most patterns, it paints an image through keptTexture, which caches by key in m_kept, so
 * later shapes that use the same definition get the same FillImage. A pattern whose only content
 * is one <image> goes to the loadImage callback instead.
 */
#include "host/formats/SvgPaintServers.h"

#include "host/formats/SvgGradientStyles.h"
#include "host/formats/SvgNumbers.h"
#include "host/formats/SvgShapes.h"
#include "host/formats/SvgTransform.h"
#include "host/render/FillDesigns.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstring>

namespace host::svg {

namespace {

// Bounds the number of elements followed through href, so a cycle such as a→b→a stops after 32
// steps instead of looping.
constexpr int kMaxHrefChain = 32;

QString href(pugi::xml_node n)
{
    // href wins; xlink:href is read only when href is absent or empty.
    const char* h = n.attribute("href").value();
    if (!*h)
        h = n.attribute("xlink:href").value();
    return QString::fromUtf8(h);
}

bool isGradient(pugi::xml_node n)
{
    const char* name = localName(n);
    return !std::strcmp(name, "linearGradient") || !std::strcmp(name, "radialGradient");
}

// Coordinates of gradients: fractions ("50%") or numbers.
double coord(const char* text, double fallback)
{
    // Text that is empty or only whitespace gives the fallback. Percentages use a percent base of
    // 1, so "50%" becomes 0.5, the same scale as box units.
    const QString t = QString::fromUtf8(text).trimmed();
    if (t.isEmpty())
        return fallback;
    if (t.endsWith(QLatin1Char('%')))
        return lengthOr(t, fallback * 100.0, 1.0) ;
    return lengthOr(t, fallback);
}

}  // namespace

pugi::xml_node PaintServers::find(const QString& id) const
{
    return m_ids.find(id);
}

bool PaintServers::gradient(const QString& id, Gradient& g)
{
    pugi::xml_node node = find(id);
    // On false, g is left as it was: it is reset only after the element is known to be a gradient.
    if (!node || !isGradient(node))
        return false;
    g = Gradient();
    // Linear or radial is decided by the first element alone, not by the elements it refers to.
    g.radial = !std::strcmp(localName(node), "radialGradient");
    // One flag for each attribute slot 0..11. take sets a value only while its slot is unset, so
    // the first element in the chain that gives an attribute wins.
    bool have[12] = {};
    bool haveStops = false;
    std::vector<const Declaration*> scratch;
    // The walk ends after kMaxHrefChain elements, at a missing reference, or at a referenced
    // element that is not a gradient.
    for (int chain = 0; node && isGradient(node) && chain < kMaxHrefChain; ++chain) {
        auto take = [&](int slot, const char* attr, auto setter) {
            if (!have[slot] && node.attribute(attr)) {
                have[slot] = true;
                setter(node.attribute(attr).value());
            }
        };
        take(0, "gradientUnits", [&](const char* v) { g.userSpace = !std::strcmp(v, "userSpaceOnUse"); });
        take(1, "gradientTransform", [&](const char* v) {
            g.transform = parseTransform(QString::fromUtf8(v));
            g.hasTransform = !g.transform.isIdentity();
        });
        take(2, "spreadMethod", [&](const char* v) { g.spread = QString::fromUtf8(v); });
        take(3, "x1", [&](const char* v) { g.x1 = coord(v, 0); });
        take(4, "y1", [&](const char* v) { g.y1 = coord(v, 0); });
        take(5, "x2", [&](const char* v) { g.x2 = coord(v, 1); });
        take(6, "y2", [&](const char* v) { g.y2 = coord(v, 0); });
        take(7, "cx", [&](const char* v) { g.cx = coord(v, 0.5); });
        take(8, "cy", [&](const char* v) { g.cy = coord(v, 0.5); });
        take(9, "r", [&](const char* v) { g.r = coord(v, 0.5); });
        take(10, "fx", [&](const char* v) { g.fx = coord(v, 0.5); });
        take(11, "fy", [&](const char* v) { g.fy = coord(v, 0.5); });
        // Stops come as a whole from the first element in the chain that has any <stop> children;
        // stops of later elements are ignored.
        if (!haveStops) {
            double last = 0;
            for (pugi::xml_node s = node.first_child(); s; s = s.next_sibling()) {
                if (s.type() != pugi::node_element || std::strcmp(localName(s), "stop") != 0)
                    continue;
                haveStops = true;
                const SvgStyle st = computeStyle(SvgStyle(), s, m_sheet, scratch);
                // The offset is read like an opacity, so "50%" and "0.5" both give 0.5. It is
                // clamped to 0..1 and then raised to the previous offset: offsets 0.6 then 0.4
                // become 0.6 and 0.6.
                double off = std::clamp(parseOpacity(QString::fromUtf8(s.attribute("offset").value()), 0.0), 0.0, 1.0);
                off = std::max(off, last);
                last = off;
                QColor c = st.stopColor;
                // stop-opacity multiplies the alpha of the stop colour.
                c.setAlphaF(float(c.alphaF() * st.stopOpacity));
                g.stops.push_back({off, c});
            }
        }
        const QString next = href(node);
        // Only local "#id" references are followed; any other href ends the chain.
        node = next.startsWith(QLatin1Char('#')) ? find(next.mid(1)) : pugi::xml_node();
    }
    // When no element gives a focus, it takes the resolved centre, including a centre inherited
    // through href.
    if (!have[10])
        g.fx = g.cx;
    if (!have[11])
        g.fy = g.cy;
    // Qt's gradients take only increasing offsets; equal offsets get a hair apart.
    for (qsizetype i = 1; i < g.stops.size(); ++i)
        if (g.stops[i].first <= g.stops[i - 1].first)
            g.stops[i].first = std::min(1.0, g.stops[i - 1].first + 1e-9);
    // Every resolved field goes into the key, so two ids that resolve to the same gradient share a
    // key and therefore one kept texture. Stop colours are appended as hexadecimal ARGB.
    g.key = QStringLiteral("%1|%2|%3,%4,%5,%6|%7,%8,%9,%10,%11|%12|%13")
                .arg(g.radial)
                .arg(g.userSpace)
                .arg(g.x1).arg(g.y1).arg(g.x2).arg(g.y2)
                .arg(g.cx).arg(g.cy).arg(g.r).arg(g.fx).arg(g.fy)
                .arg(g.spread)
                .arg(QStringLiteral("%1,%2,%3,%4,%5,%6")
                         .arg(g.transform.m11()).arg(g.transform.m12()).arg(g.transform.m21())
                         .arg(g.transform.m22()).arg(g.transform.dx()).arg(g.transform.dy()));
    for (const auto& s : g.stops)
        g.key += QStringLiteral("|%1:%2").arg(s.first).arg(s.second.rgba(), 8, 16);
    return true;
}

std::shared_ptr<const FillImage> PaintServers::keptTexture(const QString& key, const QString& id, const QRectF& bboxPoints,
                                                           const std::function<void(QImage&)>& paint)
{
    // A cached image for the key is returned without painting, so the size and name from the first
    // call stay.
    if (auto it = m_kept.constFind(key); it != m_kept.constEnd())
        return *it;
    auto image = std::make_shared<FillImage>();
    image->fileName = QLatin1Char('#') + id;
    image->nameKnown = true;
    // The image size is the box in points rounded up, clamped to 1..512 on each side: a box of
    // 1200.3 by 0.2 gives 512 by 1.
    const QSize size(std::clamp(int(std::ceil(bboxPoints.width())), 1, 512), std::clamp(int(std::ceil(bboxPoints.height())), 1, 512));
    image->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image->image.fill(Qt::transparent);
    paint(image->image);
    m_kept.insert(key, image);
    return image;
}

bool PaintServers::fill(const QString& id, const QRectF& bbox, const QTransform& toPoints, double alpha, FillData& out)
{
    const pugi::xml_node node = find(id);
    // A missing id gives false; an element that is neither a gradient nor a pattern also gives
    // false, at the end.
    if (!node)
        return false;
    const QRectF boxPoints = toPoints.mapRect(bbox);
    if (isGradient(node)) {
        Gradient g;
        gradient(id, g);
        // A gradient without stops makes the fill invisible and still counts as resolved.
        if (g.stops.isEmpty()) {
            out.visible = word::tri::False;
            return true;
        }
        // Packs red into the low byte, then green, then blue; alpha is dropped and carried as
        // transparency.
        auto rgb = [](QColor c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); };
        // One stop gives a solid fill: with alpha 0.5 and a stop alpha of 0.8, transparency is 1 −
        // 0.4 = 0.6.
        if (g.stops.size() == 1) {
            out.setSolid();
            out.foreColor = rgb(g.stops[0].second);
            out.transparency = float(1.0 - alpha * g.stops[0].second.alphaF());
            return true;
        }
        // A model gradient: box units (or user units on the box edges), no transform,
        // no rotation of the shape, one opacity for all stops.
        bool plain = !g.hasTransform && g.spread == QLatin1String("pad") && toPoints.m12() == 0 && toPoints.m21() == 0 &&
                     toPoints.m11() > 0 && toPoints.m22() > 0 && bbox.width() > 0 && bbox.height() > 0;
        // The model has one opacity for the whole gradient, so every stop must share the first
        // stop's alpha.
        for (const auto& s : g.stops)
            plain = plain && s.second.alpha() == g.stops[0].second.alpha();
        if (plain) {
            GradientGeometry geo;
            geo.radial = g.radial;
            // User-space coordinates become fractions of the box: x 30 in a box at x 10 with width
            // 40 gives 0.5.
            auto fx = [&](double x) { return g.userSpace ? (x - bbox.x()) / bbox.width() : x; };
            auto fy = [&](double y) { return g.userSpace ? (y - bbox.y()) / bbox.height() : y; };
            if (g.radial) {
                geo.centre = {fx(g.cx), fy(g.cy)};
                geo.radius = g.userSpace ? g.r / bbox.width() : g.r;
                // A radial gradient stays plain only when the box is square, both axes are scaled
                // alike and the focus is at the centre; the radius is measured against the width.
                const bool square = std::fabs(bbox.width() - bbox.height()) < 1e-6 * bbox.width() &&
                                    std::fabs(toPoints.m11() - toPoints.m22()) < 1e-9 * toPoints.m11();
                plain = square && std::fabs(g.fx - g.cx) < 1e-9 && std::fabs(g.fy - g.cy) < 1e-9;
            } else {
                geo.from = {fx(g.x1), fy(g.y1)};
                geo.to = {fx(g.x2), fy(g.y2)};
            }
            int style = 0, variant = 0;
            QGradientStops foreToBack;
            // Matching uses opaque copies because the shared opacity is applied separately as
            // transparency.
            QGradientStops opaque = g.stops;
            for (auto& s : opaque)
                s.second.setAlpha(255);
            if (plain && matchModelGradient(geo, opaque, style, variant, foreToBack)) {
                bool done = false;
                // Two stops at exactly 0 and 1 make a two-colour gradient. Otherwise each preset
                // is tried; it matches on the same stop count, offsets within 1e-3 and equal RGB.
                if (foreToBack.size() == 2 && foreToBack[0].first == 0 && foreToBack[1].first == 1) {
                    out.foreColor = rgb(foreToBack[0].second);
                    out.backColor = rgb(foreToBack[1].second);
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
                            same = std::fabs(preset[i].first - foreToBack[i].first) < 1e-3 &&
                                   preset[i].second.rgb() == foreToBack[i].second.rgb();
                        if (same) {
                            out.setPresetGradient(style, variant, p);
                            done = true;
                        }
                    }
                }
                if (done) {
                    out.transparency = float(1.0 - alpha * g.stops[0].second.alphaF());
                    return true;
                }
            }
        }
        // Kept as it is: shown as a texture named after the definition.
        const Gradient gg = g;
        out.setUserTextured(keptTexture(g.key, id, boxPoints, [gg, bbox](QImage& img) {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // The image covers the box: map the box's user units onto it.
            p.scale(img.width() / bbox.width(), img.height() / bbox.height());
            p.translate(-bbox.x(), -bbox.y());
            QTransform units;
            // In bounding-box units the gradient's unit square is mapped onto the box.
            if (!gg.userSpace)
                units = QTransform(bbox.width(), 0, 0, bbox.height(), bbox.x(), bbox.y());
            // Order: the gradient transform, then box units, then the box-to-image mapping set
            // above.
            p.setTransform(gg.transform * units * p.transform());
            QGradient grad = gg.radial ? QGradient(QRadialGradient(gg.cx, gg.cy, gg.r, gg.fx, gg.fy))
                                       : QGradient(QLinearGradient(gg.x1, gg.y1, gg.x2, gg.y2));
            grad.setStops(gg.stops);
            grad.setSpread(gg.spread == QLatin1String("reflect") ? QGradient::ReflectSpread
                           : gg.spread == QLatin1String("repeat") ? QGradient::RepeatSpread
                                                                  : QGradient::PadSpread);
            // The box is mapped back into gradient space and grown by one unit on each side, so
            // the fill covers the edges.
            const QRectF area = (gg.transform * units).inverted().mapRect(bbox);
            p.fillRect(area.adjusted(-1, -1, 1, 1), grad);
        }));
        // Stop alpha is painted into the image, so only alpha becomes transparency here.
        out.transparency = float(1.0 - alpha);
        return true;
    }
    if (!std::strcmp(localName(node), "pattern")) {
        // The pattern's content, through href when it has none of its own.
        pugi::xml_node content = node;
        // content becomes the first element in the chain that has an element child, or null when
        // the chain ends without one.
        for (int chain = 0; content && chain < kMaxHrefChain; ++chain) {
            bool any = false;
            for (pugi::xml_node c = content.first_child(); c && !any; c = c.next_sibling())
                any = c.type() == pugi::node_element;
            if (any)
                break;
            const QString next = href(content);
            content = next.startsWith(QLatin1Char('#')) ? find(next.mid(1)) : pugi::xml_node();
        }
        pugi::xml_node only;
        int elements = 0;
        for (pugi::xml_node c = content ? content.first_child() : pugi::xml_node(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) {
                ++elements;
                only = c;
            }
        // Exactly one element child that is an <image> is loaded through m_loadImage; when that
        // gives null, the pattern is drawn as below.
        if (elements == 1 && !std::strcmp(localName(only), "image")) {
            if (std::shared_ptr<const FillImage> image = m_loadImage(href(only))) {
                out.setUserTextured(image);
                out.transparency = float(1.0 - alpha);
                return true;
            }
        }
        // Any other pattern: kept, shown with its simple shapes in their fill colours.
        const double w = lengthOr(QString::fromUtf8(node.attribute("width").value()), 0.0);
        const double h = lengthOr(QString::fromUtf8(node.attribute("height").value()), 0.0);
        const QString key = QStringLiteral("pattern|") + id;
        const StyleSheet& sheet = m_sheet;
        // keptTexture runs the painter within this call, so capturing the style sheet by reference
        // is enough.
        out.setUserTextured(keptTexture(key, id, QRectF(0, 0, w > 0 ? w : 8, h > 0 ? h : 8), [content, &sheet](QImage& img) {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            std::vector<const Declaration*> scratch;
            for (pugi::xml_node c = content ? content.first_child() : pugi::xml_node(); c; c = c.next_sibling()) {
                const ShapeKind kind = shapeKind(c);
                if (kind == ShapeKind::NotAShape)
                    continue;
                const SvgStyle st = computeStyle(SvgStyle(), c, sheet, scratch);
                // Percentages in the shapes are measured against the image size.
                QPainterPath path = shapeOutline(c, kind, QSizeF(img.size()));
                path.setFillRule(st.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
                // Only plain colours and currentColor are filled; other paints are left out.
                // Strokes are drawn only for a plain colour with a positive width.
                if (st.fill.kind == SvgPaint::Kind::Color || st.fill.kind == SvgPaint::Kind::CurrentColor) {
                    QColor col = st.resolve(st.fill);
                    col.setAlphaF(float(col.alphaF() * st.fillOpacity));
                    p.fillPath(path, col);
                }
                if (st.stroke.kind == SvgPaint::Kind::Color && st.strokeWidth > 0) {
                    QColor col = st.stroke.color;
                    col.setAlphaF(float(col.alphaF() * st.strokeOpacity));
                    p.strokePath(path, QPen(col, st.strokeWidth));
                }
            }
        }));
        out.transparency = float(1.0 - alpha);
        return true;
    }
    return false;
}

}  // namespace host::svg
