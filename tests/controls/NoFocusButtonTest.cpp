/*
 * Tests NoFocusButton through its ImageBox children, which are found by object name: "img" takes
 * the mouse, "imgE" shows the enabled picture and "imgD" the disabled one. Window puts a focused
 * text box beside the button and records each signal as text, together with the button's pressed
 * state at that moment. TracingButton overrides PrintCaption so it can record each caption print
 * and make chosen prints throw. QTest mouse events drive the button, and the tests check signal
 * order, the pressed flag, focus, which parts are visible and pixels of grabbed images. Paint
 * errors go through ScriptedMessageBoxes, and properties are checked by a round trip through a
 * PropertyBag.
 */
#include "controls/NoFocusButton.h"
#include "common/Error.h"
#include "controls/ImageBox.h"
#include "controls/PropertyBag.h"
#include "controls/SystemColor.h"
#include "support/QtPrint.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records every caption print; can fail the first prints (a paint failure).
class TracingButton : public NoFocusButton {
public:
    using NoFocusButton::NoFocusButton;
    // One recorded caption print: the point and the colour the caption was drawn with.
    struct Print {
        QPointF at;
        QColor color;
    };
    // Successful prints in call order; tests clear it just before the step they measure.
    QList<Print> prints;
    // How many of the next PrintCaption calls throw; each throw decrements it, so 1 fails only the
    // next print.
    int failures = 0;

protected:
    // A failing call throws before it records or draws, so it leaves no entry in prints. A
    // successful call is recorded first and then drawn by the base class.
    void PrintCaption(QPainter& painter, QPointF at, const QColor& color) override
    {
        if (failures > 0) {
            --failures;
            throw Error(ErrNo::OutOfMemory, QStringLiteral("Nedostatek paměti"));
        }
        prints.append({at, color});
        NoFocusButton::PrintCaption(painter, at, color);
    }
};

// A solid picture of one colour, 16 by 12 by default, so that one grabbed pixel shows which
// picture is on screen and two pictures compare equal by content.
Picture filled(QColor color, int w = 16, int h = 12)
{
    Picture p(w, h, QImage::Format_ARGB32_Premultiplied);
    p.fill(color);
    return p;
}

// Returns the button's child ImageBox with this object name, or null when there is none
// (QObject::findChild).
ImageBox* part(QWidget* button, const char* name)
{
    return button->findChild<ImageBox*>(QLatin1String(name));
}

// A window with a focused text box and a button, as a dialog uses them.
struct Window {
    QStringList events;  // first, so that it outlives the button's last events
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    NoFocusButton* button = new NoFocusButton(&window);

