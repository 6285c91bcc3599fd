#include "host/model/ShapeNode.h"

#include "host/model/UnitedBox.h"

namespace host {

// Every object of a drawing is a node: a member added to every node should be a deliberate
// choice (see the note on ShapeNode).
static_assert(sizeof(void*) != 8 || sizeof(ShapeNode) <= 200, "ShapeNode grew");
static_assert(sizeof(KeptPath) == sizeof(void*));
static_assert(sizeof(ShapeNode) <= nodeblocks::kNodeSize && alignof(ShapeNode) <= alignof(void*),
              "a node no longer fits a slot of its blocks");

const LazyPicture& ShapeNode::picture() const
{
    static const LazyPicture none;
    return m_extras ? m_extras->picture : none;
}

void ShapeNode::setPicture(LazyPicture picture)
{
    if (!m_extras && !picture)
        return;
    if (!m_extras)
        m_extras = std::make_unique<ShapeExtras>();
    m_extras->picture = std::move(picture);
}

const QString& ShapeNode::text() const
{
    static const QString none;
    return m_extras ? m_extras->text : none;
}

void ShapeNode::setText(QString text)
{
    if (!m_extras && text.isEmpty())
        return;
    if (!m_extras)
        m_extras = std::make_unique<ShapeExtras>();
    m_extras->text = std::move(text);
}

void ShapeNode::findBounds() const
{
    m_boundsDeferred = false;
    if (!isGroup()) {
        if (look && look->laterText)
            m_bounds = look->textTransform.mapRect(look->laterText->layout().box);
        else
            m_bounds = path.boundingRect();
        return;
    }
    // Member by member in z-order, as they were united when each was added.
    for (const auto& child : children)
        m_bounds = unitedBox(m_bounds, child->bounds());
}

QPainterPath ShapeNode::outline() const
{
    QPainterPath p;
    switch (geometry) {
    case Geometry::Rectangle: p.addRect(bounds()); break;
    case Geometry::Ellipse: p.addEllipse(bounds()); break;
    case Geometry::Path:
    case Geometry::Line:
        if (path)
            p = path.toPath();
        break;
    case Geometry::Group: break;
    }
    return p;
}

}  // namespace host
