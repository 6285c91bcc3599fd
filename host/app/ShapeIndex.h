#pragma once
// Where the canvas shows a document's objects, and a uniform grid over them: which objects
// may touch a rectangle, in z-order, without looking at every object. Objects that cover many
// cells are kept apart and checked on every query.
//
// The canvas shows the pages one under another (see PlacedPage), so an object's place on it is
// its bounds moved by its page's offset. A document of one page is shown where its own
// coordinates put it (offset nought). A page's underlay is drawn beneath its objects: the
// objects of the pages beneath are entered again at this page's offset, to be drawn but not
// chosen there.
#include <cstdint>
#include <QHash>
#include <QRectF>
#include <QString>
#include <vector>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace desktop {

// A page as the canvas shows it.
struct PlacedPage {
    QRectF sheet;  // the paper, canvas points: the page's box, or its objects' box when it has none
    QPointF offset;  // added to the page's own points to give canvas points
    QString name;
    uint32_t page = 0;  // its index in the document
};

class ShapeIndex {
public:
    // Canvas points between a page and the next (the next one's caption lies in it).
    static constexpr double kPageGap = 40.0;

    // Every page, laid out one under another.
    void rebuild(const host::DocumentModel& document);
    // One page alone, shown where its own coordinates put it (a picture of that page).
    void rebuild(const host::DocumentModel& document, uint32_t page);
    void clear();

    // Indices (z-order, back first) of the entries whose painted box meets rect (canvas points).
    void query(const QRectF& rect, std::vector<uint32_t>& out) const;
    host::ShapeNode* shape(uint32_t index) const { return m_shapes[index]; }
    // The box an entry paints into (its bounds with room for the line), canvas points.
    const QRectF& box(uint32_t index) const { return m_boxes[index]; }
    // Where the entry's object is drawn: add to its own points.
    QPointF offset(uint32_t index) const { return m_pages[m_entryPage[index]].offset; }
    // False for an object drawn beneath another page (chosen only on its own).
    bool choosable(uint32_t index) const { return m_beneath.empty() || !m_beneath[index]; }
    size_t size() const { return m_shapes.size(); }
    // The box around everything.
    QRectF bounds() const { return m_bounds; }
    const std::vector<PlacedPage>& pages() const { return m_pages; }
    // The place (index in pages()) of the page holding canvas point p, else of the nearest one.
    size_t pageAt(QPointF p) const;
    // Where a shape at any depth is shown on its own page (added to its points).
    QPointF offsetOf(const host::ShapeNode& shape) const;
    // Every offset a top-level shape is drawn at: its own page's and those of the pages
    // drawing that page beneath theirs.
    std::vector<QPointF> offsetsOf(const host::ShapeNode& top) const;
    // The painted box of any shape, its own points: its bounds with its widest line (a group:
    // its members'), and the regions of the filters and the markers it or its members paint.
    static QRectF paintedBox(const host::ShapeNode& shape);

private:
    void build(const host::DocumentModel& document, const std::vector<uint32_t>& shown);
    void add(host::ShapeNode* shape, uint32_t place, bool beneath);
    void cellRange(const QRectF& rect, int& c0, int& r0, int& c1, int& r1) const;

    std::vector<host::ShapeNode*> m_shapes;
    std::vector<QRectF> m_boxes;
    std::vector<uint32_t> m_entryPage;  // index in m_pages
    std::vector<bool> m_beneath;  // empty when no page has an underlay
    std::vector<PlacedPage> m_pages;
    // Several pages: the place of each top-level shape's own page.
    QHash<const host::ShapeNode*, uint32_t> m_home;
    // Several pages with underlays: by document page, the places that draw it beneath theirs.
    std::vector<std::vector<uint32_t>> m_drawnOver;
    QRectF m_bounds;
    int m_cols = 0, m_rows = 0;
    double m_cellW = 1, m_cellH = 1;
    std::vector<std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_large;  // objects spanning many cells
    mutable std::vector<uint32_t> m_seen;
    mutable uint32_t m_stamp = 0;
};

}  // namespace desktop
