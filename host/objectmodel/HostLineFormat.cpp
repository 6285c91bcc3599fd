/*
 * Reads and writes the line settings of a list of shapes. common reads one LineData field through
 * a member pointer and collapses differences to tri::Mixed. change fault-checks every shape, then
 * edits and writes each shape's line in turn, in one undo record when there are several shapes.
 */
#include "host/objectmodel/HostLineFormat.h"

#include "host/objectmodel/HostColorFormat.h"

namespace host {

HostLineFormat::HostLineFormat(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                               std::vector<ShapeNode*> shapes)
    : DocumentObject(std::move(app), std::move(document))
    , m_shapes(std::move(shapes))
{
}

template <class T> T HostLineFormat::common(const char* member, T LineData::*field)
{
    live();
    // Starting at Mixed means an empty shape list reads as -2 (-2.0 for Weight).
    T value = T(word::tri::Mixed);
    bool first = true;
    for (ShapeNode* s : m_shapes) {
        faults().checkLine(s->name, member);
        const T v = s->line.*field;
        if (first) {
            value = v;
            first = false;
        } else if (v != value) {
            return T(word::tri::Mixed);
        }
    }
    return value;
}

void HostLineFormat::change(const char* member, const std::function<void(LineData&)>& edit)
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkLine(s->name, member);
    if (m_shapes.empty())
        return;
    UndoStack& undo = m_doc->undoStack();
    const bool group = m_shapes.size() > 1;
    if (group)
        undo.beginRecord(QStringLiteral("Čára"));
    // Unlike fill writes, each shape is edited and stored in turn; the edits passed here are plain
    // assignments of values checked beforehand.
    for (ShapeNode* s : m_shapes) {
        LineData line = s->line;
        edit(line);
        m_doc->setLine(*s, line);
    }
    if (group)
        undo.endRecord();
}

int HostLineFormat::Visible()
{
    return common("Visible", &LineData::visible);
}

void HostLineFormat::setVisible(int tristate)
{
    // As with the fill's visibility, 1 is accepted besides tri::True and tri::False.
    if (tristate != word::tri::True && tristate != word::tri::False && tristate != 1)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Viditelnost čáry může být jen -1 nebo 0."));
    const int value = tristate == 0 ? word::tri::False : word::tri::True;
    change("Visible", [value](LineData& l) { l.visible = value; });
}

std::shared_ptr<word::ColorFormat> HostLineFormat::ForeColor()
{
    live();
    for (ShapeNode* s : m_shapes)
        faults().checkLine(s->name, "ForeColor");
    return std::make_shared<HostColorFormat>(m_app, m_doc, m_shapes, HostColorFormat::Which::LineFore);
}

float HostLineFormat::Weight()
{
    return common("Weight", &LineData::weight);
}

void HostLineFormat::setWeight(float points)
{
    // The negated range test also refuses NaN, which fails both comparisons; 0 and 1584 themselves
    // are allowed.
    if (!(points >= 0.0f && points <= 1584.0f))
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Tloušťka čáry je mimo povolený rozsah."));
    change("Weight", [points](LineData& l) { l.weight = points; });
}

int HostLineFormat::DashStyle()
{
    return common("DashStyle", &LineData::dashStyle);
}

void HostLineFormat::setDashStyle(int style)
{
    // Only 1 to 12 are accepted, both ends included.
    if (style < 1 || style > 12)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Styl přerušované čáry je mimo povolený rozsah."));
    change("DashStyle", [style](LineData& l) { l.dashStyle = style; });
}

}  // namespace host
