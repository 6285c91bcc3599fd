/*
 * Tests ordering, marking, removal, the view filter and scrolling in the dialog's row list. The
 * Rows fixture adds one shape per row, named by letter from A, and waits until the dialog is the
 * active window so that focus and keys reach it. count() gives the number of rows: 5, or 4 and 20
 * in subclasses. order() spells the list as its shapes' names, so a move shows as a string such as
 * ABEDC. removeVia answers the popup of the remove button from a zero-delay timer that fires while
 * the popup is open.
 */
#include "EditGraphicFixture.h"

#include "controls/ImageBox.h"

#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Rows A to E (one shape each, five fills), the dialog active.
class Rows : public EditGraphic {
protected:
    void SetUp() override
    {
        EditGraphic::SetUp();
        const int32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
        QStringList names;
        // count() is virtual and is called from SetUp, after construction, so the subclass
        // override applies.
        for (int i = 0; i < count(); ++i) {
            names.append(QString(QChar(u'A' + i)));
            // Beyond five rows, i / 5 is added to the colour, so row 6 (i = 5) gets 0x0000FF + 1.
            // No two rows then share a fill, which would otherwise merge them into one row.
            build.rect(names.back()).solid(colours[i % 5] + (i / 5));
        }
        add(names);
        ASSERT_EQ(dlg->ElementCount(), count());
        // Focus and keyboard tests need the dialog to be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        boxes.clear();
    }
    virtual int count() const { return 5; }

    // The rows' shapes in list order, as one text ("ABCDE").
    QString order() const
    {
        QString text;
        for (int k = 1; k <= dlg->ElementCount(); ++k)
            text += members(k).join(QString());
        return text;
    }
    void mark(std::initializer_list<int> rows)
    {
        for (int k : rows)
            dlg->Element(k)->setSelectValue(1);
    }
    QCheckBox* chk(int k) const { return dlg->Element(k)->findChild<QCheckBox*>(QStringLiteral("chkSelect")); }
    void focus(int k)
    {
        dlg->Element(k)->setFocus(Qt::MouseFocusReason);
        // Lets the focus change reach the dialog, which takes the row holding focus as the active
        // row.
        QApplication::processEvents();
    }
    // The arrow and remove buttons are driven through Click(), so the test does not move focus
    // away from the row they act on.
    void click(const char* name) { w<NoFocusButton>(QLatin1String(name))->Click(); }
    int focused() const
    {
        // Returns the 1-based row that holds the focus widget, or 0 when focus is outside every
        // row.
        for (int k = 1; k <= dlg->ElementCount(); ++k)
            if (dlg->Element(k)->isAncestorOf(QApplication::focusWidget()))
                return k;
        return 0;
    }
    // Opens the remove menu, notes which items are enabled, and chooses one (or none).
    QStringList removeVia(const char* item)
    {
        QStringList enabled;
        // Queued before the click and fired while the menu is showing. The menu is closed before
        // the chosen action is triggered, and item nullptr only records which items are enabled.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->isEnabled())
                    enabled.append(action->objectName());
            QAction* chosen = item ? menu->findChild<QAction*>(QLatin1String(item)) : nullptr;
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        click("cmdRemove");
        // Filled by the timer before the click returns, which is what the tests rely on.
        return enabled;
    }
};

