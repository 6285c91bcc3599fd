#include "replace/ReplacementRows.h"

#include "common/Error.h"

#include <gtest/gtest.h>

namespace {

// Rows with the given marks, numbered from 1.
ReplacementRows rowsMarked(std::initializer_list<ReplacementRows::Mark> marks)
{
    ReplacementRows rows;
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
    ReplacementRows rows = rowsMarked({1, 0, 1, 0, 1});
    rows.setView(RowView::Marked);
    EXPECT_EQ(rows.shownAbove(5), 3);
    EXPECT_EQ(rows.shownAbove(3), 1);
    EXPECT_EQ(rows.shownAbove(1), 0);
    EXPECT_EQ(rows.shownBelow(1), 3);
    EXPECT_EQ(rows.shownBelow(5), 0);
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
    EXPECT_EQ(ReplacementRows::exchangesToMove(4, 2), (std::vector<std::pair<int, int>>{{4, 3}, {3, 2}}));
}

TEST(ReplacementRows, RemovingMovesLaterRowsUpAndForgetsAnActiveRowPastTheEnd)
{
    ReplacementRows rows = rowsMarked({1, 0, 1});
    rows.setActive(2);
    rows.removeAt(1);
    EXPECT_EQ(marksOf(rows), (Marks{0, 1}));
    EXPECT_EQ(rows.active(), 2);  // the focused place keeps the focus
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
    for (int k : {0, 3, -1}) {
        try {
            (void)rows.mark(k);
            ADD_FAILURE() << k;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrNo::SubscriptOutOfRange) << k;
        }
    }
    EXPECT_THROW(rows.setActive(3), Error);
    EXPECT_THROW(rows.swap(1, 3), Error);
}

}  // namespace
