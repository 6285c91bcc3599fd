/*
 * Dialog that loads fills from a palette database into the caller's fill records. Connecting opens
 * the file, reads the palette rows (TFillGroup, by name) into a group recordset and lists them.
 * Choosing a list row moves that recordset to the palette with the row's ID; while the preview box
 * is ticked, MakePreview opens that palette's fill rows (TFillElementParameter) and stacks one
 * picture tile per row in a scrollable column. Apply uses the same fill-row recordset to hand
 * rows, in order, to the caller's marked records. Each action runs its work in a Steps built with
 * its own error message.
 */
#include "palette/frmLoadFill.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/services/FileDialog.h"
#include "common/services/MessageBox.h"
#include "common/services/System.h"
#include "common/Steps.h"
#include "fill/CFill.h"
#include "fill/mDBMakeFillPreview.h"
#include "palette/FillPaletteCaller.h"
#include "palette/mPaletteDataFile.h"
#include "palette/TwipsGeometry.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Prefix of the source names given to each method's Steps.
const QString kSource = QStringLiteral("Tintomatique.frmLoadFill.");
// Palettes are read in name order, the order the list shows them.
const QString kGroupQuery = QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name");

// The palette's fill rows in stored order; the ID is written as a plain number: 7 gives
// "...(GroupID =7)ORDER BY OrderNumber".
QString elementQuery(int32_t groupId)
{
    return QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter Where (GroupID =")
        + QString::number(groupId) + QStringLiteral(")ORDER BY OrderNumber");
}

bool hasValidRow(const db::Recordset* rs)
{
    // True only for an open recordset with rows and a current row; a null pointer counts as no
    // row, so m_rsGroup can be passed before any database is connected.
    return rs && rs->isOpen() && rs->RecordCount() > 0 && rs->hasCurrentRow();
}

// The 16 × 16 size-grip picture of the panel's bottom-right corner.
QPixmap hornPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int i = 0; i < 3; ++i) {
        // Three ridges at d = 3, 7 and 11 pixels from the corner, each a white diagonal with a
        // grey one a pixel nearer the corner.
        const int d = 4 * i + 3;
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(15 - d, 15, 15, 15 - d);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(16 - d, 15, 15, 16 - d);
    }
    return pixmap;
}

// A check box's value as the dialog stores it: 0 unticked, 1 ticked, 2 grey.
int checkValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