// With rows 1, 3 and 5 marked, the marked view hides row 4. Up from row 5 swaps it with row 3, the
// previous visible row, giving ABEDC, and focus and mark move with it. Ctrl+Down on the check box
// swaps the two back over the hidden D.
TEST_F(Rows, MovingUnderTheMarkedViewSkipsHiddenRows)
{
    mark({1, 3, 5});
    w<QRadioButton>(QStringLiteral("optView(1)"))->click();
    ASSERT_TRUE(dlg->Element(4)->isHidden());
    focus(5);
    click("nfbUP");
    EXPECT_EQ(order(), QStringLiteral("ABEDC"));
    EXPECT_EQ(focused(), 3);
    EXPECT_EQ(dlg->Element(3)->SelectValue(), 1);
    // Down again with the keys of the row.
    QTest::keyClick(chk(3), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(focused(), 5);
}

// Up from the first visible row and down from the last visible row change nothing. This also holds
// in the marked view, where rows 2 and 3 are the first and last visible.
TEST_F(Rows, TheFirstVisibleRowUpAndTheLastDownChangeNothing)
{
    focus(1);
    EXPECT_TRUE(w(QStringLiteral("nfbUP"))->isEnabled());
    click("nfbUP");
    focus(5);
    click("nfbDown");
    EXPECT_EQ(order(), QStringLiteral("ABCDE"));
    mark({2, 3});
    w<QRadioButton>(QStringLiteral("optView(1)"))->click();
    focus(2);
    click("nfbUP");
    focus(3);
    click("nfbDown");
    EXPECT_EQ(order(), QStringLiteral("ABCDE"));
    // Focus elsewhere: no active row, the buttons disabled.
    button("cmdAdd")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w(QStringLiteral("nfbUP"))->isEnabled());
    EXPECT_FALSE(w(QStringLiteral("nfbDown"))->isEnabled());
}

// A drag from row 2 shows row 5's drop line, and a drag over itself changes nothing. The drop puts
// B at position 5 and shifts the rows between up (ACDEB), with focus at 5. Dropping row 4 (E) on
// row 1 puts E first (EACDB).
TEST_F(Rows, DraggingRowTwoOntoRowFive)
{
    ColorElement* target = dlg->Element(5);
    emit target->DragOver(dlg->Element(2), ColorElement::DragOverState);
    EXPECT_TRUE(target->findChild<QWidget*>(QStringLiteral("lineDragDes1"))->isVisibleTo(target));
    emit target->DragOver(dlg->Element(5), ColorElement::DragOverState);  // itself: nothing
    emit target->DragDrop(dlg->Element(2));
    EXPECT_FALSE(target->findChild<QWidget*>(QStringLiteral("lineDragDes1"))->isVisibleTo(target));
    EXPECT_EQ(order(), QStringLiteral("ACDEB"));
    EXPECT_EQ(focused(), 5);
    emit dlg->Element(1)->DragDrop(dlg->Element(4));
    EXPECT_EQ(order(), QStringLiteral("EACDB"));
}

TEST_F(Rows, TickingGreysAllAndAllMarksEveryRow)
{
    auto* all = w<QCheckBox>(QStringLiteral("chkSelAll"));
    QTest::mouseClick(chk(2), Qt::LeftButton);
    EXPECT_EQ(dlg->Element(2)->SelectValue(), 1);
    // One marked row out of five makes the box grey.
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(dlg->Element(k)->SelectValue(), 1) << k;
    // The recolour button shows the number of marked rows in parentheses.
    EXPECT_EQ(button("cmdRecolour")->text(), QStringLiteral("Pře&barvit (5)"));
    QTest::mouseClick(all, Qt::LeftButton);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(dlg->Element(k)->SelectValue(), 0) << k;
    QTest::mouseClick(chk(4), Qt::LeftButton);
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dlg->SelectCount(), 1);
}

// After every change of the marks, one by one, by "&Vše" or by removing rows, the box shows
// them as they are: ticked when every row is, clear when none is, grey otherwise.
TEST_F(Rows, TheAllBoxShowsTheMarksAsTheyAre)
{
    auto* all = w<QCheckBox>(QStringLiteral("chkSelAll"));
    const auto tick = [this](int k) { QTest::mouseClick(chk(k), Qt::LeftButton); };
    struct Step {
        const char* what;
        std::function<void()> act;
        Qt::CheckState shown;
    };
    // Removing the unmarked row 3 leaves four marked rows, so the box is ticked. A mark value of 2
    // makes the box grey. With no rows left, the box is clear.
    const Step steps[] = {
        {"one row ticked", [&] { tick(1); }, Qt::PartiallyChecked},
        {"its mark cleared again", [&] { tick(1); }, Qt::Unchecked},
        {"all but one ticked",
         [&] {
             for (int k : {1, 2, 3, 4})
                 tick(k);
         },
         Qt::PartiallyChecked},
        {"the last one ticked too", [&] { tick(5); }, Qt::Checked},
        {"one cleared", [&] { tick(3); }, Qt::PartiallyChecked},
        {"the unmarked row removed", [&] { removeVia("mnuRemoveNoSelect"); }, Qt::Checked},
        {"the box clears every mark", [&] { QTest::mouseClick(all, Qt::LeftButton); }, Qt::Unchecked},
        {"the clear box ticks every mark", [&] { QTest::mouseClick(all, Qt::LeftButton); }, Qt::Checked},
        {"a grey mark", [&] { dlg->Element(2)->setSelectValue(2); }, Qt::PartiallyChecked},
        {"every row removed", [&] { removeVia("mnuRemoveAll"); }, Qt::Unchecked},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(all->checkState(), step.shown) << step.what;
    }
}

