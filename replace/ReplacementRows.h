#pragma once
// The rows of the replacement dialog without their widgets: how many there are, each row's
// mark, which rows the view filter shows, the active row, and the index arithmetic of moving,
// dragging and removing rows. The dialog keeps one of these beside its row widgets (row k of
// the list is shown by widget k) and asks it every question about order, marks and view.
//
// Rows are numbered 1 to count(), as the dialog numbers its rows; 0 means "no row".
#include <cstdint>
#include <utility>
#include <vector>

// What the dialog's "Zobrazit" box shows.
enum class RowView { All = 0, Marked = 1, Unmarked = 2 };

// The sets of rows the remove menu offers.
enum class RowSet {
    Ticked,  // "&Označené": rows ticked (a grey mark is not ticked)
    Unmarked,  // "&Neoznačené": rows whose mark is clear
};

class ReplacementRows {
public:
    // A row's mark: 0 clear, 1 ticked, 2 grey (the values of the row's check box).
    using Mark = int16_t;

    int count() const { return int(m_marks.size()); }

    // A new last row.
    void append(Mark mark = 0);
    // Row k goes; the rows after it move up by one. The active row stays where it was (its
    // widget keeps the focus) unless it was the last one.
    void removeAt(int k);
    void clear();

    Mark mark(int k) const;
    void setMark(int k, Mark mark);
    // Rows a and b exchange places (and marks).
    void swap(int a, int b);

    // The exchanges of neighbours, in order, that carry row `from` to place `to` (the rows
    // between move one place towards `from`); none when from == to.
    static std::vector<std::pair<int, int>> exchangesToMove(int from, int to);
    // Carries row `from` to place `to` by those exchanges.
    void move(int from, int to);

    RowView view() const { return m_view; }
    void setView(RowView view) { m_view = view; }
    // Whether the view shows row k: marked rows are those whose mark is not clear.
    bool shown(int k) const;
    // The nearest row above (below) k the view shows; 0 when there is none.
    int shownAbove(int k) const;
    int shownBelow(int k) const;

    // Rows whose mark is not clear (what "Pře&barvit" and the palette dialogs act on).
    int markedCount() const;
    int unmarkedCount() const { return count() - markedCount(); }
    bool inSet(int k, RowSet set) const;

    // The row that got the focus last, while the window was active (0 once it lost it): the
    // move buttons work on it.
    int active() const { return m_active; }
    void setActive(int k);
    void clearActive() { m_active = 0; }

private:
    void check(int k) const;

    std::vector<Mark> m_marks;  // m_marks[k - 1] is row k's
    RowView m_view = RowView::All;
    int m_active = 0;
};
