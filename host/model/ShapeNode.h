#pragma once
// One drawing object of a document: a node of the document's tree (groups hold children).
#include "host/model/FillData.h"
#include "host/model/KeptPath.h"
#include "host/model/LazyPicture.h"
#include "host/model/NodeBlocks.h"
#include "host/model/ShapeLook.h"

#include <memory>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <vector>

namespace host {

class DocumentModel;

// How a shape's outline is made.
enum class Geometry : uint8_t {
    Rectangle,  // the bounds
    Ellipse,  // the ellipse in the bounds
    Path,  // `path`, in document points
    Line,  // `path` (an open path), drawn with the line only
    Group,  // the union of the children
};

// Kept in a block of its own, made on first use: most objects have neither.
struct ShapeExtras {
    LazyPicture picture;  // picture shapes: decoded when first drawn
    QString text;  // text boxes
};

// Every object of a drawing is one node, so a node is kept small: what few objects use lies
// in ShapeExtras, codes are single bytes, and the members are ordered to leave no padding
// (the codes lie in the bytes the fill leaves free at its end). At 200 bytes its slot
// (with the 8 bytes naming its block) is a whole number of 16 bytes.
struct ShapeNode {
    QString name;  // unique within the document

private:
    // Points, document coordinates: see bounds().
    mutable QRectF m_bounds;

public:
    KeptPath path;  // Path and Line geometry
    std::shared_ptr<const ShapeLook> look;  // objects from files: how they are drawn beyond fill and line
    [[no_unique_address]] FillData fill;
    int8_t type = word::shape::AutoShape;  // word::shape codes (6 group)
    Geometry geometry = Geometry::Rectangle;

private:
    // The bounds are found when first asked for (see deferBounds()).
    mutable bool m_boundsDeferred = false;

public:
    // The number a file reader gave the object for its own records of it (kNoFileIndex: none).
    static constexpr uint32_t kNoFileIndex = UINT32_MAX;
    uint32_t fileIndex = kNoFileIndex;
    LineData line;
    ShapeNode* parent = nullptr;  // the group holding it, or nullptr at the top level
    std::vector<std::unique_ptr<ShapeNode>> children;  // group members in z-order
    DocumentModel* document = nullptr;

    // Every member has its initial value above: made by hand, the constructor spares
    // make_unique<ShapeNode>() clearing the node's bytes before it sets them.
    ShapeNode() { }

    // Nodes are made by the thousand as a file is read: they come from blocks of many (see
    // NodeBlocks.h), owned as any heap object is.
    static void* operator new(size_t size) { return nodeblocks::take(size); }
    static void operator delete(void* node) noexcept { nodeblocks::give(node); }

    // Picture shapes: the picture (none for other shapes).
    const LazyPicture& picture() const;
    void setPicture(LazyPicture picture);
    // Text boxes: the text (empty for other shapes).
    const QString& text() const;
    void setText(QString text);

    bool isGroup() const { return type == word::shape::Group; }
    // The bounds in points, document coordinates. A file is opened without reading every
    // path's numbers or laying out its texts: a path read from one finds its bounds with its
    // outline, a text with its layout, and a group its members' union, when first asked (the
    // model is used from one thread).
    const QRectF& bounds() const
    {
        if (m_boundsDeferred)
            findBounds();
        return m_bounds;
    }
    void setBounds(const QRectF& bounds)
    {
        m_bounds = bounds;
        m_boundsDeferred = false;
    }
    // The bounds are found when first asked for: a shape's are its path's (made from the text
    // it was read from) or its text's laid out later (see ShapeLook::laterText), a group's are
    // the bounds set so far united with its members'.
    void deferBounds() { m_boundsDeferred = true; }
    // The outline in document points (rectangle, ellipse or path; empty for groups).
    QPainterPath outline() const;
    // Calls f for every shape below a group (depth first), or for the shape itself.
    template <class F> void forEachLeaf(F&& f)
    {
        if (!isGroup()) {
            f(*this);
            return;
        }
        for (auto& child : children)
            child->forEachLeaf(f);
    }

private:
    void findBounds() const;

    std::unique_ptr<ShapeExtras> m_extras;  // null until a picture or text is set
};

}  // namespace host
