/*
 * Implements a button that never takes the focus. It draws its caption into an offscreen image,
 * paints that image and its edge lines, and turns mouse and key input into signals whose codes
 * come from VbButton, VbShift and VbKeyCode. A transparent, stretched ImageBox named img covers
 * the whole button. Its mouse events are caught by eventFilter and handled in img_Mouse, which
 * drives showPressed. Caption images of plain NoFocusButton instances are kept in a shared list of
 * at most 16 entries, looked up by CaptionKey. The picture boxes imgE and imgD are created on
 * first use and stacked under img. Resizing places the edges again and then redraws the caption.
 */
#include "controls/NoFocusButton.h"

#include "common/services/System.h"
#include "common/Steps.h"
#include "controls/ImageBox.h"
#include "controls/PropertyBag.h"
#include "controls/SystemColor.h"
#include "controls/VbInput.h"

#include <cmath>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <typeinfo>
#include <vector>

namespace {
const QString kDefaultCaption = QStringLiteral("Caption");
const QString kPaintMessage = QStringLiteral("Chyba při překreslování tlačítka...");
const QString kPaintSource = QStringLiteral("Tintomatique.NoFocusButton.UserControl_Paint");

// The edges sit 20 twips in from the right and bottom.
int edgeInset()
{
    return std::max(1, TwipsToPixels(20));
}

// A transparent icon for the mouse surface: it shows nothing but receives every mouse event.
const Picture& transparentIcon()
{
    static const Picture icon = [] {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return icon;
}

// What a drawn caption depends on.
struct CaptionKey {
    QSize size;
    qreal ratio = 1;
    QFont font;
    QString caption;
    bool enabled = true;
    // Besides the caption and font, the key holds the geometry and the colours that were
    // translated, so a palette change gives a new key and no stale entry is used.
    QRgb colour = 0;  // enabled: the caption; disabled: the light copy
    QRgb shadow = 0;  // disabled: the dark copy

    bool operator==(const CaptionKey& other) const
    {
        return size == other.size && ratio == other.ratio && enabled == other.enabled && colour == other.colour
            && shadow == other.shadow && caption == other.caption && font == other.font;
    }
};

// The captions drawn lately, shared by buttons alike.
struct DrawnCaption {
    CaptionKey key;
    QImage surface;
};
std::vector<DrawnCaption>& drawnCaptions()
{
    static std::vector<DrawnCaption> drawn;
    return drawn;
}
// When the list is full the oldest entry is removed before a new one is added. A lookup hit does
// not move its entry, so entries leave in the order they were added.
constexpr size_t kDrawnCaptions = 16;

const QImage* drawnCaption(const CaptionKey& key)
{
    for (const DrawnCaption& drawn : drawnCaptions())
        if (drawn.key == key)
            return &drawn.surface;
    return nullptr;
}

void keepDrawnCaption(const CaptionKey& key, const QImage& surface)
{
    std::vector<DrawnCaption>& drawn = drawnCaptions();
    if (drawn.size() >= kDrawnCaptions)
        drawn.erase(drawn.begin());
    drawn.push_back({key, surface});
}
}  // namespace

NoFocusButton::NoFocusButton(QWidget* parent)
    : QWidget(parent)
    , m_foreColor(syscolor::ButtonText)
    , m_img(new ImageBox(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // The button background comes from the palette's Button role; the caption image has a
    // transparent background and is painted over it.
    setBackgroundRole(QPalette::Button);

    m_img->setObjectName(QStringLiteral("img"));
    m_img->setStretch(true);
    // The 32x32 transparent image is stretched over the whole button, so img gets mouse events
    // everywhere without hiding what lies under it.
    m_img->setPicture(transparentIcon());
    m_img->installEventFilter(this);
    // img must stay on top so that it receives the mouse events; makePictures later stacks the
    // picture boxes under it.
    m_img->raise();

    // The order of the entries is the order in which paintEvent draws them. LineRight2 and
    // LineBottom2 come last, so their one-pixel WindowText line covers the outer pixel of the
    // two-pixel InactiveTitleBar lines.
    m_edges[LineLeft] = {QLine(), syscolor::WindowBackground, 1};
    m_edges[LineTop] = {QLine(), syscolor::WindowBackground, 1};
    m_edges[LineRight] = {QLine(), syscolor::InactiveTitleBar, 2};
    m_edges[LineBottom] = {QLine(), syscolor::InactiveTitleBar, 2};
    m_edges[LineRight2] = {QLine(), syscolor::WindowText, 1};
    m_edges[LineBottom2] = {QLine(), syscolor::WindowText, 1};

    // InitProperties draws the caption at the size the widget has at that point; the resizeEvent
    // caused by resize() then draws it again at the new size.
    InitProperties();
    resize(sizeHint());
    placeEdges();
}

QSize NoFocusButton::sizeHint() const
{
    return {TwipsToPixels(615), TwipsToPixels(375)};
}

void NoFocusButton::setForeColor(uint32_t color)
{
    m_foreColor = color;
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void NoFocusButton::setEnabledAndNotify(bool enabled)
{
    // QWidget::setEnabled is not virtual, so calling it here still sends the EnabledChange event
    // that changeEvent handles.
    QWidget::setEnabled(enabled);  // the change event redraws and switches the pictures
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void NoFocusButton::setFontAndNotify(const QFont& font)
{
    QWidget::setFont(font);  // the change event redraws
    emit PropertyChanged(QStringLiteral("Font"));
}

void NoFocusButton::setCaption(const QString& caption)
{
    m_caption = caption;
    emit PropertyChanged(QStringLiteral("Caption"));
    // The caption is drawn again at once, since there is no change event for it.
    UserControl_Paint();
}

Picture NoFocusButton::Picture() const
{
    return m_imgE ? m_imgE->Picture() : ::Picture();
}

void NoFocusButton::setPicture(const ::Picture& picture)
{
    // After the first call both picture boxes exist, even when the picture is null. Only the box
    // being set is centred; the other keeps its geometry.
    makePictures();
    m_imgE->setPicture(picture);
    emit PropertyChanged(QStringLiteral("Picture"));
    m_imgE->setVisible(isEnabled());
    m_imgD->setVisible(!isEnabled());
    centre(m_imgE);
}

Picture NoFocusButton::DisabledPicture() const
{
    return m_imgD ? m_imgD->Picture() : ::Picture();
}

void NoFocusButton::setDisabledPicture(const ::Picture& picture)
{
    makePictures();
    m_imgD->setPicture(picture);
    emit PropertyChanged(QStringLiteral("DisabledPicture"));
    m_imgE->setVisible(isEnabled());
    m_imgD->setVisible(!isEnabled());
    centre(m_imgD);
}

void NoFocusButton::makePictures()
{
    if (m_imgE)
        return;
    m_imgE = new ImageBox(this);
    m_imgE->setObjectName(QStringLiteral("imgE"));
    m_imgD = new ImageBox(this);
    m_imgD->setObjectName(QStringLiteral("imgD"));
    // imgD begins at the full button size, and placeEdges keeps that size until setDisabledPicture
    // centres it.
    m_imgD->resize(width(), height());
    // Under the mouse surface; the enabled one shows while the button is enabled.
    for (ImageBox* image : {m_imgE, m_imgD})
        image->stackUnder(m_img);
    m_imgE->setVisible(isEnabled());
    m_imgD->setVisible(!isEnabled());
}

void NoFocusButton::centre(ImageBox* image)
{
    const QSize size =
        image->Picture().isNull() ? QSize(0, 0) : image->Picture().size() / image->Picture().devicePixelRatio();
    image->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

QFont NoFocusButton::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void NoFocusButton::InitProperties()
{
    m_caption = kDefaultCaption;
    UserControl_Paint();
}

void NoFocusButton::ReadProperties(const PropertyBag& bag)
{
    m_foreColor = bag.ReadProperty(QStringLiteral("ForeColor"), syscolor::ButtonText).toUInt();
    // QWidget's setters are called directly here, so loading sends no PropertyChanged for Enabled
    // or Font. The picture setters used below do emit their notices.
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    QWidget::setFont(bag.ReadProperty(QStringLiteral("Font"), ambientFont()).value<QFont>());
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), kDefaultCaption).toString();
    setPicture(bag.ReadProperty(QStringLiteral("Picture"), ::Picture()).value<::Picture>());
    setDisabledPicture(bag.ReadProperty(QStringLiteral("DisabledPicture"), ::Picture()).value<::Picture>());
    UserControl_Paint();
}

void NoFocusButton::WriteProperties(PropertyBag& bag) const
{
    // Each default matches the one passed to ReadProperty for the same property.
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, syscolor::ButtonText);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Font"), font(), ambientFont());
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, kDefaultCaption);
    bag.WriteProperty(QStringLiteral("Picture"), Picture(), ::Picture());
    bag.WriteProperty(QStringLiteral("DisabledPicture"), DisabledPicture(), ::Picture());
}

void NoFocusButton::PrintCaption(QPainter& painter, QPointF at, const QColor& color)
{
    painter.setPen(color);
    // at is the top left of the text; adding the ascent moves it to the baseline that drawText
    // expects.
    painter.drawText(QPointF(at.x(), at.y() + QFontMetricsF(painter.font()).ascent()), m_caption);
}

void NoFocusButton::UserControl_Paint()
{
    const qreal ratio = devicePixelRatioF();
    // Buttons alike (a list of rows has one per row) share their drawn caption: a surface is
    // drawn once for each size, font, caption, state and colours. A derived button prints its
    // own way and draws its surfaces itself.
    const bool shared = typeid(*this) == typeid(NoFocusButton);
    CaptionKey key;
    if (shared) {
        key = {size(),
               ratio,
               font(),
               m_caption,
               isEnabled(),
               isEnabled() ? TranslateColor(m_foreColor, palette()).rgba()
                           : TranslateColor(syscolor::HighlightText, palette()).rgba(),
               isEnabled() ? 0 : TranslateColor(syscolor::AppWorkspace, palette()).rgba()};
        if (const QImage* drawn = drawnCaption(key)) {
            m_surface = *drawn;
            update();
            return;
        }
    }

    Steps steps(kPaintMessage, kPaintSource);
    QImage surface;
    QPointF at;

    // Clear the surface.
    steps.run([&] {
        // The image holds device pixels. expandedTo gives it at least one pixel, so a zero-size
        // button still gets a valid image.
        surface = QImage((QSizeF(size()) * ratio).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
        surface.setDevicePixelRatio(ratio);
        surface.fill(Qt::transparent);
    });
    // Centre the caption with the current font.
    steps.run([&] {
        const QFontMetricsF metrics(font());
        // Both coordinates are rounded down, so a 41-pixel-wide button with a 20-pixel caption
        // puts the text at x = 10.
        at = QPointF(std::floor((width() - metrics.horizontalAdvance(m_caption)) / 2),
                     std::floor((height() - metrics.height()) / 2));
    });
    // Enabled: the caption once in the caption colour.
    if (isEnabled()) {
        steps.run([&] {
            QPainter painter(&surface);
            painter.setFont(font());
            PrintCaption(painter, at, TranslateColor(m_foreColor, palette()));
        });
    } else {
        // Disabled: a light copy 7 twips down and right, a dark one 8 twips up and left.
        const auto shifted = [&](double twips) {
            // The text position is truncated to whole pixels, converted to twips, shifted, and
            // converted back to pixels.
            return QPointF(TwipsToPixels(PixelsToTwips(int(at.x())) + twips),
                           TwipsToPixels(PixelsToTwips(int(at.y())) + twips));
        };
        steps.run([&] {
            QPainter painter(&surface);
            painter.setFont(font());
            PrintCaption(painter, shifted(7), TranslateColor(syscolor::HighlightText, palette()));
        });
        steps.run([&] {
            QPainter painter(&surface);
            painter.setFont(font());
            // The dark copy is painted after the light one, so it lies on top where they overlap.
            PrintCaption(painter, shifted(-8), TranslateColor(syscolor::AppWorkspace, palette()));
        });
    }
    m_surface = surface;
    // An image from an aborted run may be incomplete, so it is shown but not added to the shared
    // list.
    if (shared && !steps.aborted())
        keepDrawnCaption(key, surface);
    update();
}

void NoFocusButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_surface.isNull())
        painter.drawImage(QPoint(0, 0), m_surface);
    for (const EdgeLine& edge : m_edges) {
        if (!edge.visible)
            continue;
        // A line of width w covers w pixels ending at its position (towards the inside).
        const QLine& l = edge.line;
        const QColor color = TranslateColor(edge.color, palette());
        if (l.x1() == l.x2())
            painter.fillRect(l.x1() - (edge.width - 1), std::min(l.y1(), l.y2()), edge.width,
                             std::abs(l.y2() - l.y1()) + 1, color);
        else
            painter.fillRect(std::min(l.x1(), l.x2()), l.y1() - (edge.width - 1), std::abs(l.x2() - l.x1()) + 1,
                             edge.width, color);
    }
}

