#include "host/render/FillPainting.h"

#include "host/model/ShapeNode.h"
#include "host/render/FillDesigns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace host::render {
namespace {

using namespace word;

QColor rgbColor(int32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// One-colour gradients run from the colour to a shade: degree 0 black, 0.5 the colour, 1 white.
QColor shade(QColor c, float degree)
{
    const double d = std::clamp(double(degree), 0.0, 1.0);
    const QColor target = d < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    const double t = d < 0.5 ? 1.0 - 2.0 * d : 2.0 * d - 1.0;
    return QColor::fromRgbF(float(c.redF() + (target.redF() - c.redF()) * t),
                            float(c.greenF() + (target.greenF() - c.greenF()) * t),
                            float(c.blueF() + (target.blueF() - c.blueF()) * t));
}

QGradientStops reversed(const QGradientStops& stops)
{
    QGradientStops r;
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        r.append({1.0 - it->first, it->second});
    return r;
}

// Start colour at both ends, end colour in the middle.
QGradientStops mirrored(const QGradientStops& stops)
{
    QGradientStops r;
    for (const auto& s : stops)
        r.append({s.first / 2.0, s.second});
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if (it->first < 1.0)
            r.append({1.0 - it->first / 2.0, it->second});
    return r;
}

QColor colorAt(const QGradientStops& stops, double t)
{
    if (t <= stops.front().first)
        return stops.front().second;
    for (int i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            const double u = span > 0 ? (t - stops[i - 1].first) / span : 0.0;
            const QColor a = stops[i - 1].second, b = stops[i].second;
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * u),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * u),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * u));
        }
    }
    return stops.back().second;
}

QBrush gradientBrush(const FillData& f, const QRectF& r)
{
    QGradientStops stops = gradientStops(f);
    const int variant = f.gradientVariant;
    switch (f.gradientStyle) {
    case fill::Horizontal:
    case fill::Vertical:
    case fill::DiagonalUp:
    case fill::DiagonalDown: {
        QPointF from, to;
        switch (f.gradientStyle) {
        case fill::Horizontal:
            from = r.topLeft();
            to = r.bottomLeft();
            break;
        case fill::Vertical:
            from = r.topLeft();
            to = r.topRight();
            break;
        case fill::DiagonalUp:
            from = r.topLeft();
            to = r.bottomRight();
            break;
        default:
            from = r.topRight();
            to = r.bottomLeft();
            break;
        }
        if (variant == 2)
            stops = reversed(stops);
        else if (variant == 3)
            stops = mirrored(stops);
        else if (variant == 4)
            stops = mirrored(reversed(stops));
        QLinearGradient g(from, to);
        g.setStops(stops);
        return QBrush(g);
    }
    case fill::FromCorner: {
        const QPointF corner = variant == 2 ? r.topRight()
            : variant == 3                  ? r.bottomLeft()
            : variant == 4                  ? r.bottomRight()
                                            : r.topLeft();
        QRadialGradient g(corner, std::hypot(r.width(), r.height()));
        g.setStops(stops);
        return QBrush(g);
    }
    case fill::FromCenter: {
        QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) / 2.0);
        g.setStops(variant == 2 ? reversed(stops) : stops);
        return QBrush(g);
    }
    default: {  // from title: rectangular bands from the centre outwards
        if (variant % 2 == 0)
            stops = reversed(stops);
        const int w = std::clamp(int(std::ceil(r.width())), 2, 512);
        const int h = std::clamp(int(std::ceil(r.height())), 2, 512);
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double tx = std::abs((x + 0.5) / w - 0.5) * 2.0, ty = std::abs((y + 0.5) / h - 0.5) * 2.0;
                image.setPixel(x, y, colorAt(stops, std::max(tx, ty)).rgba());
            }
        QBrush brush(image);
        QTransform t;
        t.translate(r.left(), r.top());
        t.scale(r.width() / w, r.height() / h);
        brush.setTransform(t);
        return brush;
    }
    }
}

