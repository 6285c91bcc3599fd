#include "replace/ColorElement.h"

#include "common/ObjectRequired.h"
#include "common/services/System.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "controls/ImageBox.h"
#include "controls/LineControl.h"
#include "controls/NoFocusButton.h"
#include "controls/PropertyBag.h"
#include "controls/SystemColor.h"
#include "controls/VbInput.h"
#include "fill/CFill.h"
#include "resources/ResPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QStyle>

namespace {
const QString kNoFill = QStringLiteral("Bez výplně");
const QString kClipboardMessage = QStringLiteral("Chyba při práci se schránkou při získávání náhledu...");
const QString kSourcePrefix = QStringLiteral("Tintomatique.ColorElement.");

// The row's size, in twips.
constexpr int kWidth = 4455;
constexpr int kHeight = 630;

int tw(int twips)
{
    return TwipsToPixels(twips);
}

QRect twRect(int left, int top, int width, int height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// The row's three pictures, decoded once and shared by every row (a dialog holds thousands).
const Picture& rowPicture(const QString& name)
{
    static QHash<QString, Picture> decoded;
    auto it = decoded.find(name);
    if (it == decoded.end())
        it = decoded.insert(name, LoadResPicture(name));
    return *it;
}

// What a dragged row carries: the row itself.
class ElementMimeData : public QMimeData {
public:
    explicit ElementMimeData(ColorElement* source) : source(source) { }
    QPointer<ColorElement> source;
};

ColorElement* dragSource(const QMimeData* data)
{
    const auto* element = dynamic_cast<const ElementMimeData*>(data);
    return element ? element->source.data() : nullptr;
}

Qt::CursorShape cursorShape(int16_t pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}
}  // namespace

ColorElement::ColorElement(QWidget* parent, Parts parts) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorElement"));
    setFixedSize(tw(kWidth), tw(kHeight));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setRow(std::make_shared<ReplacementRow>());
    if (parts == Parts::Now)
        MakeParts();
}

void ColorElement::MakeParts()
{
    if (chkSelect)
        return;
    // A dialog holds thousands of rows, so a row is built of few widgets: the words "Bez výplně"
    // under the previews and the arrow between them are painted by the row itself (paintEvent),
    // the focus look is made at the first focus, the drop frame at the first drag over the row
    // and the editing menu when it is first wanted. Parts made later are stacked where they
    // belong (makeFocusLook, makeDropFrame); from the bottom of the stack to its
    // top: Label2, Label1, lineDragDes3, shpFocus, Image1, Line1, Line2, imgFocus,
    // picDestination, picSource, lineDragDes2, lineDragDes1, lineDragDes4, chkSelect,
    // cmdChangeDes.
    picDestination = new ImageBox(this);
    picDestination->setObjectName(QStringLiteral("picDestination"));
    picDestination->setToolTip(QStringLiteral("Náhled na nový vzhled výplně"));
    picSource = new ImageBox(this);
    picSource->setObjectName(QStringLiteral("picSource"));
    picSource->setToolTip(QStringLiteral("Náhled na aktuální vzhled výplně"));
    for (ImageBox* preview : {picSource, picDestination}) {
        preview->setStretch(true);
        preview->setBorderStyle(1);
        preview->setBackdrop(ImageBackdrop::Checkerboard);
    }
    picSource->setPicture(m_sourcePicture);
    picDestination->setPicture(m_destinationPicture);
    picSource->installEventFilter(this);
    picSource->setGeometry(twRect(600, 120, 1215, 375));
    picDestination->setGeometry(twRect(2280, 120, 1215, 375));
    chkSelect = new QCheckBox(this);
    chkSelect->setObjectName(QStringLiteral("chkSelect"));
    chkSelect->setGeometry(twRect(240, 120, 255, 375));
    chkSelect->setToolTip(QStringLiteral("Označení zástupce (zastupované prvky bude možné přebarvit)"));
    chkSelect->setFocusPolicy(Qt::StrongFocus);
    if (m_tristate)
        chkSelect->setTristate(true);
    chkSelect->setCheckState(m_mark == 0 ? Qt::Unchecked : m_mark == 2 ? Qt::PartiallyChecked : Qt::Checked);
    chkSelect->installEventFilter(this);
    cmdChangeDes = new NoFocusButton(this);
    cmdChangeDes->setObjectName(QStringLiteral("cmdChangeDes"));
    cmdChangeDes->setGeometry(twRect(3600, 120, 615, 375));
    cmdChangeDes->setToolTip(QStringLiteral("Zobrazí nabídku pro editaci výplně"));
    // The button's look is set at each show; set here first, while the button is hidden, a show
    // finds it set and changes nothing (a font changed while shown asks the list to lay out).
    setButtonLook();

    // Made in a row on screen already, the controls are shown by hand (made with the row, they
    // are shown with it), and the mark comes next after the row in the tab order.
    if (isVisible())
        for (QWidget* part : std::initializer_list<QWidget*>{picDestination, picSource, chkSelect, cmdChangeDes})
            part->show();
    QWidget::setTabOrder(this, chkSelect);
    setFocusProxy(chkSelect);

    connect(chkSelect, &QCheckBox::stateChanged, this, [this] { emit ChangeSelect(); });
    connect(cmdChangeDes, &NoFocusButton::Click, this, &ColorElement::ShowMenu);
}

