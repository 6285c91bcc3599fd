/*
 * Turns drawing records from a GDI-style metafile into shapes in a DocumentModel, each one
 * inserted under the group given at construction. The drawing state in m_dc (pen, brush, font,
 * mapping, current position) changes as records are replayed, and can be pushed and popped with
 * saveDc and restoreDc. toPoints turns logical coordinates into points and caches the result until
 * the state changes. Drawing calls either emit a shape at once, or append to m_path while a path
 * is open, in which case the shape is emitted only by a later drawPath. The object table holds
 * pens, brushes and fonts until a select copies one into the state.
 */
#include "host/formats/MetafileCanvas.h"

#include "host/formats/MetafileError.h"
#include "host/model/DocumentModel.h"

#include <cmath>
#include <numbers>

namespace host::metafile {

namespace {

// Deeper SaveDC nesting than any drawing needs; each level keeps a whole state.
constexpr size_t kMaxSavedStates = 10000;

uint32_t rgb(uint32_t colorRef)
{
    // COLORREF flags (palette index, palette-relative) live in the high byte.
    return colorRef & 0xFFFFFF;
}

// GDI hatch styles as the patterns of the fill model that draw the same 8-pixel lines.
int hatchPattern(int hatch)
{
    switch (hatch) {
    case 0: return 21;  // horizontal
    case 1: return 22;  // vertical
    case 2: return 23;  // forward diagonal (\)
    case 3: return 24;  // backward diagonal (/)
    case 4: return 30;  // cross
    default: return 34; // diagonal cross
    }
}

// Only the low four bits, the pen style, choose the dash; the end cap and join bits above them are
// read in lineFromPen. An alternate pen gets the same pattern as a dotted one.
int dashStyle(int penStyle)
{
    switch (penStyle & 0xF) {
    case gdi::PS_DASH: return 4;        // dash
    case gdi::PS_DOT: return 2;         // square dot
    case gdi::PS_DASHDOT: return 5;
    case gdi::PS_DASHDOTDOT: return 6;
    case gdi::PS_ALTERNATE: return 2;
    default: return 1;                  // solid, inside frame, user style
    }
}

// Parametric angle (degrees, counter-clockwise on screen) of the ray from the box centre.
double angleOf(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double w = box.width() / 2, h = box.height() / 2;
    if (w == 0 || h == 0)
        return 0;
    // The y difference is negated so that a positive angle turns counter-clockwise on screen. The
    // result is scaled by the half extents, so on a 200×100 box a point at the top-centre gives
    // 90° and a point at the right-centre gives 0°.
    return std::atan2(-(p.y() - c.y()) / h, (p.x() - c.x()) / w) * 180.0 / std::numbers::pi;
}

// A coefficient that is NaN, infinite or larger than 1e12 in magnitude makes the transform
// unusable, and toPoints then falls back to a simpler transform.
bool finite(const QTransform& t)
{
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e12)
            return false;
    return true;
}

}  // namespace

MetafileCanvas::MetafileCanvas(DocumentModel& document, ShapeNode& group, const QTransform& deviceToPoints, QSizeF pixelsPerMm)
    : m_document(document), m_group(group), m_deviceToPoints(deviceToPoints), m_pixelsPerMm(pixelsPerMm)
{
}

void MetafileCanvas::bad(const QString& what) const
{
    // fault is what MetafileRecord::bad calls from a [[noreturn]] function, so it does not return,
    // and the line after each bad check runs only when the check passed.
    fault(m_record, what);
}

void MetafileCanvas::setTableSize(size_t size)
{
    // Replaces every entry with an empty GdiObject and drops any objects created before.
    m_objects.assign(size, GdiObject{});
}

void MetafileCanvas::createObject(size_t index, GdiObject object)
{
    // Slot 0 is refused along with the indices past the end of the table.
    if (index == 0 || index >= m_objects.size())
        bad(QStringLiteral("číslo objektu %1 leží mimo tabulku objektů").arg(index));
    m_objects[index] = std::move(object);
}