// A texture laid from the box's corner: its pixels crisp on the device, or 0.75 point of the
// drawing each (96 to the inch, as a saved file lays them).
QBrush tiledBrush(QPainter& painter, const QImage& tile, const QRectF& bounds, TileScale scale)
{
    QBrush brush(tile);
    QTransform t;
    t.translate(bounds.left(), bounds.top());
    if (scale == TileScale::Drawing) {
        t.scale(kPointsPerTilePixel, kPointsPerTilePixel);
    } else {
        const QTransform world = painter.worldTransform();
        const double sx = std::hypot(world.m11(), world.m12());
        const double sy = std::hypot(world.m21(), world.m22());
        if (sx > 0 && sy > 0)
            t.scale(1.0 / sx, 1.0 / sy);
    }
    brush.setTransform(t);
    return brush;
}

// A pattern's tile picture about as large as the device shows the tile (given by the device
// lengths of its sides), its pixels averaged from the larger picture: drawn smoothly from
// there, its edges blend into the device's pixels as the tile's content would.
QImage tileOnDevice(const QImage& tile, double width, double height)
{
    const int w = std::max(1, int(std::ceil(width))), h = std::max(1, int(std::ceil(height)));
    if (w >= tile.width() || h >= tile.height())
        return tile;
    return tile.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A paint server's fill: one gradient over the box (spread, focus and transform as the
// paint says), or its tile repeated as the pattern lays it out in the box. device maps the
// box's space onto the device's pixels.
QBrush paintBrush(const PaintFill& paint, const QTransform& box, const QTransform& device)
{
    switch (paint.kind) {
    case PaintFill::Kind::Linear: {
        QLinearGradient g(paint.from, paint.to);
        g.setStops(paint.stops);
        // Colour and opacity each run from stop to stop on their own, as SVG says (not as
        // premultiplied colours, which would lose the colour of a stop fading out).
        g.setInterpolationMode(QGradient::ComponentInterpolation);
        g.setSpread(paint.spread);
        QBrush brush(g);
        brush.setTransform(box);
        return brush;
    }
    case PaintFill::Kind::Radial: {
        QRadialGradient g(QPointF(0, 0), 1.0, paint.focus);
        g.setStops(paint.stops);
        g.setInterpolationMode(QGradient::ComponentInterpolation);
        g.setSpread(paint.spread);
        QBrush brush(g);
        brush.setTransform(paint.circle * box);
        return brush;
    }
    case PaintFill::Kind::Pattern: {
        const QImage& tileImage = paint.tileImage.get();
        if (tileImage.isNull())
            return QBrush(Qt::NoBrush);
        const QTransform tileOnPage = paint.toBox * box * device;
        const QImage tile = tileOnDevice(
            tileImage, QLineF(tileOnPage.map(QPointF(0, 0)), tileOnPage.map(QPointF(paint.tile.width(), 0))).length(),
            QLineF(tileOnPage.map(QPointF(0, 0)), tileOnPage.map(QPointF(0, paint.tile.height()))).length());
        QBrush brush(tile);
        const QTransform pixels =
            QTransform::fromScale(paint.tile.width() / tile.width(), paint.tile.height() / tile.height());
        brush.setTransform(pixels * paint.toBox * box);
        return brush;
    }
    }
    return QBrush(Qt::NoBrush);
}

Qt::PenCapStyle capStyle(LineCap cap)
{
    switch (cap) {
    case LineCap::Flat: return Qt::FlatCap;
    case LineCap::Round: return Qt::RoundCap;
    default: return Qt::SquareCap;
    }
}

Qt::PenJoinStyle joinStyle(LineJoin join)
{
    switch (join) {
    case LineJoin::Miter: return Qt::SvgMiterJoin;
    case LineJoin::Round: return Qt::RoundJoin;
    default: return Qt::BevelJoin;
    }
}

// A custom pattern in points as the pen wants it: in line widths, a hairline's in device
// pixels; an even count of positive lengths.
QVector<qreal> penPattern(const DashPattern& dashes, double weight, double pixelsPerPoint)
{
    QVector<qreal> pattern;
    double total = 0;
    for (float d : dashes) {
        const double length = std::max(0.0, double(d)) * (weight > 0 ? 1.0 / weight : pixelsPerPoint);
        pattern.append(std::max(length, 1e-3));
        total += length;
    }
    if (!(total > 0) || !std::isfinite(total))
        return {};
    if (pattern.size() % 2)
        pattern += QVector<qreal>(pattern);
    return pattern;
}

// A line this wide in device pixels or less is all edge: every pixel of it is partly
// covered, and how overlapping parts of it add up shows.
constexpr double kThinLinePixels = 2.0;
// How far, in device pixels, a thin line's area may stray from its curves.
constexpr double kThinCurveThreshold = 0.02;
// Outlines of more elements than this are filled as they are: taking their overlaps apart
// grows with the square of their crossings.
constexpr int kMaxOutlineElementsToMerge = 20000;

bool thinOnDevice(const QPen& pen, const QTransform& deviceFromUser)
{
    if (!(pen.widthF() > 0.0) || pen.isCosmetic())
        return false;
    const double sx = std::hypot(deviceFromUser.m11(), deviceFromUser.m12());
    const double sy = std::hypot(deviceFromUser.m21(), deviceFromUser.m22());
    return pen.widthF() * std::max(sx, sy) <= kThinLinePixels;
}

// The path with its curves as runs of straight segments short enough, for a path in device
// pixels, to stay well within a pixel of the curve.
QPainterPath flattened(const QPainterPath& path)
{
    QPainterPath flat;
    flat.setFillRule(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            flat.moveTo(e);
        } else if (e.isLineTo()) {
            flat.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF p0 = flat.currentPosition(), p1 = e, p2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
            const double reach = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
            const int steps = std::clamp(int(std::ceil(std::sqrt(reach * 4.0))), 1, 256);
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps, u = 1.0 - t;
                flat.lineTo(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
            }
            i += 2;
        }
    }
    return flat;
}

