/*
 * Tests ReplacementRows without a window: views over marks, neighbours in a view, moving, removing
 * and out-of-range rows, then a fixture that collects rows from a selection and recolours them.
 * Marks are small integers: 0 is unmarked, 1 ticked and 2 the grey mark, and rows are numbered
 * from 1.
 */
#include "replace/ReplacementRows.h"

#include "common/Error.h"
#include "common/Steps.h"
#include "fill/CFill.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

// Rows with the given marks, numbered from 1.
ReplacementRows rowsMarked(std::initializer_list<ReplacementRows::Mark> marks)
{
    ReplacementRows rows;
    // Row k gets the k-th mark of the list.
    for (ReplacementRows::Mark m : marks)
        rows.append(m);
    return rows;
}

std::vector<ReplacementRows::Mark> marksOf(const ReplacementRows& rows)
{
    std::vector<ReplacementRows::Mark> marks;
    for (int k = 1; k <= rows.count(); ++k)
        marks.push_back(rows.mark(k));
    return marks;
}

using Marks = std::vector<ReplacementRows::Mark>;

TEST(ReplacementRows, ViewsShowMarkedOrUnmarkedRowsAndAGreyMarkCountsAsMarked)
{
    // Marks 1 and 2 both count as marked, so two rows are marked and two unmarked.
    ReplacementRows rows = rowsMarked({0, 1, 2, 0});
    EXPECT_EQ(rows.markedCount(), 2);
    EXPECT_EQ(rows.unmarkedCount(), 2);
    const struct {
        RowView view;
        std::vector<bool> shown;
    } cases[] = {
        {RowView::All, {true, true, true, true}},
        {RowView::Marked, {false, true, true, false}},
        {RowView::Unmarked, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        rows.setView(c.view);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(rows.shown(k), c.shown[size_t(k - 1)]) << int(c.view) << " row " << k;
    }
    // The remove menu's "&Označené" takes ticked rows only: a grey row is in neither set.
    EXPECT_TRUE(rows.inSet(2, RowSet::Ticked));
    EXPECT_FALSE(rows.inSet(3, RowSet::Ticked));
    EXPECT_FALSE(rows.inSet(3, RowSet::Unmarked));
    EXPECT_TRUE(rows.inSet(4, RowSet::Unmarked));
}

TEST(ReplacementRows, NeighboursSkipRowsTheViewHides)
{
    // Under Marked only rows 1, 3 and 5 show, so the row shown above 5 is 3, and 0 stands for
    // none.
    ReplacementRows rows = rowsMarked({1, 0, 1, 0, 1});
    rows.setView(RowView::Marked);
    EXPECT_EQ(rows.shownAbove(5), 3);
    EXPECT_EQ(rows.shownAbove(3), 1);
    EXPECT_EQ(rows.shownAbove(1), 0);
    EXPECT_EQ(rows.shownBelow(1), 3);
    EXPECT_EQ(rows.shownBelow(5), 0);
    // Under Unmarked only rows 2 and 4 show, so each has the other as its only shown neighbour.
    rows.setView(RowView::Unmarked);
    EXPECT_EQ(rows.shownBelow(2), 4);
    EXPECT_EQ(rows.shownBelow(4), 0);
    EXPECT_EQ(rows.shownAbove(2), 0);
}

TEST(ReplacementRows, MovingCarriesOneRowAndShiftsTheRowsBetween)
{
    const struct {
        int from, to;
        Marks after;
    } cases[] = {
        {2, 5, {10, 30, 40, 50, 20}},
        {4, 1, {40, 10, 20, 30, 50}},
        {3, 3, {10, 20, 30, 40, 50}},
        {1, 2, {20, 10, 30, 40, 50}},
    };
    for (const auto& c : cases) {
        ReplacementRows rows = rowsMarked({10, 20, 30, 40, 50});
        rows.move(c.from, c.to);
        EXPECT_EQ(marksOf(rows), c.after) << c.from << " -> " << c.to;
    }
    EXPECT_TRUE(ReplacementRows::exchangesToMove(3, 3).empty());
    // A move breaks into swaps of neighbours: 4 to 2 swaps 4 with 3, then 3 with 2; moving a row
    // onto itself needs none.
    EXPECT_EQ(ReplacementRows::exchangesToMove(4, 2), (std::vector<std::pair<int, int>>{{4, 3}, {3, 2}}));
}

TEST(ReplacementRows, RemovingMovesLaterRowsUpAndForgetsAnActiveRowPastTheEnd)
{
    ReplacementRows rows = rowsMarked({1, 0, 1});
    rows.setActive(2);
    // Removing row 1 of {1, 0, 1} leaves {0, 1}; the active index stays 2 and now points at the
    // former row 3.
    rows.removeAt(1);
    EXPECT_EQ(marksOf(rows), (Marks{0, 1}));
    EXPECT_EQ(rows.active(), 2);  // the focused place keeps the focus
    // Now only one row is left, so the active index 2 points past the end and falls to 0.
    rows.removeAt(2);
    EXPECT_EQ(rows.active(), 0);
    rows.setActive(1);
    rows.clear();
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(rows.active(), 0);
    EXPECT_EQ(rows.markedCount(), 0);
}

TEST(ReplacementRows, RowsOutsideTheListAreTheRuntimesSubscriptError)
{
    ReplacementRows rows = rowsMarked({0, 1});
    // Row 0, one past the end and a negative row are each out of range for two rows.
    for (int k : {0, 3, -1}) {
        try {
            (void)rows.mark(k);
            // Reached only when mark() did not throw.
            ADD_FAILURE() << k;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrNo::SubscriptOutOfRange) << k;
        }
    }
    // Writing and swapping check their rows as reading does.
    EXPECT_THROW(rows.setActive(3), Error);
    EXPECT_THROW(rows.swap(1, 3), Error);
}