// With three marks, the button shows (3) and the database buttons and fData are enabled. With no
// marks, the button has its plain text and all four are disabled.
TEST_F(Rows, TheCountInTheCaptionAndTheButtonsFollowTheMarks)
{
    mark({1, 2, 4});
    EXPECT_EQ(button("cmdRecolour")->text(), QStringLiteral("Pře&barvit (3)"));
    EXPECT_EQ(dlg->SelectCount(), 3);
    for (const char* name : {"cmdRecolour", "cmdFromDatabase", "cmdToDatabase", "fData"})
        EXPECT_TRUE(w(QLatin1String(name))->isEnabled()) << name;
    for (int k : {1, 2, 4})
        dlg->Element(k)->setSelectValue(0);
    EXPECT_EQ(button("cmdRecolour")->text(), QStringLiteral("Pře&barvit"));
    EXPECT_EQ(dlg->SelectCount(), 0);
    for (const char* name : {"cmdRecolour", "cmdFromDatabase", "cmdToDatabase", "fData"})
        EXPECT_FALSE(w(QLatin1String(name))->isEnabled()) << name;
}

// Rows are Twips(630) high. With 2 and 4 marked, view 2 puts rows 1, 3 and 5 at 0, 630 and 1260
// twips, with the group three rows tall. View 1 moves 2 and 4 up to the top with no gaps.
TEST_F(Rows, TheViewShowsMarkedOrUnmarkedRowsWithoutGaps)
{
    mark({2, 4});
    w<QRadioButton>(QStringLiteral("optView(2)"))->click();
    EXPECT_EQ(dlg->Element(1)->y(), 0);
    EXPECT_EQ(dlg->Element(3)->y(), Twips(630));
    EXPECT_EQ(dlg->Element(5)->y(), 2 * Twips(630));
    EXPECT_EQ(w(QStringLiteral("picElementGroup"))->height(), 3 * Twips(630));
    w<QRadioButton>(QStringLiteral("optView(1)"))->click();
    EXPECT_EQ(dlg->Element(2)->y(), 0);
    EXPECT_EQ(dlg->Element(4)->y(), Twips(630));
    EXPECT_TRUE(dlg->Element(1)->isHidden());
}

class FourRows : public Rows {
protected:
    int count() const override { return 4; }
};

// Removing the marked rows 1, 2 and 4 leaves C alone, and it is renamed Element(1), so row names
// follow the index. The active item is not listed because no row has focus.
TEST_F(FourRows, RemovingTheMarkedLeavesTheUnmarkedAtIndexOne)
{
    mark({1, 2, 4});
    const QStringList enabled = removeVia("mnuRemoveSelect");
    EXPECT_EQ(enabled, (QStringList{"mnuRemoveNoSelect", "mnuRemoveSelect", "mnuRemoveAll"}));
    ASSERT_EQ(dlg->ElementCount(), 1);
    EXPECT_EQ(order(), QStringLiteral("C"));
    EXPECT_EQ(dlg->Element(1)->objectName(), QStringLiteral("Element(1)"));
    EXPECT_EQ(dlg->SelectCount(), 0);
}

// After the unmarked A, C and D go, B and E are rows 1 and 2. Once row 1 has focus the active item
// is enabled, and it removes B, which leaves E's mark as the only one.
TEST_F(Rows, RemovingTheUnmarkedAndTheActive)
{
    mark({2, 5});
    removeVia("mnuRemoveNoSelect");
    EXPECT_EQ(order(), QStringLiteral("BE"));
    focus(1);
    EXPECT_TRUE(removeVia("mnuRemoveActive").contains(QStringLiteral("mnuRemoveActive")));
    EXPECT_EQ(order(), QStringLiteral("E"));
    EXPECT_EQ(dlg->SelectCount(), 1);
}

