/*
 * Builds the standard OK and Cancel button box for a dialog, relabels Cancel as "Storno", names
 * both buttons and connects the box's accepted and rejected signals to the dialog's accept and
 * reject.
 */
#include "host/app/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace desktop {

QDialogButtonBox* OkStornoButtons(QDialog* dialog)
{
    // The box gets the dialog as its parent, so the dialog owns it and deletes it.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace desktop
