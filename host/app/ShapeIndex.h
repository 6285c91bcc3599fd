#pragma once
// A uniform grid over the top-level drawing objects of a document: which objects may touch a
// rectangle, in z-order, without looking at every object. Objects that cover many cells are
// kept apart and checked on every query.
#include <cstdint>
#include <QRectF>
#include <vector>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace desktop {

class ShapeIndex {
public:
    void rebuild(const host::DocumentModel& document);
    void clear();

    // Indices (z-order, back first) of the top-level objects whose painted box meets rect.
    void query(const QRectF& rect, std::vector<uint32_t>& out) const;
    host::ShapeNode* shape(uint32_t index) const { return m_shapes[index]; }
    // The box an object paints into (its bounds with room for the line), document points.
    const QRectF& box(uint32_t index) const { return m_boxes[index]; }
    size_t size() const { return m_shapes.size(); }
    // The box around everything.
    QRectF bounds() const { return m_bounds; }
    // The painted box of any shape (a group: its bounds with its widest line).
    static QRectF paintedBox(const host::ShapeNode& shape);

private:
    void cellRange(const QRectF& rect, int& c0, int& r0, int& c1, int& r1) const;

    std::vector<host::ShapeNode*> m_shapes;
    std::vector<QRectF> m_boxes;
    QRectF m_bounds;
    int m_cols = 0, m_rows = 0;
    double m_cellW = 1, m_cellH = 1;
    std::vector<std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_large;  // objects spanning many cells
    mutable std::vector<uint32_t> m_seen;
    mutable uint32_t m_stamp = 0;
};

}  // namespace desktop
