#pragma once
// The replacement model: the rows of the replacement dialog without their widgets, as the
// dialog and the command line both use them. A row stands for the shapes of one distinct fill
// (ReplacementRow); the list keeps the rows in order with each one's mark, which rows the view
// filter shows, the active row, and the index arithmetic of moving, dragging and removing
// rows. collect ("&Přidat") makes rows from a selection, recolour ("Pře&barvit") gives the
// marked, changed rows' shapes their new fills.
//
// The dialog keeps one of these beside its row widgets: row k of the list is shown by widget
// k, which holds the same row object, and it asks the list every question about order, marks
// and view. Rows are numbered 1 to count(), as the dialog numbers its rows; 0 means "no row".
#include <cstdint>
#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

class CFill;
class Steps;

namespace word {
class Application;
class Document;
class Shape;
class ShapeRange;
}  // namespace word

// One row: the shapes of one distinct fill, its fill record and its key.
struct ReplacementRow {
    // Where the shapes live and what the row did to them.
    struct Tracking {
        std::shared_ptr<word::Document> document;  // the drawing the shapes were collected from
        bool recoloured = false;  // recoloured its shapes (until a Restore)
        bool newFollowed = false;  // the last FollowFill took the new fill along
    };

    ReplacementRow();
    ~ReplacementRow();

    // The object model's shapes, in the order the host gave them (groups opened up); the
    // record's original set was read from the first one.
    QList<std::shared_ptr<word::Shape>> shapes;
    std::shared_ptr<CFill> fill;  // never null
    QString key;  // FillKey of the fill the shapes had when collected (empty when not collected)
    Tracking tracking;

    // "Pře&barvit" of this row, marked or not: when its record changed, its shapes get the new
    // fill in one write and the new fill becomes the original. Failures are reported
    // (Abort/Retry/Ignore); true when the shapes were recoloured.
    bool recolour();
};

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

    int count() const { return int(m_rows.size()); }

    // A new last row (a new empty one when none is given).
    void append(Mark mark = 0, std::shared_ptr<ReplacementRow> row = nullptr);
    const std::shared_ptr<ReplacementRow>& row(int k) const;
    // Row k goes; the rows after it move up by one. The active row stays where it was (its
    // widget keeps the focus) unless it was the last one.
    void removeAt(int k);
    void clear();

    Mark mark(int k) const;
    void setMark(int k, Mark mark);
    // Rows a and b exchange places (with their marks).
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

    // "&Přidat": the shapes of selection, groups opened up, grouped by equal fill (FillGrouping),
    // each group appended as a row with `mark`, its record read from its first shape and its
    // key. Failures are reported through steps (its message and procedure are the caller's);
    // after an Abort, or when a hook says stop, the rows made so far stay. The hooks let a
    // window answer meanwhile and show what is done; each may be empty.
    struct CollectHooks {
        // After each shape's fill was read; false stops.
        std::function<bool()> read;
        // The groups are known (rows to come, shapes in all).
        std::function<void(size_t rows, size_t shapes)> grouped;
        // Row k was appended; false stops.
        std::function<bool(int k)> added;
    };
    void collect(word::ShapeRange& selection, Steps& steps, Mark mark = 0, const CollectHooks& hooks = {});

    // "Pře&barvit": every marked row whose record changed gives its shapes its new fill
    // (ReplacementRow::recolour), all in one undo step of app named kRecolourUndoName. Rows
    // are visited in order; before row k, `next(k)` may let a window answer and says whether
    // to go on (rows removed meanwhile are not visited), and `done(k)` hears each row
    // recoloured. A failure to start the undo step is reported through steps (one to end it
    // is not). Returns the number of rows recoloured.
    int recolour(word::Application& app, Steps& steps, const std::function<bool(int k)>& next = {},
                 const std::function<void(int k)>& done = {});
    static const QString kRecolourUndoName;

private:
    void check(int k) const;

    struct Place {
        Mark mark = 0;
        std::shared_ptr<ReplacementRow> row;
    };
    std::vector<Place> m_rows;  // m_rows[k - 1] is row k
    RowView m_view = RowView::All;
    int m_active = 0;
};