Qt::CheckState checkStateOf(int value)
{
    // The inverse of checkValue; any value other than 1 or 2 reads as unticked.
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

template <class W> W* named(W* w, const char* name)
{
    // Sets the object name and returns the same widget, so a widget is made and named in one
    // expression.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

frmLoadFill::frmLoadFill()
    : PaletteDialog(QStringLiteral("frmLoadFill"), QStringLiteral("Načtení výplní z databáze..."))
{
    setSizeGripEnabled(false);

    // Geometry is given in twips; Form_Resize later stretches most of it to the window.
    caption(QStringLiteral("Zdrojová databáze..."), "Label1", this, 0, 0, 1575, 255);
    txtDataFile = named(new QPlainTextEdit(this), "txtDataFile");
    txtDataFile->setReadOnly(true);
    SetTwips(txtDataFile, 0, 240, 4935, 615);
    cmdConnectDataFile = named(new QPushButton(QStringLiteral("Připojit..."), this), "cmdConnectDataFile");
    cmdConnectDataFile->setToolTip(QStringLiteral("Umožní vybrat existující databázi s paletami výplní"));
    SetTwips(cmdConnectDataFile, 5040, 240, 885, 615);
    caption(QStringLiteral("Název skupiny..."), "Label2", this, 0, 960, 1935, 255);
    lstFillGroup = named(new QListWidget(this), "lstFillGroup");
    SetTwips(lstFillGroup, 0, 1200, 1935, 3375);

    picCMD = named(new QWidget(this), "picCMD");
    SetTwips(picCMD, 2040, 930, 3975, 3975);
    caption(QStringLiteral("Popis..."), "Label3", picCMD, 0, 30, 855, 255);
    makeDescription(picCMD, 0, 270, 3855, 735);
    txtFillGroupDescription->setReadOnly(true);
    txtFillGroupDescription->setToolTip(QStringLiteral("Popis asociovaný s paletou"));
    QLabel* Label4 = caption(QStringLiteral("Počet výplní..."), "Label4", picCMD, 1920, 30, 1020, 195);
    makeCount(picCMD, 3000, 0, 255, 255);

    fraMainPreview = named(new QGroupBox(QStringLiteral("Náhled"), picCMD), "fraMainPreview");
    SetFrameLook(fraMainPreview);
    fraMainPreview->setToolTip(QStringLiteral("Kompletní seřazená paleta"));
    SetTwips(fraMainPreview, 0, 1080, 1695, 2655);
    picMainPreview = named(new QWidget(fraMainPreview), "picMainPreview");
    SetTwips(picMainPreview, 120, 240, 1455, 1935);
    picGroupElement = named(new QWidget(picMainPreview), "picGroupElement");
    SetTwips(picGroupElement, 0, 0, 1455, 495);
    // The hidden template tile: MakePreview copies its left, width and height for every tile and
    // stacks tiles below it. It is never in picElement, so destroyTiles keeps it; tiles are
    // indexed from 1 after its 0.
    picElementTemplate = named(new QLabel(picGroupElement), "picElement");
    picElementTemplate->setProperty("Index", 0);
    SetTwips(picElementTemplate, 0, 0, 1455, 375);
    picElementTemplate->hide();
    vsPreview = named(new QScrollBar(Qt::Vertical, picCMD), "vsPreview");
    SetTwips(vsPreview, 1800, 1200, 495, 2535);

    chkPreview = named(new QCheckBox(QStringLiteral("&Náhled"), picCMD), "chkPreview");
    chkPreview->setToolTip(QStringLiteral("Zobrazí v náhledu vybranou paletu"));
    SetTwips(chkPreview, 2400, 1200, 1455, 495);
    cmdApply = named(new QPushButton(QStringLiteral("&Použít"), picCMD), "cmdApply");
    cmdApply->setToolTip(QStringLiteral("Aplikuje zvolenou paletu na označené zástupce výplní"));
    SetTwips(cmdApply, 2400, 1800, 1455, 495);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), picCMD), "cmdOK");
    cmdOK->setToolTip(QStringLiteral("Aplikuje zvolenou paletu a uzavře formulář"));
    cmdOK->setDefault(true);
    SetTwips(cmdOK, 2400, 2400, 1455, 495);
    cmdCancel = named(new QPushButton(QStringLiteral("&Storno"), picCMD), "cmdCancel");
    cmdCancel->setToolTip(QStringLiteral("Uzavře formulář"));
    SetTwips(cmdCancel, 2400, 3000, 1455, 495);
    imgHorn = named(new QLabel(picCMD), "imgHorn");
    imgHorn->setPixmap(hornPicture());
    SetTwips(imgHorn, 3240, 3600, 240, 240);

    connect(cmdConnectDataFile, &QPushButton::clicked, this, &frmLoadFill::cmdConnectDataFile_Click);
    // currentRowChanged fires for changes made by code as well as by the user, so listing palettes
    // also selects one in the recordset.
    connect(lstFillGroup, &QListWidget::currentRowChanged, this, &frmLoadFill::lstFillGroup_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmLoadFill::cmdApply_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadFill::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoadFill::cmdCancel_Click);
    // clicked, not stateChanged: only the user's clicks call chkPreview_Click, so code that sets
    // the state calls it itself, as Form_Load does.
    connect(chkPreview, &QCheckBox::clicked, this, &frmLoadFill::chkPreview_Click);
    connect(vsPreview, &QScrollBar::valueChanged, this, &frmLoadFill::vsPreview_Change);
    fitCaptions(Label4);
}

frmLoadFill::~frmLoadFill() = default;

void frmLoadFill::startShowing()
{
    PaletteDialog::startShowing();
    // Tiles from an earlier showing are removed, and the preview box, buttons and size go back to
    // their first state.
    destroyTiles();
    chkPreview->setTristate(false);
    chkPreview->setCheckState(Qt::Checked);
    chkPreview->setEnabled(true);
    fraMainPreview->setEnabled(true);
    picMainPreview->show();
    cmdApply->setEnabled(true);
    cmdCancel->setEnabled(true);
    resize(TwipsToPixels(6495), TwipsToPixels(4965));
}

