/*
 * A non-modal dialog kept as one shared instance: Open creates it when none exists, Shared only
 * returns it, and closing or deleting it clears the pointer. Its row widgets sit in m_element,
 * index 0 being a hidden template, inside picElementGroup, which the scroll bar moves up and down
 * within picMain; a row builds its parts only once it is scrolled into view. While m_busy is set,
 * closing is deferred, events can be refused, and the window is let to answer at most once every
 * 25 ms.
 */
#include "replace/frmEditGraphic.h"

#include "common/services/System.h"
#include "common/Steps.h"
#include "controls/frmAbout.h"
#include "controls/ImageBox.h"
#include "controls/LineControl.h"
#include "controls/NoFocusButton.h"
#include "controls/SystemColor.h"
#include "fill/CFill.h"
#include "palette/frmLoadFill.h"
#include "palette/frmSaveFill.h"
#include "replace/ColorElement.h"
#include "replace/EditGraphicPictures.h"
#include "resources/ResPicture.h"

#include <algorithm>
#include <chrono>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {
// Each handler appends its own name to this prefix to name the procedure in its reports, for
// example "Form_Load".
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");

// Twips to pixels, once, here.
int tw(double twips)
{
    // All geometry below is written in twips and turned into pixels only through this function.
    return TwipsToPixels(twips);
}

QRect twRect(int left, int top, int width, int height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// Sets the object name and hands the widget back, so it can be created, named and stored in one
// expression.
template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// How often a long command lets the window answer (repaint, clicks) while it works.
constexpr qint64 kYieldEveryMs = 25;

// A QPointer becomes null by itself when the dialog is deleted, which happens on close because of
// WA_DeleteOnClose.
QPointer<frmEditGraphic> g_shared;
}  // namespace

frmEditGraphic* frmEditGraphic::Shared()
{
    return g_shared.data();
}

// Creates a dialog on the first call and again after the previous one was closed, since closeEvent
// clears g_shared.
frmEditGraphic& frmEditGraphic::Open()
{
    if (!g_shared)
        g_shared = new frmEditGraphic();
    return *g_shared;
}

frmEditGraphic::frmEditGraphic(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditGraphic"));
    SetDialogFont(this);
    // Each close deletes the dialog, so an Open after it builds new controls and rows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setModal(false);
    UpdateCaption();
    setWindowIcon(QIcon(QPixmap::fromImage(LoadResPicture(respic::Icon))));
    // 7470 by 5175 twips, the size the layout below is laid out for.
    resize(tw(7470), tw(5175));
    buildControls();
    Form_Load();
}

frmEditGraphic::~frmEditGraphic()
{
    // The rows raise LostFocus while they go: not to this half-destroyed dialog.
    for (ColorElement* element : m_element)
        disconnect(element, nullptr, this, nullptr);
    // The rows are deleted last to first, so the template at index 0 goes last.
    for (auto it = m_element.rbegin(); it != m_element.rend(); ++it)
        delete *it;
    m_element.clear();
    // Comparing first leaves alone a newer dialog that Open may have made after this one was
    // closed.
    if (g_shared == this)
        g_shared = nullptr;
}

