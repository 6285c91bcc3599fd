/*
 * Serves a document's Shapes collection from its DocumentModel: counting, 1-based lookup, ranges
 * built from names or from shape objects, and adding rectangles and ovals. Every method starts
 * with live(); the range and add methods then pass their member name to faults().checkCall before
 * touching the model. Shape and range objects are handed out through the application
 * (m_app->shape, m_app->range), always with this document's model.
 */
#include "host/objectmodel/HostShapes.h"

#include "host/objectmodel/HostShape.h"

#include <QSet>

namespace host {

HostShapes::HostShapes(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document)
    : DocumentObject(std::move(app), std::move(document))
{
}

long HostShapes::Count()
{
    live();
    return long(m_doc->count());
}

std::shared_ptr<word::Shape> HostShapes::Item(long index)
{
    live();
    // Indices are 1-based: index 1 reads shapes()[0] and index count() the last; 0, negatives and
    // anything past the count throw, with a message giving both the index and the count.
    if (index < 1 || size_t(index) > m_doc->count())
        throw Error(ErrNo::SubscriptOutOfRange,
                    QStringLiteral("Objekt číslo %1 v dokumentu není (dokument má %2 objektů).")
                        .arg(index)
                        .arg(m_doc->count()));
    return m_app->shape(m_doc, *m_doc->shapes()[size_t(index - 1)]);
}

std::shared_ptr<word::ShapeRange> HostShapes::Range(const QStringList& names)
{
    live();
    faults().checkCall("Shapes.Range");
    std::vector<ShapeNode*> shapes;
    shapes.reserve(size_t(names.size()));
    QSet<ShapeNode*> seen;
    seen.reserve(names.size());
    // Names are looked up in order, and the first unknown one throws before any range exists. The
    // set drops repeats while the vector keeps first-seen order, so names A, B, A give the range
    // A, B; an empty list gives an empty range.
    for (const QString& name : names) {
        ShapeNode* s = m_doc->find(name);
        if (!s)
            throw Error(ErrNo::HostMemberFailed, QStringLiteral("Objekt s názvem „%1“ v dokumentu není.").arg(name));
        if (!seen.contains(s)) {
            seen.insert(s);
            shapes.push_back(s);
        }
    }
    return m_app->range(m_doc, std::move(shapes));
}

std::shared_ptr<word::ShapeRange> HostShapes::RangeOf(const QList<std::shared_ptr<word::Shape>>& shapes)
{
    live();
    faults().checkCall("Shapes.Range");
    std::vector<ShapeNode*> nodes;
    nodes.reserve(size_t(shapes.size()));
    QSet<ShapeNode*> seen;
    seen.reserve(shapes.size());
    for (const std::shared_ptr<word::Shape>& shape : shapes) {
        // A null entry, a shape of another implementation, or one whose model is not this document
        // all fail the cast or the model check and throw the same error.
        const auto* own = dynamic_cast<const HostShape*>(shape.get());
        if (!own || own->model() != m_doc)
            throw Error(ErrNo::HostMemberFailed, QStringLiteral("Objekt v dokumentu není."));
        // Repeats are dropped by node address, so two Shape objects for the same node count once.
        if (!seen.contains(&own->node())) {
            seen.insert(&own->node());
            nodes.push_back(&own->node());
        }
    }
    return m_app->range(m_doc, std::move(nodes));
}

std::shared_ptr<word::Shape> HostShapes::AddShape(int type, float left, float top, float width, float height)
{
    live();
    faults().checkCall("Shapes.AddShape");
    // The negated test also rejects NaN widths or heights; zero sizes pass.
    if (type != 1 && type != 9)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Tvar typu %1 nelze přidat.").arg(type));
    if (!(width >= 0 && height >= 0))
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Rozměry tvaru nesmějí být záporné."));
    auto node = std::make_unique<ShapeNode>();
    node->geometry = type == 9 ? Geometry::Ellipse : Geometry::Rectangle;
    node->setBounds(QRectF(left, top, width, height));
    // The model takes ownership of the node; the returned pointer is used only to wrap it in a
    // shape object.
    ShapeNode* added = m_doc->insert(std::move(node));
    return m_app->shape(m_doc, *added);
}

}  // namespace host