TEST_F(Rows, RemovingAllLeavesNothingMarkedAndTheButtonsDisabled)
{
    mark({1, 3});
    removeVia("mnuRemoveAll");
    EXPECT_EQ(dlg->ElementCount(), 0);
    EXPECT_EQ(dlg->SelectCount(), 0);
    EXPECT_EQ(button("cmdRecolour")->text(), QStringLiteral("Pře&barvit"));
    for (const char* name : {"cmdRecolour", "cmdFromDatabase", "cmdToDatabase", "cmdRemove"})
        EXPECT_FALSE(w(QLatin1String(name))->isEnabled()) << name;
    // New rows start after an empty list again.
    add({QStringLiteral("A")});
    EXPECT_EQ(dlg->ElementCount(), 1);
    EXPECT_EQ(dlg->Element(1)->y(), 0);
}

TEST_F(Rows, ActiveIsDisabledWithoutAFocusedRow)
{
    button("cmdAdd")->setFocus();
    // nullptr chooses nothing, so all five rows stay.
    const QStringList enabled = removeVia(nullptr);
    EXPECT_FALSE(enabled.contains(QStringLiteral("mnuRemoveActive")));
    EXPECT_EQ(enabled, (QStringList{"mnuRemoveNoSelect", "mnuRemoveAll"}));
    EXPECT_EQ(dlg->ElementCount(), 5);
}