// The rectangle an outline of one closed subpath of four upright sides goes round.
std::optional<QRectF> uprightRectangle(const QPainterPath& outline)
{
    if (outline.elementCount() != 5 || !outline.elementAt(0).isMoveTo())
        return std::nullopt;
    for (int i = 1; i < 5; ++i) {
        const QPainterPath::Element a = outline.elementAt(i - 1), b = outline.elementAt(i);
        if (!b.isLineTo() || (a.x != b.x && a.y != b.y))
            return std::nullopt;
    }
    if (QPointF(outline.elementAt(0)) != QPointF(outline.elementAt(4)))
        return std::nullopt;
    return QRectF(QPointF(outline.elementAt(0)), QPointF(outline.elementAt(2))).normalized();
}

// The line round an upright rectangle, solid: the band between two rectangles (its outer
// corners as the join makes them), far quicker to fill than a stroke is to make.
std::optional<QPainterPath> rectangleLineArea(const QPen& pen, const QRectF& rect)
{
    if (pen.style() != Qt::SolidLine)
        return std::nullopt;
    const double half = pen.widthF() / 2;
    const QRectF outer = rect.adjusted(-half, -half, half, half), inner = rect.adjusted(half, half, -half, -half);
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    switch (pen.joinStyle()) {
    case Qt::RoundJoin: area.addRoundedRect(outer, half, half); break;
    case Qt::BevelJoin:
        area.addPolygon(QPolygonF({outer.topLeft() + QPointF(half, 0), outer.topRight() - QPointF(half, 0),
                                   outer.topRight() + QPointF(0, half), outer.bottomRight() - QPointF(0, half),
                                   outer.bottomRight() - QPointF(half, 0), outer.bottomLeft() + QPointF(half, 0),
                                   outer.bottomLeft() - QPointF(0, half), outer.topLeft() + QPointF(0, half),
                                   outer.topLeft() + QPointF(half, 0)}));
        break;
    default: area.addRect(outer); break;
    }
    // The hole goes round the other way: where its edges share a pixel with the outer ones,
    // their coverage then cancels out instead of adding up.
    if (inner.width() > 0 && inner.height() > 0)
        area.addPolygon(
            QPolygonF({inner.topLeft(), inner.bottomLeft(), inner.bottomRight(), inner.topRight(), inner.topLeft()}));
    return area;
}

bool hasCurves(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo())
            return true;
    return false;
}

// Whether the raster engine would draw the line visibly off: a thin line (its segments
// blended one over another) or, zoomed in, a line along curves, which the engine follows only
// to a quarter of the drawing's own unit. Such a line is drawn as its area on the device.
bool strokedOnDevice(const QPen& pen, const QPainterPath& outline, const QTransform& deviceFromUser)
{
    if (thinOnDevice(pen, deviceFromUser))
        return true;
    const double scale = std::max(std::hypot(deviceFromUser.m11(), deviceFromUser.m12()),
                                  std::hypot(deviceFromUser.m21(), deviceFromUser.m22()));
    return !pen.isCosmetic() && pen.widthF() > 0 && scale > 1 && hasCurves(outline);
}

}  // namespace

