#pragma once
// The host's choosers of the built-in commands as dialogs: fill colour (1051), fill effects
// (1006) and the drawing-object format dialog (960). Each shows the first selected object's
// format, and on OK gives every selected object (the members of groups) the chosen format
// as one undo step. True when the user confirmed.
class QWidget;

namespace word {
class ShapeRange;
}
namespace host {
class HostApplication;
}

namespace desktop {

bool chooseFillColor(QWidget* parent, host::HostApplication& app, word::ShapeRange& selection);
bool chooseFillEffects(QWidget* parent, host::HostApplication& app, word::ShapeRange& selection);
bool chooseFormat(QWidget* parent, host::HostApplication& app, word::ShapeRange& selection);

}  // namespace desktop
