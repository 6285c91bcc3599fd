/*
 * Mirrors the application's command-bar set as tool bars of a main window and copies their
 * placement back into the model. refresh adds, removes, rebuilds or updates a Bar for each model
 * bar; a Bar holds the model data, its tool bar, the controls it was built from and one action for
 * each control. applyPlacements lays the tool bars out from the model. Moves, shows, hides and
 * floating, whether by the user or by the window, start a zero-interval timer, and syncFromWindow
 * then reads each tool bar's place into the model. m_applying keeps that layout's own changes from
 * being read back, and nothing is read before the window's first paint.
 */
#include "host/app/CommandBarToolBars.h"

#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "host/app/BuiltInFaces.h"
#include "host/objectmodel/HostApplication.h"

#include <algorithm>
#include <map>
#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>
#include <set>

namespace desktop {

namespace {

// Any position other than left, right or bottom, including floating, maps to the top area.
Qt::ToolBarArea areaOf(int position)
{
    switch (position) {
    case word::bar::Left: return Qt::LeftToolBarArea;
    case word::bar::Right: return Qt::RightToolBarArea;
    case word::bar::Bottom: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

int positionOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea: return word::bar::Left;
    case Qt::RightToolBarArea: return word::bar::Right;
    case Qt::BottomToolBarArea: return word::bar::Bottom;
    default: return word::bar::Top;
    }
}

bool vertical(int position)
{
    return position == word::bar::Left || position == word::bar::Right;
}

// Deleted controls are dropped and the order is kept. The result is compared with Bar::controls by
// pointer and order to decide whether the buttons must be rebuilt.
std::vector<std::shared_ptr<host::ControlData>> liveControls(const host::CommandBarData& bar)
{
    std::vector<std::shared_ptr<host::ControlData>> out;
    for (const auto& c : bar.controls)
        if (!c->deleted)
            out.push_back(c);
    return out;
}

QIcon faceOf(const host::ControlData& control)
{
    if (!control.face.isNull()) {
        // A face is 16 × 16; a larger picture shows its top-left corner, as a button face does.
        const QImage face =
            control.face.width() > 16 || control.face.height() > 16 ? control.face.copy(0, 0, 16, 16) : control.face;
        // The add-in's faces are pixel pictures: enlarged pixel by pixel for finer screens
        // they stay sharp, where the icon's own smooth scaling blurs them.
        QIcon icon;
        for (const qreal ratio : faceRatios()) {
            // Each ratio gets an enlarged copy whose device pixel ratio is set, so the icon picks
            // the copy for the screen; a ratio of 1.5 turns 16 × 16 into 24 × 24.
            const QImage enlarged = face.scaled(face.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QPixmap pixmap = QPixmap::fromImage(enlarged);
            pixmap.setDevicePixelRatio(ratio);
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    return builtInFace(control.id);
}

}  // namespace

// The filter on the window detects its first paint, and it also reports moves and shows of the
// window itself.
CommandBarToolBars::CommandBarToolBars(QMainWindow& window, std::shared_ptr<host::HostApplication> app)
    : QObject(&window)
    , m_window(window)
    , m_app(std::move(app))
{
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(0);
    connect(&m_syncTimer, &QTimer::timeout, this, &CommandBarToolBars::syncFromWindow);
    m_window.installEventFilter(this);
}

CommandBarToolBars::~CommandBarToolBars()
{
    m_window.removeEventFilter(this);
}

// The stored list replaces any earlier one for that name, and bars that already exist are rebuilt
// now. Bars made later pick the list up in rebuildButtons.
void CommandBarToolBars::addProgramActions(const QString& barName, const QList<QAction*>& actions)
{
    m_programActions[barName] = actions;
    for (auto& b : m_bars)
        if (b->data->name == barName)
            rebuildButtons(*b);
}

CommandBarToolBars::Bar* CommandBarToolBars::find(const host::CommandBarData* data)
{
    for (auto& b : m_bars)
        if (b->data.get() == data)
            return b.get();
    return nullptr;
}

QToolBar* CommandBarToolBars::toolBar(const QString& barName) const
{
    for (const auto& b : m_bars)
        if (b->data->name == barName && b->toolBar)
            return b->toolBar;
    return nullptr;
}

QAction* CommandBarToolBars::action(const host::ControlData& control) const
{
    for (const auto& b : m_bars)
        if (QAction* a = b->actions.value(&control))
            return a;
    return nullptr;
}

// First removes the bars whose data has left the set or been deleted, then walks the set in order.
// A new bar gets a tool bar and buttons; a bar whose control list changed is rebuilt; any other
// bar only has its texts and faces updated. A new bar, or a placement that differs from the one
// last applied or read, leads to one applyPlacements.
void CommandBarToolBars::refresh()
{
    const auto& set = m_app->commandBarSet().bars;
    bool place = false;
    // Bars deleted by their owner leave the window.
    for (auto it = m_bars.begin(); it != m_bars.end();) {
        const bool present = std::find(set.begin(), set.end(), (*it)->data) != set.end();
        if (present && !(*it)->data->deleted) {
            ++it;
            continue;
        }
        if ((*it)->toolBar) {
            m_window.removeToolBar((*it)->toolBar);
            (*it)->toolBar->deleteLater();
        }
        it = m_bars.erase(it);
    }
    for (const auto& data : set) {
        if (data->deleted)
            continue;
        Bar* bar = find(data.get());
        if (!bar) {
            m_bars.push_back(std::make_unique<Bar>());
            bar = m_bars.back().get();
            bar->data = data;
            makeToolBar(*bar);
            rebuildButtons(*bar);
            place = true;
        } else if (liveControls(*data) != bar->controls) {
            rebuildButtons(*bar);
        } else {
            updateButtons(*bar);
        }
        if (placementOf(*data) != bar->synced)
            place = true;
    }
    if (place)
        applyPlacements();
}

QToolBar* CommandBarToolBars::makeToolBar(Bar& bar)
{
    // The caption shown is the Czech title, while the object name keeps the model's name.
    auto* tb = new QToolBar(barTitle(bar.data->name), &m_window);
    tb->setObjectName(bar.data->name);
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb->setIconSize(QSize(16, 16));
    // The filter catches the tool bar's own Move, Show and Hide events; the two signals cover
    // floating and visibility.
    tb->installEventFilter(this);
    connect(tb, &QToolBar::topLevelChanged, this, &CommandBarToolBars::scheduleSync);
    connect(tb, &QToolBar::visibilityChanged, this, &CommandBarToolBars::scheduleSync);
    bar.toolBar = tb;
    return tb;
}

void CommandBarToolBars::rebuildButtons(Bar& bar)
{
    if (!bar.toolBar)
        return;
    // Old actions are deleted later rather than at once, since one of them may be the action whose
    // trigger led here through click.
    for (QAction* a : bar.actions)
        a->deleteLater();
    bar.actions.clear();
    bar.toolBar->clear();
    const QList<QAction*> program = m_programActions.value(bar.data->name);
    // The program's actions come first; a separator follows only when both they and the controls
    // are present.
    bar.toolBar->addActions(program);
    bar.controls = liveControls(*bar.data);
    if (!program.isEmpty() && !bar.controls.empty())
        bar.toolBar->addSeparator();
    for (const auto& control : bar.controls) {
        auto* a = new QAction(bar.toolBar);
        // The action holds only a weak pointer, so clicking the button of a control the model has
        // dropped does nothing.
        std::weak_ptr<host::ControlData> weak = control;
        connect(a, &QAction::triggered, this, [this, weak] { click(weak); });
        bar.toolBar->addAction(a);
        bar.actions.insert(control.get(), a);
    }
    updateButtons(bar);
}

void CommandBarToolBars::updateButtons(Bar& bar)
{
    for (const auto& control : bar.controls) {
        QAction* a = bar.actions.value(control.get());
        if (!a)
            continue;
        // The Czech caption of a built-in command replaces both its caption and its tooltip. The
        // object name is the tag, or the caption when there is no tag.
        const QString czech = builtInCaption(control->id);
        const QString caption = czech.isEmpty() ? control->caption : czech;
        const QString name = control->tag.isEmpty() ? caption : control->tag;
        // Each setter runs only when its value differs, so repeated refreshes do not re-emit
        // change signals.
        if (a->objectName() != name)
            a->setObjectName(name);
        if (a->text() != caption)
            a->setText(caption);
        const QString tip = czech.isEmpty() ? control->tooltip : czech;
        if (a->toolTip() != tip)
            a->setToolTip(tip);
        if (a->isEnabled() != control->enabled)
            a->setEnabled(control->enabled);
        // The face's cache key is kept in the action's data, and the icon is rebuilt only when the
        // key differs or the icon is null.
        if (a->data().value<qint64>() != control->face.cacheKey() || a->icon().isNull()) {
            a->setIcon(faceOf(*control));
            a->setData(control->face.cacheKey());
        }
    }
    if (bar.toolBar && bar.toolBar->windowTitle() != barTitle(bar.data->name))
        bar.toolBar->setWindowTitle(barTitle(bar.data->name));
}

CommandBarToolBars::Placement CommandBarToolBars::placementOf(const host::CommandBarData& data) const
{
    return Placement{data.visible, data.position, data.left, data.top, data.rowIndex};
}

void CommandBarToolBars::applyPlacements()
{
    // While this flag is set, scheduleSync does nothing, so the moves made here are not read back
    // halfway through.
    m_applying = true;
    // A floating bar never placed goes to the default place: a new row at the top.
    int topRows = 0;
    for (auto& b : m_bars)
        if (b->data->position == word::bar::Top)
            topRows = std::max(topRows, b->data->rowIndex + 1);
    // A floating bar at (0, 0) counts as never placed and gets the next new top row. With top rows
    // 0 and 1 used, two such bars get rows 2 and 3.
    for (auto& b : m_bars)
        if (b->data->position == word::bar::Floating && b->data->left == 0 && b->data->top == 0) {
            b->data->position = word::bar::Top;
            b->data->rowIndex = topRows++;
        }

    // Docked bars by area, row and place along the row.
    std::map<int, std::vector<Bar*>> docked;
    for (auto& b : m_bars) {
        if (!b->toolBar)
            continue;
        // Every tool bar is taken out first and added again in order, because the add order and
        // breaks decide the rows.
        m_window.removeToolBar(b->toolBar);
        if (b->data->position != word::bar::Floating)
            docked[b->data->position].push_back(b.get());
    }
    for (auto& [dockedAt, bars] : docked) {
        // A copy the lambda can capture (clang before 16 does not capture structured bindings).
        const int position = dockedAt;
        // Within an area, bars are sorted by row and then along the row: by top in the vertical
        // areas and by left in the others. The stable sort keeps set order on ties.
        std::stable_sort(bars.begin(), bars.end(), [&](Bar* a, Bar* b) {
            if (a->data->rowIndex != b->data->rowIndex)
                return a->data->rowIndex < b->data->rowIndex;
            return vertical(position) ? a->data->top < b->data->top : a->data->left < b->data->left;
        });
        const Qt::ToolBarArea area = areaOf(position);
        for (size_t i = 0; i < bars.size(); ++i) {
            if (i > 0 && bars[i]->data->rowIndex != bars[i - 1]->data->rowIndex)
                m_window.addToolBarBreak(area);
            QToolBar* tb = bars[i]->toolBar;
            // Turns a bar that was floating back into a plain child widget before it is docked.
            tb->setWindowFlags(Qt::Widget);
            m_window.addToolBar(area, tb);
            tb->setVisible(bars[i]->data->visible);
        }
    }
    for (auto& b : m_bars) {
        if (!b->toolBar || b->data->position != word::bar::Floating)
            continue;
        // A floating bar stays in the window's tool-bar layout, so that dragging it onto an edge
        // docks it again, and is a frameless tool window as a bar the user floats is.
        QToolBar* tb = b->toolBar;
        m_window.addToolBar(Qt::TopToolBarArea, tb);
        tb->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        tb->adjustSize();
        tb->move(b->data->left, b->data->top);
        // Floating bars stay hidden until the window has been shown; the first paint calls this
        // method again to show them.
        tb->setVisible(b->data->visible && m_windowShown);
    }
    for (auto& b : m_bars)
        b->synced = placementOf(*b->data);
    m_applying = false;
    // Reads back where the window actually put the bars.
    scheduleSync();
}

CommandBarToolBars::Placement CommandBarToolBars::readPlacement(QToolBar& tb) const
{
    const Bar* bar = nullptr;
    for (const auto& b : m_bars)
        if (b->toolBar == &tb)
            bar = b.get();
    // A hidden bar keeps the model's other fields, and only its visibility is read.
    Placement p = placementOf(*bar->data);
    p.visible = !tb.isHidden();
    if (!p.visible)
        return p;
    if (tb.isWindow()) {
        p.position = word::bar::Floating;
        // A floating bar is a window, so its position is in screen coordinates.
        p.left = tb.pos().x();
        p.top = tb.pos().y();
        return p;
    }
    const Qt::ToolBarArea area = m_window.toolBarArea(&tb);
    p.position = positionOf(area);
    const QPoint global = tb.mapToGlobal(QPoint(0, 0));
    p.left = global.x();
    p.top = global.y();
    // The row: the place of this bar's line among the lines of its area.
    std::set<int> lines;
    for (const auto& b : m_bars) {
        QToolBar* other = b->toolBar;
        if (!other || other->isHidden() || other->isWindow() || m_window.toolBarArea(other) != area)
            continue;
        lines.insert(vertical(p.position) ? other->x() : other->y());
    }
    const int mine = vertical(p.position) ? tb.x() : tb.y();
    // Lines count from the window's edge: at the bottom and the right the first is the outermost.
    const bool fromFar = p.position == word::bar::Bottom || p.position == word::bar::Right;
    // The rows are the distinct x values (vertical areas) or y values of the visible docked bars
    // in the area. In the bottom area with lines at y 500 and 530, the bar at 530 gets row 0 (the
    // outermost) and the one at 500 gets row 1.
    p.rowIndex = fromFar ? int(std::distance(lines.find(mine), lines.end())) - 1
                         : int(std::distance(lines.begin(), lines.find(mine)));
    return p;
}

void CommandBarToolBars::syncFromWindow()
{
    // Nothing is read while a layout is being applied, before the first paint, or while the window
    // is hidden.
    if (m_applying || !m_window.isVisible() || !m_windowShown)
        return;
    for (auto& b : m_bars) {
        if (!b->toolBar || b->data->deleted)
            continue;
        const Placement p = readPlacement(*b->toolBar);
        host::CommandBarData& d = *b->data;
        d.visible = p.visible;
        d.position = p.position;
        d.left = p.left;
        d.top = p.top;
        d.rowIndex = p.rowIndex;
        // synced is updated too, so the next refresh sees no change and does not lay the bars out
        // again.
        b->synced = p;
    }
}

void CommandBarToolBars::scheduleSync()
{
    if (!m_applying)
        m_syncTimer.start();
}

bool CommandBarToolBars::eventFilter(QObject* watched, QEvent* event)
{
    // On the window's first paint the layout runs once more, queued, so that floating bars held
    // back until then appear.
    if (watched == &m_window && event->type() == QEvent::Paint && !m_windowShown) {
        m_windowShown = true;
        QTimer::singleShot(0, this, [this] { applyPlacements(); });  // the floating bars appear
    }
    // Events from the window and from every tool bar schedule a sync. The filter never consumes an
    // event.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange: scheduleSync(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CommandBarToolBars::click(const std::weak_ptr<host::ControlData>& weak)
{
    // Does nothing if the control is gone or has been deleted. An Error raised by the click is
    // shown as a critical message.
    auto control = weak.lock();
    if (control && !control->deleted) {
        try {
            m_app->click(*control);
        } catch (const Error& e) {
            MsgBox(e.description(), vb::Critical);
        }
    }
    // The click may have changed the bars, so refresh runs even when nothing was clicked.
    refresh();
}

}  // namespace desktop