// A line as the area it covers on the device. The raster engine draws pens up to a device
// pixel wide as one-pixel lines blended segment over segment, and where parts of an area
// overlap inside a pixel it adds their coverage up; a thin line's overlaps (joins, a path
// crossing or retracing itself) are merged into one area, so that each pixel is covered by
// its true share, as other renderers draw it. Made in device pixels, where curves are
// followed finely enough for their size: a wide line is stroked from its outline flattened
// there, as the stroker's own offsets of curves stray by more than a pixel's edge. A thin one
// gets its curves as curves: flattened first, each of the many short segments gets a join,
// the inner side of the area becomes a chain of small loops, and merging the overlaps then
// fails (it can fill the whole shape).
QPainterPath lineAreaOnDevice(QPen pen, const QPainterPath& outline, const QTransform& deviceFromUser)
{
    const bool thin = thinOnDevice(pen, deviceFromUser);
    const double scale = std::sqrt(std::abs(deviceFromUser.determinant()));
    pen.setWidthF(pen.widthF() * scale);
    if (deviceFromUser.m12() == 0 && deviceFromUser.m21() == 0)
        if (const std::optional<QRectF> rect = uprightRectangle(outline))
            if (std::optional<QPainterPath> area = rectangleLineArea(pen, deviceFromUser.mapRect(*rect)))
                return *area;
    const QPainterPath onDevice = deviceFromUser.map(outline);
    if (!thin)
        return QPainterPathStroker(pen).createStroke(flattened(onDevice));
    QPainterPathStroker stroker(pen);
    stroker.setCurveThreshold(kThinCurveThreshold);
    QPainterPath area = stroker.createStroke(onDevice);
    return area.elementCount() <= kMaxOutlineElementsToMerge ? area.simplified() : area;
}

QVector<qreal> dashPattern(int dashStyle)
{
    switch (dashStyle) {
    case 2: return {1, 1};  // square dot
    case 3: return {1, 2};  // round dot
    case 4: return {4, 2};
    case 5: return {4, 2, 1, 2};
    case 6: return {4, 2, 1, 2, 1, 2};
    case 7: return {8, 3};  // long dash
    case 8: return {8, 3, 1, 3};
    case 9: return {8, 3, 1, 3, 1, 3};
    case 10: return {2, 2};
    case 11: return {4, 2, 1, 2};
    case 12: return {12, 4};
    default: return {};
    }
}

QPen linePen(const LineData& line, const QTransform& deviceFromPoints)
{
    QPen pen(rgbColor(line.foreColor));
    pen.setWidthF(std::max(0.0f, line.weight));
    // Round dots are round whatever the line's ends.
    pen.setCapStyle(line.dashes.empty() && line.dashStyle == 3 ? Qt::RoundCap : capStyle(line.cap));
    pen.setJoinStyle(joinStyle(line.join));
    // The pen's miter limit runs from the corner's middle, half of the miter's whole length.
    pen.setMiterLimit(std::max(1.0, double(line.miterLimit)) / 2);
    const double pixelsPerPoint = std::sqrt(std::abs(deviceFromPoints.determinant()));
    const QVector<qreal> pattern =
        line.dashes.empty() ? dashPattern(line.dashStyle) : penPattern(line.dashes, line.weight, pixelsPerPoint);
    if (!pattern.isEmpty())
        pen.setDashPattern(pattern);
    return pen;
}

QGradientStops gradientStops(const FillData& f)
{
    QGradientStops stops;
    switch (f.gradientColorType) {
    case fill::OneColor:
        stops = {{0.0, rgbColor(f.foreColor)}, {1.0, shade(rgbColor(f.foreColor), f.gradientDegree)}};
        break;
    case fill::PresetColors: stops = presetGradientStops(f.presetGradient); break;
    default: stops = {{0.0, rgbColor(f.foreColor)}, {1.0, rgbColor(f.backColor)}}; break;
    }
    if (stops.isEmpty())
        stops = {{0.0, rgbColor(f.foreColor)}, {1.0, rgbColor(f.backColor)}};
    return stops;
}

