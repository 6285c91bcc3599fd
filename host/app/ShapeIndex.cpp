/*
 * Builds a flat index of the top-level objects of one or several pages, for drawing and hit
 * testing. build lists each shown page's underlay objects and then its own, each with the box it
 * paints. With several pages it stacks them vertically and moves the boxes along. It then spreads
 * entry indices over a square grid covering all boxes. query returns the entries whose boxes meet
 * a rectangle, in index order, while offsetOf and offsetsOf give where an object's page was moved
 * to. Entries hold raw pointers into the document, so the index reflects it as of the last
 * rebuild.
 */
#include "host/app/ShapeIndex.h"

#include "host/model/DocumentModel.h"
#include "host/model/FilterEffect.h"
#include "host/model/ShapeLook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace desktop {

namespace {
// Caps the grid at 1024 by 1024 cells however many objects there are.
constexpr int kMaxCellsPerSide = 1024;
constexpr int kLargeCells = 64;  // an object over more cells than this is checked on every query

double widestLine(const host::ShapeNode& shape)
{
    // An object whose line is switched off adds no width, and a group reports its widest member's
    // line.
    if (!shape.isGroup())
        return shape.line.visible == word::tri::False ? 0.0 : shape.line.weight;
    double w = 0;
    for (const auto& child : shape.children)
        w = std::max(w, widestLine(*child));
    return w;
}

// Adds to box what shape and its members paint beyond their outlines: the regions of the
// filters they are drawn through (a blur's fall-off, a flood) and their markers.
void addPaintedBeyond(const host::ShapeNode& shape, QRectF& box)
{
    if (const host::ShapeLook* look = shape.look.get()) {
        for (const host::FilterEffect* f = look->filter.get(); f; f = f->then.get())
            if (!f->region.isEmpty())
                box = box.united(f->region.normalized());
        for (const auto& marker : look->markers)
            box = box.united(ShapeIndex::paintedBox(*marker));
    }
    for (const auto& child : shape.children)
        addPaintedBeyond(*child, box);
}
}  // namespace

QRectF ShapeIndex::paintedBox(const host::ShapeNode& shape)
{
    QRectF box = shape.bounds();
    // For paths and lines the control-point rectangle is added, so the box also covers the curve's
    // control points.
    if (!shape.isGroup() && (shape.geometry == host::Geometry::Path || shape.geometry == host::Geometry::Line)
        && shape.path)
        box = box.united(shape.path.controlPointRect());
    // The margin is half the widest line plus one unit on every side: a line of weight 4 widens
    // the box by 3 each way.
    const double m = widestLine(shape) / 2 + 1.0;
    box = box.normalized().adjusted(-m, -m, m, m);
    addPaintedBeyond(shape, box);
    return box;
}

void ShapeIndex::clear()
{
    m_shapes.clear();
    m_boxes.clear();
    m_entryPage.clear();
    m_beneath.clear();
    m_pages.clear();
    m_home.clear();
    m_drawnOver.clear();
    m_cells.clear();
    m_large.clear();
    m_seen.clear();
    m_bounds = {};
    m_cols = m_rows = 0;
}

void ShapeIndex::rebuild(const host::DocumentModel& document)
{
    // Every page index in order, from 0 to count-1.
    std::vector<uint32_t> every(document.pages().size());
    std::iota(every.begin(), every.end(), 0u);
    build(document, every);
}

void ShapeIndex::rebuild(const host::DocumentModel& document, uint32_t page)
{
    build(document, {page});
}

