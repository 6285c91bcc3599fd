/*
 * Plays GDI drawing calls from a metafile as shapes added to one group of a DocumentModel. The
 * calls share a device-context state in m_dc: pen, brush, font, mapping, clip, fill mode and
 * current position. That state can be pushed and popped through m_saved, and a table of created
 * objects can be selected into it. Each figure is built as a QPainterPath in logical units and
 * mapped to points through toPoints(). finish() then gives it a fill from the brush and a line
 * from the pen, cuts it to the clip and inserts it. Between beginPath and endPath, figures go into
 * m_path instead, and drawPath or selectClipPath later consume it through takePath.
 */
#include "host/formats/metafile/MetafileCanvas.h"

#include "host/formats/metafile/MetafileError.h"
#include "host/formats/svg/SvgPaintDescription.h"
#include "host/model/DocumentModel.h"
#include "host/render/FillDesigns.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace host::metafile {

namespace {

// Deeper SaveDC nesting than any drawing needs; each level keeps a whole state.
constexpr size_t kMaxSavedStates = 10000;
// Outlines cut by a clip, and clips combined, up to this many path elements together; beyond
// it (no drawing needs that) a shape is kept whole and a clip area stands for its bounds, so
// that a hostile file cannot make the cutting take quadratic time.
constexpr int kMaxClipElements = 20000;

// Keeps only the low 24 bits, the red, green and blue bytes (red lowest), as the fill and line
// colours take them.
uint32_t rgb(uint32_t colorRef)
{
    // COLORREF flags (palette index, palette-relative) live in the high byte.
    return colorRef & 0xFFFFFF;
}

// GDI hatch styles as the patterns of the fill model that draw the same 8-pixel lines.
int hatchPattern(int hatch)
{
    // Styles 0 to 4 map one to one, and every other value, including out-of-range ones, falls to
    // the diagonal cross.
    switch (hatch) {
    case 0: return 21;  // horizontal
    case 1: return 22;  // vertical
    case 2: return 23;  // forward diagonal (\)
    case 3: return 24;  // backward diagonal (/)
    case 4: return 30;  // cross
    default: return 34;  // diagonal cross
    }
}

int dashStyle(int penStyle)
{
    // The low nibble holds the dash kind; the end cap and join live in higher bits and are read
    // separately in lineFromPen.
    switch (penStyle & 0xF) {
    case gdi::PS_DASH: return 4;  // dash
    case gdi::PS_DOT: return 2;  // square dot
    case gdi::PS_DASHDOT: return 5;
    case gdi::PS_DASHDOTDOT: return 6;
    case gdi::PS_ALTERNATE: return 2;
    default: return 1;  // solid, inside frame, user style
    }
}

// Parametric angle (degrees, counter-clockwise on screen) of the ray from the box centre.
double angleOf(const QRectF& box, QPointF p)
{
    // Angles are measured on the box scaled to a unit circle, so an ellipse's start and end points
    // give the parametric angle arcTo expects.
    const QPointF c = box.center();
    const double w = box.width() / 2, h = box.height() / 2;
    // A flat box has no defined angle, so every point reads as 0 degrees.
    if (w == 0 || h == 0)
        return 0;
    // The y difference is negated because screen y grows downwards. For the box (0,0,100,50), the
    // point (50,0) gives atan2(1,0) = 90 degrees, and (100,25) gives 0.
    return std::atan2(-(p.y() - c.y()) / h, (p.x() - c.x()) / w) * 180.0 / std::numbers::pi;
}

// Where an arc of the box from start to end begins, and how far it turns counter-clockwise
// (a whole turn when the two meet), in degrees as QPainterPath::arcTo takes them.
struct ArcAngles {
    double start;
    double sweep;
};

ArcAngles arcAngles(const QRectF& box, QPointF start, QPointF end)
{
    const double a0 = angleOf(box, start);
    // Start 90 and end 0 give -90, which the loop turns into 270. Equal angles give 0, which
    // becomes a full 360-degree turn.
    double sweep = angleOf(box, end) - a0;
    while (sweep <= 0)
        sweep += 360;
    return {a0, sweep};
}

bool finite(const QTransform& t)
{
    // Any coefficient that is infinite, NaN or beyond 1e12 in size makes the transform unusable
    // for mapping coordinates.
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e12)
            return false;
    return true;
}

}  // namespace

