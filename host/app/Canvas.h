#pragma once
// The drawing on screen: the active document's pages one under another (see ShapeIndex), their
// objects from a tile cache, zoom (fit, 100 %,
// wheel round the pointer) and panning (middle button, or Space with the left button), the
// selection's handles and the selection tool's rubber band.
#include "host/app/SelectionTool.h"
#include "host/app/ShapeIndex.h"
#include "host/app/TileCache.h"

#include <memory>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace desktop {

class Canvas : public QWidget, public SelectionSurface {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    void setDocument(std::shared_ptr<host::DocumentModel> document);
    const std::shared_ptr<host::DocumentModel>& document() const override { return m_document; }

    // Pixels a point.
    double scale() const { return m_tiles.scale(); }
    void setScale(double scale, QPointF anchor);
    void zoomBy(double factor, QPointF anchor);
    // Fits the current page in the view (see currentPage()).
    void zoomToFit();
    void zoomToActualSize();
    void panBy(QPoint pixels);
    // Scrolls so that the selection's objects can be seen, at the present zoom when they fit,
    // zoomed out to them when not; nothing when they are in view already.
    void revealSelection();
    QPoint offset() const { return m_offset; }

    // Canvas points: a page's own points moved by its place (ShapeIndex::offset); the same for
    // a document of one page.
    QPointF toDocument(QPointF widgetPoint) const override;
    QPointF toWidget(QPointF documentPoint) const;

    // The topmost top-level object under a document point (a group for a point on a member).
    host::ShapeNode* topShapeAt(QPointF documentPoint) const override;
    // Top-level objects lying wholly inside a document rectangle, in z-order (objects drawn
    // beneath another page are chosen on their own page only).
    std::vector<host::ShapeNode*> shapesInside(const QRectF& documentRect) const override;
    // Every object of every page.
    void selectAll();
    void clearSelection();

    // Renders every missing visible tile now (tests and benchmarks); otherwise painting makes
    // tiles for a short time and shows stand-ins for the rest.
    void setUnlimitedRendering(bool on) { m_unlimited = on; }
    TileCache& tiles() { return m_tiles; }
    const ShapeIndex& index() const;

signals:
    void scaleChanged(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void shapeChanged(host::ShapeNode* shape);
    void structureChanged();
    void flushChanges() const;
    // The document rectangle fills the view (within the zoom limits), centred.
    void fit(const QRectF& documentRect);
    void centreOn(QPointF documentPoint);
    void paintTiles(QPainter& painter);
    void paintSelection(QPainter& painter);
    QRect handleBox(const QRectF& documentBox) const;
    // The page "fit" shows (its place in index().pages()): the first until the view is placed
    // for the document, then the one at the view's centre (or nearest to it).
    size_t currentPage() const;
    // The pages' paper and, when there are several, their names above them.
    void paintSheets(QPainter& painter);

    std::shared_ptr<host::DocumentModel> m_document;
    std::vector<QMetaObject::Connection> m_connections;
    mutable ShapeIndex m_index;
    mutable TileCache m_tiles{m_index};
    mutable bool m_indexDirty = true;
    mutable std::vector<QRectF> m_dirty;
    mutable bool m_dirtyAll = false;
    QPoint m_offset;  // scaled-space pixel at the widget's top-left
    bool m_unlimited = false;
    bool m_fitPending = true;
    SelectionTool m_tool{*this};
    bool m_spaceDown = false;
    bool m_panning = false;
    QPoint m_panFrom;
    QTimer m_more;  // another paint to make the tiles the last one left out
};

}  // namespace desktop
