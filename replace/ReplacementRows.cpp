/*
 * Implements the row list: m_rows holds each row's mark beside its shared row object, and every
 * public index k, counted from 1, passes check (which throws SubscriptOutOfRange) before m_rows[k
 * - 1] is touched. A move is done as a chain of neighbour swaps from exchangesToMove, so widgets
 * can follow it swap by swap.
 */
#include "replace/ReplacementRows.h"

#include "common/Error.h"
#include "fill/CFill.h"

#include <QString>
#include <utility>

// Each row gets its own new CFill here, which is why `fill` is never null.
ReplacementRow::ReplacementRow() : fill(std::make_shared<CFill>())
{
}

ReplacementRow::~ReplacementRow() = default;

void ReplacementRows::check(int k) const
{
    if (k < 1 || k > count())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Prvek %1 neexistuje.").arg(k));
}

void ReplacementRows::append(Mark mark, std::shared_ptr<ReplacementRow> row)
{
    m_rows.push_back({mark, row ? std::move(row) : std::make_shared<ReplacementRow>()});
}

const std::shared_ptr<ReplacementRow>& ReplacementRows::row(int k) const
{
    check(k);
    return m_rows[size_t(k - 1)].row;
}

void ReplacementRows::removeAt(int k)
{
    check(k);
    m_rows.erase(m_rows.begin() + (k - 1));
    // Example: three rows with row 3 active, removeAt(1) leaves two rows, so 3 > 2 resets it to 0;
    // with row 2 active it stays 2, now the former row 3.
    if (m_active > count())
        m_active = 0;
}

void ReplacementRows::clear()
{
    m_rows.clear();
    m_active = 0;
}

ReplacementRows::Mark ReplacementRows::mark(int k) const
{
    check(k);
    return m_rows[size_t(k - 1)].mark;
}

void ReplacementRows::setMark(int k, Mark mark)
{
    check(k);
    m_rows[size_t(k - 1)].mark = mark;
}

void ReplacementRows::swap(int a, int b)
{
    check(a);
    check(b);
    std::swap(m_rows[size_t(a - 1)], m_rows[size_t(b - 1)]);
}

// Only one loop runs: from 2 to 4 gives (2,3),(3,4); from 4 to 2 gives (4,3),(3,2).
std::vector<std::pair<int, int>> ReplacementRows::exchangesToMove(int from, int to)
{
    std::vector<std::pair<int, int>> steps;
    for (int i = from; i < to; ++i)
        steps.emplace_back(i, i + 1);
    for (int i = from; i > to; --i)
        steps.emplace_back(i, i - 1);
    return steps;
}

void ReplacementRows::move(int from, int to)
{
    check(from);
    check(to);
    for (const auto& [a, b] : exchangesToMove(from, to))
        swap(a, b);
}

bool ReplacementRows::shown(int k) const
{
    const Mark m = mark(k);
    switch (m_view) {
    case RowView::All: return true;
    case RowView::Marked: return m != 0;
    // A grey mark (2) is not clear, so it counts as marked and is hidden here.
    case RowView::Unmarked: return m <= 0;
    }
    // Reached only when m_view holds a value outside RowView.
    return true;
}

int ReplacementRows::shownAbove(int k) const
{
    for (int j = k - 1; j >= 1; --j)
        if (shown(j))
            return j;
    return 0;
}

int ReplacementRows::shownBelow(int k) const
{
    for (int j = k + 1; j <= count(); ++j)
        if (shown(j))
            return j;
    return 0;
}

int ReplacementRows::markedCount() const
{
    int marked = 0;
    for (const Place& place : m_rows)
        marked += place.mark != 0;
    return marked;
}

bool ReplacementRows::inSet(int k, RowSet set) const
{
    const Mark m = mark(k);
    // Only 1 is ticked and only a mark of 0 or below is unmarked, so a grey row belongs to neither
    // set.
    return set == RowSet::Ticked ? m == 1 : m <= 0;
}

void ReplacementRows::setActive(int k)
{
    check(k);
    m_active = k;
}