void frmEditGraphic::buildControls()
{
    picLoadStatus = named(new QWidget(this), "picLoadStatus");
    picLoadStatus->setGeometry(twRect(0, 120, 3615, 495));
    picLoadStatus->setAutoFillBackground(true);
    QPalette statusPalette = picLoadStatus->palette();
    statusPalette.setColor(QPalette::Window, QColor(224, 224, 224));
    picLoadStatus->setPalette(statusPalette);
    picLoadStatus->hide();
    lblLoadStatus = named(new QLabel(QStringLiteral("Načitám..."), picLoadStatus), "lblLoadStatus");
    lblLoadStatus->setGeometry(twRect(120, 120, 3255, 255));

    chkSelAll = named(new QCheckBox(QStringLiteral("&Vše"), this), "chkSelAll");
    chkSelAll->setGeometry(twRect(0, 240, 615, 255));
    chkSelAll->setToolTip(QStringLiteral("Označí všechny načtené zástupce"));
    Label2 = named(new QLabel(QStringLiteral("Aktuální výplň"), this), "Label2");
    Label2->setGeometry(twRect(720, 240, 1215, 375));
    Label3 = named(new QLabel(QStringLiteral("Nová výplň"), this), "Label3");
    Label3->setGeometry(twRect(2400, 240, 1215, 375));
    for (QLabel* heading : {Label2, Label3})
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Four separators at 720, 1920, 2400 and 3600 twips, running from 120 to 600 twips, on either
    // side of the two headings' columns.
    LineControl** lines[] = {&Line1, &Line2, &Line3, &Line4};
    const int lineX[] = {720, 1920, 2400, 3600};
    for (int k = 0; k < 4; ++k) {
        *lines[k] = new LineControl(QStringLiteral("Line%1").arg(k + 1), syscolor::ButtonShadow, this);
        (*lines[k])->setLine(tw(lineX[k]), tw(120), tw(lineX[k]), tw(600));
    }

    cmdAdd = named(new QPushButton(QStringLiteral("&Přidat"), this), "cmdAdd");
    cmdAdd->setGeometry(twRect(3720, 120, 680, 495));
    cmdAdd->setToolTip(
        QStringLiteral("Prohledá označené grafické objekty a přidá zástupce jejich výplní do formuláře"));
    cmdRemove = named(new NoFocusButton(this), "cmdRemove");
    cmdRemove->setGeometry(twRect(4500, 120, 675, 495));
    cmdRemove->setToolTip(QStringLiteral("Zobrazí nabídku na odstranění zástupců výplní z formuláře"));
    cmdRecolour = named(new QPushButton(QStringLiteral("Pře&barvit"), this), "cmdRecolour");
    cmdRecolour->setGeometry(twRect(5280, 120, 2175, 495));
    cmdRecolour->setToolTip(QStringLiteral("Aplikuje na grafické objekty nové (označené) výplně"));
    // "Pře&barvit" and both database buttons start disabled.
    cmdRecolour->setEnabled(false);

    frameMain = named(new QGroupBox(this), "frameMain");
    frameMain->setGeometry(twRect(0, 600, 5200, 4095));
    picMain = named(new QWidget(frameMain), "picMain");
    picMain->setGeometry(twRect(120, 240, 4455, 2895));
    picElementGroup = named(new QWidget(picMain), "picElementGroup");
    picElementGroup->setGeometry(twRect(0, 0, 4455, 630));
    // The rows keep their places when the list grows under them as a scan adds rows: only the
    // part newly uncovered is painted, not the rows already on screen.
    picElementGroup->setAttribute(Qt::WA_StaticContents);
    vs = named(new QScrollBar(Qt::Vertical, frameMain), "vs");
    vs->setGeometry(twRect(4680, 240, 375, 2295));
    // eventFilter passes wheel events over picMain on to the scroll bar.
    picMain->installEventFilter(this);  // the mouse wheel over the rows scrolls them

    // The template row: never shown, never stands for shapes.
    auto* templ = new ColorElement(picElementGroup);
    // With the template at index 0, row widget k is row k of the list, counted from 1.
    templ->setObjectName(QStringLiteral("Element(0)"));
    templ->move(0, 0);
    templ->hide();
    m_element.push_back(templ);

    nfbUP = named(new NoFocusButton(this), "nfbUP");
    nfbUP->setGeometry(twRect(5280, 720, 615, 495));
    nfbUP->setToolTip(QStringLiteral("Přesune aktivní prvek o jednu úroveň výše"));
    Label1 = named(new QLabel(QStringLiteral("Pořadí"), this), "Label1");
    Label1->setGeometry(twRect(5280, 1320, 615, 255));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nfbDown = named(new NoFocusButton(this), "nfbDown");
    nfbDown->setGeometry(twRect(5280, 1600, 615, 495));
    nfbDown->setToolTip(QStringLiteral("Přesune aktivní prvek o jednu úroveň níže"));

    Frame1 = named(new QGroupBox(QStringLiteral("Zobrazit"), this), "Frame1");
    SetFrameLook(Frame1);
    Frame1->setGeometry(twRect(6000, 720, 1455, 1375));
    const QString viewCaptions[] = {QStringLiteral("Vš&e"), QStringLiteral("&Označené"), QStringLiteral("N&eoznačené")};
    const QString viewTips[] = {QStringLiteral("Zobrazí všechny zástupce"),
                                QStringLiteral("Zobrazí pouze označené zástupce "),
                                QStringLiteral("Zobrazí pouze neoznačené zástupce ")};
    for (int k = 0; k < 3; ++k) {
        optView[k] = new QRadioButton(viewCaptions[k], Frame1);
        optView[k]->setObjectName(QStringLiteral("optView(%1)").arg(k));
        optView[k]->setGeometry(twRect(120, 240 + 360 * k, 1215, 255));
        optView[k]->setToolTip(viewTips[k]);
    }
    // The checked option, at index 0, matches RowView::All; index k of optView is also the RowView
    // value k, which the clicked handlers below rely on.
    optView[0]->setChecked(true);

    fData = named(new QGroupBox(QStringLiteral("Databáze výplní"), this), "fData");
    SetFrameLook(fData);
    fData->setGeometry(twRect(5280, 2160, 2175, 1455));
    cmdFromDatabase = named(new QPushButton(QStringLiteral("&Načíst... "), fData), "cmdFromDatabase");
    cmdFromDatabase->setGeometry(twRect(120, 240, 1935, 495));
    cmdFromDatabase->setToolTip(QStringLiteral("Zobrazí dialog pro výběr palety nových výplní z databáze"));
    cmdFromDatabase->setEnabled(false);
    cmdToDatabase = named(new QPushButton(QStringLiteral("&Uložit/Editovat..."), fData), "cmdToDatabase");
    cmdToDatabase->setGeometry(twRect(120, 840, 1935, 495));
    cmdToDatabase->setToolTip(
        QStringLiteral("Zobrazí dialog pro možnost uložení označených výplní jako nové palety do databáze"));
    cmdToDatabase->setEnabled(false);

    cmdClose = named(new QPushButton(QStringLiteral("&Konec"), this), "cmdClose");
    cmdClose->setGeometry(twRect(5280, 3720, 2175, 495));
    cmdClose->setToolTip(QStringLiteral("Uzavře formulář"));

    imgBW = named(new ImageBox(this), "imgBW");
    imgBW->setGeometry(twRect(5910, 4320, 870, 690));
    imgBW->setStretch(true);
    imgBW->setPicture(editpic::LogoPicture(false));
    imgBW->hide();
    imgCL = named(new ImageBox(this), "imgCL");
    imgCL->setGeometry(twRect(5910, 4320, 915, 750));
    imgCL->setStretch(true);
    imgCL->setPicture(editpic::LogoPicture(true));
    imgCL->hide();
    imgVrelLogo = named(new ImageBox(this), "imgVrelLogo");
    imgVrelLogo->setGeometry(twRect(5910, 4320, 870, 690));
    imgVrelLogo->setStretch(true);
    imgVrelLogo->setPicture(imgBW->Picture());
    imgVrelLogo->setMouseTracking(true);
    imgVrelLogo->setCursor(Qt::PointingHandCursor);
    // The logo is watched for mouse moves, leaving and button releases, handled in eventFilter.
    imgVrelLogo->installEventFilter(this);
    imgHorn = named(new ImageBox(this), "imgHorn");
    imgHorn->setGeometry(twRect(7200, 4920, 240, 240));
    imgHorn->setPicture(editpic::SizeGripPicture());
    imgHorn->setStretch(true);

    mnuRemove = named(new QMenu(QStringLiteral("Ostranit"), this), "mnuRemove");
    mnuRemoveActive = mnuRemove->addAction(QStringLiteral("&Aktuální"));
    mnuRemoveActive->setObjectName(QStringLiteral("mnuRemoveActive"));
    mnuRemoveNoSelect = mnuRemove->addAction(QStringLiteral("&Neoznačené"));
    mnuRemoveNoSelect->setObjectName(QStringLiteral("mnuRemoveNoSelect"));
    mnuRemoveSelect = mnuRemove->addAction(QStringLiteral("&Označené"));
    mnuRemoveSelect->setObjectName(QStringLiteral("mnuRemoveSelect"));
    mnuRemoveAll = mnuRemove->addAction(QStringLiteral("&Vše"));
    mnuRemoveAll->setObjectName(QStringLiteral("mnuRemoveAll"));

    // Where the font needs more room than the layout gave a text, the control widens, and
    // what holds it with it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblLoadStatus, chkSelAll, Label2, Label3, Label1, cmdAdd, cmdRecolour,
                                         optView[0], optView[1], optView[2], cmdFromDatabase, cmdToDatabase, cmdClose})
        WidenForText(control);
    // The holders come after the controls inside them and the dialog itself comes last, so each
    // one is widened around contents already widened.
    for (QWidget* holder : std::initializer_list<QWidget*>{picLoadStatus, Frame1, fData, this})
        WidenToHold(holder);
    // A heading wider than its column passes over the column's lines, not under them.
    Label2->raise();
    Label3->raise();

    // "&Přidat" first in the tab order.
    setTabOrder(cmdAdd, cmdRecolour);
    setTabOrder(cmdRecolour, chkSelAll);

    connect(cmdAdd, &QPushButton::clicked, this, &frmEditGraphic::cmdAdd_Click);
    connect(cmdRecolour, &QPushButton::clicked, this, &frmEditGraphic::cmdRecolour_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEditGraphic::cmdClose_Click);
    connect(vs, &QScrollBar::valueChanged, this, &frmEditGraphic::vs_Change);
    connect(cmdToDatabase, &QPushButton::clicked, this, &frmEditGraphic::cmdToDatabase_Click);
    connect(cmdFromDatabase, &QPushButton::clicked, this, &frmEditGraphic::cmdFromDatabase_Click);
    connect(nfbUP, &NoFocusButton::Click, this, &frmEditGraphic::nfbUP_Click);
    connect(nfbDown, &NoFocusButton::Click, this, &frmEditGraphic::nfbDown_Click);
    connect(chkSelAll, &QCheckBox::clicked, this, &frmEditGraphic::chkSelAll_Click);
    // Each option passes its own index, turned into the RowView of the same value.
    for (int k = 0; k < 3; ++k)
        connect(optView[k], &QRadioButton::clicked, this, [this, k] { optView_Click(RowView(k)); });
    connect(cmdRemove, &NoFocusButton::Click, this, &frmEditGraphic::cmdRemove_Click);
    // mnuRemove_Click runs every time just before the remove menu appears.
    connect(mnuRemove, &QMenu::aboutToShow, this, &frmEditGraphic::mnuRemove_Click);
    connect(mnuRemoveActive, &QAction::triggered, this, &frmEditGraphic::mnuRemoveActive_Click);
    connect(mnuRemoveNoSelect, &QAction::triggered, this, &frmEditGraphic::mnuRemoveNoSelect_Click);
    connect(mnuRemoveSelect, &QAction::triggered, this, &frmEditGraphic::mnuRemoveSelect_Click);
    connect(mnuRemoveAll, &QAction::triggered, this, &frmEditGraphic::mnuRemoveAll_Click);
}

