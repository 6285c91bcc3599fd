#pragma once
// One colour of fills or lines: each ForeColor/BackColor call makes its own object, bound to
// which colour it is, so fore and back never share state. A range reads -2 when the shapes'
// colours differ.
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostColorFormat : public word::ColorFormat, private DocumentObject {
public:
    enum class Which { FillFore, FillBack, LineFore };
    HostColorFormat(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                    std::vector<ShapeNode*> shapes, Which which);
    int32_t RGB() override;
    void setRGB(int32_t rgb) override;

private:
    void checkFault(ShapeNode& shape);
    std::vector<ShapeNode*> m_shapes;
    Which m_which;
};

}  // namespace host
