/*
 * Saves the caller's marked fills as a new palette in a palette database, and lets the user
 * connect or create that database and rename, describe or erase its palettes. The palette rows
 * come through m_rsGroup, a recordset over TFillGroup sorted by name; the name box is bound to its
 * "Name" field, and each list item carries its palette's ID so that the current row can follow the
 * highlighted item. The buttons switch between a browsing state (browsingState) and an editing or
 * adding state, in which the list and the database buttons are locked. Each action runs its work
 * through a Steps object and checks steps.aborted() before going on, and saving or erasing a
 * palette happens inside one database transaction.
 */
#include "palette/frmSaveFill.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/services/FileDialog.h"
#include "common/services/MessageBox.h"
#include "common/services/System.h"
#include "common/Steps.h"
#include "fill/CFill.h"
#include "fill/mDBMakeFillPreview.h"
#include "palette/BoundField.h"
#include "palette/FillPaletteCaller.h"
#include "palette/mMakeDatabase.h"
#include "palette/mPaletteDataFile.h"
#include "palette/PaletteListOrder.h"
#include "palette/TwipsGeometry.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUuid>

namespace {

// Prefix joined with each method's name to form the source given to that method's Steps object.
const QString kSource = QStringLiteral("Tintomatique.frmSaveFill.");
// All palette rows sorted by name, opened with optimistic locking so the dialog can add, edit and
// delete rows through the same recordset.
const QString kGroupQuery = QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name");
// No WHERE clause: this recordset is only used to add fill rows, each tagged with its palette's
// GroupID.
const QString kElementQuery = QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter");
const QString kQuestionTitle = QStringLiteral("Dotaz...");

// Sets the object name from a Latin-1 literal and returns the same pointer, so a widget can be
// made and named in one expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Makes a named push button on parent and places it at a position and size given in twips.
QPushButton* button(const QString& caption, const char* name, QWidget* parent, double l, double t, double w, double h)
{
    auto* b = named(new QPushButton(caption, parent), name);
    SetTwips(b, l, t, w, h);
    return b;
}

// Drops a pending edit of rs, if any (a failed write must not be carried into the next row).
void dropPendingEdit(db::Recordset& rs)
{
    // EditMode::None means no pending row; CancelBatch discards a row that was added or changed
    // but not written.
    if (rs.isOpen() && rs.editMode() != db::EditMode::None)
        rs.CancelBatch();
}

}  // namespace

