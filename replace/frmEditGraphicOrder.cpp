// The rows between "&Přidat" and "Pře&barvit": the active row, moving, dragging, marking,
// the view filter with its count, and removing. The row list (m_rows) answers which row is
// where, marked, shown or active; the code here carries its answers out on the row widgets.
#include "replace/frmEditGraphic.h"

#include "common/Steps.h"
#include "controls/NoFocusButton.h"
#include "replace/ColorElement.h"

#include <cstdlib>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
const QString kSource = QStringLiteral("Tintomatique.frmEditGraphic.");
const QString kRemoveMessage = QStringLiteral("Při odstraňování prvků vznikla chyba...");
}  // namespace

void frmEditGraphic::connectElement(ColorElement* element, int index)
{
    // Each handler keeps the index given at connect time for the widget's whole life, so rows
    // change places by swapping their contents (ReplaceColorElement), never the widgets.
    connect(element, &ColorElement::GotFocus, this, [this, index] { Element_GotFocus(index); });
    connect(element, &ColorElement::LostFocus, this, [this, index] { Element_LostFocus(index); });
    // Moving up or down acts on the focused row rather than on a captured index.
    connect(element, &ColorElement::MoveUp, this, &frmEditGraphic::nfbUP_Click);
    connect(element, &ColorElement::MoveDown, this, &frmEditGraphic::nfbDown_Click);
    connect(element, &ColorElement::DragMouseDown, this, [this, index] { Element_DragMouseDown(index); });
    connect(element, &ColorElement::DragOver, this,
            [this, index](ColorElement* source, int state) { Element_DragOver(index, source, state); });
    connect(element, &ColorElement::DragDrop, this,
            [this, index](ColorElement* source) { Element_DragDrop(index, source); });
    connect(element, &ColorElement::ChangeSelect, this, [this, index] { Element_ChangeSelect(index); });
    // Removal may destroy the row whose key event is being delivered: run it after the event.
    connect(
        element, &ColorElement::KeyDel, this, [this, index](int16_t shift) { Element_KeyDel(index, shift); },
        Qt::QueuedConnection);
    connect(element, &ColorElement::mnuChDColor, this, [this, index] { Element_mnuChDColor(index); });
    connect(element, &ColorElement::mnuChDFill, this, [this, index] { Element_mnuChDFill(index); });
    connect(element, &ColorElement::mnuChDFormat, this, [this, index] { Element_mnuChDFormat(index); });
    // The signal's value is dropped; the handler reads what it needs from the row itself.
    connect(element, &ColorElement::mnuChDNoFill, this, [this, index](bool) { Element_mnuChDNoFill(index); });
    connect(element, &ColorElement::mnuChDTransparency, this,
            [this, index](float) { Element_mnuChDTransparency(index); });
    connect(element, &ColorElement::mnuSelectObjects, this, [this, index] { Element_mnuSelectObjects(index); });
}

void frmEditGraphic::UnloadElement(int index)
{
    // Resizing to index drops every slot from index on, so callers pass the last index: with slots
    // 0..3, index 3 leaves a size of 3.
    ColorElement* element = m_element[size_t(index)];
    m_element.resize(size_t(index));
    if (index <= m_rows.count())
        m_rows.removeAt(index);
    // The widget is deleted only after it has left both lists.
    delete element;
}

int frmEditGraphic::FocusedIndex() const
{
    return IndexOf(focusWidget());
}

int frmEditGraphic::IndexOf(const QWidget* widget) const
{
    // Walks up through the parents, so focus on a control inside a row still finds that row; slot
    // 0 never matches, and 0 means no row.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (size_t k = 1; k < m_element.size(); ++k)
            if (m_element[k] == w)
                return int(k);
    return 0;
}

void frmEditGraphic::Element_GotFocus(int index)
{
    Steps steps(QStringLiteral("Při změně výběru prvku došlo k chybě..."),
                kSource + QStringLiteral("Element_GotFocus"));
    steps.run([&] {
        const ColorElement* row = RowWidget(index);
        // t is the row's top within the group, g the group's offset, v the scroll value and H the
        // visible height; with t=120, h=40, g=-100, v=100 and H=50, the bottom at 60 passes 50, so
        // the value becomes |40+120+100-100-50| = 110, ten pixels further.
        const int t = row->y(), h = row->height(), g = picElementGroup->y(), v = vs->value();
        const int H = picMain->contentsRect().height();
        if (t + g <= 0)
            vs->setValue(std::abs(v - t + g));
        else if (t + h + g >= H)
            vs->setValue(std::abs(h + t + v + g - H));
    });
    steps.run([&] { UpDownEnabled(true); });
    steps.run([&] { m_rows.setActive(index); });
}

