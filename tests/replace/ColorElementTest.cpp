/*
 * Tests the ColorElement row widget. They cover which keys raise which signals on release, the
 * checks and items of its menu, the focus look and drop frame, the "Bez výplně" text behind empty
 * previews, property persistence and Recolour. Recolour applies a marked row's new fill to its
 * group of shapes and reports failures through scripted message boxes. Rows shows a window with a
 * text box and two rows and logs every signal of the first row as a string. The Recolour fixture
 * builds a drawing of five rectangles, three of them in the row's group.
 */
#include "replace/ColorElement.h"
#include "controls/ImageBox.h"
#include "controls/LineControl.h"
#include "controls/NoFocusButton.h"
#include "controls/PropertyBag.h"
#include "controls/VbInput.h"
#include "fill/CFill.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "support/QtPrint.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Pictures built with the same colour compare equal, which lets tests check a stored or copied
// preview against a freshly built one.
Picture filled(QColor color)
{
    Picture p(60, 19, QImage::Format_ARGB32_Premultiplied);
    p.fill(color);
    return p;
}

// findChild searches all descendants, so nested parts such as the "img" inside "cmdChangeDes" are
// found. Callers use the result directly, so the name must exist.
template <class T = QWidget> T* part(QWidget* row, const char* name)
{
    return row->findChild<T*>(QLatin1String(name));
}

// A dialog-like window with two rows and a text box to move the focus to.
struct Rows {
    QStringList events;  // first, so that it outlives the rows' last events
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    ColorElement* row = new ColorElement(&window);
    ColorElement* other = new ColorElement(&window);

    // Each signal of the first row appends its name and any argument to events, e.g. KeyDel(1)
    // logs "KeyDel 1". The window must be active before keys and focus changes reach the row.
    // events is cleared last, so signals raised while showing and focusing are not counted.
    Rows()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setSpacing(0);
        layout->addWidget(edit);
        layout->addWidget(row);
        layout->addWidget(other);
        QObject::connect(row, &ColorElement::MoveUp, [this] { events << QStringLiteral("MoveUp"); });
        QObject::connect(row, &ColorElement::MoveDown, [this] { events << QStringLiteral("MoveDown"); });
        QObject::connect(row, &ColorElement::KeyDel,
                         [this](int16_t shift) { events << QStringLiteral("KeyDel %1").arg(shift); });
        QObject::connect(row, &ColorElement::ChangeSelect, [this] { events << QStringLiteral("ChangeSelect"); });
        QObject::connect(row, &ColorElement::DragMouseDown, [this] { events << QStringLiteral("DragMouseDown"); });
        QObject::connect(row, &ColorElement::GotFocus, [this] { events << QStringLiteral("GotFocus"); });
        QObject::connect(row, &ColorElement::LostFocus, [this] { events << QStringLiteral("LostFocus"); });
        QObject::connect(row, &ColorElement::mnuChDNoFill,
                         [this](bool v) { events << QStringLiteral("mnuChDNoFill %1").arg(v); });
        QObject::connect(row, &ColorElement::mnuChDTransparency,
                         [this](float v) { events << QStringLiteral("mnuChDTransparency %1").arg(v); });
        QObject::connect(row, &ColorElement::mnuChDColor, [this] { events << QStringLiteral("mnuChDColor"); });
        QObject::connect(row, &ColorElement::mnuChDFill, [this] { events << QStringLiteral("mnuChDFill"); });
        QObject::connect(row, &ColorElement::mnuChDFormat, [this] { events << QStringLiteral("mnuChDFormat"); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focusing the row puts the focus on its checkbox, which the key test asserts before
        // sending any key.
        row->setFocus();
        events.clear();
    }
    // Closes the row's menu so that a menu opened by a test is not left showing.
    ~Rows() { row->mnuWord()->close(); }

    QCheckBox* chk() { return part<QCheckBox>(row, "chkSelect"); }
    // Finds menu actions by object name, not by caption.
    QAction* item(const char* name) { return row->mnuWord()->findChild<QAction*>(QLatin1String(name)); }
};

// One key test: the key and modifiers sent to the checkbox, the signal strings expected once it is
// released, and whether the menu must then be showing.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList events;
    bool opensMenu;
};

// Lets gtest print a failing parameter as its case name.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColorElementKeys : public ::testing::TestWithParam<KeyCase> { };