TEST_F(Rows, DeleteRemovesTheRowAndShiftDeleteAll)
{
    focus(2);
    QTest::keyClick(chk(2), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(order(), QStringLiteral("ACDE"));
    focus(4);
    QTest::keyClick(chk(4), Qt::Key_Delete);  // the last row itself goes
    QApplication::processEvents();
    EXPECT_EQ(order(), QStringLiteral("ACD"));
    focus(1);
    QTest::keyClick(chk(1), Qt::Key_Delete, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(dlg->ElementCount(), 0);
}

class ManyRows : public Rows {
protected:
    int count() const override { return 20; }
};

// Focusing row 20 scrolls until its bottom lies on the viewport's bottom edge, and the group
// widget moves up by the scroll value. Focusing row 2, above the view, scrolls until its top is at
// the top.
TEST_F(ManyRows, AFocusedRowIsScrolledIntoView)
{
    auto* vs = w<QScrollBar>(QStringLiteral("vs"));
    auto* viewport = w(QStringLiteral("picMain"));
    ASSERT_TRUE(vs->isEnabled());
    focus(20);
    const int bottom = dlg->Element(20)->y() + dlg->Element(20)->height();
    EXPECT_EQ(bottom - vs->value(), viewport->contentsRect().height());
    EXPECT_EQ(w(QStringLiteral("picElementGroup"))->y(), -vs->value());
    focus(2);
    EXPECT_EQ(vs->value(), dlg->Element(2)->y());
}

// Marking a row or every row leaves the scrolled list where it was: the row under the pointer
// stays under it, so the next click hits the row the user sees there.
TEST_F(ManyRows, MarkingKeepsTheScrolledListAndTheRowUnderThePointer)
{
    auto* vs = w<QScrollBar>(QStringLiteral("vs"));
    auto* all = w<QCheckBox>(QStringLiteral("chkSelAll"));
    auto* viewport = w(QStringLiteral("picMain"));
    // Scrolls so that row 8 is at the top, and then checks that row 9 is fully visible.
    vs->setValue(dlg->Element(8)->y());
    QApplication::processEvents();
    const int top = vs->value();
    ASSERT_GT(top, 0);
    ASSERT_LE(dlg->Element(9)->y() + dlg->Element(9)->height() - top, viewport->contentsRect().height());
    // A fixed point in dialog coordinates. underPointer maps it back to a row through childAt
    // after every action.
    const QPoint pointer = chk(9)->mapTo(dlg, chk(9)->rect().center());
    const auto underPointer = [&] {
        QWidget* hit = dlg->childAt(pointer);
        for (int k = 1; k <= dlg->ElementCount(); ++k)
            if (dlg->Element(k) == hit || dlg->Element(k)->isAncestorOf(hit))
                return k;
        return 0;
    };
    ASSERT_EQ(underPointer(), 9);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the row's mark ticked", [&] { QTest::mouseClick(chk(9), Qt::LeftButton); }},
        {"the row's mark cleared", [&] { QTest::mouseClick(chk(9), Qt::LeftButton); }},
        {"\"Vše\" ticks every row", [&] { QTest::mouseClick(all, Qt::LeftButton); }},
        {"\"Vše\" clears every row", [&] { QTest::mouseClick(all, Qt::LeftButton); }},
        {"a row out of view marked", [&] { dlg->Element(1)->setSelectValue(1); }},
    };
    for (const Case& c : cases) {
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(vs->value(), top) << c.what;
        EXPECT_EQ(underPointer(), 9) << c.what;
    }
}

// Rows get their controls when they come into view: marks given before are on their check
// boxes, pictures on their previews, and Tab goes from row to row in list order as ever.
TEST_F(ManyRows, RowsOutOfViewGetTheirControlsWithTheirMarksWhenSeen)
{
    // The row widgets as they are (Element would make their controls).
    const auto row = [this](int k) { return dlg->findChild<ColorElement*>(QStringLiteral("Element(%1)").arg(k)); };
    const auto mark = [&](int k) { return row(k)->findChild<QCheckBox*>(QStringLiteral("chkSelect")); };
    // Row 1 starts in view and has its check box; row 20 has none until it is scrolled into view.
    ASSERT_NE(mark(1), nullptr);
    ASSERT_EQ(mark(20), nullptr);

    // The all box marks all 20 rows, then 19 is set grey (2) and 18 cleared. That leaves a count
    // of 19, so a grey mark counts as marked.
    w<QCheckBox>(QStringLiteral("chkSelAll"))->click();
    row(19)->setSelectValue(2);
    row(18)->setSelectValue(0);
    EXPECT_EQ(dlg->SelectCount(), 19);
    EXPECT_EQ(button("cmdRecolour")->text(), QStringLiteral("Pře&barvit (19)"));

    auto* vs = w<QScrollBar>(QStringLiteral("vs"));
    // Scrolling to the bottom brings rows 18 to 20 into view, which gives them their controls.
    vs->setValue(vs->maximum());
    for (int k : {18, 19, 20}) {
        ASSERT_NE(mark(k), nullptr) << k;
        EXPECT_TRUE(mark(k)->isVisible()) << k;
        auto* preview = row(k)->findChild<ImageBox*>(QStringLiteral("picSource"));
        EXPECT_FALSE(preview->Picture().isNull()) << k;
        EXPECT_EQ(preview->Picture(), row(k)->SourcePicture()) << k;
    }
    EXPECT_EQ(mark(18)->checkState(), Qt::Unchecked);
    EXPECT_EQ(mark(19)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(mark(20)->checkState(), Qt::Checked);
    // The late check box marks its row.
    mark(18)->click();
    EXPECT_EQ(row(18)->SelectValue(), 1);
    // Row 18's mark added to the 19 makes 20.
    EXPECT_EQ(dlg->SelectCount(), 20);

    // Rows in the middle of the list were in view neither at its top nor at its bottom.
    ASSERT_EQ(mark(9), nullptr);
    ASSERT_EQ(mark(10), nullptr);
    focus(8);
    const auto focusedRow = [&] {
        for (int k = 1; k <= 20; ++k)
            if (row(k)->isAncestorOf(QApplication::focusWidget()))
                return k;
        return 0;
    };
    // Tab and Backtab from row 8 reach rows 9 and 10, which had no controls until then, and land
    // on their check boxes.
    for (const auto& [key, expected] : std::initializer_list<std::pair<Qt::Key, int>>{
             {Qt::Key_Tab, 9}, {Qt::Key_Tab, 10}, {Qt::Key_Backtab, 9}, {Qt::Key_Backtab, 8}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(focusedRow(), expected);
        EXPECT_EQ(QApplication::focusWidget(), mark(expected));
    }
}

}  // namespace
