#include "host/app/Canvas.h"

#include "host/model/DocumentModel.h"

#include <algorithm>
#include <cmath>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QWheelEvent>

namespace desktop {

namespace {
constexpr double kMinScale = 0.01, kMaxScale = 64.0;
// Once this many milliseconds have passed in one paintEvent, paintTiles stops making tiles and
// schedules another paint.
constexpr int kPaintBudgetMs = 40;  // tiles made in one paint before stand-ins are shown
// When m_dirty already holds this many rectangles, shapeChanged switches to m_dirtyAll, and
// flushChanges then empties the whole cache.
constexpr size_t kDirtyRectsMax = 512;  // more changed objects than this: forget every tile
constexpr size_t kHandlesMax = 200;  // selections larger than this show boxes, not handles
constexpr size_t kBoxesMax = 20000;  // and larger than this one box round all
// The side of a handle square in pixels; it is also the margin by which the view is widened, so
// that a box just outside still shows its handles.
constexpr int kHandle = 6;
// The hit tolerance in widget pixels; dividing it by the scale gives document points, for example
// 1.5 points at scale 2.
constexpr double kHitPixels = 3.0;

// Follows parent links up to the root object; a null pointer is returned unchanged.
host::ShapeNode* topLevel(host::ShapeNode* s)
{
    while (s && s->parent)
        s = s->parent;
    return s;
}

// A group is hit when any member is hit, trying members from the last child to the first. A leaf
// counts as filled unless it is a line or its fill is explicitly off with no picture and no text.
// A filled leaf is hit anywhere inside its outline, or inside its bounds when the outline is
// empty. Any leaf is also hit near its stroke.
bool hits(const host::ShapeNode& shape, QPointF p, double tolerance)
{
    if (shape.isGroup()) {
        for (auto it = shape.children.rbegin(); it != shape.children.rend(); ++it)
            if (hits(**it, p, tolerance))
                return true;
        return false;
    }
    const QPainterPath outline = shape.outline();
    const bool filled = shape.geometry != host::Geometry::Line
        && (shape.fill.visible != word::tri::False || shape.picture() || !shape.text().isEmpty());
    if (filled && (outline.isEmpty() ? shape.bounds().contains(p) : outline.contains(p)))
        return true;
    QPainterPathStroker stroker;
    // The stroke is at least twice the tolerance, so a hairline can still be hit within the
    // tolerance on each side; with a tolerance of 1.5 and a weight of 0.75 the width is 3.
    stroker.setWidth(std::max(2 * tolerance, double(shape.line.weight)));
    return stroker.createStroke(outline).contains(p);
}
}  // namespace

// The widget paints its whole area itself (paintEvent fills the rect first), hence the
// opaque-paint attribute. Restarting m_more before it fires merges many change signals into a
// single update.
Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("canvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_more.setSingleShot(true);
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

// Breaks every connection that setDocument made to the document model.
Canvas::~Canvas()
{
    for (auto& c : m_connections)
        disconnect(c);
}

// Setting the same pointer does nothing. Otherwise the old connections are broken before the
// pointer is replaced, and the tool, tiles and pending changes are reset. The index is marked for
// rebuilding, which happens on the next index() call.
void Canvas::setDocument(std::shared_ptr<host::DocumentModel> document)
{
    if (document == m_document)
        return;
    for (auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_document = std::move(document);
    m_tool.cancel();
    m_tiles.clear();
    m_dirty.clear();
    m_dirtyAll = false;
    m_indexDirty = true;
    if (m_document) {
        auto* d = m_document.get();
        // A fill change only redraws tiles, because the object's painted box stays the same.
        m_connections.push_back(connect(d, &host::DocumentModel::fillChanged, this, &Canvas::shapeChanged));
        m_connections.push_back(connect(d, &host::DocumentModel::lineChanged, this, [this](host::ShapeNode* s) {
            m_indexDirty = true;  // a wider line paints a wider box
            shapeChanged(s);
        }));
        m_connections.push_back(connect(d, &host::DocumentModel::shapeInserted, this, &Canvas::structureChanged));
        m_connections.push_back(connect(d, &host::DocumentModel::structureChanged, this, &Canvas::structureChanged));
        m_connections.push_back(
            connect(d, &host::DocumentModel::selectionChanged, this, qOverload<>(&QWidget::update)));
        m_connections.push_back(connect(d, &host::DocumentModel::revealRequested, this, &Canvas::revealSelection));
        // Closing the document detaches the canvas, which goes through the same reset with a null
        // model.
        m_connections.push_back(connect(d, &host::DocumentModel::aboutToClose, this, [this] { setDocument(nullptr); }));
    }
    // The fit is done now only when the widget is visible and has a size; otherwise paintEvent
    // does it on the first paint.
    m_fitPending = true;
    if (width() > 0 && height() > 0 && isVisible())
        zoomToFit();
    update();
}

// Rebuilds lazily inside a const method, hence the mutable members. A rebuild may move objects, so
// it also drops every tile and every pending rectangle; any caller of index() can therefore empty
// the cache.
const ShapeIndex& Canvas::index() const
{
    if (m_indexDirty) {
        if (m_document)
            m_index.rebuild(*m_document);
        else
            m_index.clear();
        m_indexDirty = false;
        m_tiles.clear();
        m_dirty.clear();
        m_dirtyAll = false;
    }
    return m_index;
}

// Records where a changed object was painted, so that those tiles are drawn again at the next
// paint.
void Canvas::shapeChanged(host::ShapeNode* shape)
{
    // An index to be made again forgets every tile anyway.
    if (!m_dirtyAll && !m_indexDirty) {
        if (m_dirty.size() >= kDirtyRectsMax) {
            m_dirtyAll = true;
            m_dirty.clear();
        } else if (host::ShapeNode* top = topLevel(shape)) {
            const QRectF box = ShapeIndex::paintedBox(*top);
            for (QPointF offset : m_index.offsetsOf(*top))
                m_dirty.push_back(box.translated(offset));
        }
    }
    // The timer starts even when nothing was recorded, so a pending rebuild is still painted.
    m_more.start();
}

void Canvas::structureChanged()
{
    // The rebuild is deferred to the next index() call, so several structural changes cost one
    // rebuild.
    m_indexDirty = true;
    m_more.start();
}

void Canvas::flushChanges() const
{
    // The pending rebuild runs first. It clears the tiles by itself, which makes invalidating
    // rectangles by the old layout pointless.
    index();
    if (m_dirtyAll)
        m_tiles.clear();
    else
        for (const QRectF& r : m_dirty)
            m_tiles.invalidate(r);
    m_dirty.clear();
    m_dirtyAll = false;
}

// A widget point plus the offset gives a scaled pixel, and dividing by the scale gives a document
// point. With scale 2 and offset (100, 50), widget point (10, 10) becomes (55, 30).
QPointF Canvas::toDocument(QPointF w) const
{
    return (w + QPointF(m_offset)) / scale();
}

QPointF Canvas::toWidget(QPointF d) const
{
    return d * scale() - QPointF(m_offset);
}

// The document point under the anchor is taken at the old scale, before the cache's scale changes.
// The offset is then chosen so that this point maps back to the anchor. For example, with old
// scale 1, offset 0 and anchor (100, 100), new scale 2 gives offset (100, 100), and toWidget
// yields 100 again. The offset is rounded to whole pixels, and a pending fit is cancelled.
void Canvas::setScale(double newScale, QPointF anchor)
{
    newScale = std::clamp(newScale, kMinScale, kMaxScale);
    const QPointF fixed = toDocument(anchor);
    m_tiles.setScale(newScale);
    m_offset = (fixed * newScale - anchor).toPoint();
    m_fitPending = false;
    update();
    emit scaleChanged(newScale);
}

void Canvas::zoomBy(double factor, QPointF anchor)
{
    setScale(scale() * factor, anchor);
}

size_t Canvas::currentPage() const
{
    // index() makes the page list current; m_index is then safe to read directly.
    if (index().pages().empty())
        return 0;
    // Until the view is placed for the document, its first page; then the page at its centre.
    return m_fitPending ? 0 : m_index.pageAt(toDocument(QPointF(width() / 2.0, height() / 2.0)));
}

void Canvas::zoomToFit()
{
    // With no pages, an empty sheet or a widget of zero size, the fit stays pending and paintEvent
    // tries again.
    const QRectF b = index().pages().empty() ? QRectF() : m_index.pages()[currentPage()].sheet;
    if (b.isEmpty() || width() <= 0 || height() <= 0) {
        m_fitPending = true;
        return;
    }
    fit(b);
}

void Canvas::fit(const QRectF& b)
{
    // The 0.95 factor leaves a margin, and the 1e-6 floor avoids dividing by a zero width or
    // height. A 400 × 600 point rect in an 800 × 600 widget gives min(2, 1) × 0.95 = 0.95.
    const double s = 0.95 * std::min(width() / std::max(b.width(), 1e-6), height() / std::max(b.height(), 1e-6));
    m_tiles.setScale(std::clamp(s, kMinScale, kMaxScale));
    centreOn(b.center());
    m_fitPending = false;
    emit scaleChanged(scale());
}

// Sets the offset so that the document point lands at the widget's centre at the current scale.
void Canvas::centreOn(QPointF documentPoint)
{
    m_offset = (documentPoint * scale() - QPointF(width() / 2.0, height() / 2.0)).toPoint();
    update();
}

void Canvas::revealSelection()
{
    if (!m_document || m_document->selection().empty())
        return;
    QRectF box;
    for (const host::ShapeNode* shape : m_document->selection()) {
        // Each selected object's bounds are moved by its page offset and joined into a single box.
        const QRectF placed = shape->bounds().translated(index().offsetOf(*shape));
        box = box.isNull() ? placed : box.united(placed);
    }
    // The document rectangle currently visible in the widget.
    const QRectF seen(toDocument(QPointF(0, 0)), toDocument(QPointF(width(), height())));
    if (seen.contains(box))
        return;
    // At the present zoom when the objects fit in the view, else zoomed out to them.
    const QSizeF scaled = box.size() * scale();
    if (scaled.width() <= width() && scaled.height() <= height())
        centreOn(box.center());
    else
        fit(box);
}

void Canvas::zoomToActualSize()
{
    // The scale is pixels per point, and an inch is 72 points, so the logical DPI divided by 72
    // gives real size; 96 DPI gives about 1.333.
    setScale(logicalDpiX() / 72.0, QPointF(width() / 2.0, height() / 2.0));
}

void Canvas::panBy(QPoint pixels)
{
    // Subtracting from the offset moves the content with the pixels: a positive x shows more of
    // the left side.
    m_offset -= pixels;
    update();
}

host::ShapeNode* Canvas::topShapeAt(QPointF p) const
{
    // The index is queried with a square of side twice the tolerance round the point. Results are
    // tried from the back of the list, and each point is moved into its object's own page
    // coordinates before the precise test.
    const double tolerance = kHitPixels / scale();
    std::vector<uint32_t> found;
    index().query(QRectF(p - QPointF(tolerance, tolerance), QSizeF(2 * tolerance, 2 * tolerance)), found);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (m_index.choosable(*it) && hits(*m_index.shape(*it), p - m_index.offset(*it), tolerance))
            return m_index.shape(*it);
    return nullptr;
}

std::vector<host::ShapeNode*> Canvas::shapesInside(const QRectF& rect) const
{
    std::vector<uint32_t> found;
    index().query(rect, found);
    std::vector<host::ShapeNode*> inside;
    for (uint32_t i : found)
        if (m_index.choosable(i)
            && rect.contains(m_index.shape(i)->bounds().normalized().translated(m_index.offset(i))))
            inside.push_back(m_index.shape(i));
    return inside;
}

void Canvas::selectAll()
{
    if (!m_document)
        return;
    // Selects every entry of the document's shapes() list in a single select call.
    std::vector<host::ShapeNode*> all;
    all.reserve(m_document->count());
    for (const auto& s : m_document->shapes())
        all.push_back(s.get());
    m_document->select(all);
}

void Canvas::clearSelection()
{
    // Cancels any drag of the tool before the model's selection is cleared.
    m_tool.cancel();
    if (m_document)
        m_document->clearSelection();
    update();
}

// The order matters because each layer covers the one before it: the pending fit, then the flushed
// changes, the background, the paper, the object tiles, the selection, and finally the rubber band
// on top.
void Canvas::paintEvent(QPaintEvent*)
{
    if (m_fitPending && m_document)
        zoomToFit();
    flushChanges();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE6, 0xE6, 0xE6));
    paintSheets(painter);
    paintTiles(painter);
    paintSelection(painter);
    if (m_tool.banding()) {
        painter.setPen(QPen(QColor(0x30, 0x60, 0xC0), 1, Qt::DashLine));
        painter.setBrush(QColor(0x30, 0x60, 0xC0, 0x20));
        painter.drawRect(m_tool.band());
    }
}

void Canvas::paintSheets(QPainter& painter)
{
    const std::vector<PlacedPage>& pages = index().pages();
    // A caption fits in the gap above its page once the gap is this many pixels high.
    const int captionPixels = 12;
    // Captions are shown only for several pages, and only when the gap between pages is at least
    // 18 pixels at the current scale.
    const bool captions = pages.size() > 1 && ShapeIndex::kPageGap * scale() >= captionPixels + 6;
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(captionPixels);
    painter.setFont(font);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    for (size_t i = 0; i < pages.size(); ++i) {
        const QRectF& b = pages[i].sheet;
        const QRectF sheet(toWidget(b.topLeft()), toWidget(b.bottomRight()));
        if (!b.isEmpty() && sheet.intersects(rect())) {
            // A grey copy offset by 3 pixels is drawn first, so it shows as a shadow to the lower
            // right of the white sheet.
            painter.fillRect(sheet.translated(3, 3), QColor(0xB0, 0xB0, 0xB0));
            painter.fillRect(sheet, Qt::white);
        }
        if (!captions)
            continue;
        const QString caption =
            pages[i].name.isEmpty() ? QStringLiteral("Stránka %1").arg(pages[i].page + 1) : pages[i].name;
        // The caption line is at least 200 pixels wide, so the name of a narrow page is not cut
        // off.
        const QRectF line(sheet.left(), sheet.top() - captionPixels - 6, std::max(sheet.width(), 200.0),
                          captionPixels + 4);
        if (line.intersects(rect()))
            painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, caption);
    }
    painter.restore();
}