// Builds every widget at a fixed twips position, binds the name box to the "Name" field and
// connects the buttons to their handlers.
frmSaveFill::frmSaveFill()
    : PaletteDialog(QStringLiteral("frmSaveFill"), QStringLiteral("Uložení výplní do databáze..."))
{
    caption(QStringLiteral("Zdrojová databáze..."), "Label1", this, 0, 0, 1575, 255);
    txtDataFile = named(new QPlainTextEdit(this), "txtDataFile");
    txtDataFile->setReadOnly(true);
    txtDataFile->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDataFile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTwips(txtDataFile, 0, 240, 4935, 615);
    cmdConnectDataFile = button(QStringLiteral("Připojit..."), "cmdConnectDataFile", this, 5040, 120, 885, 375);
    cmdMakeDataFile = button(QStringLiteral("Vytvořit..."), "cmdMakeDataFile", this, 5040, 600, 885, 375);
    caption(QStringLiteral("Existující skupiny..."), "Label2", this, 0, 960, 1935, 255);
    lstFillGroup = named(new QListWidget(this), "lstFillGroup");
    SetTwips(lstFillGroup, 0, 1200, 1935, 3570);
    caption(QStringLiteral("Název skupiny..."), "Label5", this, 2040, 960, 1935, 255);
    txtFillGroupName = named(new QLineEdit(this), "txtFillGroupName");
    SetTwips(txtFillGroupName, 2040, 1200, 3855, 285);
    caption(QStringLiteral("Popis..."), "Label3", this, 2040, 1560, 855, 255);
    // makeDescription provides txtFillGroupDescription, which the next line and TextEnabled use.
    makeDescription(this, 2040, 1800, 3855, 735);
    // Tab leaves the description box instead of being typed into it.
    txtFillGroupDescription->setTabChangesFocus(true);
    QLabel* Label4 = caption(QStringLiteral("Počet výplní..."), "Label4", this, 2040, 2640, 1020, 195);
    makeCount(this, 3120, 2610, 255, 255);
    cmdNew = button(QStringLiteral("&Nová paleta"), "cmdNew", this, 2760, 3000, 1455, 495);
    cmdEdit = button(QStringLiteral("&Editovat text"), "cmdEdit", this, 2760, 3600, 1455, 495);
    cmdErase = button(QStringLiteral("&Odstranit"), "cmdErase", this, 2760, 4200, 1455, 495);
    cmdApply = button(QStringLiteral("&Uložit"), "cmdApply", this, 4440, 3000, 1455, 495);
    cmdCancel = button(QStringLiteral("&Storno"), "cmdCancel", this, 4440, 3600, 1455, 495);
    cmdOK = button(QStringLiteral("&Zavřít"), "cmdOK", this, 4440, 4200, 1455, 495);

    // Starts without a recordset; ConnectDataFile binds it to each newly adopted m_rsGroup.
    bindName = new BoundField(txtFillGroupName, QStringLiteral("Name"));

    connect(cmdConnectDataFile, &QPushButton::clicked, this, &frmSaveFill::cmdConnectDataFile_Click);
    connect(cmdMakeDataFile, &QPushButton::clicked, this, &frmSaveFill::cmdMakeDataFile_Click);
    // currentRowChanged also fires on changes made by code, so the places that add or remove items
    // block the list's signals and call lstFillGroup_Click themselves.
    connect(lstFillGroup, &QListWidget::currentRowChanged, this, &frmSaveFill::lstFillGroup_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmSaveFill::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmSaveFill::cmdEdit_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmSaveFill::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSaveFill::cmdCancel_Click);
    connect(cmdErase, &QPushButton::clicked, this, &frmSaveFill::cmdErase_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSaveFill::cmdOK_Click);

    // 5970 by 4815 twips converted to pixels; the dialog cannot be resized.
    setFixedSize(TwipsToPixels(5970), TwipsToPixels(4815));
    fitCaptions(Label4);
    // Lets eventFilter see the name box's keys before the box does.
    txtFillGroupName->installEventFilter(this);
}

frmSaveFill::~frmSaveFill() = default;

// On each showing the name box is first unbound from whatever recordset it had, and the buttons
// return to browsing; cmdNew becomes the default button, so Enter starts a new palette.
void frmSaveFill::startShowing()
{
    PaletteDialog::startShowing();
    bindName->bind(nullptr);
    browsingState();
    cmdOK->setDefault(false);
    cmdNew->setDefault(true);
}

bool frmSaveFill::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name box moves on to the description while that box is enabled.
    if (watched == txtFillGroupName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtFillGroupDescription->isEnabled()) {
            txtFillGroupDescription->setFocus();
            // Returning true consumes the key, so the line edit never sees this Enter.
            return true;
        }
    }
    return PaletteDialog::eventFilter(watched, event);
}

void frmSaveFill::keyPressEvent(QKeyEvent* event)
{
    // Esc is the "&Storno" button: it does what that button does, and nothing while it is disabled.
    if (event->key() == Qt::Key_Escape) {
        if (cmdCancel->isEnabled())
            cmdCancel->click();
        // Esc is not passed on to the base class in either case.
        return;
    }
    PaletteDialog::keyPressEvent(event);
}

// Takes the caller off the top, then reconnects to the database path stored in the setting.
void frmSaveFill::Form_Load()
{
    Steps steps(QStringLiteral("Při inicializaci formuláře vznikla chyba..."), kSource + QStringLiteral("Form_Load"));
    steps.run([&] { takeCallerOffTop(); });
    steps.run([&] { ConnectDataFile(DataFileSetting()); });
}

