#pragma once
// One drawing object of a document: a node of the document's tree (groups hold children).
#include "host/model/FillData.h"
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

struct ShapeNode {
    QString name;  // unique within the document
    int type = word::shape::AutoShape;  // word::shape codes (6 group)
    Geometry geometry = Geometry::Rectangle;
    QRectF bounds;  // points, document coordinates
    std::shared_ptr<const QPainterPath> path;  // Path and Line geometry
    LazyPicture picture;  // picture shapes: decoded when first drawn
    QString text;  // text boxes
    std::shared_ptr<const ShapeLook> look;  // objects from files: how they are drawn beyond fill and line
    FillData fill;
    LineData line;
    ShapeNode* parent = nullptr;  // the group holding it, or nullptr at the top level
    std::vector<std::unique_ptr<ShapeNode>> children;  // group members in z-order
    DocumentModel* document = nullptr;

    bool isGroup() const { return type == word::shape::Group; }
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
};

}  // namespace host