void NoFocusButton::placeEdges()
{
    // inset is at least one pixel, so the right and bottom lines always lie inside the button.
    const int w = width(), h = height(), inset = edgeInset();
    m_edges[LineLeft].line = QLine(0, 0, 0, h);
    m_edges[LineTop].line = QLine(0, 0, w - inset, 0);
    m_edges[LineRight].line = QLine(w - inset, 0, w - inset, h);
    // The second lines share their position with the outer lines; paintEvent then draws them on
    // the outermost of those pixels.
    m_edges[LineRight2].line = m_edges[LineRight].line;
    m_edges[LineBottom].line = QLine(0, h - inset, w, h - inset);
    m_edges[LineBottom2].line = m_edges[LineBottom].line;
    m_img->setGeometry(0, 0, w, h);
    if (m_imgD)
        m_imgD->resize(w, h);
}

void NoFocusButton::resizeEvent(QResizeEvent*)
{
    placeEdges();
    UserControl_Paint();
}

void NoFocusButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        UserControl_Paint();
        // Hiding img while disabled stops its mouse events, and the pressed look is cleared below
        // in case the button was disabled while held down.
        m_img->setVisible(isEnabled());
        if (m_imgE) {
            m_imgE->setVisible(isEnabled());
            m_imgD->setVisible(!isEnabled());
        }
        if (!isEnabled())
            showPressed(false);
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange: UserControl_Paint(); break;
    default: break;
    }
}