TEST_P(ColorElementKeys, RaiseTheirEventsOnRelease)
{
    const KeyCase& c = GetParam();
    Rows rows;
    ASSERT_EQ(QApplication::focusWidget(), rows.chk());
    // Up and Down alone move the focus as usual (the focus events are not what is tested here).
    const auto raised = [&] {
        QStringList events = rows.events;
        events.removeAll(QStringLiteral("LostFocus"));
        events.removeAll(QStringLiteral("GotFocus"));
        return events;
    };
    QTest::keyPress(rows.chk(), c.key, c.modifiers);
    EXPECT_TRUE(raised().isEmpty()) << "raised on press";
    QTest::keyRelease(rows.chk(), c.key, c.modifiers);
    EXPECT_EQ(raised(), c.events);
    EXPECT_EQ(rows.row->mnuWord()->isVisible(), c.opensMenu);
    // Moving keys keep the focus on the row (the dialog moves it with the row).
    if (!c.events.isEmpty()) {
        EXPECT_EQ(QApplication::focusWidget(), rows.chk());
    }
}

// Up or Down with Ctrl, Shift or Alt raises one move. In KeyDel's argument Shift gives 1 and
// Ctrl+Shift gives 3. Backspace, the menu key and Alt tapped alone open the menu and raise
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColorElementKeys,
    ::testing::Values(
        KeyCase{"UpAlone", Qt::Key_Up, Qt::NoModifier, {}, false},
        KeyCase{"CtrlUp", Qt::Key_Up, Qt::ControlModifier, {"MoveUp"}, false},
        KeyCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, {"MoveUp"}, false},
        KeyCase{"AltUp", Qt::Key_Up, Qt::AltModifier, {"MoveUp"}, false},
        KeyCase{"DownAlone", Qt::Key_Down, Qt::NoModifier, {}, false},
        KeyCase{"CtrlDown", Qt::Key_Down, Qt::ControlModifier, {"MoveDown"}, false},
        KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, {"KeyDel 0"}, false},
        KeyCase{"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier, {"KeyDel 1"}, false},
        KeyCase{"CtrlShiftDelete", Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier, {"KeyDel 3"}, false},
        KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}, true},
        KeyCase{"ContextMenuKey", Qt::Key_Menu, Qt::NoModifier, {}, true},
        KeyCase{"AltTapped", Qt::Key_Alt, Qt::AltModifier, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt is held across Alt+Up. Its release then raises nothing more and must not count as an Alt
// tap.
TEST(ColorElement, AltAfterAltUpDoesNotOpenTheMenu)
{
    Rows rows;
    QTest::keyPress(rows.chk(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(rows.chk(), Qt::Key_Up, Qt::AltModifier);
    QTest::keyRelease(rows.chk(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(rows.events, QStringList{"MoveUp"});
    EXPECT_FALSE(rows.row->mnuWord()->isVisible());
}

// The fill's new visibility and transparency, plus the checks expected on NoFill and on
// Transparency. Going by the case names, -1 is visible, 0 hidden and -2 mixed.
struct MenuCase {
    const char* name;
    int desVisible;
    float desTransparency;
    bool noFillChecked;
    bool transparencyChecked;
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColorElementMenu : public ::testing::TestWithParam<MenuCase> { };

// The menu is opened with a click on the picture inside cmdChangeDes. Per the cases, NoFill is
// checked when the fill is hidden or its visibility is mixed. Transparency is checked only at
// exactly 0.5, so 0.50001 and -2.0 leave it clear.
TEST_P(ColorElementMenu, ChecksFollowTheRecordWhenItOpens)
{
    const MenuCase& c = GetParam();
    Rows rows;
    rows.row->FillObject()->setNewVisible(c.desVisible);
    rows.row->FillObject()->setNewTransparency(c.desTransparency);
    QTest::mouseClick(part(part(rows.row, "cmdChangeDes"), "img"), Qt::LeftButton, {}, QPoint(5, 5));
    QMenu* menu = rows.row->mnuWord();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(rows.item("mnuWordNoFill")->isChecked(), c.noFillChecked);
    EXPECT_EQ(rows.item("mnWordTransparency")->isChecked(), c.transparencyChecked);
    // The focus look stays while the menu is open, and the button never took the focus.
    EXPECT_TRUE(rows.row->hasFocusLook());
    // No GotFocus or LostFocus was logged, so clicking the button did not move the focus.
    EXPECT_TRUE(rows.events.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Marks, ColorElementMenu,
                         ::testing::Values(MenuCase{"VisibleHalfTransparent", -1, 0.5f, false, true},
                                           MenuCase{"VisibleOpaque", -1, 0.0f, false, false},
                                           MenuCase{"AlmostHalf", -1, 0.50001f, false, false},
                                           MenuCase{"Hidden", 0, 0.0f, true, false},
                                           MenuCase{"MixedVisibility", -2, 0.5f, true, true},
                                           MenuCase{"MixedTransparency", -1, -2.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opens the menu with ShowMenu rather than a click. The menu must open at the button's bottom-left
// corner, mapped to global coordinates: a button at (10, 4) with height 20 gives
// row->mapToGlobal(QPoint(10, 24)).
TEST(ColorElement, MenuItemsHaveTheirCaptionsShortcutsAndEvents)
{
    Rows rows;
    QWidget* button = part(rows.row, "cmdChangeDes");
    rows.row->ShowMenu();
    QMenu* menu = rows.row->mnuWord();
    EXPECT_EQ(menu->title(), QStringLiteral("NabidkaWord"));
    EXPECT_EQ(menu->pos(), rows.row->mapToGlobal(QPoint(button->x(), button->y() + button->height())));
    QStringList captions, shortcuts;
    for (QAction* a : menu->actions()) {
        // Separators are written as "-", giving nine entries with two separators.
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        shortcuts << a->shortcut().toString();
    }
    EXPECT_EQ(captions,
              QStringList({"Bez výplně", "&Poloprůhledná", "&Barva...", "&Vzhled výplně...", "-", "&Formát objektu...",
                           "&Obnovit původní", "-", "Vybrat objekty"}));
    EXPECT_EQ(shortcuts, QStringList({"", "", "Ctrl+B", "Ctrl+V", "", "Ctrl+F", "Ctrl+O", "", ""}));

    // Triggers only the five items that raise signals, not Restore or "Vybrat objekty". NoFill
    // starts unchecked, so triggering it reports 1, and Transparency reports 0.5.
    for (const char* name : {"mnuWordNoFill", "mnWordTransparency", "mnuWordColor", "mnuWordFill", "mnuWordFormat"})
        rows.item(name)->trigger();
    EXPECT_EQ(rows.events,
              QStringList({"mnuChDNoFill 1", "mnuChDTransparency 0.5", "mnuChDColor", "mnuChDFill", "mnuChDFormat"}));
}

// While the row has focus, its four focus parts show. A right press on shpFocus raises
// DragMouseDown, and Space toggles the checkbox, so SelectValue becomes 1 and ChangeSelect is
// raised. Setting an equal value raises nothing and a different one raises it again. Moving the
// focus to the text box raises LostFocus and hides the look.
TEST(ColorElement, FocusLookAndMarkEvents)
{
    Rows rows;
    const char* look[] = {"Line1", "Line2", "shpFocus", "imgFocus"};
    for (const char* name : look)
        EXPECT_TRUE(part(rows.row, name)->isVisible()) << name;
    EXPECT_TRUE(rows.row->hasFocusLook());

    QTest::mousePress(part(rows.row, "shpFocus"), Qt::RightButton);
    QTest::keyClick(rows.chk(), Qt::Key_Space);
    EXPECT_EQ(rows.row->SelectValue(), 1);
    rows.row->setSelectValue(1);  // the same value: no event
    rows.row->setSelectValue(0);
    EXPECT_EQ(rows.events, QStringList({"DragMouseDown", "ChangeSelect", "ChangeSelect"}));

    rows.events.clear();
    rows.edit->setFocus();
    EXPECT_EQ(rows.events, QStringList{"LostFocus"});
    for (const char* name : look)
        EXPECT_FALSE(part(rows.row, name)->isVisible()) << name;
    EXPECT_FALSE(rows.row->hasFocusLook());
}

// SelDestinationDrag shows or hides all four frame lines together.
TEST(ColorElement, DropFrameFollowsSelDestinationDrag)
{
    Rows rows;
    const char* frame[] = {"lineDragDes1", "lineDragDes2", "lineDragDes3", "lineDragDes4"};
    rows.row->SelDestinationDrag(true);
    for (const char* name : frame)
        EXPECT_TRUE(part(rows.row, name)->isVisible()) << name;
    rows.row->SelDestinationDrag(false);
    for (const char* name : frame)
        EXPECT_FALSE(part(rows.row, name)->isVisible()) << name;
}

// Dark pixels of the row inside a rectangle: the words "Bez výplně" showing through.
int darkPixels(ColorElement* row, const QRect& r)
{
    // Skips two pixels at each edge to leave out borders. For a 60×19 box at the origin, x runs
    // 2..57 and y 2..16, so 840 pixels are examined. A gray level under 100 counts as dark; yellow
    // gives qGray 215, so it never counts.
    const QImage shot = row->grab().toImage();
    int dark = 0;
    for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
        for (int x = r.left() + 2; x < r.right() - 1; ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    return dark;
}

// The text shows behind both previews while they are empty and is fully covered once a yellow
// picture is set in each.
TEST(ColorElement, NoFillShowsExactlyWhileAPreviewIsEmpty)
{
    Rows rows;
    const QRect source = part(rows.row, "picSource")->geometry();
    const QRect destination = part(rows.row, "picDestination")->geometry();
    EXPECT_GT(darkPixels(rows.row, source), 0);
    EXPECT_GT(darkPixels(rows.row, destination), 0);
    rows.row->setSourcePicture(filled(Qt::yellow));
    rows.row->setDestinationPicture(filled(Qt::yellow));
    EXPECT_EQ(darkPixels(rows.row, source), 0);
    EXPECT_EQ(darkPixels(rows.row, destination), 0);
}

// A has no fill and B is green, so the original and new fills differ and Change is true
// beforehand. Restore makes the new set equal the original and clears Change. Because the source
// preview is empty, the new preview is emptied too, and the no-fill text shows again.
TEST(ColorElement, RestoreWithAnEmptySourceEmptiesTheNewPreview)
{
    Rows rows;
    auto app = host::HostApplication::create(host::WithDrawingParts());
    host::DocumentBuilder b(app);
    b.rect("A").noFill();
    b.rect("B").solid(0x00FF00);
    CFill& fill = *rows.row->FillObject();
    fill.SaveOriginalFormat(*b.shape("A")->Fill());
    fill.SaveNewFormat(*b.shape("B")->Fill());
    rows.row->setSourcePicture(Picture());
    rows.row->setDestinationPicture(filled(Qt::green));
    ASSERT_TRUE(fill.Change());

    rows.row->mnuWord()->findChild<QAction*>(QStringLiteral("mnuWordRestore"))->trigger();
    EXPECT_FALSE(fill.Change());
    EXPECT_EQ(fill.NewSet(), fill.OriginalSet());
    EXPECT_TRUE(rows.row->DestinationPicture().isNull());
    EXPECT_GT(darkPixels(rows.row, part(rows.row, "picDestination")->geometry()), 0);
}

TEST(ColorElement, RecordReadFromAPaletteRowGivesTheNewPreview)
{
    ColorElement row;
    Picture preview = filled(Qt::magenta);
    // The widget listens to its fill object's ReadFromRecordset signal and takes the picture it
    // carries as the new preview.
    emit row.FillObject()->ReadFromRecordset(preview);
    EXPECT_EQ(row.DestinationPicture(), preview);

    // A record, or a whole model row, taken over from another row: the widget follows the new
    // record only.
    auto old = row.FillObject();
    // After the fill object is replaced, only the current object's signal reaches the widget. The
    // old one's empty picture leaves the magenta preview in place.
    row.setFillObject(std::make_shared<CFill>());
    Picture none;
    emit old->ReadFromRecordset(none);
    EXPECT_EQ(row.DestinationPicture(), preview);
    emit row.FillObject()->ReadFromRecordset(none);
    EXPECT_TRUE(row.DestinationPicture().isNull());

    auto other = std::make_shared<ReplacementRow>();
    old = row.FillObject();
    // setRow switches the widget to the row's fill object, so only that object's signal reaches it
    // afterwards.
    row.setRow(other);
    EXPECT_EQ(row.FillObject(), other->fill);
    emit old->ReadFromRecordset(preview);
    EXPECT_TRUE(row.DestinationPicture().isNull());
    emit other->fill->ReadFromRecordset(preview);
    EXPECT_EQ(row.DestinationPicture(), preview);
}

// A fresh row writes no properties and keeps its size when resized. Each set value is written in a
// fixed order and read back. Here MousePointer 11 must give Qt::WaitCursor.
TEST(ColorElement, PropertiesPersistAndSizeIsFixed)
{
    ColorElement fresh;
    PropertyBag empty;
    fresh.WriteProperties(empty);
    EXPECT_TRUE(empty.names().isEmpty());
    const QSize size = fresh.size();
    fresh.resize(size.width() + 50, size.height() + 50);
    EXPECT_EQ(fresh.size(), size);

    ColorElement row;
    row.setMousePointer(11);
    row.setDestinationPicture(filled(Qt::blue));
    row.setSourcePicture(filled(Qt::red));
    row.setSelectValue(1);
    PropertyBag bag;
    row.WriteProperties(bag);
    EXPECT_EQ(bag.names(), QStringList({"MousePointer", "DestinationPicture", "SourcePicture", "SelectValue"}));
    ColorElement loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.MousePointer(), 11);
    EXPECT_EQ(loaded.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(loaded.DestinationPicture(), filled(Qt::blue));
    EXPECT_EQ(loaded.SourcePicture(), filled(Qt::red));
    EXPECT_EQ(loaded.SelectValue(), 1);
}

// A row standing for A, B and C (red), whose new fill is D's (blue).
struct Recolour : ::testing::Test {
    // app is declared before b because members are built in declaration order and b needs app.
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    host::DocumentBuilder b{app};
    ColorElement row;
    // Records every message box the code shows and answers from a queue the test fills.
    ScriptedMessageBoxes boxes;

    // A, B and C share the fill 0x0000FF, the red of the pictures, and D has 0xFF0000, the blue. E
    // has the same fill as A but is not in the row's group. The original format comes from A and
    // the new one from D.
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C"})
            b.rect(QLatin1String(name)).solid(0x0000FF);
        b.rect("D").solid(0xFF0000);
        b.rect("E").solid(0x0000FF);  // same fill, another representative's
        row.setElementsGroup({b.shape("A"), b.shape("B"), b.shape("C")});
        row.FillObject()->SaveOriginalFormat(*b.shape("A")->Fill());
        row.FillObject()->SaveNewFormat(*b.shape("D")->Fill());
        row.setSourcePicture(filled(Qt::red));
        row.setDestinationPicture(filled(Qt::blue));
    }
    int32_t colour(const char* name) { return b.shape(QLatin1String(name))->Fill()->ForeColor()->RGB(); }
    QList<int32_t> colours() { return {colour("A"), colour("B"), colour("C"), colour("D"), colour("E")}; }
};

const QList<int32_t> kBefore = {0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000, 0x0000FF};
// Colours in the order A, B, C, D, E. After Recolour the group takes D's value, while E keeps its
// own even though it matched A.
const QList<int32_t> kAfter = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF};

// Not marked: nothing is painted, and Change and the source preview stay as they were.
TEST_F(Recolour, UnmarkedTouchesNothing)
{
    row.Recolour();
    EXPECT_EQ(colours(), kBefore);
    EXPECT_TRUE(row.FillObject()->Change());
    EXPECT_EQ(row.SourcePicture(), filled(Qt::red));
}

// Marked, but Restore has made the new fill equal the original, so there is nothing to apply.
TEST_F(Recolour, MarkedButUnchangedTouchesNothing)
{
    row.setSelectValue(1);
    row.FillObject()->Restore();
    row.Recolour();
    EXPECT_EQ(colours(), kBefore);
    EXPECT_EQ(row.SourcePicture(), filled(Qt::red));
}

// Marked and changed: the group takes the new fill, the original is set equal to the new one, and
// the source preview takes the destination's picture. No box is shown.
TEST_F(Recolour, MarkedAndChangedRecoloursTheGroupOnce)
{
    row.setSelectValue(1);
    row.Recolour();
    EXPECT_EQ(colours(), kAfter);
    EXPECT_FALSE(row.FillObject()->Change());
    EXPECT_EQ(row.FillObject()->OriginalSet(), row.FillObject()->NewSet());
    EXPECT_EQ(row.SourcePicture(), filled(Qt::blue));
    EXPECT_EQ(row.DestinationPicture(), filled(Qt::blue));
    EXPECT_EQ(boxes.count(), 0);

    // A second call does nothing, even after the drawing changed meanwhile.
    b.shape("A")->Fill()->ForeColor()->setRGB(0x00FF00);
    // Change is now false, so the second call leaves A's new colour alone.
    row.Recolour();
    EXPECT_EQ(colour("A"), 0x00FF00);
}

TEST_F(Recolour, TheRowsOwnShapesAreRecolouredWhateverTheirNames)
{
    // Another drawing holding shapes of the same names, and one of the row's shapes renamed:
    // the row's references are what counts.
    host::DocumentBuilder copy(app);
    for (const char* name : {"A", "B", "C"})
        copy.rect(QLatin1String(name)).solid(0x00FF00);
    // Renaming B does not take it out of the group. The same-named shapes in the other drawing
    // stay green.
    b.shape("B")->setName(QStringLiteral("Z"));
    row.setSelectValue(1);
    row.Recolour();
    EXPECT_EQ(boxes.count(), 0);
    for (const char* name : {"A", "Z", "C"})
        EXPECT_EQ(b.shape(QLatin1String(name))->Fill()->ForeColor()->RGB(), 0xFF0000);
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(copy.shape(QLatin1String(name))->Fill()->ForeColor()->RGB(), 0x00FF00);
}

// The answer given to the error box, and the Change state and colours expected afterwards.
struct SetFormatFailure {
    const char* name;
    int answer;
    bool changeAfter;
    QList<int32_t> colours;
};

void PrintTo(const SetFormatFailure& c, std::ostream* os)
{
    *os << c.name;
}

class RecolourFailure : public Recolour, public ::testing::WithParamInterface<SetFormatFailure> { };

// B's fill fails once while the solid fill is applied. B itself is left out of the comparison, but
// A and C to E are checked. Abort keeps Change and the red source preview. Retry and Ignore finish
// the row, so Change is false and the source preview is blue.
TEST_P(RecolourFailure, IsReportedAndHandledAroundSetFormat)
{
    const SetFormatFailure& c = GetParam();
    row.setSelectValue(1);
    app->faults().failFill("B", "Solid", host::FaultMode::Once);
    boxes.answer({c.answer});
    row.Recolour();
    ASSERT_EQ(boxes.count(), 1);
    // The box text starts with the module name, then a blank line made of \r\n\r\n, then the
    // message.
    EXPECT_TRUE(
        boxes.last().text.startsWith(QStringLiteral("Chyba v modulu \"Tintomatique.ColorElement.Discolour\"...\r\n\r\n"
                                                    "Chyba při pokusu přebarvit grafické prvky...")));
    EXPECT_EQ(boxes.last().buttons(), vb::AbortRetryIgnore);
    EXPECT_EQ(row.FillObject()->Change(), c.changeAfter);
    EXPECT_EQ(row.SourcePicture(), filled(c.changeAfter ? Qt::red : Qt::blue));
    EXPECT_EQ(colours().mid(0, 1), c.colours.mid(0, 1));
    EXPECT_EQ(colours().mid(2), c.colours.mid(2));
}

INSTANTIATE_TEST_SUITE_P(Answers, RecolourFailure,
                         ::testing::Values(SetFormatFailure{"Abort", vb::Abort, true,
                                                            kAfter},  // colours already set stay
                                           SetFormatFailure{"Retry", vb::Retry, false, kAfter},
                                           SetFormatFailure{"Ignore", vb::Ignore, false, kAfter}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the drawing closed, the error is shown once and answered Abort. The row keeps Change true
// and its red source preview.
TEST_F(Recolour, AClosedDrawingIsReported)
{
    b.document()->Close(false);
    row.setSelectValue(1);
    boxes.answer({vb::Abort});
    row.Recolour();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Chyba při pokusu přebarvit grafické prvky...")));
    EXPECT_TRUE(row.FillObject()->Change());
    EXPECT_EQ(row.SourcePicture(), filled(Qt::red));
}

// Draws the first row marked with both previews, and the second with only a source preview and its
// drop frame showing. The picture is saved under the build folder.
TEST(ColorElement, Screenshot)
{
    Rows rows;
    rows.row->setSourcePicture(filled(QColor(230, 80, 60)));
    rows.row->setDestinationPicture(filled(QColor(60, 120, 230)));
    rows.row->setSelectValue(1);
    rows.other->setSourcePicture(filled(QColor(250, 200, 40)));
    rows.other->SelDestinationDrag(true);
    EXPECT_TRUE(rows.window.grab().save(QStringLiteral(TINTO_BINARY_DIR "/ColorElement.png")));
}

}  // namespace
