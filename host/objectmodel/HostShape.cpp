/*
 * Wraps one ShapeNode of a document as the scripting Shape, holding a raw pointer to the node;
 * each member calls live() before using it. Fill and Line work on the node's leaves, so a group
 * acts through its members. PickUp and Apply go through the free functions at the end, which
 * HostShapeRange also uses.
 */
#include "host/objectmodel/HostShape.h"

#include "host/objectmodel/HostFillFormat.h"
#include "host/objectmodel/HostLineFormat.h"

namespace host {

HostShape::HostShape(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document, ShapeNode& shape)
    : DocumentObject(std::move(app), std::move(document))
    , m_shape(&shape)
{
}

QString HostShape::Name()
{
    live();
    return m_shape->name;
}

void HostShape::setName(const QString& name)
{
    live();
    m_doc->rename(*m_shape, name);
}

int HostShape::Type()
{
    live();
    return m_shape->type;
}

std::shared_ptr<word::ShapeRange> HostShape::GroupItems()
{
    live();
    // Only groups have items, and the range holds the direct children, not the leaves.
    if (!m_shape->isGroup())
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Objekt „%1“ není skupina.").arg(m_shape->name));
    std::vector<ShapeNode*> members;
    members.reserve(m_shape->children.size());
    for (auto& child : m_shape->children)
        members.push_back(child.get());
    return m_app->range(m_doc, std::move(members));
}

std::shared_ptr<word::FillFormat> HostShape::Fill()
{
    live();
    // shared_from_this makes this shape the fill's Parent, so the shape must be owned by a
    // shared_ptr.
    return std::make_shared<HostFillFormat>(m_app, m_doc, leavesOf({m_shape}), shared_from_this());
}

std::shared_ptr<word::LineFormat> HostShape::Line()
{
    live();
    return std::make_shared<HostLineFormat>(m_app, m_doc, leavesOf({m_shape}));
}

void HostShape::Select(bool Replace)
{
    live();
    faults().checkCall("Select");
    m_doc->select({m_shape}, Replace);
}

float HostShape::Left()
{
    live();
    // Position and size come from the node's bounds, converted to float.
    return float(m_shape->bounds().left());
}

float HostShape::Top()
{
    live();
    return float(m_shape->bounds().top());
}

float HostShape::Width()
{
    live();
    return float(m_shape->bounds().width());
}

float HostShape::Height()
{
    live();
    return float(m_shape->bounds().height());
}

std::shared_ptr<word::Document> HostShape::Document()
{
    live();
    return m_app->document(m_doc);
}

void HostShape::PickUp()
{
    live();
    pickUpFormat(*m_app, {m_shape});
}

void HostShape::Apply()
{
    live();
    applyFormat(*m_app, *m_doc, {m_shape});
}

void pickUpFormat(HostApplication& app, const std::vector<ShapeNode*>& shapes)
{
    app.faults().checkCall("PickUp");
    // Only the first leaf is used, for both its fill and its line; an empty list throws.
    const auto leaves = leavesOf(shapes);
    if (leaves.empty())
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Není vybrán žádný objekt, jehož formát lze převzít."));
    app.pickedFormat = HostApplication::PickedFormat{leaves.front()->fill, leaves.front()->line};
}

void applyFormat(HostApplication& app, DocumentModel& document, const std::vector<ShapeNode*>& shapes)
{
    app.faults().checkCall("Apply");
    // Apply before any PickUp throws. The picked format stays in the application, so one PickUp
    // can be applied any number of times.
    if (!app.pickedFormat)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Nejprve je třeba převzít formát (PickUp)."));
    const auto leaves = leavesOf(shapes);
    UndoStack& undo = document.undoStack();
    // The record is opened even for a single shape, so each leaf's fill and line changes undo
    // together.
    undo.beginRecord(QStringLiteral("Použít formát"));
    for (ShapeNode* s : leaves) {
        document.setFill(*s, app.pickedFormat->fill);
        document.setLine(*s, app.pickedFormat->line);
    }
    undo.endRecord();
}

}  // namespace host