void NoFocusButton::showPressed(bool pressed)
{
    m_pressed = pressed;
    // When pressed, img's border replaces the raised look: the dark outer lines are hidden, and
    // the two-pixel right and bottom lines show only their InactiveTitleBar colour.
    m_img->setBorderStyle(pressed ? 1 : 0);
    m_edges[LineRight2].visible = !pressed;
    m_edges[LineBottom2].visible = !pressed;
    update();
}

bool NoFocusButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_img) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        // Returning true consumes the mouse event, so img itself does not handle it.
        case QEvent::MouseMove: img_Mouse(event); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NoFocusButton::img_Mouse(QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int16_t shift = VbShift(mouse->modifiers());
    // Positions in the button's own coordinates, in twips.
    const double twipsPerPixel = PixelsToTwips(1);
    const auto x = float(mouse->position().x() * twipsPerPixel);
    const auto y = float(mouse->position().y() * twipsPerPixel);
    // A slot connected to one of these signals may delete the button; the guard stops any further
    // use of members after such a signal.
    QPointer<NoFocusButton> alive(this);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The flag set by a double click lasts until the next press, so the release that ends a
        // double click does not raise Click.
        m_doubleClicked = false;
        emit MouseDown(VbButton(mouse->button()), shift, x, y);
        if (alive)
            showPressed(true);
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click raises DblClick instead of MouseDown and Click.
        m_doubleClicked = true;
        emit DblClick();
        break;
    case QEvent::MouseButtonRelease: {
        const bool click = mouse->button() == Qt::LeftButton && !m_doubleClicked
            && m_img->rect().contains(mouse->position().toPoint());
        emit MouseUp(VbButton(mouse->button()), shift, x, y);
        if (!alive)
            return;
        showPressed(false);
        if (click)
            emit Click();
        break;
    }
    // MouseMove passes the mask of buttons held down, not the single button that caused the event.
    default: emit MouseMove(VbButton(mouse->buttons()), shift, x, y); break;
    }
}

void NoFocusButton::keyPressEvent(QKeyEvent* event)
{
    const int16_t shift = VbShift(event->modifiers());
    emit KeyDown(VbKeyCode(event->key()), shift);
    if (!event->text().isEmpty())
        emit KeyPress(int16_t(event->text().at(0).unicode()));
}

void NoFocusButton::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyUp(VbKeyCode(event->key()), VbShift(event->modifiers()));
}