void Canvas::paintTiles(QPainter& painter)
{
    const int t = TileCache::kTile;
    // The view in scaled-pixel space. Tile indices use floor division, so a left edge of -1 falls
    // in tile -1 rather than tile 0.
    const QRect view = rect().translated(m_offset);
    const int x0 = int(std::floor(double(view.left()) / t)), x1 = int(std::floor(double(view.right()) / t));
    const int y0 = int(std::floor(double(view.top()) / t)), y1 = int(std::floor(double(view.bottom()) / t));

    // Stand-ins of the previous zoom under the tiles not made yet.
    const TileCache::Stale& stale = m_tiles.stale();
    if (!stale.tiles.isEmpty()) {
        // Old tiles are drawn scaled by the ratio of the new scale to their own: a point p goes to
        // p × k minus the offset, which places the old scaled pixels at the new ones.
        const double k = scale() / stale.scale;
        painter.save();
        painter.translate(-QPointF(m_offset));
        painter.scale(k, k);
        for (auto it = stale.tiles.cbegin(); it != stale.tiles.cend(); ++it)
            painter.drawImage(QPointF(it.key().x() * t, it.key().y() * t), it.value());
        painter.restore();
    }

    QElapsedTimer clock;
    clock.start();
    bool missing = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QPoint key(x, y);
            const QImage* tile = m_tiles.find(key);
            if (!tile) {
                // Once the budget is spent, missing tiles are left out; the stale images beneath
                // them stay visible.
                if (!m_unlimited && clock.elapsed() > kPaintBudgetMs) {
                    missing = true;
                    continue;
                }
                tile = &m_tiles.render(key);
            }
            painter.drawImage(QPoint(x * t, y * t) - m_offset, *tile);
        }
    // The stale images are dropped only after a paint has drawn every visible tile; otherwise
    // another paint is scheduled.
    if (missing)
        m_more.start();
    else
        m_tiles.dropStale();
}