void frmSaveFill::Form_Unload()
{
    Steps steps(QStringLiteral("Při uzavírání formuláře vznikla chyba..."), kSource + QStringLiteral("Form_Unload"));
    // The recordset outlives the showing: a palette row left unsaved by closing goes with it.
    steps.run([&] {
        if (m_rsGroup)
            dropPendingEdit(*m_rsGroup);
    });
    // Stores m_dataFile, so the next Form_Load reconnects to the same database.
    steps.run([&] { SaveDataFileSetting(m_dataFile); });
    steps.run([&] { giveCallerTopBack(); });
}

// Opens the connection and the palette recordset into locals and only then hands both to
// adoptDatabase, so a path that fails to open leaves the current database in use. Returns false
// when mayConnect refuses or an earlier step aborted; a failure in the last step that checks for
// an empty database still returns true.
bool frmSaveFill::ConnectDataFile(const QString& path)
{
    if (!mayConnect(path))
        return false;
    // A file that does not open is reported by the box about an invalid file (a locked one
    // through the steps, whose Retry tries again), a palette table that does not open through
    // the steps. The load dialog reports the two the other way round (each keeps its own
    // messages for the same failures).
    Steps steps(QStringLiteral("Databázi \"") + path + QStringLiteral("\" se nezdařilo otevřít!"),
                kSource + QStringLiteral("ConnectDataFile"));
    auto connection = std::make_unique<db::Connection>();
    if (!ConnectingStep(steps, path, [&] { connection->Open(path); }))
        return false;
    auto rs = std::make_unique<db::Recordset>();
    steps.run([&] { rs->Open(kGroupQuery, *connection, db::LockType::Optimistic); });
    if (steps.aborted())
        return false;
    steps.run([&] {
        // The old recordset's pending row is dropped before that recordset is replaced.
        if (m_rsGroup)
            dropPendingEdit(*m_rsGroup);
        adoptDatabase(std::move(connection), std::move(rs));
        // Connected anew for each adopted recordset, since every connect makes a new object;
        // WillChangeField unlocks Apply and Cancel.
        connect(m_rsGroup.get(), &db::Recordset::WillChangeField, this, &frmSaveFill::rsGroup_WillChangeField);
        bindName->bind(m_rsGroup.get());
    });
    steps.run([&] { listPalettes(); });
    steps.run([&] {
        // An empty recordset has no first row to move to.
        if (m_rsGroup->RecordCount() > 0)
            m_rsGroup->MoveFirst();
    });
    steps.run([&] { showDataFile(path); });
    steps.run([&] {
        // Without palettes, the buttons that act on the current palette stay disabled.
        if (lstFillGroup->count() > 0) {
            selectFirstPalette();
        } else {
            cmdErase->setEnabled(false);
            cmdEdit->setEnabled(false);
            cmdCancel->setEnabled(false);
        }
    });
    if (steps.aborted())
        return false;
    bool empty = false;
    steps.run([&] { empty = m_rsGroup->RecordCount() == 0; });
    // A new palette is offered only for a database that opened and has no rows; Yes goes straight
    // into adding, as cmdNew does.
    if (empty
        && MsgBox(QStringLiteral("Databáze nemá žádné záznamy. Chcete založit nový?"), vb::Question | vb::YesNo,
                  kQuestionTitle)
            == vb::Yes)
        cmdNew_Click();
    return true;
}

