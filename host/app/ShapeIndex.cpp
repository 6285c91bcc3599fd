#include "host/app/ShapeIndex.h"

#include "host/model/DocumentModel.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr int kMaxCellsPerSide = 1024;
constexpr int kLargeCells = 64;  // an object over more cells than this is checked on every query

double widestLine(const host::ShapeNode& shape)
{
    if (!shape.isGroup())
        return shape.line.visible == word::tri::False ? 0.0 : shape.line.weight;
    double w = 0;
    for (const auto& child : shape.children)
        w = std::max(w, widestLine(*child));
    return w;
}
}  // namespace

QRectF ShapeIndex::paintedBox(const host::ShapeNode& shape)
{
    QRectF box = shape.bounds();
    if (!shape.isGroup() && (shape.geometry == host::Geometry::Path || shape.geometry == host::Geometry::Line)
        && shape.path)
        box = box.united(shape.path.controlPointRect());
    const double m = widestLine(shape) / 2 + 1.0;
    return box.normalized().adjusted(-m, -m, m, m);
}

void ShapeIndex::clear()
{
    m_shapes.clear();
    m_boxes.clear();
    m_cells.clear();
    m_large.clear();
    m_seen.clear();
    m_bounds = {};
    m_cols = m_rows = 0;
}

void ShapeIndex::rebuild(const host::DocumentModel& document)
{
    clear();
    m_shapes.reserve(document.count());
    m_boxes.reserve(document.count());
    for (const auto& s : document.shapes()) {
        m_shapes.push_back(s.get());
        m_boxes.push_back(paintedBox(*s));
        m_bounds = m_bounds.isNull() ? m_boxes.back() : m_bounds.united(m_boxes.back());
    }
    if (m_shapes.empty())
        return;
    // About two objects a cell.
    const int side = std::clamp(int(std::ceil(std::sqrt(double(m_shapes.size()) / 2.0))), 1, kMaxCellsPerSide);
    m_cols = m_rows = side;
    m_cellW = std::max(m_bounds.width() / m_cols, 1e-6);
    m_cellH = std::max(m_bounds.height() / m_rows, 1e-6);
    m_cells.assign(size_t(m_cols) * m_rows, {});
    for (uint32_t i = 0; i < m_shapes.size(); ++i) {
        int c0, r0, c1, r1;
        cellRange(m_boxes[i], c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kLargeCells) {
            m_large.push_back(i);
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_cells[size_t(r) * m_cols + c].push_back(i);
    }
    m_seen.assign(m_shapes.size(), 0);
}

void ShapeIndex::cellRange(const QRectF& rect, int& c0, int& r0, int& c1, int& r1) const
{
    c0 = std::clamp(int(std::floor((rect.left() - m_bounds.left()) / m_cellW)), 0, m_cols - 1);
    c1 = std::clamp(int(std::floor((rect.right() - m_bounds.left()) / m_cellW)), 0, m_cols - 1);
    r0 = std::clamp(int(std::floor((rect.top() - m_bounds.top()) / m_cellH)), 0, m_rows - 1);
    r1 = std::clamp(int(std::floor((rect.bottom() - m_bounds.top()) / m_cellH)), 0, m_rows - 1);
}

void ShapeIndex::query(const QRectF& rect, std::vector<uint32_t>& out) const
{
    out.clear();
    if (m_shapes.empty() || !rect.intersects(m_bounds))
        return;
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
    for (uint32_t i : m_large)
        take(i);
    std::sort(out.begin(), out.end());
}

}  // namespace desktop
