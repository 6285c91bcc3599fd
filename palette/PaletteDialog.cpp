/*
 * showFor runs one modal showing: it records the caller, resets the controls, calls the derived
 * Form_Load, blocks in exec, then calls Form_Unload and forgets the caller. m_caller is therefore
 * non-null only during a showing. The helpers let derived dialogs check, adopt, list and select a
 * palette database; the two bound fields follow m_rsGroup's current row. Signal blockers silence
 * the list while it is rebuilt, and lstFillGroup_Click is called directly where a selection must
 * take effect.
 */
#include "palette/PaletteDialog.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/services/FileDialog.h"
#include "common/services/System.h"
#include "common/Steps.h"
#include "palette/BoundField.h"
#include "palette/FillPaletteCaller.h"
#include "palette/mPaletteDataFile.h"
#include "palette/PaletteListOrder.h"
#include "palette/TwipsGeometry.h"

#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>

PaletteDialog::PaletteDialog(const QString& objectName, const QString& title) : QDialog(nullptr)
{
    setObjectName(objectName);
    SetDialogFont(this);
    setWindowTitle(title);
    setModal(true);
}

PaletteDialog::~PaletteDialog() = default;

void PaletteDialog::showFor(FillPaletteCaller& caller)
{
    m_caller = &caller;
    startShowing();
    Form_Load();
    exec();
    Form_Unload();
    // Clearing the caller makes mayConnect refuse outside a showing.
    m_caller = nullptr;
}

void PaletteDialog::startShowing()
{
    {
        // The blocker lives only for the clear, so handlers of the list's signals do not run while
        // it empties.
        const QSignalBlocker blocker(lstFillGroup);
        lstFillGroup->clear();
    }
    lstFillGroup->setEnabled(true);
    txtDataFile->clear();
    // With no recordset, refresh shows empty text, so description and count stay blank until a
    // database is adopted.
    bindDescription->bind(nullptr);
    bindCount->bind(nullptr);
    cmdConnectDataFile->setEnabled(true);
}

void PaletteDialog::takeCallerOffTop()
{
    // Each call overwrites the saved state, so a second take before giveCallerTopBack would lose
    // the original value.
    m_callerWasOnTop = m_caller->onTop();
    m_caller->setOnTop(false);
}

void PaletteDialog::giveCallerTopBack()
{
    m_caller->setOnTop(m_callerWasOnTop);
}

QLabel* PaletteDialog::caption(const QString& text, const char* name, QWidget* parent, double l, double t, double w,
                               double h)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    SetTwips(label, l, t, w, h);
    return label;
}

void PaletteDialog::makeDescription(QWidget* parent, double l, double t, double w, double h)
{
    txtFillGroupDescription = new QPlainTextEdit(parent);
    txtFillGroupDescription->setObjectName(QStringLiteral("txtFillGroupDescription"));
    txtFillGroupDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTwips(txtFillGroupDescription, l, t, w, h);
    bindDescription = new BoundField(txtFillGroupDescription, QStringLiteral("Description"));
}

void PaletteDialog::makeCount(QWidget* parent, double l, double t, double w, double h)
{
    lblCount = new QLabel(parent);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    QFont bold = lblCount->font();
    bold.setBold(true);
    lblCount->setFont(bold);
    SetTwips(lblCount, l, t, w, h);
    bindCount = new BoundField(lblCount, QStringLiteral("Count"));
}

void PaletteDialog::fitCaptions(QLabel* countCaption)
{
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label\\d$"))))
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // The count only moves right, to at least 4 pixels past its caption: a caption ending at 120
    // with the count at 100 puts the count at 124.
    lblCount->move(std::max(lblCount->x(), countCaption->geometry().right() + 4), lblCount->y());
}

void PaletteDialog::adoptDatabase(std::unique_ptr<db::Connection> connection, std::unique_ptr<db::Recordset> palettes)
{
    // The recordsets are replaced before the connection, so the old ones are destroyed before the
    // old connection they were opened on.
    m_rsElement.reset();
    m_rsGroup = std::move(palettes);
    m_connection = std::move(connection);
    // bind refreshes at once, so both fields show the new recordset's current row.
    bindDescription->bind(m_rsGroup.get());
    bindCount->bind(m_rsGroup.get());
}

void PaletteDialog::listPalettes()
{
    const QSignalBlocker blocker(lstFillGroup);
    lstFillGroup->clear();
    // The loop leaves m_rsGroup positioned past its last row.
    while (!m_rsGroup->Eof()) {
        auto* item = new QListWidgetItem(m_rsGroup->Fields(QStringLiteral("Name")).toText());
        // The ID rides in UserRole, so sorting by name keeps each item's ID for
        // highlightedPaletteId.
        item->setData(Qt::UserRole, m_rsGroup->Fields(QStringLiteral("ID")).toLong());
        lstFillGroup->addItem(item);
        m_rsGroup->MoveNext();
    }
    SortByUserLanguage(*lstFillGroup);
}

bool PaletteDialog::mayConnect(const QString& path) const
{
    if (!m_caller)
        return false;
    if (!DataFileFound(path)) {
        ShowDataFileNotFound(path);
        return false;
    }
    return true;
}

void PaletteDialog::showDataFile(const QString& path)
{
    m_dataFile = path;
    txtDataFile->setPlainText(path);
}

void PaletteDialog::selectFirstPalette()
{
    {
        const QSignalBlocker blocker(lstFillGroup);
        // Setting the row silently and then calling the handler directly runs it exactly once,
        // even if row 0 was already current.
        lstFillGroup->setCurrentRow(0);
    }
    lstFillGroup_Click();
}

int PaletteDialog::highlightedPaletteId() const
{
    // The list must have a current item.
    return lstFillGroup->currentItem()->data(Qt::UserRole).toInt();
}

void PaletteDialog::cmdConnectDataFile_Click()
{
    QString chosen;
    // No connection is attempted when the file dialog step fails.
    if (!IgnoringFailure([&] { chosen = ShowFileDialog(OpenDataFileRequest(), this); }))
        return;
    IgnoringFailure([&] { ConnectDataFile(chosen); });
}