// The model without a window: rows of a selection with a group, then "Pře&barvit" of the
// marked, changed rows as one undo step.
struct ReplacementModel : ::testing::Test {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    host::DocumentBuilder b{app};
    ScriptedMessageBoxes boxes;
    // The steps object is built from two texts and is handed to collect and recolour.
    Steps steps{QStringLiteral("message"), QStringLiteral("source")};
    ReplacementRows rows;

    // Rows 1 (A, C, D in the group), 2 (B) and 3 (E), all marked.
    void SetUp() override
    {
        b.rect("A").solid(0x0000FF);
        b.rect("B").solid(0x00FF00);
        // C and D share A's colour, so collect puts the group's members into A's row rather than a
        // row for G.
        b.group("G", {b.rect("C").solid(0x0000FF), b.rect("D").solid(0x0000FF)});
        b.rect("E").patterned(5, 0xFF, 0xFFFFFF);
        b.select({"A", "B", "G", "E"});
        rows.collect(*app->Selection()->ShapeRange(), steps, 1);
    }
    QStringList names(int k)
    {
        QStringList out;
        for (const auto& shape : rows.row(k)->shapes)
            out << shape->Name();
        return out;
    }
    int32_t colour(const char* name) { return b.shape(QLatin1String(name))->Fill()->ForeColor()->RGB(); }
};

TEST_F(ReplacementModel, CollectMakesOneMarkedRowPerFillWithItsShapesRecordAndKey)
{
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(names(1), QStringList({"A", "C", "D"}));
    EXPECT_EQ(names(2), QStringList({"B"}));
    EXPECT_EQ(names(3), QStringList({"E"}));
    EXPECT_EQ(rows.markedCount(), 3);
    EXPECT_EQ(rows.row(2)->fill->OriginalSet().ForeColorRGB, 0x00FF00);
    // A row just collected has no pending change.
    EXPECT_FALSE(rows.row(1)->fill->Change());
    // Different fills give different keys.
    EXPECT_NE(rows.row(1)->key, rows.row(2)->key);
    EXPECT_TRUE(rows.row(3)->key.startsWith(QLatin1Char('f')));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ReplacementModel, RecolourGivesMarkedChangedRowsTheirNewFillsAsOneUndoStep)
{
    for (int k : {1, 2, 3}) {
        // The new fore colours are 0x111111 for row 1, 0x222222 for row 2 and 0x333333 for row 3.
        rows.row(k)->fill->NewSet().ForeColorRGB = 0x111111 * k;
        rows.row(k)->fill->setNewTransparency(0.5f);
    }
    rows.setMark(2, 0);  // changed, not marked
    std::vector<int> heard;
    // recolour returns how many rows it recoloured and calls the callback with each of their
    // numbers.
    EXPECT_EQ(rows.recolour(*app, steps, {}, [&](int k) { heard.push_back(k); }), 2);
    EXPECT_EQ(heard, std::vector<int>({1, 3}));
    EXPECT_EQ(colour("A"), 0x111111);
    EXPECT_EQ(colour("D"), 0x111111);
    EXPECT_EQ(colour("B"), 0x00FF00);
    EXPECT_EQ(colour("E"), 0x333333);
    // Only the colour changes: E keeps pattern 5.
    EXPECT_EQ(b.shape(QStringLiteral("E"))->Fill()->Pattern(), 5);
    // A recoloured row's change is settled, while the skipped row 2 keeps its pending change.
    EXPECT_FALSE(rows.row(1)->fill->Change());
    EXPECT_TRUE(rows.row(2)->fill->Change());
    EXPECT_TRUE(rows.row(1)->tracking.recoloured);

    host::UndoStack& undo = b.model()->undoStack();
    EXPECT_EQ(undo.undoText(), ReplacementRows::kRecolourUndoName);
    // One undo puts back every shape and leaves nothing more to undo, so the run pushed a single
    // step.
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(colour("A"), 0x0000FF);
    EXPECT_EQ(colour("E"), 0xFF);

    // A run told to stop before a row leaves it and those after it.
    rows.row(1)->fill->setNewTransparency(0.25f);
    rows.row(3)->fill->setNewTransparency(0.25f);
    // With row 2 unmarked and the stop test failing at row 3, only row 1 is recoloured.
    EXPECT_EQ(rows.recolour(*app, steps, [](int k) { return k < 3; }), 1);
    EXPECT_TRUE(rows.row(3)->fill->Change());
}

}  // namespace
