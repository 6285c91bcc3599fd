#pragma once
// Fault injection for tests: makes a member of a shape's fill or line, or a host call, fail
// with Error(ErrNo::HostMemberFailed) once or every time.
//
//     app->faults().failFill("R1", "GradientStyle");            // always
//     app->faults().failLine("R2", "Visible", FaultMode::Once);
//     app->faults().failCall("Documents.Add", FaultMode::Once);
//
// Fill members: Visible, ForeColor, BackColor (the colour object and its RGB), Type,
// GradientStyle, GradientColorType, GradientVariant, GradientDegree, PresetGradientType,
// Transparency, TextureType, PresetTexture, TextureName, Pattern, Parent, Solid, Patterned,
// OneColorGradient, TwoColorGradient, PresetGradient, PresetTextured, UserTextured.
// Line members: Visible, ForeColor, Weight, DashStyle. A member fails for reads and writes.
// Calls: Documents.Add, Shapes.Range, Shapes.AddShape, Select (Shape and ShapeRange),
// Selection.Copy, Document.Activate, Document.Close, NormalTemplate.Save, CommandBars.Add,
// Controls.Add, PickUp, Apply.
#include <QHash>
#include <QString>

namespace host {

enum class FaultMode { Once, Always };

class HostFaults {
public:
    void failFill(const QString& shapeName, const QString& member, FaultMode mode = FaultMode::Always);
    void failLine(const QString& shapeName, const QString& member, FaultMode mode = FaultMode::Always);
    void failCall(const QString& call, FaultMode mode = FaultMode::Always);
    void clear();
    // How often injected failures were thrown.
    int triggered() const { return m_triggered; }

    // Throws when a failure is armed for it (used by the model).
    void checkFill(const QString& shapeName, const char* member)
    {
        if (!m_armed.isEmpty())
            check(QStringLiteral("Fill"), shapeName, member);
    }
    void checkLine(const QString& shapeName, const char* member)
    {
        if (!m_armed.isEmpty())
            check(QStringLiteral("Line"), shapeName, member);
    }
    void checkCall(const char* call)
    {
        if (!m_armed.isEmpty())
            check(QStringLiteral("Call"), QString(), call);
    }

private:
    void check(const QString& what, const QString& shapeName, const char* member);
    static QString key(const QString& what, const QString& shapeName, const QString& member);
    QHash<QString, FaultMode> m_armed;
    int m_triggered = 0;
};

}  // namespace host