    // The fixed 60 by 30 size keeps the press points used by the tests inside the button. The
    // window is shown and activated before the text box takes focus, and each test checks
    // afterwards that focus is still there.
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setFixedSize(60, 30);
        // Entries read "MouseDown <button> <pressed>": "MouseDown 1 0" is a left press recorded
        // while isPressed is still false.
        QObject::connect(button, &NoFocusButton::MouseDown, [this](int16_t b, int16_t, float, float) {
            events << QStringLiteral("MouseDown %1 %2").arg(b).arg(button->isPressed());
        });
        QObject::connect(button, &NoFocusButton::MouseUp, [this](int16_t b, int16_t, float, float) {
            events << QStringLiteral("MouseUp %1 %2").arg(b).arg(button->isPressed());
        });
        QObject::connect(button, &NoFocusButton::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(button, &NoFocusButton::DblClick, [this] { events << QStringLiteral("DblClick"); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

// A press sets the pressed flag and border style 1, and the release clears both. Focus stays in
// the text box throughout.
TEST(NoFocusButton, ClickKeepsTheFocusAndRaisesDownUpClick)
{
    Window w;
    ASSERT_EQ(QApplication::focusWidget(), w.edit);
    // Mouse events go to "img", the part that covers the whole button; the resize test shows it
    // spanning the full size.
    QWidget* img = part(w.button, "img");
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(w.button->isPressed());
    EXPECT_EQ(part(w.button, "img")->BorderStyle(), 1);
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(w.button->isPressed());
    EXPECT_EQ(part(w.button, "img")->BorderStyle(), 0);
    // The pressed look comes after MouseDown and goes after MouseUp.
    EXPECT_EQ(w.events, QStringList({"MouseDown 1 0", "MouseUp 1 1", "Click"}));
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
}

// The release lands at x 200, well outside the 60-pixel-wide button. MouseUp is still raised, with
// pressed still 1, but no Click follows, and the pressed state is cleared anyway.
TEST(NoFocusButton, ReleaseOutsideRaisesMouseUpWithoutClick)
{
    Window w;
    QWidget* img = part(w.button, "img");
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(w.events, QStringList({"MouseDown 1 0", "MouseUp 1 1"}));
    EXPECT_FALSE(w.button->isPressed());
}

TEST(NoFocusButton, DoubleClickRaisesDblClickNotASecondClick)
{
    Window w;
    QWidget* img = part(w.button, "img");
    // What the window system delivers for a double click.
    QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(10, 10));
    // The first click gives the usual three events. The second press gives MouseDown, the
    // double-click event gives DblClick, and the final release gives MouseUp without a second
    // Click.
    EXPECT_EQ(w.events,
              QStringList({"MouseDown 1 0", "MouseUp 1 1", "Click", "MouseDown 1 0", "DblClick", "MouseUp 1 1"}));
    EXPECT_FALSE(w.button->isPressed());
}

TEST(NoFocusButton, DisabledShowsItsDisabledPictureAndRaisesNothing)
{
    Window w;
    w.button->setPicture(filled(Qt::red));
    w.button->setDisabledPicture(filled(Qt::gray));
    // Disabling hides both the enabled picture and the "img" mouse part, and shows "imgD".
    w.button->setEnabledAndNotify(false);
    EXPECT_FALSE(part(w.button, "imgE")->isVisible());
    EXPECT_TRUE(part(w.button, "imgD")->isVisible());
    EXPECT_FALSE(part(w.button, "img")->isVisible());

    // Setting the picture while disabled does not bring the enabled picture back.
    w.button->setPicture(filled(Qt::blue));
    EXPECT_FALSE(part(w.button, "imgE")->isVisible());
    EXPECT_TRUE(part(w.button, "imgD")->isVisible());

    // A click on the disabled button raises no signal and does not take focus.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(w.events.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.edit);

    // The disabled picture is what the button shows, centred.
    const QImage shot = w.button->grab().toImage();
    // The pixel at 30,15 is the centre of the 60 by 30 button. The 16 by 12 picture, centred,
    // covers x 22 to 37 and y 9 to 20, so that pixel shows the grey picture.
    EXPECT_EQ(shot.pixel(30, 15), QColor(Qt::gray).rgb());

    // Re-enabling shows blue, so the picture set while the button was disabled was stored even
    // though "imgE" stayed hidden.
    w.button->setEnabledAndNotify(true);
    EXPECT_TRUE(part(w.button, "imgE")->isVisible());
    EXPECT_FALSE(part(w.button, "imgD")->isVisible());
    EXPECT_EQ(w.button->grab().toImage().pixel(30, 15), QColor(Qt::blue).rgb());
}

TEST(NoFocusButton, DisabledCaptionIsPrintedTwiceOffsetInTheSystemColours)
{
    QWidget parent;
    // The button is declared after its parent, so it is destroyed first and the parent never
    // deletes a stack object.
    TracingButton button(&parent);
    button.resize(80, 30);
    // Setting the caption is enough to print it; the widget is never shown.
    button.setCaption(QStringLiteral("Smazat"));
    ASSERT_FALSE(button.prints.isEmpty());
    const auto enabled = button.prints.last();
    EXPECT_EQ(enabled.color.rgb(), button.palette().color(QPalette::ButtonText).rgb());

    button.prints.clear();
    button.setEnabledAndNotify(false);
    // Disabling reprints the caption exactly twice: first in HighlightedText, then in Dark.
    ASSERT_EQ(button.prints.size(), 2);
    const auto light = button.prints[0];
    const auto dark = button.prints[1];
    EXPECT_EQ(light.color.rgb(), button.palette().color(QPalette::HighlightedText).rgb());
    EXPECT_EQ(dark.color.rgb(), button.palette().color(QPalette::Dark).rgb());
    // Together the two copies are one pixel apart, diagonally.
    EXPECT_EQ(light.at - dark.at, QPointF(1, 1));
    // One copy sits where the enabled caption was, so the other lies one pixel off diagonally.
    EXPECT_TRUE(light.at == enabled.at || dark.at == enabled.at);
}

TEST(NoFocusButton, PaintFailureIsReportedAndRetried)
{
    ScriptedMessageBoxes boxes;
    QWidget parent;
    TracingButton button(&parent);
    // Only the first print throws. Retry repeats the paint, whose print then succeeds, so there is
    // one box and one recorded print.
    button.failures = 1;
    boxes.answer({vb::Retry});
    // The paint handler is called directly; nothing is shown on screen.
    button.UserControl_Paint();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 7"));
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Chyba v modulu \"Tintomatique.NoFocusButton.UserControl_Paint\"...\r\n\r\n"
                       "Chyba při překreslování tlačítka...")));
    // The error box offers Abort, Retry and Ignore.
    EXPECT_EQ(boxes.last().buttons(), vb::AbortRetryIgnore);
    EXPECT_EQ(button.prints.size(), 1);  // the retried print

    // Abort ends this paint: nothing printed.
    button.prints.clear();
    button.failures = 1;
    // This time the scripted answer is Abort, so the failed print is not repeated.
    boxes.answer({vb::Abort});
    button.UserControl_Paint();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_TRUE(button.prints.isEmpty());
}