void frmEditGraphic::Form_Load()
{
    // Every step of the setup below runs through steps, with this message and procedure name.
    Steps steps(QStringLiteral("Při inicializaci formuláře vznikla chyba..."), kSource + QStringLiteral("Form_Load"));
    ColorElement* templ = m_element.front();
    steps.run([&] { m_lastIndex = 0; });
    // The row group starts exactly one row tall, the template's height.
    steps.run([&] { picElementGroup->resize(templ->width(), templ->height()); });
    // One arrow click of the scroll bar moves the list by one row.
    steps.run([&] { vs->setSingleStep(templ->height()); });
    // The template goes one row height above the group's top, so it is out of the area the group
    // shows.
    steps.run([&] { templ->move(templ->x(), templ->y() - templ->height()); });
    steps.run([&] { setOnTop(true); });
    // Taken after buildControls widened the controls, so this is the widest Form_Resize later
    // allows.
    steps.run([&] { m_initialWidth = width(); });
    steps.run([&] {
        cmdRemove->setCaption(QStringLiteral("Smazat"));
        cmdRemove->setEnabledAndNotify(false);
    });
    steps.run([&] {
        nfbUP->setCaption(QString());
        nfbUP->setEnabledAndNotify(false);
        nfbUP->setPicture(editpic::ArrowPicture(editpic::Arrow::Up301));
        nfbUP->setDisabledPicture(editpic::ArrowPicture(editpic::Arrow::Up300));
    });
    steps.run([&] {
        nfbDown->setCaption(QString());
        nfbDown->setEnabledAndNotify(false);
        nfbDown->setPicture(editpic::ArrowPicture(editpic::Arrow::Down201));
        nfbDown->setDisabledPicture(editpic::ArrowPicture(editpic::Arrow::Down200));
    });
}

