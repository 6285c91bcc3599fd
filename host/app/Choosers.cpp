/*
 * Runs the fill colour, fill effects and object format dialogs on a selection of the host's
 * objects. Each one gathers the leaf objects of the selection (the members of groups, not the
 * groups themselves) and seeds the dialog with the first leaf's format. On acceptance it writes
 * the result to every leaf through that leaf's document, inside one custom record of the
 * application.
 */
#include "host/app/Choosers.h"

#include "common/Error.h"
#include "host/app/FillColorDialog.h"
#include "host/app/FillEffectsDialog.h"
#include "host/app/FormatObjectDialog.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"
#include "host/objectmodel/HostShapeRange.h"

namespace desktop {

namespace {

// Throws TypeMismatch when the range belongs to another implementation. Leaves come in node order,
// and each node's members follow in the order forEachLeaf gives.
std::vector<host::ShapeNode*> leavesOf(word::ShapeRange& selection)
{
    auto* range = dynamic_cast<host::HostShapeRange*>(&selection);
    if (!range)
        throw Error(ErrNo::TypeMismatch, QStringLiteral("Výběr nepatří tomuto programu."));
    std::vector<host::ShapeNode*> leaves;
    for (host::ShapeNode* s : range->nodes())
        s->forEachLeaf([&](host::ShapeNode& leaf) { leaves.push_back(&leaf); });
    return leaves;
}

// Gives every leaf the fill (and the line, when given) as one undo step of its document.
void apply(host::HostApplication& app, const std::vector<host::ShapeNode*>& leaves, const QString& step,
           const host::FillData* fill, const host::LineData* line)
{
    // The record is ended on both paths, so a throw from setFill or setLine still closes the step
    // before the exception propagates.
    app.beginCustomRecord(step);
    try {
        for (host::ShapeNode* leaf : leaves) {
            // Leaves that already have the value are skipped, so they cause no change of their
            // own.
            if (fill && !(leaf->fill == *fill))
                leaf->document->setFill(*leaf, *fill);
            if (line && !(leaf->line == *line))
                leaf->document->setLine(*leaf, *line);
        }
    } catch (...) {
        app.endCustomRecord();
        throw;
    }
    app.endCustomRecord();
}

}  // namespace

bool chooseFillColor(QWidget* parent, host::HostApplication& app, word::ShapeRange& selection)
{
    const auto leaves = leavesOf(selection);
    // An empty selection returns false without showing a dialog.
    if (leaves.empty())
        return false;
    FillColorDialog dialog(leaves.front()->fill, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const host::FillData fill = dialog.fill();
    apply(app, leaves, QStringLiteral("Barva výplně"), &fill, nullptr);
    return true;
}

bool chooseFillEffects(QWidget* parent, host::HostApplication& app, word::ShapeRange& selection)
{
    const auto leaves = leavesOf(selection);
    if (leaves.empty())
        return false;
    FillEffectsDialog dialog(app, leaves.front()->fill, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const host::FillData fill = dialog.fill();
    apply(app, leaves, QStringLiteral("Vzhled výplně"), &fill, nullptr);
    return true;
}

bool chooseFormat(QWidget* parent, host::HostApplication& app, word::ShapeRange& selection)
{
    const auto leaves = leavesOf(selection);
    if (leaves.empty())
        return false;
    FormatObjectDialog dialog(app, leaves.front()->fill, leaves.front()->line, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only what the user changed reaches the objects: a mixed selection keeps its other fills.
    const host::FillData fill = dialog.fill();
    const host::LineData line = dialog.line();
    // Both are compared against the first leaf, the one the dialog showed. If only the line weight
    // changed, fill is passed as null and only the lines are written.
    const bool fillChanged = !(fill == leaves.front()->fill);
    const bool lineChanged = !(line == leaves.front()->line);
    apply(app, leaves, QStringLiteral("Formát objektu"), fillChanged ? &fill : nullptr, lineChanged ? &line : nullptr);
    return true;
}

}  // namespace desktop