void frmSaveFill::cmdMakeDataFile_Click()
{
    QString path;
    // A failing file dialog leaves everything as it was.
    if (!IgnoringFailure([&] { path = ShowFileDialog(NewDataFileRequest(), this); }))
        return;
    Steps steps(QStringLiteral("Při pokusu založit novou databázi vznikla chyba..."),
                kSource + QStringLiteral("cmdMakeDataFile_Click"));
    bool exists = false;
    steps.run([&] { exists = QFileInfo::exists(path); });
    if (steps.aborted())
        return;
    if (exists
        && MsgBox(QStringLiteral("Databáze") + path + QStringLiteral(" již existuje.") + QStringLiteral("\r\n")
                      + QStringLiteral("\r\n") + QStringLiteral("Má být nahrazena novou?"),
                  vb::Exclamation | vb::YesNo, kQuestionTitle)
            != vb::Yes)
        return;

    // An existing file is replaced only by a database made completely: the new one is made
    // beside it and takes its place at the end.
    const QFileInfo target(path);
    // The temporary name sits in the same folder, so the final rename stays on one volume; for
    // "pal.mdb" it is ".~pal.mdb." followed by the first 8 hex digits of a random UUID.
    const QString making = exists
        ? target.absoluteDir().filePath(QStringLiteral(".~") + target.fileName() + QLatin1Char('.')
                                        + QUuid::createUuid().toString(QUuid::Id128).left(8))
        : path;
    bool made = false;
    steps.run([&] { made = MakeDatabase(making); });
    // If making fails, an existing file has not been touched.
    if (!made || steps.aborted())
        return;
    if (exists) {
        steps.run([&] {
            // The old file is removed only while it still exists, so a file already gone does not
            // stop the rename.
            if (QFileInfo::exists(path) && !QFile::remove(path))
                throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor \"%1\" nelze odstranit.").arg(path));
        });
        steps.run([&] {
            if (!QFile::rename(making, path))
                throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor \"%1\" nelze přejmenovat.").arg(making));
        });
        // If either removal or renaming failed, the temporary database is removed and nothing is
        // connected.
        if (steps.aborted()) {
            QFile::remove(making);
            return;
        }
    }
    steps.run([&] { ConnectDataFile(path); });
}

// Moves the recordset's current row to the highlighted palette by searching for its ID from the
// first row; the bound boxes then show that palette. Does nothing on an empty list or with no row
// highlighted.
void frmSaveFill::lstFillGroup_Click()
{
    if (lstFillGroup->count() == 0 || lstFillGroup->currentRow() < 0)
        return;
    // Its own message (the load dialog says "Chyba při změně záznamu...").
    Steps steps(QStringLiteral("Chyba při výběru záznamu..."), kSource + QStringLiteral("lstFillGroup_Click"));
    const int id = highlightedPaletteId();
    steps.run([&] { m_rsGroup->MoveFirst(); });
    steps.run([&] { m_rsGroup->Find(QStringLiteral("ID=") + QString::number(id), 0); });
    steps.run([&] {
        cmdErase->setEnabled(true);
        cmdEdit->setEnabled(true);
    });
}

// Unlocks or locks both text boxes together.
void frmSaveFill::TextEnabled(bool value)
{
    txtFillGroupName->setEnabled(value);
    txtFillGroupDescription->setEnabled(value);
}

// The list and the database buttons are locked first, so the current row cannot be moved away from
// the pending new row. AddNew starts the row the bound boxes edit; Cancel is the way out, and
// Apply stays disabled until a field changes (rsGroup_WillChangeField).
void frmSaveFill::cmdNew_Click()
{
    Steps steps(QStringLiteral("Založení nového záznamu se nepodařilo..."), kSource + QStringLiteral("cmdNew_Click"));
    if (!m_rsGroup || !m_rsGroup->isOpen())
        return;
    steps.run([&] {
        lstFillGroup->setEnabled(false);
        cmdConnectDataFile->setEnabled(false);
        cmdMakeDataFile->setEnabled(false);
    });
    steps.run([&] { m_rsGroup->AddNew(); });
    steps.run([&] {
        cmdNew->setEnabled(false);
        cmdErase->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdCancel->setEnabled(true);
        TextEnabled(true);
    });
    txtFillGroupName->setFocus();
}

// Only unlocks the boxes; Apply and Cancel are enabled by rsGroup_WillChangeField once the user
// changes a bound field.
void frmSaveFill::cmdEdit_Click()
{
    TextEnabled(true);
    cmdNew->setEnabled(false);
    cmdErase->setEnabled(false);
    cmdEdit->setEnabled(false);
    txtFillGroupName->setFocus();
    txtFillGroupName->selectAll();
}

void frmSaveFill::rsGroup_WillChangeField()
{
    // Ignored while no caller is set.
    if (!m_caller)
        return;
    cmdApply->setEnabled(true);
    cmdCancel->setEnabled(true);
    lstFillGroup->setEnabled(false);
}