MetafileCanvas::MetafileCanvas(DocumentModel& document, ShapeNode& group, const QTransform& deviceToPoints,
                               QSizeF pixelsPerMm)
    : m_document(document)
    , m_group(group)
    , m_deviceToPoints(deviceToPoints)
    , m_pixelsPerMm(pixelsPerMm)
{
}

void MetafileCanvas::bad(const QString& what) const
{
    fault(m_record, what);
}

void MetafileCanvas::setTableSize(size_t size)
{
    // Every slot starts empty (monostate), so selecting an unused index changes nothing.
    m_objects.assign(size, GdiObject{});
}

void MetafileCanvas::createObject(size_t index, GdiObject object)
{
    // Index 0 is refused as well as anything past the table, and the fault is reported against the
    // current record.
    if (index == 0 || index >= m_objects.size())
        bad(QStringLiteral("číslo objektu %1 leží mimo tabulku objektů").arg(index));
    m_objects[index] = std::move(object);
}

void MetafileCanvas::createInFreeSlot(GdiObject object, size_t maxSize)
{
    // Reuses the first empty slot; the table only grows when none is free, and never past maxSize.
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
    // Selecting an empty slot or any other kind of object leaves the state unchanged.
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

// Each save copies the whole DcState, clip path included, which is why the depth is capped.
void MetafileCanvas::saveDc()
{
    if (m_saved.size() >= kMaxSavedStates)
        bad(QStringLiteral("příliš mnoho vnořených uložení stavu kreslení"));
    m_saved.push_back(m_dc);
}

void MetafileCanvas::restoreDc(int relative)
{
    size_t level;
    // A negative value counts back from the newest save: with three saves, -1 restores m_saved[2]
    // and leaves two saves.
    if (relative < 0) {
        const size_t back = size_t(-int64_t(relative));
        if (back > m_saved.size())
            return;  // nothing saved that far back: the record has no effect
        level = m_saved.size() - back;
    } else {
        // A positive value names a save by its 1-based position. For example, 1 restores the first
        // save and drops every later one.
        if (relative == 0 || size_t(relative) > m_saved.size())
            return;
        level = size_t(relative) - 1;
    }
    m_dc = m_saved[level];
    m_saved.resize(level);
    // The restored state may carry a different mapping, so the cached transform has to be rebuilt.
    m_mapValid = false;
}

const QTransform& MetafileCanvas::toPoints()
{
    // The composite transform is cached until something clears m_mapValid.
    if (m_mapValid)
        return m_map;
    const DcState& d = m_dc;
    double sx = 1, sy = 1;
    // The metric and English modes count y upwards.
    const auto perMm = [&](double mm) {
        sx = mm * m_pixelsPerMm.width();
        sy = -mm * m_pixelsPerMm.height();
    };
    switch (d.mapMode) {
    // For example, LOMETRIC is 0.1 mm per unit, so sx = 0.1 times the device pixels per mm, and sy
    // is the same value negated.
    case gdi::MM_LOMETRIC: perMm(0.1); break;
    case gdi::MM_HIMETRIC: perMm(0.01); break;
    case gdi::MM_LOENGLISH: perMm(0.254); break;
    case gdi::MM_HIENGLISH: perMm(0.0254); break;
    case gdi::MM_TWIPS: perMm(25.4 / 1440); break;
    case gdi::MM_ISOTROPIC:
    case gdi::MM_ANISOTROPIC: {
        // A zero window extent is treated as 1 so that the division stays finite.
        const double wx = d.windowExt.width() ? d.windowExt.width() : 1;
        const double wy = d.windowExt.height() ? d.windowExt.height() : 1;
        sx = d.viewportExt.width() / wx;
        sy = d.viewportExt.height() / wy;
        // Isotropic keeps both axes at the smaller scale and their own signs. For example, sx 10
        // and sy -5 become 5 and -5.
        if (d.mapMode == gdi::MM_ISOTROPIC) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    }
    default: break;
    }
    // device = (logical - windowOrg) * s + viewportOrg
    const QTransform page(sx, 0, 0, sy, d.viewportOrg.x() - d.windowOrg.x() * sx,
                          d.viewportOrg.y() - d.windowOrg.y() * sy);
    // Qt composes row vectors, so a logical point passes through the world transform first, then
    // the page mapping, then device-to-points.
    QTransform map = d.world * page * m_deviceToPoints;
    // If the world transform makes the result degenerate it is dropped, and then the page mapping
    // too, so mapping always has a finite transform.
    if (!finite(map))
        map = page * m_deviceToPoints;
    if (!finite(map))
        map = m_deviceToPoints;
    m_map = map;
    m_mapValid = true;
    return m_map;
}

FillData MetafileCanvas::fillFromBrush()
{
    FillData fill;
    const Brush& b = m_dc.brush;
    switch (b.style) {
    case gdi::BS_NULL: fill.visible = word::tri::False; break;
    case gdi::BS_HATCHED:
        // With a transparent background, the hatch is drawn as a texture cached by clearHatch
        // instead of a two-colour pattern.
        if (m_dc.bkMode == gdi::TRANSPARENT) {
            // The lines alone, what lies below showing between them: a tile of the same
            // lines on a clear ground.
            fill.foreColor = int32_t(rgb(b.color));
            fill.setUserTextured(clearHatch(b.hatch, rgb(b.color)));
            break;
        }
        fill.foreColor = int32_t(rgb(b.color));
        fill.backColor = int32_t(rgb(m_dc.bkColor));
        fill.setPatterned(hatchPattern(b.hatch));
        break;
    case gdi::BS_PATTERN:
    case gdi::BS_DIBPATTERN:
    case gdi::BS_DIBPATTERNPT:
        // A pattern brush without a decoded texture falls through to a solid fill in the brush
        // colour.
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

std::shared_ptr<const FillImage> MetafileCanvas::clearHatch(int hatch, uint32_t color)
{
    // The cache is keyed by style and colour, so repeated hatched fills share one texture.
    auto& texture = m_clearHatches[{hatch, color}];
    if (!texture) {
        // In a COLORREF, red is the low byte and blue the third.
        const QColor line(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
        texture = svg::imageTexture(render::patternTile(hatchPattern(hatch), line, Qt::transparent));
    }
    return texture;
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
    // The square root of the determinant is the mean scale of the mapping. A uniform 0.5 scale
    // gives a determinant of 0.25 and so 0.5 points per logical unit.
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
        // Cosmetic pen dashes are counted in device pixels, and geometric ones in logical units;
        // each entry is capped at 1e6 points.
        const double perEntry = p.kind == Pen::Kind::Cosmetic ? pointsPerPixel : pointsPerUnit;
        for (double entry : p.userStyle)
            line.dashes.push_back(float(std::min(std::abs(entry) * perEntry, 1e6)));
    }
    return line;
}

void MetafileCanvas::finish(std::unique_ptr<ShapeNode> shape, PathUse use)
{
    // Both fill and line are built first and one is then hidden, so a shape that is only stroked
    // or only filled still carries its pen and brush values.
    shape->fill = fillFromBrush();
    if (use == PathUse::Stroke)
        shape->fill.visible = word::tri::False;
    shape->line = lineFromPen();
    if (use == PathUse::Fill)
        shape->line.visible = word::tri::False;
    // The shape is inserted only if some part of it lies inside the clip; clipped() may also
    // replace its geometry with the cut outline.
    if (clipped(*shape, use))
        insert(std::move(shape));
}

bool MetafileCanvas::clipped(ShapeNode& shape, PathUse use) const
{
    // Without a clip, every shape is kept unchanged.
    if (!m_dc.clip)
        return true;
    const QPainterPath& clip = *m_dc.clip;
    const QRectF bounds = shape.bounds().normalized();
    // A horizontal or vertical line has empty bounds, so they are widened by 0.01 points for the
    // intersection test to see them.
    if (!clip.intersects(bounds.isEmpty() ? bounds.adjusted(-0.01, -0.01, 0.01, 0.01) : bounds))
        return false;
    // Open lines, texts and pictures are kept whole; a fill is cut to the clip.
    if (use == PathUse::Stroke || shape.picture() || !shape.text().isEmpty() || clip.contains(bounds))
        return true;
    const QPainterPath outline = shape.outline();
    // Past the element limit, the shape is kept whole rather than cut.
    if (outline.elementCount() + clip.elementCount() > kMaxClipElements)
        return true;
    const QPainterPath cut = outline.intersected(clip).simplified();
    if (cut.isEmpty())
        return false;
    // A cut shape stops being a box or ellipse and becomes a freeform path in points.
    shape.type = word::shape::Freeform;
    shape.geometry = Geometry::Path;
    shape.setBounds(cut.boundingRect());
    shape.path = KeptPath(cut);
    return true;
}

void MetafileCanvas::insert(std::unique_ptr<ShapeNode> shape)
{
    m_document.insert(std::move(shape), &m_group);
}

void MetafileCanvas::emitPath(const QPainterPath& logical, PathUse use, int type)
{
    QPainterPath points = toPoints().map(logical);
    // The shape carries the fill rule of the state at the time it is drawn.
    points.setFillRule(m_dc.polyFillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    auto s = std::make_unique<ShapeNode>();
    s->type = type;
    s->geometry = use == PathUse::Stroke ? Geometry::Line : Geometry::Path;
    s->setBounds(points.boundingRect());
    s->path = KeptPath(points);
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
    // Inside a path bracket, the outline is recorded in m_path and nothing is emitted.
    if (m_inPath) {
        addToPath(p);
        return;
    }
    const QTransform& t = toPoints();
    // Only a translate or scale keeps an axis-aligned box axis-aligned, so mapRect is exact;
    // rotation or shear needs the mapped outline instead.
    if (t.type() > QTransform::TxScale) {  // rotated or sheared: the outline as it is
        emitPath(p, PathUse::Both, word::shape::Freeform);
        return;
    }
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::AutoShape;
    s->geometry = shape == BoxShape::Ellipse ? Geometry::Ellipse : Geometry::Rectangle;
    s->setBounds(t.mapRect(box.normalized()));
    finish(std::move(s), PathUse::Both);
}

void MetafileCanvas::polygon(const QPolygonF& points)
{
    // Fewer than two points draw nothing.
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
    // Polygons of fewer than two points are skipped, and if none remain nothing is drawn.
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
    // A two-point polyline becomes a line shape, and longer ones become freeforms.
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
    // Points are consumed three at a time, and a trailing group of one or two points is ignored.
    // From the current position, six points give two curves, i ends at 6, and the position becomes
    // points[5].
    for (; i + 2 < points.size(); i += 3)
        p.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (fromPosition && i > 0)
        m_dc.position = points[i - 1];
    if (m_inPath) {
        // Element 0 of the mapped path is the move to the current position. It is skipped so that
        // the curves continue m_path's current figure, which is taken to end at that position.
        if (fromPosition) {
            // Continues the current figure.
            const QPainterPath mapped = toPoints().map(p);
            for (int k = 1; k < mapped.elementCount(); k += 3)
                m_path.cubicTo(mapped.elementAt(k), mapped.elementAt(k + 1), mapped.elementAt(k + 2));
            return;
        }
        return addToPath(p);
    }
    // A path with only its starting move (no complete curve) draws nothing.
    if (p.elementCount() > 1)
        emitPath(p, PathUse::Stroke, word::shape::Freeform);
}

void MetafileCanvas::polylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (m_inPath) {
        // Inside a path, the lines extend the current figure directly.
        for (QPointF pt : points)
            m_path.lineTo(toPoints().map(pt));
        m_dc.position = points.back();
        return;
    }
    QPolygonF all;
    all.reserve(points.size() + 1);
    // Outside a path, the current position is put in front of the points so that the stroke starts
    // where the last figure ended.
    all << m_dc.position << points;
    m_dc.position = points.back();
    emitPath(
        [&] {
            QPainterPath p;
            p.addPolygon(all);
            return p;
        }(),
        PathUse::Stroke, all.size() == 2 ? word::shape::Line : word::shape::Freeform);
}

void MetafileCanvas::moveTo(QPointF p)
{
    m_dc.position = p;
    if (m_inPath)
        m_path.moveTo(toPoints().map(p));
}

void MetafileCanvas::lineTo(QPointF p)
{
    // A single point plus the current position gives a two-point polyline, so lineTo yields a line
    // shape.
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
    // The corner size is the full ellipse size, so its halves are the radii, each capped at half
    // the box side.
    p.addRoundedRect(b, std::min(std::abs(corner.width()) / 2, b.width() / 2),
                     std::min(std::abs(corner.height()) / 2, b.height() / 2));
    if (m_inPath)
        return addToPath(p);
    emitPath(p, PathUse::Both, word::shape::Freeform);
}

void MetafileCanvas::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end)
{
    const QRectF b = box.normalized();
    const ArcAngles angles = arcAngles(b, start, end);
    QPainterPath p;
    // A pie runs from the centre to the arc start, along the arc and back. A chord closes the arc
    // with a straight line, and a plain arc stays open and stroked only.
    if (kind == ArcKind::Pie) {
        p.moveTo(b.center());
        p.arcTo(b, angles.start, angles.sweep);
        p.closeSubpath();
    } else {
        p.arcMoveTo(b, angles.start);
        p.arcTo(b, angles.start, angles.sweep);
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
    // A font height of 0 falls back to 12 units. The width is an estimate of 0.55 height per
    // character, so height 20 with "abc" gives 33.
    const double h = std::abs(m_dc.font.height) > 0 ? std::abs(m_dc.font.height) : 12;
    const double w = h * 0.55 * double(text.size());
    // Boxes are built in logical units, where y may point up or down.
    const double down = toPoints().m22() < 0 ? -1 : 1;
    QPointF topLeft = at;
    // Masking with TA_CENTER keeps the horizontal alignment bits, so right and centre alignment
    // are told apart from left.
    const int horizontal = m_dc.textAlign & gdi::TA_CENTER;
    if (horizontal == gdi::TA_CENTER)
        topLeft.rx() -= w / 2;
    else if (horizontal == gdi::TA_RIGHT)
        topLeft.rx() -= w;
    const int vertical = m_dc.textAlign & gdi::TA_BASELINE;
    // The top sits 0.8 height above a baseline anchor and a full height above a bottom anchor.
    if (vertical == gdi::TA_BASELINE)
        topLeft.ry() -= 0.8 * h * down;
    else if (vertical == gdi::TA_BOTTOM)
        topLeft.ry() -= h * down;
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::TextBox;
    s->geometry = Geometry::Rectangle;
    s->setText(text);
    s->setBounds(toPoints().mapRect(QRectF(topLeft, QSizeF(w, h * down)).normalized()));
    s->fill.visible = word::tri::False;
    s->line.visible = word::tri::False;
    // Text is never cut; clipped() only drops it when its box lies entirely outside the clip.
    if (clipped(*s, PathUse::Fill))
        insert(std::move(s));
}

void MetafileCanvas::picture(const QRectF& destination, const QImage& image)
{
    // An empty image, or a picture drawn inside a path bracket, adds nothing.
    if (image.isNull() || m_inPath)
        return;
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::Picture;
    s->geometry = Geometry::Rectangle;
    s->setPicture(LazyPicture(image));
    s->setBounds(toPoints().mapRect(destination.normalized()));
    s->fill.visible = word::tri::False;
    s->line.visible = word::tri::False;
    if (clipped(*s, PathUse::Fill))
        insert(std::move(s));
}

void MetafileCanvas::arcTo(const QRectF& box, QPointF start, QPointF end)
{
    const QRectF b = box.normalized();
    const ArcAngles angles = arcAngles(b, start, end);
    QPainterPath p;
    p.moveTo(m_dc.position);
    // arcTo first draws a straight line from the current position to the arc's start, as the GDI
    // ArcTo does, and the position ends at the arc's end.
    p.arcTo(b, angles.start, angles.sweep);
    m_dc.position = p.currentPosition();
    if (m_inPath) {
        const QPainterPath mapped = toPoints().map(p);
        // Element 0, the move to the old position, is skipped, and the line and curve elements are
        // copied so that the figure in m_path continues.
        for (int i = 1; i < mapped.elementCount(); ++i) {
            const QPainterPath::Element e = mapped.elementAt(i);
            if (e.isLineTo()) {
                m_path.lineTo(e);
            } else if (e.isCurveTo() && i + 2 < mapped.elementCount()) {
                m_path.cubicTo(e, mapped.elementAt(i + 1), mapped.elementAt(i + 2));
                i += 2;
            }
        }
        return;
    }
    emitPath(p, PathUse::Stroke, word::shape::Freeform);
}

void MetafileCanvas::polyDraw(const QPolygonF& points, const std::vector<uint8_t>& types)
{
    // PT_CLOSEFIGURE is a flag bit combined with the other kinds, so it is masked off before the
    // kind is compared.
    constexpr uint8_t PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6;
    QPainterPath p;
    p.moveTo(m_dc.position);
    // Points and types are paired only up to the shorter of the two lists.
    const qsizetype n = std::min<qsizetype>(points.size(), qsizetype(types.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t type = types[size_t(i)] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            p.moveTo(points[i]);
        } else if (type == PT_BEZIERTO && i + 2 < n) {
            p.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else if (type == PT_LINETO || type == PT_BEZIERTO) {
            p.lineTo(points[i]);
        }
        // After a curve, i indexes the curve's last point, so the close flag is read from that
        // point's type.
        if (types[size_t(i)] & PT_CLOSEFIGURE)
            p.closeSubpath();
    }
    m_dc.position = p.currentPosition();
    if (m_inPath) {
        m_path.addPath(toPoints().map(p));
        return;
    }
    if (p.elementCount() > 1)
        emitPath(p, PathUse::Stroke, word::shape::Freeform);
}

void MetafileCanvas::gradientRectangle(const QRectF& box, uint32_t from, uint32_t to, GradientAxis axis)
{
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::AutoShape;
    s->geometry = Geometry::Rectangle;
    s->setBounds(toPoints().mapRect(box.normalized()));
    s->fill.foreColor = int32_t(rgb(from));
    s->fill.backColor = int32_t(rgb(to));
    // The model's vertical gradient runs from left to right, its horizontal one downwards.
    s->fill.setTwoColorGradient(axis == GradientAxis::Horizontal ? word::fill::Vertical : word::fill::Horizontal, 1);
    s->line.visible = word::tri::False;
    if (clipped(*s, PathUse::Fill))
        insert(std::move(s));
}

void MetafileCanvas::gradientTriangle(const QPolygonF& corners, const std::array<uint32_t, 3>& colors)
{
    // The triangle is drawn in one solid colour, the average of its corners. Pure red, green and
    // blue give 85 in each channel.
    int r = 0, g = 0, b = 0;
    for (uint32_t c : colors) {
        r += int(c & 0xFF);
        g += int((c >> 8) & 0xFF);
        b += int((c >> 16) & 0xFF);
    }
    const Brush brush = m_dc.brush;
    const Pen pen = m_dc.pen;
    // The brush and pen are replaced only for this polygon and restored afterwards, so later
    // drawing still sees the file's own objects.
    m_dc.brush = Brush{gdi::BS_SOLID, uint32_t(r / 3) | uint32_t(g / 3) << 8 | uint32_t(b / 3) << 16, 0, {}};
    m_dc.pen.style = gdi::PS_NULL;
    polygon(corners);
    m_dc.brush = brush;
    m_dc.pen = pen;
}

void MetafileCanvas::region(const std::vector<QRectF>& rectangles)
{
    QPainterPath p;
    for (const QRectF& r : rectangles)
        p.addRect(r.normalized());
    if (p.isEmpty())
        return;
    const Pen pen = m_dc.pen;
    m_dc.pen.style = gdi::PS_NULL;
    const int fillMode = m_dc.polyFillMode;
    // Winding fill makes overlapping rectangles fill as their union instead of cancelling each
    // other out.
    m_dc.polyFillMode = gdi::WINDING;
    emitPath(p, PathUse::Fill, word::shape::Freeform);
    m_dc.polyFillMode = fillMode;
    m_dc.pen = pen;
}

void MetafileCanvas::combineClip(const QPainterPath& points, ClipMode mode)
{
    QPainterPath area = points;
    // When the combined element count would exceed the limit, the new area is replaced by its
    // bounding rectangle, which keeps the path operations small.
    if (area.elementCount() + (m_dc.clip ? m_dc.clip->elementCount() : 0) > kMaxClipElements) {
        area = QPainterPath();
        area.addRect(points.boundingRect());
    }
    area.setFillRule(Qt::WindingFill);
    if (mode == ClipMode::Copy || !m_dc.clip) {
        // Without a clip everything is inside: "and" and "copy" give the new area alone.
        if (mode == ClipMode::Copy || mode == ClipMode::And)
            m_dc.clip = area;
        return;  // or, xor and diff with everything stay everything
    }
    QPainterPath& clip = *m_dc.clip;
    switch (mode) {
    case ClipMode::And: clip = clip.intersected(area); break;
    case ClipMode::Or: clip = clip.united(area); break;
    // Xor is the union minus the overlap.
    case ClipMode::Xor: clip = clip.united(area).subtracted(clip.intersected(area)); break;
    case ClipMode::Diff: clip = clip.subtracted(area); break;
    default: break;
    }
}

void MetafileCanvas::intersectClip(const QRectF& logical)
{
    QPainterPath p;
    p.addRect(logical.normalized());
    combineClip(toPoints().map(p), ClipMode::And);
}

void MetafileCanvas::excludeClip(const QRectF& logical)
{
    QPainterPath p;
    p.addRect(logical.normalized());
    const QPainterPath area = toPoints().map(p);
    // The "everything" case is stood in for by a frame extending 1e5 points beyond the rectangle,
    // so the rectangle can be subtracted from it.
    if (!m_dc.clip) {
        // Everything but the rectangle: a frame far around the drawing minus the rectangle.
        QPainterPath all;
        all.addRect(area.boundingRect().adjusted(-1e5, -1e5, 1e5, 1e5));
        m_dc.clip = all;
    }
    combineClip(area, ClipMode::Diff);
}

void MetafileCanvas::selectClipPath(ClipMode mode)
{
    const std::optional<QPainterPath> area = takePath();
    if (!area)
        return;
    // A path too large to simplify is combined as it is.
    combineClip(area->elementCount() > kMaxClipElements ? *area : area->simplified(), mode);
}

void MetafileCanvas::selectClipRegion(const std::vector<QRectF>& device, ClipMode mode)
{
    // An empty region with Copy removes the clip, leaving the whole page drawable; with any other
    // mode it changes nothing.
    if (device.empty()) {
        if (mode == ClipMode::Copy)
            m_dc.clip.reset();
        return;
    }
    QPainterPath p;
    for (const QRectF& r : device)
        p.addRect(r.normalized());
    // Region rectangles are already in device units, so only the device-to-points transform
    // applies.
    combineClip(m_deviceToPoints.map(p), mode);
}

void MetafileCanvas::beginPath()
{
    m_inPath = true;
    m_pathDone = false;
    m_path = QPainterPath();
    // The new path starts at the current position, so a first lineTo has a starting point.
    m_path.moveTo(toPoints().map(m_dc.position));
}

void MetafileCanvas::endPath()
{
    if (!m_inPath)
        return;
    m_inPath = false;
    // m_pathDone marks a finished path that is waiting to be drawn or used as a clip.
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

std::optional<QPainterPath> MetafileCanvas::takePath()
{
    // A path still open is closed implicitly before it is taken.
    if (m_inPath)
        endPath();
    if (!m_pathDone)
        return std::nullopt;
    // A path can be taken only once; a second drawPath or selectClipPath finds nothing.
    m_pathDone = false;
    QPainterPath points = std::exchange(m_path, QPainterPath());
    // The fill rule in force when the path is used applies, not the one in force when it was
    // built.
    points.setFillRule(m_dc.polyFillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return points;
}

void MetafileCanvas::drawPath(PathUse use)
{
    const std::optional<QPainterPath> points = takePath();
    // A path with fewer than two elements, such as a lone move, draws nothing.
    if (!points || points->elementCount() < 2)
        return;
    auto s = std::make_unique<ShapeNode>();
    s->type = word::shape::Freeform;
    s->geometry = use == PathUse::Stroke ? Geometry::Line : Geometry::Path;
    s->setBounds(points->boundingRect());
    s->path = KeptPath(*points);
    finish(std::move(s), use);
}

}  // namespace host::metafile