void frmLoadFill::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; Form_Resize then fits the controls to the new inner
    // size.
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmLoadFill::Form_Load()
{
    Steps steps(QStringLiteral("Při inicializaci formuláře vznikla chyba..."), kSource + QStringLiteral("Form_Load"));
    steps.run([&] { takeCallerOffTop(); });
    // The stored database is connected before the preview setting is applied, so applying it can
    // preview the palette just selected.
    steps.run([&] { ConnectDataFile(DataFileSetting()); });
    steps.run([&] {
        bool ok = false;
        const int value = ShowPreviewSetting().trimmed().toInt(&ok);
        // The stored setting must be the number 0, 1 or 2 (unticked, ticked, grey); any other
        // value stops with an error.
        if (!ok)
            throw Error(ErrNo::TypeMismatch, QStringLiteral("Neshoda typů: hodnota ShowPreview není číslo."));
        if (value < 0 || value > 2)
            throw Error(380, QStringLiteral("Neplatná hodnota vlastnosti."));
        // Only a differing value changes the box. Tristate is allowed only for 2, so a grey box
        // can be shown. setCheckState emits no clicked, hence the explicit chkPreview_Click.
        if (value != checkValue(chkPreview)) {
            chkPreview->setTristate(value == 2);
            chkPreview->setCheckState(checkStateOf(value));
            chkPreview_Click();
        }
    });
}

void frmLoadFill::Form_Unload()
{
    Steps steps(QStringLiteral("Při uzavírání formuláře vznikla chyba..."), kSource + QStringLiteral("Form_Unload"));
    // Mirrors Form_Load: the connected database and the box's 0/1/2 value are saved for the next
    // opening, then the caller gets its top place back.
    steps.run([&] { SaveDataFileSetting(m_dataFile); });
    steps.run([&] { SaveShowPreviewSetting(checkValue(chkPreview)); });
    steps.run([&] { giveCallerTopBack(); });
}

bool frmLoadFill::ConnectDataFile(const QString& path)
{
    if (!mayConnect(path))
        return false;
    Steps steps(QStringLiteral("Databázi \"") + path + QStringLiteral("\" se nezdařilo otevřít!"),
                kSource + QStringLiteral("ConnectDataFile"));
    // The new connection and recordset stay local until both have opened; the dialog's members are
    // untouched before adoptDatabase.
    auto connection = std::make_unique<db::Connection>();
    auto rs = std::make_unique<db::Recordset>();
    // A file that does not open is reported through the steps, one that opens but holds no
    // palettes by the box about an invalid file (a locked one through the steps, whose Retry
    // tries again). The save dialog reports the two the other way round (each keeps its own
    // messages for the same failures).
    steps.run([&] { connection->Open(path); });
    if (steps.aborted()) {
        chkPreview->setEnabled(false);
        return false;
    }
    if (!ConnectingStep(steps, path, [&] { rs->Open(kGroupQuery, *connection, db::LockType::ReadOnly); }))
        return false;

    // The remaining steps run inside a lambda, so one abort check covers them all and a failure
    // anywhere leaves the preview box disabled.
    const bool done = [&] {
        steps.run([&] { adoptDatabase(std::move(connection), std::move(rs)); });
        steps.run([&] { listPalettes(); });
        steps.run([&] {
            // Moving first is guarded because an empty palette table has no row to move to.
            if (m_rsGroup->RecordCount() > 0)
                m_rsGroup->MoveFirst();
        });
        steps.run([&] { showDataFile(path); });
        steps.run([&] { chkPreview->setEnabled(true); });
        steps.run([&] {
            // An empty database is told once and leaves Apply, Preview and Cancel disabled, so OK,
            // which applies only while Apply is enabled, just closes.
            if (lstFillGroup->count() > 0) {
                cmdApply->setEnabled(true);
                cmdCancel->setEnabled(true);
                selectFirstPalette();
            } else {
                MsgBox(QStringLiteral("V databázi nejsou uloženy žádné data"), vb::Information | vb::OKOnly,
                       QStringLiteral("Upozornění..."));
                cmdApply->setEnabled(false);
                chkPreview->setEnabled(false);
                cmdCancel->setEnabled(false);
            }
        });
        return !steps.aborted();
    }();
    if (!done)
        chkPreview->setEnabled(false);
    return done;
}