ColorElement::~ColorElement() = default;

QRect ColorElement::labelRect(int which)
{
    return which == 1 ? twRect(600, 240, 1215, 255) : twRect(2280, 240, 1215, 255);
}

QRect ColorElement::arrowRect()
{
    return twRect(1800, 120, 495, 375);
}

void ColorElement::makeFocusLook()
{
    if (shpFocus)
        return;
    MakeParts();
    shpFocus = new ImageBox(this);
    shpFocus->setObjectName(QStringLiteral("shpFocus"));
    shpFocus->setStretch(true);
    shpFocus->setPicture(rowPicture(respic::Grip));
    shpFocus->setGeometry(twRect(0, 0, 135, 720));
    shpFocus->setToolTip(QStringLiteral("Uchopovací značka pro změnu pozice zástupce"));
    shpFocus->setCursor(Qt::OpenHandCursor);
    shpFocus->installEventFilter(this);
    // The groove: a light line beside a shadow line.
    Line1 = new LineControl(QStringLiteral("Line1"), syscolor::WindowBackground, this);
    Line1->setLine(tw(120) + 1, 0, tw(120) + 1, tw(600));
    Line2 = new LineControl(QStringLiteral("Line2"), syscolor::ButtonShadow, this);
    Line2->setLine(tw(120), 0, tw(120), tw(600));
    imgFocus = new ImageBox(this);
    imgFocus->setObjectName(QStringLiteral("imgFocus"));
    imgFocus->setStretch(true);
    imgFocus->setPicture(rowPicture(respic::ArrowFocus));
    imgFocus->setGeometry(arrowRect());
    // Over the drop frame's left line, under the previews.
    for (QWidget* part : std::initializer_list<QWidget*>{shpFocus, Line1, Line2, imgFocus}) {
        part->hide();
        part->stackUnder(picDestination);
    }
}

void ColorElement::makeDropFrame()
{
    if (lineDragDes1)
        return;
    MakeParts();
    lineDragDes3 = new LineControl(QStringLiteral("lineDragDes3"), syscolor::Highlight, this);
    lineDragDes3->setLine(0, 0, 0, tw(600));
    lineDragDes2 = new LineControl(QStringLiteral("lineDragDes2"), syscolor::Highlight, this);
    lineDragDes2->setLine(0, 0, tw(4440), 0);
    lineDragDes1 = new LineControl(QStringLiteral("lineDragDes1"), syscolor::Highlight, this);
    lineDragDes1->setLine(0, tw(600), tw(4440), tw(600));
    lineDragDes4 = new LineControl(QStringLiteral("lineDragDes4"), syscolor::Highlight, this);
    lineDragDes4->setLine(tw(4440), 0, tw(4440), tw(600));
    // The left line lies under the focus look, the others over the previews.
    lineDragDes3->stackUnder(shpFocus ? static_cast<QWidget*>(shpFocus) : picDestination);
    for (QWidget* line : std::initializer_list<QWidget*>{lineDragDes2, lineDragDes1, lineDragDes4})
        line->stackUnder(chkSelect);
    for (QWidget* line : std::initializer_list<QWidget*>{lineDragDes1, lineDragDes2, lineDragDes3, lineDragDes4})
        line->hide();
}

QMenu* ColorElement::mnuWord() const
{
    const_cast<ColorElement*>(this)->buildMenu();
    return m_mnuWord;
}