TEST(NoFocusButton, EdgesFollowAResizeWhileThePictureKeepsItsPlace)
{
    QWidget parent;
    NoFocusButton button(&parent);
    // With an empty caption, the picture alone decides what is placed inside the button.
    button.setCaption(QString());
    button.resize(40, 30);
    button.setPicture(filled(Qt::red, 10, 10));
    const QRect pictureAt = part(&button, "imgE")->geometry();
    // A 10 by 10 picture centred in 40 by 30 sits at x (40-10)/2 = 15 and y (30-10)/2 = 10.
    EXPECT_EQ(pictureAt, QRect(15, 10, 10, 10));

    // After growing to 90 by 50, the picture stays at 15,10 and is not centred again, while the
    // edges are drawn at the new size.
    button.resize(90, 50);
    EXPECT_EQ(part(&button, "imgE")->geometry(), pictureAt);
    const QImage shot = button.grab().toImage();
    const QPalette& pal = button.palette();
    // The light edges are column 0 and row 0 in Base. The dark edges are the last column (89) and
    // row (49) in WindowText, with a Mid shadow one pixel inside them.
    EXPECT_EQ(shot.pixel(0, 25), pal.color(QPalette::Base).rgb());  // light left edge
    EXPECT_EQ(shot.pixel(45, 0), pal.color(QPalette::Base).rgb());  // light top edge
    EXPECT_EQ(shot.pixel(89, 25), pal.color(QPalette::WindowText).rgb());  // dark right edge
    EXPECT_EQ(shot.pixel(88, 25), pal.color(QPalette::Mid).rgb());  // its shadow
    EXPECT_EQ(shot.pixel(45, 49), pal.color(QPalette::WindowText).rgb());  // dark bottom edge
    EXPECT_EQ(shot.pixel(45, 48), pal.color(QPalette::Mid).rgb());
    // The "img" mouse part follows the resize, so it still covers the whole button.
    EXPECT_EQ(part(&button, "img")->geometry(), QRect(0, 0, 90, 50));
}

TEST(NoFocusButton, PropertiesPersistWithTheirStoredDefaults)
{
    QWidget parent;
    NoFocusButton fresh(&parent);
    // A fresh button writes nothing, because each of its values equals the stored default. The
    // default caption is "Caption".
    EXPECT_EQ(fresh.Caption(), QStringLiteral("Caption"));
    PropertyBag empty;
    fresh.WriteProperties(empty);
    EXPECT_TRUE(empty.names().isEmpty()) << empty.names().join(',').toStdString();

    NoFocusButton button(&parent);
    QStringList changed;
    // PropertyChanged gives the property names in the order they were set.
    QObject::connect(&button, &NoFocusButton::PropertyChanged, [&](const QString& name) { changed << name; });
    QFont bold = parent.font();
    bold.setBold(true);
    button.setForeColor(0x0000FF);
    button.setEnabledAndNotify(false);
    button.setFontAndNotify(bold);
    button.setCaption(QStringLiteral("Přesunout"));
    button.setPicture(filled(Qt::red));
    button.setDisabledPicture(filled(Qt::gray));
    EXPECT_EQ(changed, QStringList({"ForeColor", "Enabled", "Font", "Caption", "Picture", "DisabledPicture"}));

    PropertyBag bag;
    button.WriteProperties(bag);
    // WriteProperties writes exactly the changed properties, in the same order as the
    // notifications.
    EXPECT_EQ(bag.names(), changed);

    NoFocusButton loaded(&parent);
    // Reading Enabled false also switches the visible picture to "imgD". isVisibleTo is used
    // because this button is never shown.
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.ForeColor(), 0x0000FFu);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_TRUE(loaded.Font().bold());
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Přesunout"));
    EXPECT_EQ(loaded.Picture(), filled(Qt::red));
    EXPECT_EQ(loaded.DisabledPicture(), filled(Qt::gray));
    EXPECT_TRUE(part(&loaded, "imgD")->isVisibleTo(&loaded));
    EXPECT_FALSE(part(&loaded, "imgE")->isVisibleTo(&loaded));

    // Values back at their defaults are not written.
    loaded.setForeColor(syscolor::ButtonText);
    loaded.setEnabledAndNotify(true);
    loaded.setCaption(QStringLiteral("Caption"));
    PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again.names(), QStringList({"Font", "Picture", "DisabledPicture"}));
}

TEST(NoFocusButton, Screenshot)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* caption = new NoFocusButton(&window);
    caption->setCaption(QStringLiteral("Smazat"));
    auto* disabled = new NoFocusButton(&window);
    disabled->setCaption(QStringLiteral("Smazat"));
    disabled->setEnabledAndNotify(false);
    auto* pressed = new NoFocusButton(&window);
    pressed->setCaption(QStringLiteral("Stisknuto"));
    for (auto* b : {caption, disabled, pressed}) {
        b->setFixedSize(90, 33);
        layout->addWidget(b);
    }
    window.show();
    // The press is held while the window is grabbed so that the third button is captured in its
    // pressed look, and it is released afterwards.
    QTest::mousePress(part(pressed, "img"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window.grab().save(QStringLiteral(TINTO_BINARY_DIR "/NoFocusButton.png")));
    QTest::mouseRelease(part(pressed, "img"), Qt::LeftButton, {}, QPoint(5, 5));
}

}  // namespace