// The state for choosing a palette: nothing pending, so Apply and Cancel are off and the boxes are
// locked.
void frmSaveFill::browsingState()
{
    cmdCancel->setEnabled(false);
    cmdApply->setEnabled(false);
    cmdNew->setEnabled(true);
    // Erasing and editing need a palette: with none, "&Editovat text" would lead nowhere.
    cmdErase->setEnabled(lstFillGroup->count() > 0);
    cmdEdit->setEnabled(lstFillGroup->count() > 0);
    lstFillGroup->setEnabled(true);
    cmdConnectDataFile->setEnabled(true);
    cmdMakeDataFile->setEnabled(true);
    TextEnabled(false);
}

// Acts on the recordset's edit mode: a changed existing palette (InProgress) is written and its
// list item renamed; a new palette (Add) is saved with the caller's marked fills. In any other
// mode nothing happens.
void frmSaveFill::cmdApply_Click()
{
    Steps steps(QStringLiteral("Při ukládání výplní do databáze se vyskytla chyba..."),
                kSource + QStringLiteral("cmdApply_Click"));
    if (!m_rsGroup || !m_rsGroup->isOpen())
        return;
    // The bound boxes write their texts when they lose the focus; the writes are made sure of
    // after the focus has passed through both.
    steps.run([&] {
        txtFillGroupName->setFocus();
        DoEvents();
        txtFillGroupDescription->setFocus();
        DoEvents();
        cmdApply->setFocus();
        DoEvents();
    });
    // The commits write the box texts to their fields, whatever the focus moves did.
    steps.run([&] { bindName->commit(); });
    steps.run([&] { bindDescription->commit(); });
    if (steps.aborted())
        return;

    const db::EditMode mode = m_rsGroup->editMode();
    if (mode == db::EditMode::InProgress) {
        steps.run([&] { m_rsGroup->Update(); });
        steps.run([&] {
            // The item keeps its place; only its text follows the saved name.
            if (QListWidgetItem* item = lstFillGroup->currentItem())
                item->setText(m_rsGroup->Fields(QStringLiteral("Name")).toText());
        });
        if (steps.aborted())
            return;
        browsingState();
    } else if (mode == db::EditMode::Add) {
        // A new palette needs at least one marked fill; the pending row stays, so the user can
        // mark fills and apply again.
        if (m_caller->SelectCount() == 0) {
            MsgBox(QStringLiteral("Nejsou vybrány žádné položky pro uložení."), vb::Information | vb::OKOnly,
                   QStringLiteral("Upozornění"));
            return;
        }
        // On failure saveNewPalette has already put the dialog back into adding.
        if (!saveNewPalette())
            return;
        steps.run([&] {
            // The item's UserRole holds the palette ID that the Find lookups use.
            auto* item = new QListWidgetItem(m_rsGroup->Fields(QStringLiteral("Name")).toText());
            item->setData(Qt::UserRole, m_rsGroup->Fields(QStringLiteral("ID")).toLong());
            {
                // With signals blocked, adding and selecting the item do not run
                // lstFillGroup_Click; it runs once after sorting, so the recordset follows the new
                // item.
                const QSignalBlocker blocker(lstFillGroup);
                lstFillGroup->addItem(item);
                lstFillGroup->setCurrentItem(item);
            }
            SortByUserLanguage(*lstFillGroup);
            lstFillGroup_Click();
        });
        browsingState();
        // After a save, Enter closes the dialog.
        cmdOK->setDefault(true);
    }
}