// Takes the first empty slot, counted from index 0, so slots freed by deleteObject are used again.
// The table grows by one only when no slot is empty, and only while it is smaller than maxSize.
void MetafileCanvas::createInFreeSlot(GdiObject object, size_t maxSize)
{
    for (auto& slot : m_objects)
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    if (m_objects.size() >= maxSize)
        bad(QStringLiteral("tabulka objektů je plná"));
    m_objects.push_back(std::move(object));
}

void MetafileCanvas::selectStock(const GdiObject& object)
{
    // The selected object is copied into the state. Anything that is not a pen, brush or font,
    // such as an empty slot, leaves the state as it is.
    if (const auto* pen = std::get_if<Pen>(&object))
        m_dc.pen = *pen;
    else if (const auto* brush = std::get_if<Brush>(&object))
        m_dc.brush = *brush;
    else if (const auto* font = std::get_if<Font>(&object))
        m_dc.font = *font;
}

void MetafileCanvas::selectObject(size_t index)
{
    if (index >= m_objects.size())
        bad(QStringLiteral("číslo objektu %1 leží mimo tabulku objektů").arg(index));
    selectStock(m_objects[index]);
}

void MetafileCanvas::deleteObject(size_t index)
{
    if (index >= m_objects.size())
        bad(QStringLiteral("číslo objektu %1 leží mimo tabulku objektů").arg(index));
    // The state keeps a copy of what it selected, so deleting a selected object is harmless.
    m_objects[index] = std::monostate{};
}

void MetafileCanvas::saveDc()
{
    if (m_saved.size() >= kMaxSavedStates)
        bad(QStringLiteral("příliš mnoho vnořených uložení stavu kreslení"));
    // A full copy of the state is pushed, including the world transform and the current position.
    m_saved.push_back(m_dc);
}

void MetafileCanvas::restoreDc(int relative)
{
    size_t level;
    if (relative < 0) {
        // A negative value counts back from the newest save. With three saves, -1 gives level 2,
        // which restores the newest state and leaves two saves. The 64-bit negation keeps INT_MIN
        // from overflowing.
        const size_t back = size_t(-int64_t(relative));
        if (back > m_saved.size())
            return;  // nothing saved that far back: the record has no effect
        level = m_saved.size() - back;
    } else {
        if (relative == 0 || size_t(relative) > m_saved.size())
            return;
        // A positive value is a 1-based level counted from the oldest save. With three saves, 1
        // restores the first saved state and empties the stack.
        level = size_t(relative) - 1;
    }
    m_dc = m_saved[level];
    m_saved.resize(level);
    // The restored state may have a different mapping, so the cached transform has to be built
    // again.
    m_mapValid = false;
}