void frmEditGraphic::ShowChangeColors(std::shared_ptr<word::Application> WordApp)
{
    // The host application is kept for the dialog's later commands.
    m_wordApp = std::move(WordApp);
    // A minimised dialog comes back as it was left.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void frmEditGraphic::Form_Activate()
{
    // With no rows yet, the focus goes to "&Přidat", the first thing to do.
    if (ElementCount() == 0)
        cmdAdd->setFocus(Qt::ActiveWindowFocusReason);
}

void frmEditGraphic::changeEvent(QEvent* event)
{
    // ActivationChange comes both when the window gains activation and when it loses it;
    // isActiveWindow keeps only gaining.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QDialog::changeEvent(event);
}

void frmEditGraphic::setOnTop(bool value)
{
    m_onTop = value;
    SetOnTop(this, value);
}

void frmEditGraphic::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimised dialog is not laid out, so its small size does not squeeze the controls.
    if (!isMinimized())
        Form_Resize();
}

void frmEditGraphic::Form_Resize()
{
    Steps steps(QStringLiteral("Při změně velikosti formuláře vznikla chyba..."),
                kSource + QStringLiteral("Form_Resize"));
    steps.run([&] {
        // Example: with an initial width of 500 pixels, dragging the dialog to 600 sets it back to
        // 500; narrowing it is allowed.
        if (m_initialWidth > 0 && width() > m_initialWidth)
            resize(m_initialWidth, height());
    });
    const int h = height();
    // NonNegative keeps a dialog shorter than a control's top from giving a negative height.
    steps.run([&] { frameMain->resize(frameMain->width(), int(NonNegative(h - frameMain->y()))); });
    // picMain leaves 700 twips free below it.
    steps.run([&] { picMain->resize(picMain->width(), int(NonNegative(h - picMain->y() - tw(700)))); });
    steps.run([&] { vs->resize(vs->width(), picMain->height()); });
    steps.run(
        [&] { imgHorn->move(int(NonNegative(width() - imgHorn->width())), int(NonNegative(h - imgHorn->height()))); });
    steps.run([&] { SetScroll(); });
}

