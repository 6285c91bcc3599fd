#pragma once
// The main window of the drawing program: the active document on the canvas, Czech menus,
// the command bars as tool bars, the status bar the object model writes to, the wait
// cursor, the host's choosers, and the add-ins loaded at start-up.
#include <memory>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace host {
class AddIns;
class AddInRegistry;
class DocumentModel;
class HostApplication;
}  // namespace host

namespace desktop {

class Canvas;
class CommandBarToolBars;
class DocumentFiles;
class FilesOutsideBar;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(std::shared_ptr<host::HostApplication> app, const host::AddInRegistry& registry,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads and connects the start-up add-ins, then shows their bars.
    void startUp();
    // Disconnects and unloads every add-in (before the application object goes).
    void shutDown();

    // Makes the window follow the object model: the active document, bars, undo state, title.
    void syncWithModel();

    Canvas* canvas() const { return m_canvas; }
    CommandBarToolBars* bars() const { return m_bars; }
    DocumentFiles* files() const { return m_files; }
    host::AddIns* addIns() const { return m_addIns.get(); }
    const std::shared_ptr<host::HostApplication>& application() const { return m_app; }
    QAction* action(const QString& objectName) const;

    void undo();
    void redo();
    void showAddInManager();

signals:
    // The user closed the window (after the unsaved-changes question); the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeActions();
    void makeMenus();
    void installChoosers();
    void runCommand(int id);
    void setCursorValue(int cursor);
    void updateRecentMenu();
    void updateWindowMenu();
    void updateToolBarMenu();
    void updateTitle();
    std::shared_ptr<host::DocumentModel> shownDocument() const;

    std::shared_ptr<host::HostApplication> m_app;
    std::unique_ptr<host::AddIns> m_addIns;
    Canvas* m_canvas = nullptr;
    CommandBarToolBars* m_bars = nullptr;
    DocumentFiles* m_files = nullptr;
    FilesOutsideBar* m_filesOutside = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_zoomText = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_toolBarMenu = nullptr;
    bool m_waitCursor = false;
    bool m_shutDown = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace desktop
