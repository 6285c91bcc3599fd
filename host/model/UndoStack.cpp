/*
 * Records fill and line changes as named steps in one list, with m_index dividing done steps from
 * undone ones. Inside a record, stepFor sends every change to one step opened at the first change;
 * outside a record, each change opens its own step. undo and redo replay a step through the
 * PutBack setters with m_applying set, so any recording those setters trigger is ignored.
 */
#include "host/model/UndoStack.h"

namespace host {

void UndoStack::beginRecord(const QString& name)
{
    // Only the outermost begin names the step; nested begins just deepen the count.
    if (m_depth++ == 0) {
        m_recordName = name;
        m_recordOpen = false;
    }
}

void UndoStack::endRecord()
{
    if (m_depth > 0)
        --m_depth;
    if (m_depth == 0)
        m_recordOpen = false;
}

UndoStack::Step& UndoStack::stepFor(const QString& single)
{
    if (m_depth == 0)
        return openStep(single);
    // The first change of a record opens its step; later changes rely on that step still being the
    // last one.
    if (!m_recordOpen) {
        m_recordOpen = true;
        return openStep(m_recordName);
    }
    return m_steps.back();
}

UndoStack::Step& UndoStack::openStep(const QString& name)
{
    // With m_index 2 of 4 steps, the two undone steps are cut, the new step becomes the third and
    // m_index becomes 3.
    m_steps.resize(m_index);  // a new change drops what was undone
    m_steps.push_back(Step{name, {}});
    m_index = m_steps.size();
    return m_steps.back();
}

void UndoStack::recordFill(ShapeNode& shape, const FillData& before, const FillData& after)
{
    if (m_applying || !m_enabled)
        return;
    Step& step = stepFor(QStringLiteral("Výplň"));
    step.changes.push_back(Change{&shape, Format::Fill, before, after, {}, {}});
}

void UndoStack::recordLine(ShapeNode& shape, const LineData& before, const LineData& after)
{
    if (m_applying || !m_enabled)
        return;
    Step& step = stepFor(QStringLiteral("Čára"));
    step.changes.push_back(Change{&shape, Format::Line, {}, {}, before, after});
}

QString UndoStack::undoText() const
{
    return canUndo() ? m_steps[m_index - 1].name : QString();
}
void UndoStack::undo()
{
    if (!canUndo() || m_depth > 0)
        return;
    m_applying = true;
    const Step& step = m_steps[--m_index];
    // Changes are put back in reverse order, so a shape changed from A to B and then B to C in one
    // step gets B, then A.
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
        if (it->format == Format::Fill)
            m_putBack.fill(*it->shape, it->fillBefore);
        else
            m_putBack.line(*it->shape, it->lineBefore);
    }
    m_applying = false;
}

void UndoStack::redo()
{
    if (!canRedo() || m_depth > 0)
        return;
    m_applying = true;
    const Step& step = m_steps[m_index++];
    for (const Change& c : step.changes) {
        if (c.format == Format::Fill)
            m_putBack.fill(*c.shape, c.fillAfter);
        else
            m_putBack.line(*c.shape, c.lineAfter);
    }
    m_applying = false;
}

void UndoStack::clear()
{
    m_steps.clear();
    m_index = 0;
    m_depth = 0;
    m_recordOpen = false;
}

}  // namespace host
