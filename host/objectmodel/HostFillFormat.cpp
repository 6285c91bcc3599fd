/*
 * Reads and writes the fill of a list of leaf shapes. Reads go through common, which fault-checks
 * and compares the shapes one by one. Single writes go through change, which checks every shape,
 * edits copies of all fills and hands them to store. store writes them back, in one undo record
 * when there are several shapes. Write replays a series of calls the same way and keeps the calls
 * done before one that fails.
 */
#include "host/objectmodel/HostFillFormat.h"

#include "host/objectmodel/HostColorFormat.h"

namespace host {

namespace {
// The value setVisible stores for a tristate; throws for any other value.
int checkedVisible(int tristate)
{
    // 1 is accepted as well as tri::True and tri::False; 0 maps to tri::False and every other
    // accepted value maps to tri::True.
    if (tristate != word::tri::True && tristate != word::tri::False && tristate != 1)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Viditelnost výplně může být jen -1 nebo 0."));
    return tristate == 0 ? word::tri::False : word::tri::True;
}
}  // namespace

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
    // Each shape is fault-checked just before it is read. At the first value that differs from the
    // first shape's, the loop returns, so later shapes are neither checked nor read. Example:
    // values 3, 3, 5 give Mixed at the third shape; values 3, 3 give 3.
    for (ShapeNode* s : m_shapes) {
        faults().checkFill(s->name, member);
        T v = get(s->fill);
        if (first) {
            value = v;
            first = false;
        } else if (!(v == value)) {
            // Text has no -2, so a difference reads as empty text.
            if constexpr (std::is_same_v<T, QString>)
                return QString();
            else
                return T(word::tri::Mixed);
        }
    }
    // An empty shape list reads as Mixed (empty text for strings), the same as a difference.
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
    // Every shape is fault-checked before any fill is touched, so a failure armed on the last
    // shape still leaves the first one unchanged.
    for (ShapeNode* s : m_shapes)
        faults().checkFill(s->name, member);
    // An empty list still goes through the checks above but changes nothing.
    if (m_shapes.empty())
        return;
    // Work out every new fill first, so a refused value changes nothing.
    std::vector<FillData> fills;
    fills.reserve(m_shapes.size());
    for (ShapeNode* s : m_shapes) {
        fills.push_back(s->fill);
        edit(fills.back());
    }
    store(fills);
}

void HostFillFormat::store(const std::vector<FillData>& fills)
{
    UndoStack& undo = m_doc->undoStack();
    // Only a range gets its own record; a single shape's setFill is not wrapped in one.
    const bool group = m_shapes.size() > 1;
    if (group)
        undo.beginRecord(QStringLiteral("Výplň"));
    // fills must hold one entry per shape, in m_shapes' order; both callers build it that way.
    for (size_t i = 0; i < m_shapes.size(); ++i)
        m_doc->setFill(*m_shapes[i], fills[i]);
    if (group)
        undo.endRecord();
}