void ShapeIndex::build(const host::DocumentModel& document, const std::vector<uint32_t>& shown)
{
    clear();
    const std::vector<host::Page>& pages = document.pages();
    // Only with several pages are the layout, m_home and m_drawnOver filled; a single page keeps
    // its own coordinates with a zero offset.
    const bool several = shown.size() > 1;
    // m_beneath is filled only when some shown page has an underlay, so it is either empty or runs
    // parallel to m_shapes.
    const bool underlays =
        std::any_of(shown.begin(), shown.end(), [&](uint32_t p) { return !pages[p].underlay.empty(); });
    m_shapes.reserve(document.count());
    m_boxes.reserve(document.count());
    m_entryPage.reserve(document.count());
    const auto add = [&](host::ShapeNode* shape, uint32_t place, bool beneath) {
        m_shapes.push_back(shape);
        m_boxes.push_back(paintedBox(*shape));
        m_entryPage.push_back(place);
        if (underlays)
            m_beneath.push_back(beneath);
    };
    // Each page's entries at its own points first; the layout then moves them.
    for (uint32_t place = 0; place < shown.size(); ++place) {
        const host::Page& page = pages.at(shown[place]);
        const size_t first = m_boxes.size();
        // Underlay pages come first, so in index order their objects precede the page's own.
        // m_drawnOver records, under each underlay page, every place that draws it.
        for (uint32_t beneath : page.underlay) {
            for (const auto& s : document.pageShapes(beneath))
                add(s.get(), place, true);
            if (several) {
                m_drawnOver.resize(pages.size());
                m_drawnOver[beneath].push_back(place);
            }
        }
        for (const auto& s : document.pageShapes(shown[place])) {
            add(s.get(), place, false);
            if (several)
                m_home.insert(s.get(), place);
        }
        QRectF sheet = page.box;
        // A page without a box of its own takes the union of its entries' boxes, underlays
        // included.
        if (sheet.isEmpty())
            for (size_t i = first; i < m_boxes.size(); ++i)
                sheet = sheet.isNull() ? m_boxes[i] : sheet.united(m_boxes[i]);
        m_pages.push_back({sheet, {}, page.name, shown[place]});
    }
    if (several) {
        // One under another, centred on the widest, a gap above each for its caption.
        double widest = 0;
        for (const PlacedPage& p : m_pages)
            widest = std::max(widest, p.sheet.width());
        double top = kPageGap;
        for (PlacedPage& p : m_pages) {
            // With the widest page 200 wide, a sheet at (0,0) and 100 wide gets offset (50,
            // kPageGap), and the next sheet starts kPageGap below its bottom.
            p.offset = QPointF((widest - p.sheet.width()) / 2 - p.sheet.left(), top - p.sheet.top());
            p.sheet.translate(p.offset);
            top = p.sheet.bottom() + kPageGap;
        }
        // The boxes are moved with their page's offset after layout, while the objects themselves
        // keep their page coordinates.
        for (size_t i = 0; i < m_boxes.size(); ++i)
            m_boxes[i].translate(m_pages[m_entryPage[i]].offset);
    }
    for (const QRectF& box : m_boxes)
        m_bounds = m_bounds.isNull() ? box : m_bounds.united(box);
    if (m_shapes.empty())
        return;
    // About two objects a cell.
    const int side = std::clamp(int(std::ceil(std::sqrt(double(m_shapes.size()) / 2.0))), 1, kMaxCellsPerSide);
    m_cols = m_rows = side;
    // The floor keeps cell sizes above zero when all boxes share a coordinate, so cellRange never
    // divides by zero.
    m_cellW = std::max(m_bounds.width() / m_cols, 1e-6);
    m_cellH = std::max(m_bounds.height() / m_rows, 1e-6);
    m_cells.assign(size_t(m_cols) * m_rows, {});
    for (uint32_t i = 0; i < m_shapes.size(); ++i) {
        int c0, r0, c1, r1;
        cellRange(m_boxes[i], c0, r0, c1, r1);
        // An object spanning more than 64 cells stays out of the grid and is checked by every
        // query instead, so one huge box does not fill many cell lists.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kLargeCells) {
            m_large.push_back(i);
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_cells[size_t(r) * m_cols + c].push_back(i);
    }
    // One stamp slot per entry, for query's de-duplication.
    m_seen.assign(m_shapes.size(), 0);
}

size_t ShapeIndex::pageAt(QPointF p) const
{
    size_t nearest = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const QRectF& sheet = m_pages[i].sheet;
        // Only vertical distance counts, and it is zero inside a sheet. On a tie the earlier page
        // wins, and with no pages the result is 0.
        const double d = p.y() < sheet.top() ? sheet.top() - p.y() : std::max(0.0, p.y() - sheet.bottom());
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    return nearest;
}

QPointF ShapeIndex::offsetOf(const host::ShapeNode& shape) const
{
    // Without m_home, as with a single page, every object shares the first page's offset.
    if (m_home.isEmpty())
        return m_pages.empty() ? QPointF() : m_pages.front().offset;
    const host::ShapeNode* top = &shape;
    // Only top-level objects are in m_home, so a member is looked up through its outermost group.
    while (top->parent)
        top = top->parent;
    const auto it = m_home.constFind(top);
    return it == m_home.cend() ? QPointF() : m_pages[*it].offset;
}

std::vector<QPointF> ShapeIndex::offsetsOf(const host::ShapeNode& top) const
{
    std::vector<QPointF> offsets{offsetOf(top)};
    const auto it = m_home.constFind(&top);
    // An object on a page drawn as an underlay elsewhere gets one more offset for each place that
    // draws that page.
    if (m_drawnOver.empty() || it == m_home.cend())
        return offsets;
    for (uint32_t place : m_drawnOver[m_pages[*it].page])
        offsets.push_back(m_pages[place].offset);
    return offsets;
}

void ShapeIndex::cellRange(const QRectF& rect, int& c0, int& r0, int& c1, int& r1) const
{
    // Clamped while a double: a coordinate far outside the drawing (a viewBox of 1e21) would
    // not fit an int.
    const auto cell = [](double offset, double size, int count) {
        // With bounds starting at 0 and cells 10 wide, a left edge of -5 gives floor(-0.5) = -1,
        // which is clamped to column 0.
        return int(std::clamp(std::floor(offset / size), 0.0, double(count - 1)));
    };
    c0 = cell(rect.left() - m_bounds.left(), m_cellW, m_cols);
    c1 = cell(rect.right() - m_bounds.left(), m_cellW, m_cols);
    r0 = cell(rect.top() - m_bounds.top(), m_cellH, m_rows);
    r1 = cell(rect.bottom() - m_bounds.top(), m_cellH, m_rows);
}

void ShapeIndex::query(const QRectF& rect, std::vector<uint32_t>& out) const
{
    out.clear();
    if (m_shapes.empty() || !rect.intersects(m_bounds))
        return;
    // Each query takes a fresh stamp, so an entry found in several cells is tested once without
    // clearing m_seen. Only when the counter wraps to zero is the array reset.
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    auto take = [&](uint32_t i) {
        if (m_seen[i] == m_stamp)
            return;
        m_seen[i] = m_stamp;
        if (m_boxes[i].intersects(rect))
            out.push_back(i);
    };
    int c0, r0, c1, r1;
    cellRange(rect, c0, r0, c1, r1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (uint32_t i : m_cells[size_t(r) * m_cols + c])
                take(i);
    // Large entries sit in no cell, so every query offers them separately.
    for (uint32_t i : m_large)
        take(i);
    // Sorting restores index order, so results follow the order entries were added, with a page's
    // underlays before its own objects.
    std::sort(out.begin(), out.end());
}

}  // namespace desktop
