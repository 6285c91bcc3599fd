/*
 * Wraps a list of shapes of one document as the scripting ShapeRange. Count and Item see the
 * shapes as given, while Fill, PickUp and Apply go to their leaves. The document may be null, as
 * in HostSelection's range without an active document, and Select and Apply then do nothing.
 */
#include "host/objectmodel/HostShapeRange.h"

#include "host/objectmodel/HostFillFormat.h"
#include "host/objectmodel/HostShape.h"

namespace host {

HostShapeRange::HostShapeRange(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                               std::vector<ShapeNode*> shapes)
    : DocumentObject(std::move(app), std::move(document))
    , m_shapes(std::move(shapes))
{
}

long HostShapeRange::Count()
{
    live();
    return long(m_shapes.size());
}

std::shared_ptr<word::Shape> HostShapeRange::Item(long index)
{
    live();
    // The index is 1-based and counts the shapes as given: a range of a group and a rectangle has
    // 2 items, however many leaves the group has.
    if (index < 1 || size_t(index) > m_shapes.size())
        throw Error(
            ErrNo::SubscriptOutOfRange,
            QStringLiteral("Objekt číslo %1 v oblasti není (oblast má %2 objektů).").arg(index).arg(m_shapes.size()));
    return m_app->shape(m_doc, *m_shapes[size_t(index - 1)]);
}

std::shared_ptr<word::FillFormat> HostShapeRange::Fill()
{
    live();
    return std::make_shared<HostFillFormat>(m_app, m_doc, leavesOf(m_shapes), shared_from_this());
}

void HostShapeRange::Select(bool Replace)
{
    live();
    faults().checkCall("Select");
    // After the fault check, a range with no document selects nothing.
    if (m_doc)
        m_doc->select(m_shapes, Replace);
}

void HostShapeRange::PickUp()
{
    live();
    // pickUpFormat throws for a range with no leaves.
    pickUpFormat(*m_app, m_shapes);
}

void HostShapeRange::Apply()
{
    live();
    if (m_doc)
        applyFormat(*m_app, *m_doc, m_shapes);
}

}  // namespace host
