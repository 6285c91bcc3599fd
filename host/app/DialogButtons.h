#pragma once
class QDialog;
class QDialogButtonBox;

namespace desktop {
// The OK and "Storno" buttons of a chooser (objectNames cmdOK and cmdCancel), wired to accept
// and reject the dialog.
QDialogButtonBox* OkStornoButtons(QDialog* dialog);
}  // namespace desktop