void ColorElement::buildMenu()
{
    if (m_mnuWord)
        return;
    m_mnuWord = new QMenu(QStringLiteral("NabidkaWord"), this);
    m_mnuWord->setObjectName(QStringLiteral("mnuWord"));
    const auto item = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
        QAction* action = m_mnuWord->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);  // the shortcut works while the row has the focus
        }
        return action;
    };
    mnuWordNoFill = item("mnuWordNoFill", kNoFill, {});
    mnWordTransparency = item("mnWordTransparency", QStringLiteral("&Poloprůhledná"), {});
    mnuWordColor = item("mnuWordColor", QStringLiteral("&Barva..."), QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuWordFill = item("mnuWordFill", QStringLiteral("&Vzhled výplně..."), QKeySequence(Qt::CTRL | Qt::Key_V));
    m_mnuWord->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    mnuWordFormat = item("mnuWordFormat", QStringLiteral("&Formát objektu..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuWordRestore = item("mnuWordRestore", QStringLiteral("&Obnovit původní"), QKeySequence(Qt::CTRL | Qt::Key_O));
    m_mnuWord->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    mnuWordSelectObjects = item("mnuWordSelectObjects", QStringLiteral("Vybrat objekty"), {});
    mnuWordNoFill->setCheckable(true);
    mnWordTransparency->setCheckable(true);

    connect(m_mnuWord, &QMenu::aboutToShow, this, &ColorElement::mnuWord_Click);
    connect(mnuWordNoFill, &QAction::triggered, this, [this] { emit mnuChDNoFill(true); });
    connect(mnWordTransparency, &QAction::triggered, this, [this] { emit mnuChDTransparency(0.5f); });
    connect(mnuWordColor, &QAction::triggered, this, [this] { emit mnuChDColor(); });
    connect(mnuWordFill, &QAction::triggered, this, [this] { emit mnuChDFill(); });
    connect(mnuWordFormat, &QAction::triggered, this, [this] { emit mnuChDFormat(); });
    connect(mnuWordRestore, &QAction::triggered, this, &ColorElement::Restore);
    connect(mnuWordSelectObjects, &QAction::triggered, this, [this] { emit mnuSelectObjects(); });
}

void ColorElement::mnuWord_Click()
{
    // The check marks follow the record's new set each time the menu opens.
    mnWordTransparency->setChecked(m_row->fill->NewTransparency() == 0.5f);
    mnuWordNoFill->setChecked(m_row->fill->NewVisible() != word::tri::True);
}

void ColorElement::ShowMenu()
{
    MakeParts();
    mnuWord()->popup(mapToGlobal(QPoint(cmdChangeDes->x(), cmdChangeDes->y() + cmdChangeDes->height())));
}

void ColorElement::listenTo(CFill* fill)
{
    if (fill)
        connect(fill, &CFill::ReadFromRecordset, this, &ColorElement::FillObject_ReadFromRecordset,
                Qt::DirectConnection);
}

void ColorElement::setRow(std::shared_ptr<ReplacementRow> row)
{
    if (m_row)
        disconnect(m_row->fill.get(), &CFill::ReadFromRecordset, this, nullptr);
    m_row = std::move(row);
    listenTo(m_row->fill.get());
}

void ColorElement::setFillObject(std::shared_ptr<CFill> fill)
{
    disconnect(m_row->fill.get(), &CFill::ReadFromRecordset, this, nullptr);
    m_row->fill = std::move(fill);
    listenTo(m_row->fill.get());
}

void ColorElement::FillObject_ReadFromRecordset(Picture& preview)
{
    setDestinationPicture(preview);
}

void ColorElement::Restore()
{
    m_row->tracking.recoloured = false;
    m_row->fill->Restore();
    setDestinationPicture(SourcePicture());
}

void ColorElement::CliboardToSource()
{
    Steps steps(kClipboardMessage, kSourcePrefix + QStringLiteral("CliboardToSource"));
    steps.run([&] { setSourcePicture(QApplication::clipboard()->image()); });
    if (steps.aborted())
        return;
    CliboardToDestination();
}

void ColorElement::CliboardToDestination()
{
    Steps steps(kClipboardMessage, kSourcePrefix + QStringLiteral("CliboardToDestination"));
    steps.run([&] { setDestinationPicture(QApplication::clipboard()->image()); });
}

void ColorElement::setMousePointer(int16_t pointer)
{
    m_mousePointer = pointer;
    if (pointer == 0)
        unsetCursor();
    else
        setCursor(cursorShape(pointer));
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

Picture ColorElement::DestinationPicture() const
{
    return m_destinationPicture;
}

void ColorElement::setDestinationPicture(const Picture& picture)
{
    m_destinationPicture = picture;
    if (picDestination)
        picDestination->setPicture(picture);
    update(labelRect(2));
    emit PropertyChanged(QStringLiteral("DestinationPicture"));
}

Picture ColorElement::SourcePicture() const
{
    return m_sourcePicture;
}

void ColorElement::setSourcePicture(const Picture& picture)
{
    m_sourcePicture = picture;
    if (picSource)
        picSource->setPicture(picture);
    update(labelRect(1));
    emit PropertyChanged(QStringLiteral("SourcePicture"));
}

int16_t ColorElement::SelectValue() const
{
    if (!chkSelect)
        return m_mark;
    switch (chkSelect->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void ColorElement::setSelectValue(int16_t value)
{
    const int16_t mark = value == 0 ? 0 : value == 2 ? 2 : 1;
    if (chkSelect) {
        if (mark == 2)
            chkSelect->setTristate(true);
        chkSelect->setCheckState(mark == 0 ? Qt::Unchecked : mark == 2 ? Qt::PartiallyChecked : Qt::Checked);
    } else {
        // As the check box does: ChangeSelect when the mark changes.
        m_tristate = m_tristate || mark == 2;
        if (std::exchange(m_mark, mark) != mark)
            emit ChangeSelect();
    }
    emit PropertyChanged(QStringLiteral("SelectValue"));
}

void ColorElement::Recolour()
{
    if (SelectValue() != 0 && m_row->recolour())
        Recoloured();
}

void ColorElement::Recoloured()
{
    setSourcePicture(DestinationPicture());
}

bool ColorElement::FollowFill(word::FillFormat& fill)
{
    const bool keepNew = m_row->tracking.recoloured || m_row->fill->Change();
    if (!m_row->fill->FollowOriginal(fill, keepNew ? CFill::NewSetFollows::No : CFill::NewSetFollows::Yes))
        return false;
    m_row->tracking.newFollowed = !keepNew;
    return true;
}

void ColorElement::FollowedPicture(const Picture& picture)
{
    // Shapes that have the row's new fill again (a redo) show the new fill's picture.
    const bool newFillNow = !m_row->tracking.newFollowed && !m_row->fill->Change();
    setSourcePicture(newFillNow ? DestinationPicture() : picture);
    if (m_row->tracking.newFollowed)
        setDestinationPicture(picture);
}

void ColorElement::SelDestinationDrag(bool Sel)
{
    if (!Sel && !lineDragDes1)
        return;
    makeDropFrame();
    for (LineControl* line : {lineDragDes1, lineDragDes2, lineDragDes3, lineDragDes4})
        line->setVisible(Sel);
}

void ColorElement::Drag()
{
    MakeParts();
    auto* drag = new QDrag(this);
    drag->setMimeData(new ElementMimeData(this));
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void ColorElement::ReadProperties(const PropertyBag& bag)
{
    setMousePointer(int16_t(bag.ReadProperty(QStringLiteral("MousePointer"), 0).toInt()));
    setDestinationPicture(bag.ReadProperty(QStringLiteral("DestinationPicture"), Picture()).value<Picture>());
    setSourcePicture(bag.ReadProperty(QStringLiteral("SourcePicture"), Picture()).value<Picture>());
    setSelectValue(int16_t(bag.ReadProperty(QStringLiteral("SelectValue"), 0).toInt()));
}

void ColorElement::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("MousePointer"), int(m_mousePointer), 0);
    bag.WriteProperty(QStringLiteral("DestinationPicture"), DestinationPicture(), Picture());
    bag.WriteProperty(QStringLiteral("SourcePicture"), SourcePicture(), Picture());
    bag.WriteProperty(QStringLiteral("SelectValue"), int(SelectValue()), 0);
}

bool ColorElement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picSource && event->type() == QEvent::MouseButtonDblClick) {
        emit mnuSelectObjects();
        return true;
    }
    if (watched == shpFocus && event->type() == QEvent::MouseButtonPress) {
        emit DragMouseDown();
        return true;
    }
    if (watched == chkSelect) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // A pop-up menu takes the focus only for a while: the row stays focused.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
                break;
            const bool in = event->type() == QEvent::FocusIn;
            // The menu's shortcuts work while the row has the focus: they exist from then on.
            if (in)
                buildMenu();
            setFocusLook(in);
            if (in)
                emit GotFocus();
            else
                emit LostFocus();
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                m_altAlone = key->key() == Qt::Key_Alt;
            // Up and Down with a modifier move the row (on release): the focus must stay here
            // for that release. Without a modifier they move the focus as usual.
            if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && VbShift(key->modifiers()) != 0)
                return true;
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                chkSelect_KeyUp(key->key(), key->modifiers());
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ColorElement::chkSelect_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const int16_t shift = VbShift(modifiers);
    const bool altAlone = m_altAlone;
    m_altAlone = false;
    switch (key) {
    case Qt::Key_Up:
        if (shift != 0)
            emit MoveUp();
        break;
    case Qt::Key_Down:
        if (shift != 0)
            emit MoveDown();
        break;
    case Qt::Key_Delete: emit KeyDel(shift); break;
    case Qt::Key_Backspace:
    case Qt::Key_Menu: ShowMenu(); break;
    case Qt::Key_Alt:
        // Alt opens the menu when tapped alone, not after Alt+Up or Alt+Down.
        if (altAlone)
            ShowMenu();
        break;
    default: break;
    }
}

void ColorElement::setFocusLook(bool focused)
{
    if (focused)
        makeFocusLook();
    if (!shpFocus)
        return;
    for (QWidget* part : std::initializer_list<QWidget*>{Line1, Line2, shpFocus, imgFocus})
        part->setVisible(focused);
    m_borderStyle = focused ? 1 : 0;
    update();
}

void ColorElement::setButtonLook()
{
    QFont font = cmdChangeDes->Font();
    font.setBold(true);
    font.setPointSize(12);
    cmdChangeDes->setFont(font);
    cmdChangeDes->setCaption(QStringLiteral("..."));
}

void ColorElement::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A row without its controls takes the focus itself (from the tab order or setFocus): it
    // makes them and hands the focus to its mark.
    if (!chkSelect) {
        MakeParts();
        chkSelect->setFocus(event->reason());
    }
}