QRect Canvas::handleBox(const QRectF& box) const
{
    // The box is normalized and rounded outward to whole pixels.
    return QRectF(toWidget(box.topLeft()), toWidget(box.bottomRight())).normalized().toAlignedRect();
}

void Canvas::paintSelection(QPainter& painter)
{
    if (!m_document || m_document->selection().empty())
        return;
    const auto& selection = m_document->selection();
    painter.save();
    // Antialiasing is off so that the one-pixel dashed lines and the handles stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen boxPen(QColor(0x20, 0x50, 0xB0), 1, Qt::DashLine);
    const ShapeIndex& shown = index();
    // For very large selections a single dashed box round the union of all the bounds is drawn
    // instead of one box each.
    if (selection.size() > kBoxesMax) {
        QRectF all;
        for (host::ShapeNode* s : selection) {
            const QRectF box = s->bounds().normalized().translated(shown.offsetOf(*s));
            all = all.isNull() ? box : all.united(box);
        }
        painter.setPen(boxPen);
        painter.drawRect(handleBox(all));
        painter.restore();
        return;
    }
    const QRect view = rect().adjusted(-kHandle, -kHandle, kHandle, kHandle);
    for (host::ShapeNode* s : selection) {
        const QRect box = handleBox(s->bounds().translated(shown.offsetOf(*s)));
        // Boxes entirely outside the view, widened by the handle size, are skipped.
        if (!view.intersects(box.adjusted(-1, -1, 1, 1)))
            continue;
        painter.setPen(boxPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        if (selection.size() > kHandlesMax)
            continue;
        painter.setPen(QPen(QColor(0x20, 0x50, 0xB0), 1));
        painter.setBrush(Qt::white);
        const int xs[3] = {box.left(), box.center().x(), box.right()};
        const int ys[3] = {box.top(), box.center().y(), box.bottom()};
        // Handles go on the eight corners and edge midpoints; the centre (i = 1, j = 1) is left
        // out.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1)
                    painter.drawRect(xs[i] - kHandle / 2, ys[j] - kHandle / 2, kHandle, kHandle);
    }
    painter.restore();
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units, and each notch zooms by 1.25 round the pointer, so two notches
    // give 1.5625. An event with no vertical movement is ignored and not accepted.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    // The middle button, or the left button while Space is held, pans the view instead of using
    // the tool.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && m_spaceDown)) {
        m_panning = true;
        m_panFrom = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_tool.press(event->position(), event->modifiers());
        update();
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    // Pans by the movement since the last event. Mouse tracking is off, so moves arrive only while
    // a button is held.
    if (m_panning) {
        const QPoint at = event->position().toPoint();
        panBy(at - m_panFrom);
        m_panFrom = at;
        return;
    }
    m_tool.move(event->position());
    if (m_tool.banding())
        update();
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing any button ends panning.
    if (m_panning) {
        m_panning = false;
        unsetCursor();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_tool.release(event->position());
        update();
    }
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys move the view 40 pixels. Left pans by +40, which brings the content on the
    // left into view.
    const int step = 40;
    switch (event->key()) {
    case Qt::Key_Space: m_spaceDown = true; break;
    case Qt::Key_Left: panBy(QPoint(step, 0)); break;
    case Qt::Key_Right: panBy(QPoint(-step, 0)); break;
    case Qt::Key_Up: panBy(QPoint(0, step)); break;
    case Qt::Key_Down: panBy(QPoint(0, -step)); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void Canvas::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeated releases are ignored, so holding Space keeps it down.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_spaceDown = false;
    QWidget::keyReleaseEvent(event);
}

}  // namespace desktop