void frmLoadFill::lstFillGroup_Click()
{
    // currentRowChanged also reports -1 when the list is cleared; there is then no palette to
    // select.
    if (lstFillGroup->count() == 0 || lstFillGroup->currentRow() < 0)
        return;
    // Its own message (the save dialog says "Chyba při výběru záznamu...").
    Steps steps(QStringLiteral("Chyba při změně záznamu..."), kSource + QStringLiteral("lstFillGroup_Click"));
    const int id = highlightedPaletteId();
    // Find begins at the first row, wherever the recordset stood after the previous choice.
    steps.run([&] { m_rsGroup->MoveFirst(); });
    steps.run([&] { m_rsGroup->Find(QStringLiteral("ID=") + QString::number(id), 0); });
    steps.run([&] {
        // Without a preview the fill rows are closed. Apply opens them only when they are closed,
        // so it reads the newly chosen palette, not the one last previewed.
        if (chkPreview->checkState() == Qt::Checked)
            MakePreview();
        else if (m_rsElement && m_rsElement->isOpen())
            m_rsElement->Close();
    });
}

void frmLoadFill::cmdApply_Click()
{
    Steps steps(QStringLiteral("Načtení výplní z databáze se nepodařilo..."),
                kSource + QStringLiteral("cmdApply_Click"));
    bool valid = false;
    steps.run([&] { valid = hasValidRow(m_rsGroup.get()); });
    if (!valid)
        return;

    // A palette without a stored count (never completed) asks nothing.
    bool ask = false;
    // Asks only when more records are marked than the palette stores: 5 marked against a Count of
    // 3 asks, and a null Count never asks.
    steps.run([&] {
        const db::Field count = m_rsGroup->Fields(QStringLiteral("Count"));
        ask = !count.isNull() && m_caller->SelectCount() > count.toLong();
    });
    if (steps.aborted())
        return;
    if (ask
        && MsgBox(QStringLiteral("Počet vybraných výplní je větší nežli počet výplní v databázi.")
                      + QStringLiteral("\r\n") + QStringLiteral("Chcete přesto v příkazu pokračovat?"),
                  vb::Question | vb::YesNo, QStringLiteral("Upozornění..."))
            != vb::Yes)
        return;

    // Rows MakePreview left open for this palette are reused; closed rows are opened for the value
    // in the group row's first field.
    steps.run([&] {
        if (!m_rsElement)
            m_rsElement = std::make_unique<db::Recordset>();
        if (!m_rsElement->isOpen())
            m_rsElement->Open(elementQuery(m_rsGroup->Fields(0).toLong()), *m_connection, db::LockType::ReadOnly);
    });
    // A palette without fill rows has nothing to give.
    steps.run([&] {
        if (m_rsElement->RecordCount() > 0)
            m_rsElement->MoveFirst();
    });
    // Caller elements are numbered from 1. Unmarked ones are skipped without moving the rows, so
    // rows go to marked elements in order: with elements 1, 3 and 4 marked and two rows, 1 gets
    // the first, 3 the second and 4 nothing.
    const int n = m_caller->ElementCount();
    for (int i = 1; i <= n && !steps.aborted(); ++i) {
        bool give = false;
        steps.run([&] { give = m_caller->SelectValue(i) != 0 && !m_rsElement->Eof(); });
        if (!give)
            continue;
        steps.run([&] { m_caller->FillObject(i).FillFromRecordset(*m_rsElement); });
        steps.run([&] { m_rsElement->MoveNext(); });
    }
}

void frmLoadFill::cmdOK_Click()
{
    // Apply is disabled for a database without palettes; OK then only closes.
    if (cmdApply->isEnabled())
        cmdApply_Click();
    close();
}

void frmLoadFill::cmdCancel_Click()
{
    close();
}