void frmEditGraphic::SetScroll(ScrollPlace place)
{
    Steps steps(QStringLiteral("Chyba při změně nastavení posuvníků..."), kSource + QStringLiteral("SetScroll"));
    steps.run([&] {
        // The scroll bar is enabled only when the rows are taller than the viewport.
        if (picMain->height() < picElementGroup->height()) {
            vs->setEnabled(true);
            // Whole pixels in 32 bits: no limit on the list's length.
            vs->setMaximum(picElementGroup->height() - picMain->contentsRect().height());
            vs->setPageStep(picElementGroup->height());
            // When m_lastIndex is out of range, the template's height, at index 0, sets the step.
            const ColorElement* last = m_element[size_t(m_lastIndex) < m_element.size() ? size_t(m_lastIndex) : 0];
            vs->setSingleStep(last->height());
        } else {
            vs->setEnabled(false);
        }
    });
    steps.run([&] {
        // Kept holds the current position, cut to the new maximum; any other place, or a disabled
        // bar, goes back to the top. vs_Change is called directly because setValue emits
        // valueChanged only when the value changes, and the rows still need placing.
        const int value = place == ScrollPlace::Kept && vs->isEnabled() ? std::min(vs->value(), vs->maximum()) : 0;
        vs->setValue(value);
        vs_Change(value);
    });
}

void frmEditGraphic::vs_Change(int value)
{
    // The group moves up by the scroll value, so a value of 0 shows its top.
    picElementGroup->move(picElementGroup->x(), -value);
    MakeSeenRows();
}

void frmEditGraphic::MakeSeenRows()
{
    // The visible band in the group's own coordinates. Example: with the group at y -100 and
    // picMain 300 tall, top is 100 and bottom is 400.
    const int top = -picElementGroup->y(), bottom = top + picMain->height();
    // Starts from 1, past the template.
    for (size_t k = 1; k < m_element.size(); ++k) {
        ColorElement* row = m_element[k];
        // Only a shown row overlapping the band builds its parts, and only once. With top 100 and
        // bottom 400, a row at y 380 that is 30 tall overlaps, but a row at 400 does not.
        if (!row->HasParts() && !row->isHidden() && row->y() < bottom && row->y() + row->height() > top)
            row->MakeParts();
    }
}

void frmEditGraphic::cmdClose_Click()
{
    close();
}

void frmEditGraphic::closeEvent(QCloseEvent* event)
{
    // The close is ignored for now; m_closeRequested records that it was asked for.
    if (m_busy) {
        // A scan in progress stops at its next pause, cleans up, and closes the dialog then.
        m_closeRequested = true;
        event->ignore();
        return;
    }
    if (g_shared == this)
        g_shared = nullptr;  // the next opening creates a fresh dialog
    QDialog::closeEvent(event);
}