const QTransform& MetafileCanvas::toPoints()
{
    // The cache is only correct while the mapping fields of m_dc are unchanged. Any code that
    // changes them must clear m_mapValid.
    if (m_mapValid)
        return m_map;
    const DcState& d = m_dc;
    double sx = 1, sy = 1;
    // The metric and English modes count y upwards.
    const auto perMm = [&](double mm) {
        // Example: MM_HIMETRIC at 4 pixels per mm gives sx = 0.04 and sy = -0.04 device pixels per
        // logical unit.
        sx = mm * m_pixelsPerMm.width();
        sy = -mm * m_pixelsPerMm.height();
    };
    switch (d.mapMode) {
    case gdi::MM_LOMETRIC: perMm(0.1); break;
    case gdi::MM_HIMETRIC: perMm(0.01); break;
    case gdi::MM_LOENGLISH: perMm(0.254); break;
    case gdi::MM_HIENGLISH: perMm(0.0254); break;
    case gdi::MM_TWIPS: perMm(25.4 / 1440); break;
    case gdi::MM_ISOTROPIC:
    case gdi::MM_ANISOTROPIC: {
        // A zero window extent is read as 1, so the scale stays finite.
        const double wx = d.windowExt.width() ? d.windowExt.width() : 1;
        const double wy = d.windowExt.height() ? d.windowExt.height() : 1;
        sx = d.viewportExt.width() / wx;
        sy = d.viewportExt.height() / wy;
        if (d.mapMode == gdi::MM_ISOTROPIC) {
            // Isotropic mapping keeps each axis's sign but uses the smaller magnitude for both. A
            // viewport of 100×-50 over a window of 200×200 gives 0.5 and -0.25, which become 0.25
            // and -0.25.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    }
    // MM_TEXT and unknown modes keep one device pixel per logical unit.
    default: break;
    }
    // device = (logical - windowOrg) * s + viewportOrg
    const QTransform page(sx, 0, 0, sy, d.viewportOrg.x() - d.windowOrg.x() * sx, d.viewportOrg.y() - d.windowOrg.y() * sy);
    // QTransform multiplies row vectors, so a point goes through the world transform first, then
    // the page mapping, then the device-to-points transform.
    QTransform map = d.world * page * m_deviceToPoints;
    if (!finite(map))
        map = page * m_deviceToPoints;
    if (!finite(map))
        map = m_deviceToPoints;
    m_map = map;
    m_mapValid = true;
    return m_map;
}

FillData MetafileCanvas::fillFromBrush() const
{
    FillData fill;
    const Brush& b = m_dc.brush;
    switch (b.style) {
    case gdi::BS_NULL:
        fill.visible = word::tri::False;
        break;
    case gdi::BS_HATCHED:
        fill.foreColor = int32_t(rgb(b.color));
        fill.backColor = int32_t(rgb(m_dc.bkColor));
        fill.setPatterned(hatchPattern(b.hatch));
        break;
    case gdi::BS_PATTERN:
    case gdi::BS_DIBPATTERN:
    case gdi::BS_DIBPATTERNPT:
        // Pattern brushes without a decoded texture fall through and are drawn as a solid fill in
        // the brush colour.
        if (b.texture) {
            fill.setUserTextured(b.texture);
            break;
        }
        [[fallthrough]];
    default:
        fill.foreColor = int32_t(rgb(b.color));
        fill.setSolid();
        break;
    }
    return fill;
}

LineData MetafileCanvas::lineFromPen()
{
    LineData line;
    const Pen& p = m_dc.pen;
    if ((p.style & 0xF) == gdi::PS_NULL) {
        line.visible = word::tri::False;
        return line;
    }
    line.foreColor = int32_t(rgb(p.color));
    const QTransform& t = toPoints();
    // The square root of |determinant| is the mean scale of the transform, so a mapping that
    // stretches x by 2 and y by 0.5 gives 1 point per logical unit.
    const double pointsPerUnit = std::sqrt(std::abs(t.determinant()));
    const double pointsPerPixel = std::sqrt(std::abs(m_deviceToPoints.determinant()));
    const double weight = std::abs(p.width) * pointsPerUnit;
    // A pen thinner than a device pixel draws one pixel wide at any size: a hairline.
    const bool hairline = p.kind == Pen::Kind::Cosmetic || weight < pointsPerPixel * (1 - 1e-9);
    line.weight = hairline ? 0.0f : float(std::min(weight, 1584.0));  // the model's widest line
    line.dashStyle = dashStyle(p.style);
    switch (p.style & gdi::PS_ENDCAP_MASK) {
    case gdi::PS_ENDCAP_SQUARE: line.cap = LineCap::Square; break;
    case gdi::PS_ENDCAP_FLAT: line.cap = LineCap::Flat; break;
    default: line.cap = LineCap::Round; break;
    }
    switch (p.style & gdi::PS_JOIN_MASK) {
    case gdi::PS_JOIN_BEVEL: line.join = LineJoin::Bevel; break;
    case gdi::PS_JOIN_MITER: line.join = LineJoin::Miter; break;
    default: line.join = LineJoin::Round; break;
    }
    line.miterLimit = float(m_dc.miterLimit);
    if ((p.style & 0xF) == gdi::PS_USERSTYLE && !p.userStyle.empty()) {
        // The entries of a cosmetic user style are in device pixels; the entries of a geometric
        // one are in logical units.
        const double perEntry = p.kind == Pen::Kind::Cosmetic ? pointsPerPixel : pointsPerUnit;
        for (double entry : p.userStyle)
            line.dashes.push_back(float(std::min(std::abs(entry) * perEntry, 1e6)));
    }
    return line;
}

void MetafileCanvas::finish(std::unique_ptr<ShapeNode> shape, PathUse use)
{
    // Fill and line are always computed from the current brush and pen and then hidden according
    // to use, so a stroke-only shape carries an invisible fill.
    shape->fill = fillFromBrush();
    if (use == PathUse::Stroke)
        shape->fill.visible = word::tri::False;
    shape->line = lineFromPen();
    if (use == PathUse::Fill)
        shape->line.visible = word::tri::False;
    m_document.insert(std::move(shape), &m_group);
    ++m_shapes;
}

void MetafileCanvas::emitPath(const QPainterPath& logical, PathUse use, int type)
{
    // The path is mapped to points before the fill rule is set, and the bounds are taken from the
    // mapped path.
    QPainterPath points = toPoints().map(logical);
    points.setFillRule(m_dc.polyFillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    auto s = std::make_unique<ShapeNode>();
    s->type = type;
    s->geometry = use == PathUse::Stroke ? Geometry::Line : Geometry::Path;
    s->bounds = points.boundingRect();
    s->path = std::make_shared<const QPainterPath>(std::move(points));
    finish(std::move(s), use);
}

void MetafileCanvas::addToPath(const QPainterPath& logical)
{
    m_path.addPath(toPoints().map(logical));
}

void MetafileCanvas::emitBox(const QRectF& box, BoxShape shape)
{
    QPainterPath p;
    if (shape == BoxShape::Ellipse)
        p.addEllipse(box.normalized());
    else
        p.addRect(box.normalized());
    if (m_inPath) {
        addToPath(p);
        return;
    }
    const QTransform& t = toPoints();
    // Once the mapping rotates or shears, the mapped box is no longer an axis-aligned rectangle or
    // ellipse, so the outline is kept as a freeform path.
    if (t.type() > QTransform::TxScale) {  // rotated or sheared: the outline as it is
        emitPath(p, PathUse::Both, word::shape::Freeform);
        return;
    }
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::AutoShape;
    s->geometry = shape == BoxShape::Ellipse ? Geometry::Ellipse : Geometry::Rectangle;
    s->bounds = t.mapRect(box.normalized());
    finish(std::move(s), PathUse::Both);
}

void MetafileCanvas::polygon(const QPolygonF& points)
{
    // A single point draws nothing.
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.addPolygon(points);
    p.closeSubpath();
    if (m_inPath)
        return addToPath(p);
    emitPath(p, PathUse::Both, word::shape::Freeform);
}

void MetafileCanvas::polyPolygon(const std::vector<QPolygonF>& polygons)
{
    QPainterPath p;
    for (const QPolygonF& poly : polygons) {
        if (poly.size() < 2)
            continue;
        p.addPolygon(poly);
        p.closeSubpath();
    }
    if (p.isEmpty())
        return;
    if (m_inPath)
        return addToPath(p);
    emitPath(p, PathUse::Both, word::shape::Freeform);
}

void MetafileCanvas::polyline(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.addPolygon(points);
    if (m_inPath)
        return addToPath(p);
    // A two-point polyline becomes a line shape; a longer one becomes a freeform.
    emitPath(p, PathUse::Stroke, points.size() == 2 ? word::shape::Line : word::shape::Freeform);
}

void MetafileCanvas::polyPolyline(const std::vector<QPolygonF>& lines)
{
    QPainterPath p;
    for (const QPolygonF& line : lines)
        if (line.size() >= 2)
            p.addPolygon(line);
    if (p.isEmpty())
        return;
    if (m_inPath)
        return addToPath(p);
    emitPath(p, PathUse::Stroke, word::shape::Freeform);
}

void MetafileCanvas::polyBezier(const QPolygonF& points, BezierStart start)
{
    const bool fromPosition = start == BezierStart::CurrentPosition;
    QPainterPath p;
    qsizetype i = 0;
    if (fromPosition) {
        p.moveTo(m_dc.position);
    } else {
        if (points.isEmpty())
            return;
        p.moveTo(points[0]);
        i = 1;
    }
    // Points are used in groups of three, and any one or two left at the end are ignored. From the
    // current position with five points, one curve uses points 0..2 and the current position
    // becomes points[2].
    for (; i + 2 < points.size(); i += 3)
        p.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (fromPosition && i > 0)
        m_dc.position = points[i - 1];
    if (m_inPath) {
        if (fromPosition) {
            // Continues the current figure.
            const QPainterPath mapped = toPoints().map(p);
            // Element 0 is the moveTo to the current position, which is skipped. Each cubicTo adds
            // three elements, so k steps by 3 and the curves join the open figure without starting
            // a new one.
            for (int k = 1; k < mapped.elementCount(); k += 3)
                m_path.cubicTo(mapped.elementAt(k), mapped.elementAt(k + 1), mapped.elementAt(k + 2));
            return;
        }
        return addToPath(p);
    }
    // A lone moveTo with no curve emits nothing.
    if (p.elementCount() > 1)
        emitPath(p, PathUse::Stroke, word::shape::Freeform);
}

void MetafileCanvas::polylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (m_inPath) {
        // Each point is mapped on its own so that the lines extend the open figure; addToPath
        // would start a new subpath.
        for (QPointF pt : points)
            m_path.lineTo(toPoints().map(pt));
        m_dc.position = points.back();
        return;
    }
    QPolygonF all;
    all.reserve(points.size() + 1);
    // The current position comes first, so lineTo with one point yields two points and a line
    // shape.
    all << m_dc.position << points;
    m_dc.position = points.back();
    emitPath([&] { QPainterPath p; p.addPolygon(all); return p; }(), PathUse::Stroke,
             all.size() == 2 ? word::shape::Line : word::shape::Freeform);
}

void MetafileCanvas::moveTo(QPointF p)
{
    m_dc.position = p;
    if (m_inPath)
        m_path.moveTo(toPoints().map(p));
}

void MetafileCanvas::lineTo(QPointF p)
{
    polylineTo(QPolygonF{p});
}

void MetafileCanvas::rectangle(const QRectF& box)
{
    emitBox(box, BoxShape::Rectangle);
}

void MetafileCanvas::ellipse(const QRectF& box)
{
    emitBox(box, BoxShape::Ellipse);
}

void MetafileCanvas::roundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath p;
    const QRectF b = box.normalized();
    // GDI gives the full corner width and height, while addRoundedRect takes radii, so each is
    // halved and kept no larger than half the box.
    p.addRoundedRect(b, std::min(std::abs(corner.width()) / 2, b.width() / 2), std::min(std::abs(corner.height()) / 2, b.height() / 2));
    if (m_inPath)
        return addToPath(p);
    emitPath(p, PathUse::Both, word::shape::Freeform);
}

void MetafileCanvas::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end)
{
    const QRectF b = box.normalized();
    const double a0 = angleOf(b, start);
    double sweep = angleOf(b, end) - a0;
    // The sweep is always positive, and equal start and end angles give a whole ellipse. A start
    // at 90° with an end at 0° gives -90, which becomes 270.
    while (sweep <= 0)
        sweep += 360;
    QPainterPath p;
    // A pie starts at the centre and closes back to it. A chord closes straight between the arc's
    // ends. An arc stays open and gets a stroke only.
    if (kind == ArcKind::Pie) {
        p.moveTo(b.center());
        p.arcTo(b, a0, sweep);
        p.closeSubpath();
    } else {
        p.arcMoveTo(b, a0);
        p.arcTo(b, a0, sweep);
        if (kind == ArcKind::Chord)
            p.closeSubpath();
    }
    if (m_inPath)
        return addToPath(p);
    emitPath(p, kind == ArcKind::Arc ? PathUse::Stroke : PathUse::Both, word::shape::Freeform);
}