// Inside one transaction: writes the palette row first to get its ID, then one fill row per marked
// element with GroupID and OrderNumber, then the palette's Count. Example: of 5 elements, 2 and 4
// are marked and both write, giving OrderNumber 0 and 1 and Count 2; if element 4 writes nothing,
// its row is cancelled and Count is 1. Returns true only when the commit ended the transaction.
bool frmSaveFill::saveNewPalette()
{
    Steps steps(QStringLiteral("Při ukládání výplní do databáze se vyskytla chyba..."),
                kSource + QStringLiteral("cmdApply_Click"));
    db::Recordset& rs = *m_rsGroup;
    // Kept from before Update, so that an abandoned save can start the row again with the same
    // texts.
    QVariant name, description;
    steps.run([&] {
        name = rs.Fields(QStringLiteral("Name")).Value();
        description = rs.Fields(QStringLiteral("Description")).Value();
    });
    steps.run([&] { m_connection->BeginTrans(); });
    // Tells whether the palette row was written, and so whether the rollback removed it and it
    // must be started again.
    bool rowSaved = false;
    steps.run([&] {
        rs.Update();
        rowSaved = true;
    });
    int32_t groupId = 0;
    steps.run([&] { groupId = rs.Fields(QStringLiteral("ID")).toLong(); });
    steps.run([&] {
        m_rsElement = std::make_unique<db::Recordset>();
        m_rsElement->Open(kElementQuery, *m_connection, db::LockType::Optimistic);
    });

    int32_t k = 0;
    // Elements are numbered 1..ElementCount; after an aborted step n is 0 and the loop is skipped,
    // and it also stops at the first failing step.
    const int n = steps.aborted() ? 0 : m_caller->ElementCount();
    for (int i = 1; i <= n && !steps.aborted(); ++i) {
        if (m_caller->SelectValue(i) == 0)
            continue;
        db::Recordset& element = *m_rsElement;
        steps.run([&] {
            // A row left pending by a failed step of the previous element is dropped before the
            // next is added.
            dropPendingEdit(element);
            element.AddNew();
        });
        bool written = false;
        steps.run([&] { written = m_caller->FillObject(i).FillToRecordset(element); });
        if (written) {
            steps.run([&] {
                element.Fields(QStringLiteral("FillPreview"))
                    .setValue(WritePictureToRS(m_caller->DestinationPicture(i)));
            });
            steps.run([&] { element.Fields(QStringLiteral("GroupID")).setValue(groupId); });
            steps.run([&] { element.Fields(QStringLiteral("OrderNumber")).setValue(k); });
            steps.run([&] {
                element.UpdateBatch();
                // k counts only rows actually written, so OrderNumber stays gapless and ends as
                // the Count.
                ++k;
            });
        } else {
            steps.run([&] { element.CancelBatch(); });
        }
    }
    steps.run([&] {
        if (m_rsElement)
            dropPendingEdit(*m_rsElement);
    });
    steps.run([&] {
        lstFillGroup->setEnabled(true);
        cmdConnectDataFile->setEnabled(true);
        cmdMakeDataFile->setEnabled(true);
    });
    steps.run([&] {
        rs.Fields(QStringLiteral("Count")).setValue(k);
        rs.Update();
    });
    steps.run([&] { m_connection->CommitTrans(); });

    // Success needs both no aborted step and a transaction ended by CommitTrans.
    if (!steps.aborted() && !m_connection->InTransaction())
        return true;
    // Abandoned: nothing of the palette stays in the database.
    IgnoringFailure([&] { m_connection->RollbackTrans(); });
    // Closing drops the fill recordset with any row it still holds.
    if (m_rsElement)
        m_rsElement->Close();
    if (rowSaved)
        restoreAdding(name, description);
    // The dialog is still adding, so the list and the database buttons are locked again.
    lstFillGroup->setEnabled(false);
    cmdConnectDataFile->setEnabled(false);
    cmdMakeDataFile->setEnabled(false);
    return false;
}

// After the rollback, Requery reloads the rows without the removed one, and a fresh added row gets
// the user's name and description back; the bound boxes are refreshed to show it.
void frmSaveFill::restoreAdding(const QVariant& name, const QVariant& description)
{
    IgnoringFailure([&] {
        m_rsGroup->Requery();
        m_rsGroup->AddNew();
        m_rsGroup->Fields(QStringLiteral("Name")).setValue(name);
        m_rsGroup->Fields(QStringLiteral("Description")).setValue(description);
    });
    bindName->refresh();
    bindDescription->refresh();
    bindCount->refresh();
}

