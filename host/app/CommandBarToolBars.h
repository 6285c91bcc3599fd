#pragma once
// The host's command bars shown as tool bars of the main window: one QToolBar a bar, placed
// by the bar's Position, Left, Top, RowIndex and Visible; one button a control with its face,
// caption, tooltip and enabled state; a press runs the control's click. When the user moves,
// docks, floats, shows or hides a bar, the bar's data follow, so what the add-in reads (and
// saves) is where the user left it. refresh() takes in what the add-in changed.
//
// Left and Top are screen pixels. A floating bar that was never placed (Left and Top 0) is
// put in the host's default place, docked at the top. A floating bar is a frameless tool
// window that stays in the main window's tool-bar layout, as one the user floats: it docks
// again when dragged onto an edge.
#include <memory>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class QAction;
class QMainWindow;
class QToolBar;

namespace host {
class HostApplication;
struct CommandBarData;
struct ControlData;
}  // namespace host

namespace desktop {

class CommandBarToolBars : public QObject {
    Q_OBJECT
public:
    CommandBarToolBars(QMainWindow& window, std::shared_ptr<host::HostApplication> app);
    ~CommandBarToolBars() override;

    // Program actions shown at the start of a bar (by the bar's name).
    void addProgramActions(const QString& barName, const QList<QAction*>& actions);
    // Makes the tool bars match the command bars (new, deleted, changed controls and places).
    void refresh();
    // Writes the tool bars' places into the command bars (the user moved something).
    void syncFromWindow();

    QToolBar* toolBar(const QString& barName) const;
    // The button action of a control.
    QAction* action(const host::ControlData& control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement {
        bool visible = false;
        int position = 0, left = 0, top = 0, rowIndex = 0;
        bool operator==(const Placement&) const = default;
    };
    struct Bar {
        std::shared_ptr<host::CommandBarData> data;
        QPointer<QToolBar> toolBar;
        std::vector<std::shared_ptr<host::ControlData>> controls;  // as shown
        QHash<const host::ControlData*, QAction*> actions;
        Placement synced;  // the place last written into / read from the data
    };
    Bar* find(const host::CommandBarData* data);
    QToolBar* makeToolBar(Bar& bar);
    void rebuildButtons(Bar& bar);
    void updateButtons(Bar& bar);
    void applyPlacements();
    Placement placementOf(const host::CommandBarData& data) const;
    Placement readPlacement(QToolBar& toolBar) const;
    void click(const std::weak_ptr<host::ControlData>& control);
    void scheduleSync();

    QMainWindow& m_window;
    std::shared_ptr<host::HostApplication> m_app;
    std::vector<std::unique_ptr<Bar>> m_bars;
    QHash<QString, QList<QAction*>> m_programActions;
    bool m_applying = false;
    // The main window is on the screen (it has painted): a floating bar is shown only then, so
    // that the window manager keeps it above the window it belongs to.
    bool m_windowShown = false;
    QTimer m_syncTimer;
};

}  // namespace desktop