void MetafileCanvas::text(QPointF at, const QString& text)
{
    if (text.isEmpty() || m_inPath)
        return;
    // With no font height the box assumes 12 logical units. The width is an estimate of 0.55 of
    // the height per character: 5 characters at height 20 give 55.
    const double h = std::abs(m_dc.font.height) > 0 ? std::abs(m_dc.font.height) : 12;
    const double w = h * 0.55 * double(text.size());
    // Boxes are built in logical units, where y may point up or down.
    const double down = toPoints().m22() < 0 ? -1 : 1;
    QPointF topLeft = at;
    const int horizontal = m_dc.textAlign & gdi::TA_CENTER;
    if (horizontal == gdi::TA_CENTER)
        topLeft.rx() -= w / 2;
    else if (horizontal == gdi::TA_RIGHT)
        topLeft.rx() -= w;
    const int vertical = m_dc.textAlign & gdi::TA_BASELINE;
    if (vertical == gdi::TA_BASELINE)
        topLeft.ry() -= 0.8 * h * down;
    else if (vertical == gdi::TA_BOTTOM)
        topLeft.ry() -= h * down;
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::TextBox;
    s->geometry = Geometry::Rectangle;
    s->text = text;
    s->bounds = toPoints().mapRect(QRectF(topLeft, QSizeF(w, h * down)).normalized());
    s->fill.visible = word::tri::False;
    s->line.visible = word::tri::False;
    m_document.insert(std::move(s), &m_group);
    ++m_shapes;
}