void ColorElement::showEvent(QShowEvent* event)
{
    if (cmdChangeDes)
        setButtonLook();
    QWidget::showEvent(event);
}

void ColorElement::resizeEvent(QResizeEvent* event)
{
    // The row keeps its size whatever the container asks.
    if (size() != QSize(tw(kWidth), tw(kHeight)))
        resize(tw(kWidth), tw(kHeight));
    QWidget::resizeEvent(event);
}

void ColorElement::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Label2 and Label1: "Bez výplně", only where a preview has no picture (a see-through
    // picture lies over a checkerboard instead).
    for (int which : {2, 1}) {
        const QRect label = labelRect(which);
        if (!event->rect().intersects(label) || !(which == 1 ? m_sourcePicture : m_destinationPicture).isNull())
            continue;
        painter.save();
        painter.setClipRect(label);
        style()->drawItemText(&painter, label, Qt::AlignCenter | Qt::TextForceLeftToRight, palette(), isEnabled(),
                              kNoFill, QPalette::WindowText);
        painter.restore();
    }
    // Image1: the arrow from the current fill to the new one.
    if (event->rect().intersects(arrowRect())) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(arrowRect(), rowPicture(respic::Arrow));
        painter.restore();
    }
    if (m_borderStyle != 1)
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorElement::dragEnterEvent(QDragEnterEvent* event)
{
    ColorElement* source = dragSource(event->mimeData());
    if (!source)
        return;
    event->acceptProposedAction();
    m_dragSource = source;
    emit DragOver(source, DragEnter);
}

void ColorElement::dragMoveEvent(QDragMoveEvent* event)
{
    ColorElement* source = dragSource(event->mimeData());
    if (!source)
        return;
    event->acceptProposedAction();
    emit DragOver(source, DragOverState);
}

void ColorElement::dragLeaveEvent(QDragLeaveEvent*)
{
    if (ColorElement* source = std::exchange(m_dragSource, nullptr))
        emit DragOver(source, DragLeave);
}

void ColorElement::dropEvent(QDropEvent* event)
{
    ColorElement* source = dragSource(event->mimeData());
    m_dragSource = nullptr;
    if (!source)
        return;
    event->acceptProposedAction();
    emit DragDrop(source);
}
