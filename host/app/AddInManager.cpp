/*
 * The add-ins dialog lists every registration in the AddIns registry as a checkable item, with the
 * identifier kept in Qt::UserRole. Toggling a check calls load or unload on the shared AddIns, and
 * the check is then reset to the state AddIns reports. The labels below show the current item's
 * description and module path. m_filling marks check changes made by the code itself, so
 * itemChanged ignores them.
 */
#include "host/app/AddInManager.h"

#include "host/addins/AddIns.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace desktop {

AddInManager::AddInManager(host::AddIns& addIns, QWidget* parent) : QDialog(parent), m_addIns(addIns)
{
    setObjectName(QStringLiteral("frmAddIns"));
    setWindowTitle(QStringLiteral("Doplňky"));
    resize(520, 360);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Dostupné doplňky (zaškrtnuté jsou načtené):"), this);
    layout->addWidget(caption);
    m_list = new QListWidget(this);
    caption->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("lstAddIns"));
    layout->addWidget(m_list, 1);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setWordWrap(true);
    layout->addWidget(m_description);
    m_module = new QLabel(this);
    m_module->setObjectName(QStringLiteral("lblModule"));
    m_module->setWordWrap(true);
    m_module->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_module);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zavřít"));
    // Close is the only button; its rejected signal is routed to accept, so the dialog closes with
    // an accepted result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::itemChanged, this, &AddInManager::itemChanged);
    connect(m_list, &QListWidget::currentRowChanged, this, &AddInManager::showDescription);
    fill();
    // Selecting the first row fires currentRowChanged, which fills the labels at once; an empty
    // list leaves them blank.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void AddInManager::fill()
{
    // Adding items and setting their check states emits itemChanged; the flag stops those signals
    // from loading or unloading add-ins.
    m_filling = true;
    m_list->clear();
    for (const auto& r : m_addIns.registry().registrations()) {
        auto* item = new QListWidgetItem(r.FriendlyName.isEmpty() ? r.ProgId : r.FriendlyName, m_list);
        // The identifier is stored because the shown text may be the friendly name.
        item->setData(Qt::UserRole, r.ProgId);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The check shows the current connection state, not the registered load behaviour.
        item->setCheckState(m_addIns.isConnected(r.ProgId) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void AddInManager::itemChanged(QListWidgetItem* item)
{
    if (m_filling)
        return;
    const QString progId = item->data(Qt::UserRole).toString();
    // Acts only when the check and the connection state disagree.
    if (item->checkState() == Qt::Checked && !m_addIns.isConnected(progId))
        m_addIns.load(progId);
    else if (item->checkState() == Qt::Unchecked && m_addIns.isConnected(progId))
        m_addIns.unload(progId);
    // A load that failed leaves the box unchecked.
    m_filling = true;
    // An unload refused because a command is running turns the check back on in the same way.
    item->setCheckState(m_addIns.isConnected(progId) ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    showDescription();
}

void AddInManager::showDescription()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item) {
        m_description->clear();
        m_module->clear();
        return;
    }
    // The registration is reread from the file. An identifier removed since the list was filled
    // leaves the labels showing their previous text.
    const auto r = m_addIns.registry().find(item->data(Qt::UserRole).toString());
    if (!r)
        return;
    m_description->setText(r->Description);
    m_module->setText(QStringLiteral("Modul: %1").arg(r->ModulePath));
}

}  // namespace desktop
