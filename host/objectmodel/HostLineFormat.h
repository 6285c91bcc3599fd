#pragma once
// LineFormat of a shape (a group's line is the line of its members; reads give the common
// value or -2, writes change every member).
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostLineFormat : public word::LineFormat, private DocumentObject {
public:
    HostLineFormat(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                   std::vector<ShapeNode*> shapes);
    int Visible() override;
    void setVisible(int tristate) override;
    std::shared_ptr<word::ColorFormat> ForeColor() override;
    float Weight() override;
    void setWeight(float points) override;
    int DashStyle() override;
    void setDashStyle(int style) override;

private:
    template <class T> T common(const char* member, T LineData::*field);
    void change(const char* member, const std::function<void(LineData&)>& edit);
    std::vector<ShapeNode*> m_shapes;
};

}  // namespace host