void frmEditGraphic::Element_LostFocus(int)
{
    UpDownEnabled(false);
    m_rows.clearActive();
}

void frmEditGraphic::nfbUP_Click()
{
    Steps steps(QStringLiteral("Při přesunu prvku vzhůru došlo k chybě..."), kSource + QStringLiteral("nfbUP_Click"));
    // Moves happen only while a row is active and no command is running.
    if (m_busy || !m_rows.active())
        return;
    const int k = FocusedIndex();
    // shownAbove skips hidden rows, so a move jumps over rows the view hides; 0 means there is
    // nothing above.
    const int j = k >= 1 ? m_rows.shownAbove(k) : 0;
    if (j < 1)
        return;
    steps.run([&] { ReplaceColorElement(k, j); });
    // Focus follows the row to its new place.
    steps.run([&] { Element(j)->setFocus(Qt::OtherFocusReason); });
}

void frmEditGraphic::nfbDown_Click()
{
    Steps steps(QStringLiteral("Při přesunu prvku dolů došlo k chybě..."), kSource + QStringLiteral("nfbDown_Click"));
    if (m_busy || !m_rows.active())
        return;
    const int k = FocusedIndex();
    const int j = k >= 1 ? m_rows.shownBelow(k) : 0;
    if (j < 1)
        return;
    steps.run([&] { ReplaceColorElement(k, j); });
    steps.run([&] { Element(j)->setFocus(Qt::OtherFocusReason); });
}

void frmEditGraphic::ReplaceColorElement(int first, int second)
{
    Steps steps(QStringLiteral("Při záměně dvou prvků došlo k chybě..."),
                kSource + QStringLiteral("ReplaceColorElement"));
    ColorElement* a = RowWidget(first);
    ColorElement* b = RowWidget(second);
    // The list first: each widget then shows the row the list holds at its place, and reports
    // the mark the list already holds.
    m_rows.swap(first, second);
    // a's pictures and mark are saved first because the next step overwrites them with b's.
    Picture destination, source;
    int16_t mark = 0;
    steps.run([&] {
        destination = a->DestinationPicture();
        source = a->SourcePicture();
        mark = a->SelectValue();
    });
    steps.run([&] {
        a->setRow(m_rows.row(first));
        a->setDestinationPicture(b->DestinationPicture());
        a->setSourcePicture(b->SourcePicture());
        a->setSelectValue(b->SelectValue());
    });
    steps.run([&] {
        b->setRow(m_rows.row(second));
        b->setDestinationPicture(destination);
        b->setSourcePicture(source);
        b->setSelectValue(mark);
    });
}

void frmEditGraphic::Element_DragMouseDown(int index)
{
    if (m_busy)
        return;
    // A drag starts only when no command is running.
    Element(index)->Drag();
}

void frmEditGraphic::Element_DragOver(int index, ColorElement* source, int state)
{
    Steps steps(QStringLiteral("Při přesunu objektu došlo k chybě..."), kSource + QStringLiteral("Element_DragOver"));
    steps.run([&] {
        ColorElement* target = Element(index);
        // A drag from outside this dialog (IndexOf below 1), or onto the row itself, gets no
        // highlight.
        if (IndexOf(source) < 1 || source == target)
            return;
        target->SelDestinationDrag(state == ColorElement::DragOverState);
    });
}

void frmEditGraphic::Element_DragDrop(int index, ColorElement* source)
{
    if (m_busy)
        return;
    Steps steps(QStringLiteral("Při přesunu objektu došlo k chybě..."), kSource + QStringLiteral("Element_DragDrop"));
    const int t = index;
    const int s = IndexOf(source);
    // The highlight is cleared even when the source is foreign and nothing moves.
    steps.run([&] { Element(t)->SelDestinationDrag(false); });
    if (s < 1)
        return;
    // The swaps carry row s to t one exchange at a time; an abort skips the rest.
    for (const auto& exchange : ReplacementRows::exchangesToMove(s, t)) {
        if (steps.aborted())
            break;
        steps.run([&] { ReplaceColorElement(exchange.first, exchange.second); });
    }
    steps.run([&] { Element(t)->setFocus(Qt::OtherFocusReason); });
}