void MetafileCanvas::picture(const QRectF& destination, const QImage& image)
{
    if (image.isNull() || m_inPath)
        return;
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::Picture;
    s->geometry = Geometry::Rectangle;
    s->picture = std::make_shared<const QImage>(image);
    s->bounds = toPoints().mapRect(destination.normalized());
    s->fill.visible = word::tri::False;
    s->line.visible = word::tri::False;
    m_document.insert(std::move(s), &m_group);
    ++m_shapes;
}

void MetafileCanvas::beginPath()
{
    m_inPath = true;
    m_pathDone = false;
    m_path = QPainterPath();
    // The path starts at the current position, so a lineTo as the first record draws from there.
    m_path.moveTo(toPoints().map(m_dc.position));
}

void MetafileCanvas::endPath()
{
    if (!m_inPath)
        return;
    m_inPath = false;
    // Only endPath sets m_pathDone, and drawPath needs it.
    m_pathDone = true;
}

void MetafileCanvas::abortPath()
{
    m_inPath = false;
    m_pathDone = false;
    m_path = QPainterPath();
}

void MetafileCanvas::closeFigure()
{
    if (m_inPath)
        m_path.closeSubpath();
}

void MetafileCanvas::drawPath(PathUse use)
{
    if (m_inPath)
        endPath();
    // Without a path completed since the last beginPath nothing is drawn, and the path is used up
    // by one drawPath.
    if (!m_pathDone)
        return;
    m_pathDone = false;
    QPainterPath points = std::move(m_path);
    m_path = QPainterPath();
    // A path holding only its starting moveTo draws nothing.
    if (points.elementCount() < 2)
        return;
    points.setFillRule(m_dc.polyFillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::Freeform;
    s->geometry = use == PathUse::Stroke ? Geometry::Line : Geometry::Path;
    s->bounds = points.boundingRect();
    s->path = std::make_shared<const QPainterPath>(std::move(points));
    finish(std::move(s), use);
}

}  // namespace host::metafile