void frmLoadFill::chkPreview_Click()
{
    // Unticked and grey both hide the preview; only a ticked box builds it.
    if (chkPreview->checkState() == Qt::Checked) {
        MakePreview();
    } else {
        picMainPreview->hide();
        fraMainPreview->setEnabled(false);
    }
}

void frmLoadFill::destroyTiles()
{
    // Only created tiles are deleted; the template stays for the next preview.
    for (QLabel* tile : picElement)
        delete tile;
    picElement.clear();
}

void frmLoadFill::MakePreview()
{
    Steps steps(QStringLiteral("Vytvoření náhledu se nezdařilo..."), kSource + QStringLiteral("MakePreview"));
    // Old tiles go and the preview is hidden first, so each early return below leaves an empty,
    // hidden preview, not another palette's tiles.
    steps.run([&] { destroyTiles(); });
    steps.run([&] {
        picMainPreview->hide();
        fraMainPreview->setEnabled(false);
    });
    bool valid = false;
    steps.run([&] { valid = hasValidRow(m_rsGroup.get()); });
    if (!valid || steps.aborted())
        return;

    const double height = Twips(picElementTemplate).height();
    // The template is lifted one tile pitch (height plus a fifth) above the column top, so the
    // first tile, placed a pitch below it, lands at 0: with a height of 375 the template sits at
    // -450 and tiles at 0, 450, 900.
    steps.run([&] { SetTwipsTop(picElementTemplate, -(height / 5 + height)); });
    // An open recordset is closed and reopened, since it may still hold another palette's rows.
    steps.run([&] {
        if (!m_rsElement)
            m_rsElement = std::make_unique<db::Recordset>();
        else if (m_rsElement->isOpen())
            m_rsElement->Close();
    });
    steps.run(
        [&] { m_rsElement->Open(elementQuery(m_rsGroup->Fields(0).toLong()), *m_connection, db::LockType::ReadOnly); });
    bool empty = true;
    steps.run([&] { empty = m_rsElement->RecordCount() == 0; });
    if (empty || steps.aborted())
        return;

    steps.run([&] { m_rsElement->MoveFirst(); });
    QLabel* previous = picElementTemplate;
    while (!steps.aborted() && m_rsElement->isOpen() && !m_rsElement->Eof()) {
        QLabel* tile = nullptr;
        steps.run([&] {
            tile = named(new QLabel(picGroupElement), "picElement");
            tile->setProperty("Index", int(picElement.size()) + 1);
            tile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            tile->setFrameShape(QFrame::Box);
            tile->setAutoFillBackground(true);
            picElement.append(tile);
            const QRectF t = Twips(picElementTemplate);
            SetTwips(tile, t.left(), Twips(previous).top() + t.height() + t.height() / 5, t.width(), t.height());
            // The column grows to the bottom of the last tile, the height SetScroll compares with
            // the visible area.
            SetTwipsHeight(picGroupElement, Twips(tile).top() + Twips(tile).height());
        });
        if (tile) {
            steps.run([&] {
                tile->setPixmap(
                    QPixmap::fromImage(ReadPictureFromRS(m_rsElement->Fields(QStringLiteral("FillPreview")))));
            });
            steps.run([&] { tile->show(); });
            previous = tile;
        }
        // When MoveNext fails the loop stops, instead of building tiles for the same row again.
        bool moved = false;
        steps.run([&] {
            m_rsElement->MoveNext();
            moved = true;
        });
        if (!moved)
            break;
    }
    if (steps.aborted())
        return;
    fraMainPreview->setEnabled(true);
    picMainPreview->show();
    SetScroll();
}

double frmLoadFill::vsValue() const
{
    // The scrollbar counts up from 0 while the column's top moves up, so a value of 450 is a top
    // of -450; setVsValue rounds and negates the other way.
    return -double(vsPreview->value());
}

void frmLoadFill::setVsValue(double value)
{
    vsPreview->setValue(-int(std::lround(value)));
}

