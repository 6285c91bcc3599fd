#include "host/objectmodel/HostFillFormat.h"

#include "host/objectmodel/HostColorFormat.h"

namespace host {

HostFillFormat::HostFillFormat(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                               std::vector<ShapeNode*> shapes, std::shared_ptr<word::FormatOwner> parent)
    : DocumentObject(std::move(app), std::move(document))
    , m_shapes(std::move(shapes))
    , m_parent(std::move(parent))
{
}

template <class Get>
auto HostFillFormat::common(const char* member, Get get) -> decltype(get(std::declval<const FillData&>()))
{
    using T = decltype(get(std::declval<const FillData&>()));
    live();
    T value{};
    bool first = true;
    for (ShapeNode* s : m_shapes) {
        faults().checkFill(s->name, member);
        T v = get(s->fill);
        if (first) {
            value = v;
            first = false;
        } else if (!(v == value)) {
            if constexpr (std::is_same_v<T, QString>)
                return QString();
            else
                return T(word::tri::Mixed);
        }
    }
    if (first) {
        if constexpr (std::is_same_v<T, QString>)
            return QString();
        else
            return T(word::tri::Mixed);
    }
    return value;
}

void HostFillFormat::change(const char* member, const std::function<void(FillData&)>& edit)
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkFill(s->name, member);
    if (m_shapes.empty())
        return;
    // Work out every new fill first, so a refused value changes nothing.
    std::vector<FillData> fills;
    fills.reserve(m_shapes.size());
    for (ShapeNode* s : m_shapes) {
        fills.push_back(s->fill);
        edit(fills.back());
    }
    UndoStack& undo = m_doc->undoStack();
    const bool group = m_shapes.size() > 1;
    if (group)
        undo.beginRecord(QStringLiteral("Výplň"));
    for (size_t i = 0; i < m_shapes.size(); ++i)
        m_doc->setFill(*m_shapes[i], fills[i]);
    if (group)
        undo.endRecord();
}

int HostFillFormat::Visible()
{
    return common("Visible", [](const FillData& f) { return f.visible; });
}

void HostFillFormat::setVisible(int tristate)
{
    if (tristate != word::tri::True && tristate != word::tri::False && tristate != 1)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Viditelnost výplně může být jen -1 nebo 0."));
    const int value = tristate == 0 ? word::tri::False : word::tri::True;
    change("Visible", [value](FillData& f) { f.visible = value; });
}

std::shared_ptr<word::ColorFormat> HostFillFormat::ForeColor()
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkFill(s->name, "ForeColor");
    return std::make_shared<HostColorFormat>(m_app, m_doc, m_shapes, HostColorFormat::Which::FillFore);
}

std::shared_ptr<word::ColorFormat> HostFillFormat::BackColor()
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkFill(s->name, "BackColor");
    return std::make_shared<HostColorFormat>(m_app, m_doc, m_shapes, HostColorFormat::Which::FillBack);
}

int HostFillFormat::Type()
{
    return common("Type", [](const FillData& f) { return f.type; });
}

int HostFillFormat::GradientStyle()
{
    return common("GradientStyle", [](const FillData& f) { return f.readGradientStyle(); });
}

int HostFillFormat::GradientColorType()
{
    return common("GradientColorType", [](const FillData& f) { return f.readGradientColorType(); });
}

int HostFillFormat::GradientVariant()
{
    return common("GradientVariant", [](const FillData& f) { return f.readGradientVariant(); });
}

float HostFillFormat::GradientDegree()
{
    return common("GradientDegree", [](const FillData& f) {
        if (!f.hasGradientDegree())
            throw Error(ErrNo::HostMemberFailed,
                        QStringLiteral("Vlastnost GradientDegree má jen jednobarevný přechod."));
        return f.gradientDegree;
    });
}

int HostFillFormat::PresetGradientType()
{
    return common("PresetGradientType", [](const FillData& f) { return f.readPresetGradientType(); });
}

float HostFillFormat::Transparency()
{
    return common("Transparency", [](const FillData& f) { return f.transparency; });
}

void HostFillFormat::setTransparency(float value)
{
    checkTransparency(value);
    change("Transparency", [value](FillData& f) { f.transparency = value; });
}

int HostFillFormat::TextureType()
{
    return common("TextureType", [](const FillData& f) { return f.readTextureType(); });
}

int HostFillFormat::PresetTexture()
{
    return common("PresetTexture", [](const FillData& f) { return f.readPresetTexture(); });
}

QString HostFillFormat::TextureName()
{
    return common("TextureName", [](const FillData& f) {
        if (!f.isUserTexture())
            return QString();
        if (!f.image || !f.image->nameKnown)
            throw Error(ErrNo::HostMemberFailed,
                        QStringLiteral("Název souboru textury není znám (obrázek je vložen v dokumentu)."));
        return f.image->fileName;
    });
}

int HostFillFormat::Pattern()
{
    return common("Pattern", [](const FillData& f) { return f.readPattern(); });
}

std::shared_ptr<word::FormatOwner> HostFillFormat::Parent()
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkFill(s->name, "Parent");
    return m_parent;
}

void HostFillFormat::Solid()
{
    change("Solid", [](FillData& f) { f.setSolid(); });
}

void HostFillFormat::Patterned(int pattern)
{
    change("Patterned", [pattern](FillData& f) { f.setPatterned(pattern); });
}

void HostFillFormat::OneColorGradient(int style, int variant, float degree)
{
    change("OneColorGradient", [=](FillData& f) { f.setOneColorGradient(style, variant, degree); });
}

void HostFillFormat::TwoColorGradient(int style, int variant)
{
    change("TwoColorGradient", [=](FillData& f) { f.setTwoColorGradient(style, variant); });
}

void HostFillFormat::PresetGradient(int style, int variant, int presetGradientType)
{
    change("PresetGradient", [=](FillData& f) { f.setPresetGradient(style, variant, presetGradientType); });
}

void HostFillFormat::PresetTextured(int presetTexture)
{
    change("PresetTextured", [=](FillData& f) { f.setPresetTextured(presetTexture); });
}

void HostFillFormat::UserTextured(const QString& textureFile)
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkFill(s->name, "UserTextured");
    auto texture = m_app->loadTexture(textureFile);
    change("UserTextured", [&texture](FillData& f) { f.setUserTextured(texture); });
}

}  // namespace host
