/*
 * Reads and writes one colour (fill fore, fill back or line fore, chosen by Which) across a set of
 * shapes in one document. Reading folds the shapes' colours into one value or Mixed. Writing
 * checks the colour and every shape's injected fault before it changes any shape, then sets each
 * shape's fill or line through the document, grouped into one named undo record when several
 * shapes change.
 */
#include "host/objectmodel/HostColorFormat.h"

namespace host {

HostColorFormat::HostColorFormat(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document,
                                 std::vector<ShapeNode*> shapes, Which which)
    : DocumentObject(std::move(app), std::move(document))
    , m_shapes(std::move(shapes))
    , m_which(which)
{
}

// Asks the injected faults about this shape under the property this object stands for; the fill
// colours and the line colour are checked as different families.
void HostColorFormat::checkFault(ShapeNode& shape)
{
    switch (m_which) {
    case Which::FillFore: faults().checkFill(shape.name, "ForeColor"); break;
    case Which::FillBack: faults().checkFill(shape.name, "BackColor"); break;
    case Which::LineFore: faults().checkLine(shape.name, "ForeColor"); break;
    }
}

int32_t HostColorFormat::RGB()
{
    live();
    // Starts as Mixed so an empty range reads Mixed. Example: colours 0xFF, 0xFF give 0xFF;
    // colours 0xFF, 0x00 return Mixed at the second shape, and later shapes are then not checked
    // for faults.
    int32_t value = word::tri::Mixed;
    bool first = true;
    for (ShapeNode* s : m_shapes) {
        checkFault(*s);
        const int32_t v = m_which == Which::FillFore ? s->fill.foreColor
            : m_which == Which::FillBack             ? s->fill.backColor
                                                     : s->line.foreColor;
        if (first) {
            value = v;
            first = false;
        } else if (v != value) {
            return word::tri::Mixed;
        }
    }
    return value;
}

void HostColorFormat::setRGB(int32_t rgb)
{
    live();
    checkColor(rgb);
    // Every shape is checked before any is changed, so a check that throws leaves all shapes as
    // they were.
    for (ShapeNode* s : m_shapes)
        checkFault(*s);
    // An empty range still rejects a bad colour above, but records nothing.
    if (m_shapes.empty())
        return;
    UndoStack& undo = m_doc->undoStack();
    // Only more than one shape is wrapped in a named record, so one undo takes back the whole
    // change; a single shape's change needs no wrapping.
    const bool group = m_shapes.size() > 1;
    if (group)
        undo.beginRecord(m_which == Which::LineFore ? QStringLiteral("Čára") : QStringLiteral("Výplň"));
    for (ShapeNode* s : m_shapes) {
        if (m_which == Which::LineFore) {
            LineData line = s->line;
            line.foreColor = rgb;
            m_doc->setLine(*s, line);
        } else {
            FillData fill = s->fill;
            (m_which == Which::FillFore ? fill.foreColor : fill.backColor) = rgb;
            m_doc->setFill(*s, fill);
        }
    }
    if (group)
        undo.endRecord();
}

}  // namespace host