void frmLoadFill::SetScroll()
{
    Steps steps(QStringLiteral("Při změně nastavení posuvníků vznikla chyba.."), kSource + QStringLiteral("SetScroll"));
    // Each new layout starts scrolled to the top.
    steps.run([&] { setVsValue(0); });
    steps.run([&] {
        const double column = Twips(picGroupElement).height();
        const double inner = InnerTwipsHeight(picMainPreview);
        if (column > inner) {
            const double h = Twips(picElementTemplate).height();
            vsPreview->setEnabled(true);
            setVsValue(0);
            // The range is how far the column overhangs the visible area, in twips: a column of
            // 1800 in 1455 gives 0 to 345. A line step is one tile pitch, a page step the visible
            // height.
            vsPreview->setRange(0, -int(std::lround(inner - column)));
            vsPreview->setSingleStep(int(std::lround(h / 5 + h)));
            vsPreview->setPageStep(int(std::lround(inner)));
        } else {
            // A column that fits needs no scrolling; the value is already 0, so it stays at the
            // top.
            vsPreview->setEnabled(false);
        }
    });
}

void frmLoadFill::vsPreview_Change()
{
    SetTwipsTop(picGroupElement, vsValue());
}

void frmLoadFill::Form_Resize()
{
    Steps steps(QStringLiteral("Při úpravě velikosti prvků vznikla chyba.."), kSource + QStringLiteral("Form_Resize"));
    // Sizes are worked out in twips of the inner area. Later steps read positions set by earlier
    // ones, so their order matters.
    const double W = InnerTwipsWidth(this);
    const double H = InnerTwipsHeight(this);
    // The list takes W / 2.7 of the width (6375 twips give about 2361), and the right panel starts
    // 50 twips after it.
    steps.run([&] { SetTwipsWidth(lstFillGroup, NonNegative(W / 2.7)); });
    steps.run([&] { SetTwipsLeft(picCMD, Twips(lstFillGroup).width() + 50); });
    steps.run([&] { SetTwipsHeight(picCMD, NonNegative(H - Twips(picCMD).top())); });
    steps.run([&] { SetTwipsWidth(picCMD, NonNegative(W - Twips(picCMD).left())); });
    // The preview frame and the scrollbar reach down to the panel's inner bottom, so picCMD's
    // height is set before them.
    steps.run(
        [&] { SetTwipsHeight(fraMainPreview, NonNegative(InnerTwipsHeight(picCMD) - Twips(fraMainPreview).top())); });
    steps.run([&] {
        const double top = Twips(picMainPreview).top();
        // The picture area keeps its top offset above it and half that offset below: a top of 240
        // in a frame of 2655 leaves 2295.
        SetTwipsHeight(picMainPreview, NonNegative(Twips(fraMainPreview).height() - top - top / 2));
    });
    steps.run([&] { SetTwipsHeight(vsPreview, NonNegative(InnerTwipsHeight(picCMD) - Twips(vsPreview).top())); });
    steps.run([&] { SetTwipsHeight(lstFillGroup, NonNegative(H - Twips(lstFillGroup).top())); });
    // The size grip is pinned to the panel's bottom-right corner.
    steps.run([&] { SetTwipsLeft(imgHorn, NonNegative(InnerTwipsWidth(picCMD) - Twips(imgHorn).width())); });
    steps.run([&] { SetTwipsTop(imgHorn, NonNegative(InnerTwipsHeight(picCMD) - Twips(imgHorn).height())); });
    steps.run([&] {
        SetTwipsWidth(txtFillGroupDescription,
                      NonNegative(InnerTwipsWidth(picCMD) - Twips(txtFillGroupDescription).left() - 50));
    });
    // The path box leaves 1000 twips for the Connect button, which is placed 50 twips after it.
    steps.run([&] { SetTwipsWidth(txtDataFile, NonNegative(W - 1000)); });
    steps.run([&] { SetTwipsLeft(cmdConnectDataFile, Twips(txtDataFile).width() + 50); });
    steps.run([&] { SetTwipsWidth(chkPreview, NonNegative(InnerTwipsWidth(picCMD) - Twips(chkPreview).left() - 50)); });
    // The three buttons take the preview box's width.
    steps.run([&] {
        const double width = Twips(chkPreview).width();
        SetTwipsWidth(cmdApply, width);
        SetTwipsWidth(cmdOK, width);
        SetTwipsWidth(cmdCancel, width);
    });
    // The visible preview height may have changed, so the scrollbar range is worked out again.
    steps.run([&] { SetScroll(); });
}