void paintFill(QPainter& painter, const QPainterPath& area, const QRectF& bounds, const FillData& f, TileScale tiles,
               const QTransform* paintBox)
{
    if (f.visible == tri::False || area.isEmpty())
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * (1.0 - std::clamp(double(f.transparency), 0.0, 1.0)));
    QBrush brush;
    switch (f.type) {
    case fill::Patterned:
        brush =
            tiledBrush(painter, patternTile(f.pattern, rgbColor(f.foreColor), rgbColor(f.backColor)), bounds, tiles);
        break;
    case fill::Gradient: brush = gradientBrush(f, bounds); break;
    case fill::Textured:
        if (f.textureType == fill::PresetTexture)
            brush = tiledBrush(painter, presetTextureTile(f.presetTexture), bounds, tiles);
        else if (f.image && f.image->paint) {
            const QTransform box =
                paintBox ? *paintBox : QTransform(bounds.width(), 0, 0, bounds.height(), bounds.x(), bounds.y());
            if (!box.isInvertible()) {
                painter.restore();
                return;
            }
            brush = paintBrush(*f.image->paint, box, painter.worldTransform());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        } else if (f.image && !f.image->picture().isNull())
            brush = tiledBrush(painter, f.image->picture(), bounds, tiles);
        else
            brush = QBrush(rgbColor(f.foreColor), Qt::DiagCrossPattern);
        break;
    case fill::Background: brush = QBrush(Qt::white); break;
    case fill::Picture:
        if (f.image && !f.image->picture().isNull()) {
            painter.setClipPath(area, Qt::IntersectClip);
            painter.drawImage(bounds, f.image->picture());
            painter.restore();
            return;
        }
        brush = QBrush(rgbColor(f.foreColor));
        break;
    default: brush = QBrush(rgbColor(f.foreColor)); break;
    }
    painter.fillPath(area, brush);
    painter.restore();
}

void paintLine(QPainter& painter, const QPainterPath& outline, const LineData& line, const ShapeLook* look)
{
    if (line.visible == tri::False || outline.isEmpty())
        return;
    if (look && look->strokeSpace) {
        // Drawn in the user space the page stretches, with the weight and dashes that have
        // their lengths there.
        const QTransform& space = *look->strokeSpace;
        const double scale = std::sqrt(std::fabs(space.determinant()));
        if (!space.isInvertible() || !(scale > 0))
            return;
        if (look->strokeAlpha <= 0.0)
            return;
        LineData inSpace = line;
        inSpace.weight = float(line.weight / scale);
        for (float& d : inSpace.dashes)
            d = float(d / scale);
        painter.save();
        painter.setWorldTransform(space, true);
        const QTransform device = painter.worldTransform();
        QPen pen = linePen(inSpace, device);
        QColor c = pen.color();
        c.setAlphaF(float(look->strokeAlpha));
        pen.setColor(c);
        if (look->dashOffset != 0.0 && !inSpace.dashes.empty() && inSpace.weight > 0.0f)
            pen.setDashOffset(look->dashOffset / scale / inSpace.weight);
        // Its area made there, curves followed finely enough for the device.
        QPainterPathStroker stroker(pen);
        stroker.setCurveThreshold(
            0.25 / std::max({std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()), 1e-9}));
        painter.fillPath(stroker.createStroke(space.inverted().map(outline)), pen.brush());
        painter.restore();
        return;
    }
    QPen pen = linePen(line, painter.worldTransform());
    if (look) {
        // The file's own stroke opacity and where its dashes start.
        if (look->strokeAlpha <= 0.0)
            return;
        QColor c = pen.color();
        c.setAlphaF(float(look->strokeAlpha));
        pen.setColor(c);
        if (look->dashOffset != 0.0 && !line.dashes.empty() && line.weight > 0.0f)
            pen.setDashOffset(look->dashOffset / line.weight);
    }
    painter.save();
    if (strokedOnDevice(pen, outline, painter.worldTransform())) {
        const QTransform device = painter.worldTransform();
        QBrush brush = pen.brush();
        brush.setTransform(brush.transform() * device);
        painter.resetTransform();
        painter.fillPath(lineAreaOnDevice(pen, outline, device), brush);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen);
        painter.drawPath(outline);
    }
    painter.restore();
}

}  // namespace host::render