void frmEditGraphic::Element_ChangeSelect(int index)
{
    // The mark is read back from the widget into the list before the list is laid out again.
    m_rows.setMark(index, RowWidget(index)->SelectValue());
    // "&Vše" lays the list out once, after setting every mark.
    if (!m_markingAll)
        optView_Click(m_rows.view());
}

void frmEditGraphic::chkSelAll_Click()
{
    // The dialog greys the box itself; a grey box does nothing.
    if (chkSelAll->checkState() == Qt::PartiallyChecked)
        return;
    Steps steps(QStringLiteral("Při označování prvků došlo k chybě..."), kSource + QStringLiteral("chkSelAll_Click"));
    // A ticked box marks every row with 1, a clear box with 0.
    const int16_t value = chkSelAll->checkState() == Qt::Checked ? 1 : 0;
    {
        // Restored at scope end, so ChangeSelect only records each mark while the loop runs.
        const QScopedValueRollback<bool> markingAll(m_markingAll, true);
        for (int i = 1; i <= ElementCount() && !steps.aborted(); ++i)
            steps.run([&] { RowWidget(i)->setSelectValue(value); });
    }
    optView_Click(m_rows.view());
}

void frmEditGraphic::ShowMarksOnSelAll()
{
    int ticked = 0;
    const int n = m_rows.count();
    for (int k = 1; k <= n; ++k)
        ticked += m_rows.mark(k) == 1;
    // Ticked only when every row's mark is 1, clear when there are no rows or none is marked, grey
    // otherwise: marks 1, 1, 0 give grey.
    const Qt::CheckState state = n > 0 && ticked == n ? Qt::Checked
        : n == 0 || m_rows.markedCount() == 0         ? Qt::Unchecked
                                                      : Qt::PartiallyChecked;
    // A click toggles the box between clear and ticked; only the dialog greys it.
    chkSelAll->setTristate(state == Qt::PartiallyChecked);
    chkSelAll->setCheckState(state);
}

void frmEditGraphic::optView_Click(RowView view)
{
    Steps steps(QStringLiteral("Při změně zobrazení prvků došlo k chybě..."),
                kSource + QStringLiteral("optView_Click"));
    // Slot 0 is the anchor: each shown row after the first is placed under the last shown row,
    // starting from slot 0 when the earlier rows are hidden.
    const ColorElement* previous = m_element.front();
    // Another view starts at the list's top; the same view laid out again after a mark or a
    // removal keeps the list where it was, so the row under the pointer stays there.
    const ScrollPlace place = view == m_rows.view() ? ScrollPlace::Kept : ScrollPlace::Top;
    steps.run([&] { m_rows.setView(view); });
    // The group first shrinks to the anchor's bottom, which is the height it keeps when there are
    // no rows.
    steps.run([&] { picElementGroup->resize(picElementGroup->width(), previous->y() + previous->height()); });
    int32_t count = 0;
    const int n = ElementCount();
    for (int i = 1; i <= n && !steps.aborted(); ++i) {
        steps.run([&] {
            ColorElement* row = RowWidget(i);
            if (m_rows.shown(i)) {
                if (i > 1)
                    row->move(0, previous->y() + previous->height());
                row->show();
                previous = row;
            } else {
                row->hide();
            }
        });
    }
    steps.run([&] {
        if (n > 0)
            picElementGroup->resize(picElementGroup->width(), previous->y() + previous->height());
        SetScroll(place);
    });
    steps.run([&] { ShowMarksOnSelAll(); });
    steps.run([&] { count = m_rows.markedCount(); });
    steps.run([&] {
        const bool any = count > 0;
        // The controls that act on marked rows are enabled only when at least one row is marked,
        // and the button shows the count, as in "Pře&barvit (3)".
        for (QWidget* w : std::initializer_list<QWidget*>{cmdRecolour, cmdFromDatabase, cmdToDatabase, fData})
            w->setEnabled(any);
        cmdRecolour->setText(any ? QStringLiteral("Pře&barvit (") + QString::number(count) + QStringLiteral(")")
                                 : QStringLiteral("Pře&barvit"));
    });
    steps.run([&] { m_selectCount = count; });
}

