#pragma once
// A drawing document: its pages, its drawing objects in z-order, their unique names (hashed),
// the document's own selection and undo history. The top-level shapes are one list, every
// page's objects in page order; a page owns a run of it (see Page.h). Every change of a fill or a line passes
// setFill/setLine, which notify (signals) and record the change for undo. A document nobody
// has connected to fillChanged (or lineChanged) yet skips sending it: the command line's
// documents change every object without a view to tell.
#include "host/model/NameIndex.h"
#include "host/model/Page.h"
#include "host/model/ShapeNode.h"
#include "host/model/UndoStack.h"

#include <atomic>
#include <memory>
#include <QHash>
#include <QObject>
#include <QString>
#include <span>
#include <vector>

namespace host {

class DocumentModel : public QObject {
    Q_OBJECT
public:
    DocumentModel(QString name, bool visible);
    ~DocumentModel() override;

    const QString& name() const { return m_name; }
    bool visible() const { return m_visible; }
    bool closed() const { return m_closed; }
    // Drops every shape, the selection and the history; the object stays as a closed marker.
    void close();

    // The first page's box, in document points (a drawing file's declared size; see Page::box):
    // drawing files have that one page.
    const QRectF& page() const { return m_pages.front().box; }
    void setPage(const QRectF& page) { m_pages.front().box = page; }

    // A document has at least one page. New shapes go on top of the last one.
    const std::vector<Page>& pages() const { return m_pages; }
    // Adds a page after the others; it becomes the one shapes are inserted on. Returns its index.
    size_t addPage(QString name, const QRectF& box = {});
    // Sets the pages drawn beneath a page (see Page::underlay). Throws Error for the page itself
    // or a page the document lacks.
    void setUnderlay(size_t page, std::vector<uint32_t> underlay);
    // A page's top-level shapes in z-order.
    std::span<const std::unique_ptr<ShapeNode>> pageShapes(size_t page) const;
    // The page of a shape at any depth (a walk of the top-level shapes: for one question, not
    // for every object).
    size_t pageOf(const ShapeNode& shape) const;

    // Top-level shapes of every page in z-order (first is at the back), page after page.
    const std::vector<std::unique_ptr<ShapeNode>>& shapes() const { return m_shapes; }
    size_t count() const { return m_shapes.size(); }
    void reserve(size_t shapes);
    // The shape of that name at any depth, or nullptr (hashed).
    ShapeNode* find(const QString& name) const;

    // Puts the shape on top of the document's last page (or at the end of a group). An empty or taken
    // name is replaced by a unique one ("Rectangle 12"). Returns the inserted shape.
    ShapeNode* insert(std::unique_ptr<ShapeNode> shape, ShapeNode* group = nullptr);
    // Puts whole trees on top of the document at once (a file being read): names as
    // insert() gives them, parents and group bounds set, and one structureChanged() instead
    // of a shapeInserted() per shape.
    void insertAll(std::vector<std::unique_ptr<ShapeNode>> shapes);
    // Makes a group of top-level shapes of one page (in their z-order) at the place of the
    // topmost.
    ShapeNode* group(const std::vector<ShapeNode*>& members, const QString& name = {});
    // Throws Error when another shape has the name.
    void rename(ShapeNode& shape, const QString& name);
    // A name no shape has, made from a base ("Rectangle" gives "Rectangle 7").
    QString uniqueName(const QString& base);

    // The one choke point of format changes.
    enum class Record { Undo, No };
    void setFill(ShapeNode& shape, const FillData& fill, Record record = Record::Undo);
    void setLine(ShapeNode& shape, const LineData& line, Record record = Record::Undo);

    // The document's selection (shapes at any depth), in selection order.
    const std::vector<ShapeNode*>& selection() const { return m_selection; }
    void select(const std::vector<ShapeNode*>& shapes, bool replace = true);
    void clearSelection();

    UndoStack& undoStack() { return m_undo; }

signals:
    void fillChanged(host::ShapeNode* shape);
    void lineChanged(host::ShapeNode* shape);
    void shapeInserted(host::ShapeNode* shape);
    void structureChanged();
    void selectionChanged();
    void aboutToClose();
    // A view should scroll so that the selection can be seen.
    void revealRequested();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void index(ShapeNode& shape);
    void indexOne(ShapeNode& shape);
    static size_t countTree(const ShapeNode& shape);
    void unindex(ShapeNode& shape);
    static QString baseName(const ShapeNode& shape);

    QString m_name;
    bool m_visible;
    bool m_closed = false;
    std::vector<Page> m_pages{1};
    std::vector<std::unique_ptr<ShapeNode>> m_shapes;
    NameIndex m_names;
    std::vector<ShapeNode*> m_selection;
    uint64_t m_nextNumber = 1;
    UndoStack m_undo{{[this](ShapeNode& s, const FillData& f) { setFill(s, f, Record::No); },
                      [this](ShapeNode& s, const LineData& l) { setLine(s, l, Record::No); }}};
    // Set once something connects to the signal, never cleared (a connection may be made
    // from another thread, hence atomic).
    std::atomic<bool> m_fillWatched = false;
    std::atomic<bool> m_lineWatched = false;
};

}  // namespace host
