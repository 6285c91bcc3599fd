#pragma once
// Shapes: the top-level drawing objects of a document in z-order.
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostShapes : public word::Shapes, private DocumentObject {
public:
    HostShapes(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document);
    long Count() override;
    std::shared_ptr<word::Shape> Item(long index) override;
    // Names of shapes at any depth are found (group members too); a name given twice gives
    // the shape once.
    std::shared_ptr<word::ShapeRange> Range(const QStringList& names) override;
    // Fails (as Range does for an unknown name) for a shape of another document; armed
    // failures of Shapes.Range fail it too.
    std::shared_ptr<word::ShapeRange> RangeOf(const QList<std::shared_ptr<word::Shape>>& shapes) override;
    // Type 1 rectangle or 9 oval.
    std::shared_ptr<word::Shape> AddShape(int type, float left, float top, float width, float height) override;
};

}  // namespace host