void frmEditGraphic::cmdRemove_Click()
{
    if (m_busy)
        return;
    // The menu opens just below the button; afterwards removing and recolouring stay enabled only
    // while rows remain.
    mnuRemove->exec(cmdRemove->mapToGlobal(QPoint(0, cmdRemove->height())));
    const bool any = ElementCount() >= 1;
    cmdRemove->setEnabledAndNotify(any);
    cmdRecolour->setEnabled(any);
}

void frmEditGraphic::mnuRemove_Click()
{
    Steps steps(QStringLiteral("Při inicializaci nabídky vznikla chyba..."),
                kSource + QStringLiteral("mnuRemove_Click"));
    // Each item is enabled only when it has rows to act on.
    steps.run([&] { mnuRemoveAll->setEnabled(ElementCount() >= 1); });
    steps.run([&] {
        mnuRemoveSelect->setEnabled(m_rows.markedCount() > 0);
        mnuRemoveNoSelect->setEnabled(m_rows.unmarkedCount() > 0);
    });
    steps.run([&] { mnuRemoveActive->setEnabled(FocusedIndex() >= 1); });
}

void frmEditGraphic::RemoveElement(int index)
{
    // The row is first carried to the end by swaps, because UnloadElement only cuts the last one:
    // with 5 rows, removing row 2 moves it to 5, rows 3–5 become 2–4, and then 5 is unloaded.
    const int n = ElementCount();
    for (const auto& [a, b] : ReplacementRows::exchangesToMove(index, n))
        ReplaceColorElement(a, b);
    UnloadElement(n);
    // m_lastIndex follows the new count.
    m_lastIndex = ElementCount();
    optView_Click(m_rows.view());
    UpdateCaption();
}

void frmEditGraphic::mnuRemoveActive_Click()
{
    Steps steps(QStringLiteral("Při odstraňování aktivního prvku vznikla chyba..."),
                kSource + QStringLiteral("mnuRemoveActive_Click"));
    steps.run([&] {
        const int k = FocusedIndex();
        if (k >= 1)
            RemoveElement(k);
    });
    steps.run([&] { UpDownEnabled(FocusedIndex() >= 1); });
}

void frmEditGraphic::mnuRemoveSelect_Click()
{
    Steps steps(kRemoveMessage, kSource + QStringLiteral("mnuRemoveSelect_Click"));
    // i moves on only when nothing was removed, because a removal brings the next row into place
    // i; with three ticked rows, i stays at 1 until all three are gone.
    int i = 1;
    while (!steps.aborted() && i <= ElementCount()) {
        bool removed = false;
        steps.run([&] {
            removed = m_rows.inSet(i, RowSet::Ticked);
            if (removed)
                RemoveElement(i);
        });
        if (!removed)
            ++i;
    }
    steps.run([&] { UpDownEnabled(FocusedIndex() >= 1); });
}

void frmEditGraphic::mnuRemoveNoSelect_Click()
{
    Steps steps(kRemoveMessage, kSource + QStringLiteral("mnuRemoveNoSelect_Click"));
    int i = 1;
    // Same walk as for marked rows: i stays put after each removal.
    while (!steps.aborted() && i <= ElementCount()) {
        bool removed = false;
        steps.run([&] {
            removed = m_rows.inSet(i, RowSet::Unmarked);
            if (removed)
                RemoveElement(i);
        });
        if (!removed)
            ++i;
    }
    steps.run([&] { UpDownEnabled(FocusedIndex() >= 1); });
}

void frmEditGraphic::mnuRemoveAll_Click()
{
    Steps steps(kRemoveMessage, kSource + QStringLiteral("mnuRemoveAll_Click"));
    steps.run([&] {
        // Removing from the end needs no swaps.
        while (ElementCount() >= 1)
            UnloadElement(ElementCount());
    });
    // The view is laid out once, after every row is gone.
    steps.run([&] { optView_Click(m_rows.view()); });
    steps.run([&] { m_lastIndex = 0; });
    steps.run([&] { UpDownEnabled(FocusedIndex() >= 1); });
    UpdateCaption();
}

void frmEditGraphic::Element_KeyDel(int, int16_t shift)
{
    if (m_busy)
        return;
    // A shift value of 1 empties the whole list; any other value removes only the focused row.
    if (shift == 1)
        mnuRemoveAll_Click();
    else
        mnuRemoveActive_Click();
}