void HostFillFormat::Write(const word::FillWrite& w)
{
    using Kind = word::FillWrite::Kind;
    live();
    // fills starts as a copy of every shape's current fill and collects all the edits; the shapes
    // are written only in store.
    std::vector<FillData> fills;
    fills.reserve(m_shapes.size());
    for (ShapeNode* s : m_shapes)
        fills.push_back(s->fill);
    bool edited = false;
    // Fault-checks every shape for one member, as the getter or setter being replayed does.
    const auto check = [this](const char* member) {
        for (ShapeNode* s : m_shapes)
            faults().checkFill(s->name, member);
    };
    // One call's change to every fill. It is made on a copy of the first fill before the
    // others, so that a refused value (the checks depend on the arguments only) changes none.
    const auto edit = [&](const auto& change) {
        if (fills.empty())
            return;
        // If change throws on the first copy, fills.front() is never overwritten and edited is not
        // set by this call.
        FillData first = fills.front();
        change(first);
        fills.front() = std::move(first);
        for (size_t i = 1; i < fills.size(); ++i)
            change(fills[i]);
        edited = true;
    };
    try {
        // ForeColor()->setRGB(...) and BackColor()->setRGB(...): the colour object is had, then set.
        check("ForeColor");
        // The colour is validated between the two fault checks, matching a read of ForeColor()
        // followed by a set on the colour object.
        checkColor(w.foreColor);
        check("ForeColor");
        edit([&w](FillData& f) { f.foreColor = w.foreColor; });
        check("BackColor");
        checkColor(w.backColor);
        check("BackColor");
        edit([&w](FillData& f) { f.backColor = w.backColor; });
        // Keep leaves the fill kind as it is; the colours, transparency and visibility are still
        // written.
        switch (w.kind) {
        case Kind::Keep: break;
        case Kind::Solid:
            check("Solid");
            edit([](FillData& f) { f.setSolid(); });
            break;
        case Kind::Patterned:
            check("Patterned");
            edit([&w](FillData& f) { f.setPatterned(w.pattern); });
            break;
        case Kind::OneColorGradient:
            check("OneColorGradient");
            edit([&w](FillData& f) { f.setOneColorGradient(w.gradientStyle, w.gradientVariant, w.gradientDegree); });
            break;
        case Kind::TwoColorGradient:
            check("TwoColorGradient");
            edit([&w](FillData& f) { f.setTwoColorGradient(w.gradientStyle, w.gradientVariant); });
            break;
        case Kind::PresetGradient:
            check("PresetGradient");
            edit([&w](FillData& f) { f.setPresetGradient(w.gradientStyle, w.gradientVariant, w.presetGradientType); });
            break;
        case Kind::PresetTextured:
            check("PresetTextured");
            edit([&w](FillData& f) { f.setPresetTextured(w.presetTexture); });
            break;
        case Kind::UserTextured: {
            check("UserTextured");
            // The texture is loaded once for all shapes, between two fault checks, as in
            // UserTextured.
            const auto texture = m_app->loadTexture(w.textureFile);
            check("UserTextured");
            edit([&texture](FillData& f) { f.setUserTextured(texture); });
            break;
        }
        }
        // The value is validated before the fault check, in the same order as setTransparency.
        checkTransparency(w.transparency);
        check("Transparency");
        edit([&w](FillData& f) { f.transparency = w.transparency; });
        // This follows setVisible's order: the value is validated first, then faults are checked.
        const int visible = checkedVisible(w.visible);
        check("Visible");
        edit([visible](FillData& f) { f.visible = visible; });
    } catch (...) {
        // The calls before the failing one stay done.
        if (edited)
            store(fills);
        throw;
    }
    // With no shapes, edited stays false, so nothing is stored and no undo record is made.
    if (edited)
        store(fills);
}

int HostFillFormat::Visible()
{
    return common("Visible", [](const FillData& f) { return f.visible; });
}

void HostFillFormat::setVisible(int tristate)
{
    // The value is checked before any shape is, so a bad value throws InvalidProcedureCall even
    // when a failure is armed.
    const int value = checkedVisible(tristate);
    change("Visible", [value](FillData& f) { f.visible = value; });
}

std::shared_ptr<word::ColorFormat> HostFillFormat::ForeColor()
{
    live();
    // Each shape is fault-checked for ForeColor, and the returned colour object gets the same
    // shape list, so it acts on those leaves.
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
    // Throws HostMemberFailed for a shape whose fill has no degree, unless an earlier difference
    // has already returned Mixed.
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
    // A shape without a user texture gives empty text. So a mix of user-textured and other shapes,
    // or differing names, both read as empty. A user texture whose file name is not known throws.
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
    // Returns the owner given at construction: the shape or range whose Fill() made this object.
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
    // The texture is loaded once after the fault checks; change then checks every shape again
    // before giving all of them the same texture.
    auto texture = m_app->loadTexture(textureFile);
    change("UserTextured", [&texture](FillData& f) { f.setUserTextured(texture); });
}

}  // namespace host
