#pragma once
// FillFormat of a shape or a range. It acts on the leaf shapes: a group's fill is the fill of
// its members. Reads give the common value of the shapes, tri::Mixed (-2) where they differ
// (colours and numbers alike, -2.0 for floats, empty text for TextureName); writes and the
// methods change every shape, as one undo step.
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostFillFormat : public word::FillFormat, private DocumentObject {
public:
    HostFillFormat(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                   std::vector<ShapeNode*> shapes, std::shared_ptr<word::FormatOwner> parent);

    int Visible() override;
    void setVisible(int tristate) override;
    std::shared_ptr<word::ColorFormat> ForeColor() override;
    std::shared_ptr<word::ColorFormat> BackColor() override;
    int Type() override;
    int GradientStyle() override;
    int GradientColorType() override;
    int GradientVariant() override;
    float GradientDegree() override;
    int PresetGradientType() override;
    float Transparency() override;
    void setTransparency(float value) override;
    int TextureType() override;
    int PresetTexture() override;
    QString TextureName() override;
    int Pattern() override;
    std::shared_ptr<word::FormatOwner> Parent() override;

    void Solid() override;
    void Patterned(int pattern) override;
    void OneColorGradient(int style, int variant, float degree) override;
    void TwoColorGradient(int style, int variant) override;
    void PresetGradient(int style, int variant, int presetGradientType) override;
    void PresetTextured(int presetTexture) override;
    void UserTextured(const QString& textureFile) override;
    // One pass: the calls' checks in their order, every shape's new fill worked out, then
    // each shape given its fill once (one undo record "Výplň" for a range).
    void Write(const word::FillWrite& fill) override;

private:
    template <class Get> auto common(const char* member, Get get) -> decltype(get(std::declval<const FillData&>()));
    void change(const char* member, const std::function<void(FillData&)>& edit);
    // Gives each shape its fill of `fills` (in m_shapes' order), as one undo record.
    void store(const std::vector<FillData>& fills);

    std::vector<ShapeNode*> m_shapes;  // leaves
    std::shared_ptr<word::FormatOwner> m_parent;
};

}  // namespace host