// Cancels a pending add or edit, reloads the palettes and returns to browsing. Does nothing
// without an open connection and a recordset.
void frmSaveFill::cmdCancel_Click()
{
    Steps steps(QStringLiteral("Příkaz se nezdařilo odvolat..."), kSource + QStringLiteral("cmdCancel_Click"));
    if (!m_connection || !m_connection->isOpen() || !m_rsGroup)
        return;
    steps.run([&] {
        if (m_rsGroup->isOpen() && m_rsGroup->editMode() != db::EditMode::None)
            m_rsGroup->CancelUpdate();
    });
    steps.run([&] { m_rsGroup->Requery(); });
    // The current row follows the list's highlighted palette again, so that the boxes and
    // "&Odstranit" act on the palette the list shows.
    steps.run([&] {
        if (QListWidgetItem* item = lstFillGroup->currentItem())
            m_rsGroup->Find(QStringLiteral("ID=") + QString::number(item->data(Qt::UserRole).toInt()), 0);
    });
    steps.run([&] { browsingState(); });
}

// Asks before deleting; after a confirmed delete the palette's fill rows and its row are deleted
// in one transaction and its list item is removed.
void frmSaveFill::cmdErase_Click()
{
    Steps steps(QStringLiteral("Při pokusu odstranit záznam vznikla chyba..."),
                kSource + QStringLiteral("cmdErase_Click"));
    if (!m_connection || !m_connection->isOpen() || !m_rsGroup)
        return;
    if (m_rsGroup->isOpen()) {
        bool valid = false;
        // Without a current row there is nothing to erase.
        steps.run([&] { valid = m_rsGroup->hasCurrentRow(); });
        if (!valid)
            return;
        // A deleted palette cannot be brought back: the user confirms it by name, and "No"
        // (the default) leaves the dialog exactly as it was.
        QString name;
        steps.run([&] { name = m_rsGroup->Fields(QStringLiteral("Name")).toText(); });
        if (steps.aborted()
            || MsgBox(QStringLiteral("Opravdu odstranit paletu „") + name + QStringLiteral("“?"),
                      vb::Question | vb::YesNo | vb::DefaultButton2, kQuestionTitle)
                != vb::Yes)
            return;
        steps.run([&] {
            // The fill recordset is closed before its rows are deleted.
            if (m_rsElement && m_rsElement->isOpen()) {
                if (m_rsElement->editMode() != db::EditMode::None)
                    cmdCancel_Click();
                m_rsElement->Close();
            }
        });
    }
    // The fill rows and the palette row go together or not at all.
    steps.run([&] { m_connection->BeginTrans(); });
    steps.run([&] {
        // The ID comes from the current row, which lstFillGroup_Click and cmdCancel_Click keep on
        // the highlighted palette.
        m_connection->Execute(QStringLiteral("DELETE FROM TFillElementParameter WHERE (GroupID = ")
                              + QString::number(m_rsGroup->Fields(QStringLiteral("ID")).toLong())
                              + QStringLiteral(")"));
    });
    steps.run([&] { m_rsGroup->Delete(); });
    steps.run([&] { m_connection->CommitTrans(); });
    // On failure the transaction is rolled back and the rows reloaded; the list keeps the item.
    if (steps.aborted() || m_connection->InTransaction()) {
        IgnoringFailure([&] { m_connection->RollbackTrans(); });
        IgnoringFailure([&] { m_rsGroup->Requery(); });
        return;
    }
    steps.run([&] { m_rsGroup->Requery(); });
    steps.run([&] {
        {
            const QSignalBlocker blocker(lstFillGroup);
            // takeItem hands the item to the caller, which frees it; signals are blocked so the
            // removal does not move the recordset.
            delete lstFillGroup->takeItem(lstFillGroup->currentRow());
        }
        if (lstFillGroup->count() > 0) {
            selectFirstPalette();
        } else {
            // With no palette left, nothing can be applied, erased, edited or cancelled.
            cmdApply->setEnabled(false);
            cmdErase->setEnabled(false);
            cmdEdit->setEnabled(false);
            cmdCancel->setEnabled(false);
        }
    });
    steps.run([&] {
        cmdNew->setEnabled(true);
        lstFillGroup->setFocus();
    });
}

// A pending add or edit (Cancel enabled) is cancelled before closing, so closing never writes
// unsaved changes.
void frmSaveFill::cmdOK_Click()
{
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
    close();
}