void frmEditGraphic::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close this dialog (only "&Konec" and the close box do).
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmEditGraphic::eventFilter(QObject* watched, QEvent* event)
{
    // While busy, RefusedWhileBusy can swallow events for any watched object before the handling
    // below.
    if (m_busy && RefusedWhileBusy(watched, event))
        return true;
    if (watched == picMain && event->type() == QEvent::Wheel) {
        // Returning true keeps picMain from handling the wheel itself once the scroll bar has it.
        QApplication::sendEvent(vs, event);
        return true;
    }
    if (watched == imgVrelLogo) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            imgVrelLogo_MouseMove(at.x(), at.y());
        } else if (event->type() == QEvent::Leave) {
            // Leaving the logo puts its black-and-white picture back.
            imgVrelLogo->setPicture(imgBW->Picture());
        } else if (event->type() == QEvent::MouseButtonRelease
                   && imgVrelLogo->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            // A release counts as a click only inside the logo, so dragging off it before letting
            // go does nothing.
            imgVrelLogo_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditGraphic::imgVrelLogo_MouseMove(int x, int y)
{
    // The colour picture shows only more than 200 twips inside every edge; the comparisons are
    // strict.
    const int margin = tw(200);
    const bool inside =
        margin < x && x < imgVrelLogo->width() - margin && margin < y && y < imgVrelLogo->height() - margin;
    imgVrelLogo->setPicture(inside ? imgCL->Picture() : imgBW->Picture());
}

void frmEditGraphic::imgVrelLogo_Click()
{
    frmAbout about;
    // exec blocks until the about box closes; the logo then goes back to black-and-white, since it
    // may have been left while the box was open.
    about.exec();
    imgVrelLogo->setPicture(imgBW->Picture());
}

void frmEditGraphic::cmdToDatabase_Click()
{
    // Database commands are ignored while a scan is running.
    if (m_busy)
        return;
    setCursor(Qt::WaitCursor);
    frmSaveFill::Instance().ShowSaveData(*this);
    unsetCursor();
}

void frmEditGraphic::cmdFromDatabase_Click()
{
    if (m_busy)
        return;
    setCursor(Qt::WaitCursor);
    frmLoadFill::Instance().ShowReadData(*this);
    unsetCursor();
    // After a palette is loaded, "Pře&barvit" takes the focus and becomes the default button, so
    // Enter runs it.
    cmdRecolour->setFocus();
    cmdRecolour->setDefault(true);
}

void frmEditGraphic::setLoadStatus(const QString& text)
{
    // Records that progress text has been shown during a scan.
    m_scanProgressShown = true;
    lblLoadStatus->setText(text);
    FitLoadStatus();
    // Other listeners get the same text through the signal.
    emit LoadStatusChanged(text);
}

void frmEditGraphic::FitLoadStatus()
{
    WidenForText(lblLoadStatus);
    WidenToHold(picLoadStatus);
}

void frmEditGraphic::YieldNowAndThen()
{
    // Milliseconds on the steady clock, which does not jump when the system time changes.
    const qint64 now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // Calls within 25 ms of the last yield return at once, so a tight loop yields at most about 40
    // times a second.
    if (now - m_lastYield < kYieldEveryMs)
        return;
    m_lastYield = now;
    // The scanned rows are shown first, so the repaint that DoEvents allows already includes them.
    ShowScannedRows();
    DoEvents();
}

ColorElement* frmEditGraphic::Element(int index) const
{
    // Unlike RowWidget, this builds the row's parts first, so callers get a fully built row.
    ColorElement* row = RowWidget(index);
    row->MakeParts();
    return row;
}

ColorElement* frmEditGraphic::RowWidget(int index) const
{
    // Index 0, the template, is valid here; the error is the same one ReplacementRows::check
    // throws.
    if (index < 0 || size_t(index) >= m_element.size())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Prvek %1 neexistuje.").arg(index));
    return m_element[size_t(index)];
}

int frmEditGraphic::SelectValue(int k) const
{
    // Goes through RowWidget, so reading a row's state does not build the parts of a row that is
    // out of view.
    return RowWidget(k)->SelectValue();
}

CFill& frmEditGraphic::FillObject(int k)
{
    return *RowWidget(k)->FillObject();
}

Picture frmEditGraphic::DestinationPicture(int k) const
{
    return RowWidget(k)->DestinationPicture();
}

void frmEditGraphic::UpDownEnabled(bool enabled)
{
    // The up and down buttons are always enabled or disabled together.
    nfbUP->setEnabledAndNotify(enabled);
    nfbDown->setEnabledAndNotify(enabled);
}
