#pragma once
// ShapeRange: a list of shapes of one document (a selection, a Range of names, group items).
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostShapeRange : public word::ShapeRange,
                       private DocumentObject,
                       public std::enable_shared_from_this<HostShapeRange> {
public:
    HostShapeRange(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                   std::vector<ShapeNode*> shapes);
    const std::vector<ShapeNode*>& nodes() const { return m_shapes; }

    long Count() override;
    std::shared_ptr<word::Shape> Item(long index) override;
    std::shared_ptr<word::FillFormat> Fill() override;
    void Select(bool Replace = true) override;
    void PickUp() override;
    void Apply() override;

private:
    std::vector<ShapeNode*> m_shapes;
};

}  // namespace host
