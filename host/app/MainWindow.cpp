/*
 * Holds the canvas, with a bar above it for files a drawing names outside its folder, plus menus,
 * toolbars, a status bar and the add-ins. It installs chooser callbacks into the application
 * object, so the fill colour, fill effects and object format commands open dialogs. It refreshes
 * from the model through syncWithModel after its own actions and every 250 ms from a timer.
 * Callbacks the application holds capture a weak pointer to m_alive, so they do nothing once the
 * window is gone.
 */
#include "host/app/MainWindow.h"

#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "host/addins/AddIns.h"
#include "host/app/AddInManager.h"
#include "host/app/BuiltInFaces.h"
#include "host/app/Canvas.h"
#include "host/app/Choosers.h"
#include "host/app/CommandBarToolBars.h"
#include "host/app/DocumentFiles.h"
#include "host/app/FilesOutsideBar.h"
#include "host/app/PaletteTransfer.h"
#include "host/objectmodel/HostApplication.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace desktop {

namespace {
constexpr int kPollMs = 250;
}

MainWindow::MainWindow(std::shared_ptr<host::HostApplication> app, const host::AddInRegistry& registry, QWidget* parent)
    : QMainWindow(parent)
    , m_app(std::move(app))
{
    setObjectName(QStringLiteral("MainWindow"));
    // The usual size, but never more than the screen it opens on (room left for the frame).
    QSize size(1100, 760);
    // On a 1280×720 available area the cap is 1152×648, so the window opens at 1100×648.
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // The drawing, with the bar about files it names outside its folder above it.
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_filesOutside = new FilesOutsideBar(centre);
    m_canvas = new Canvas(centre);
    column->addWidget(m_filesOutside);
    column->addWidget(m_canvas, 1);
    setCentralWidget(centre);
    m_files = new DocumentFiles(m_app, this);
    connect(m_filesOutside, &FilesOutsideBar::loadRequested, this,
            [this] { m_files->reopenWithFilesOutside(shownDocument().get()); });
    m_bars = new CommandBarToolBars(*this, m_app);
    m_addIns = std::make_unique<host::AddIns>(m_app, registry);

    m_statusText = new QLabel(this);
    m_statusText->setObjectName(QStringLiteral("lblStatus"));
    m_zoomText = new QLabel(this);
    m_zoomText->setObjectName(QStringLiteral("lblZoom"));
    statusBar()->addWidget(m_statusText, 1);
    statusBar()->addPermanentWidget(m_zoomText);

    // The object model's status bar and cursor; the listeners outlive nothing: they check
    // that the window is still there.
    std::weak_ptr<bool> alive = m_alive;
    m_app->addStatusListener([this, alive](const QString& text) {
        if (alive.lock())
            m_statusText->setText(text);
    });
    m_app->addCursorListener([this, alive](int cursor) {
        if (alive.lock())
            setCursorValue(cursor);
    });
    connect(m_canvas, &Canvas::scaleChanged, this, [this](double scale) {
        // Canvas scale is converted to percent as scale × 72 / logical DPI; at 96 DPI, a scale of
        // 1.3333 shows as 100 %.
        m_zoomText->setText(QStringLiteral("%1 %").arg(qRound(scale * 72.0 / logicalDpiX() * 100)));
    });
    connect(m_files, &DocumentFiles::filesChanged, this, &MainWindow::syncWithModel);

    // Actions must exist before makeMenus finds them by object name; the toolbars are refreshed
    // once everything is in place.
    makeActions();
    makeMenus();
    installChoosers();
    m_bars->refresh();

    auto* poll = new QTimer(this);
    poll->setInterval(kPollMs);
    connect(poll, &QTimer::timeout, this, &MainWindow::syncWithModel);
    poll->start();
    syncWithModel();
}

MainWindow::~MainWindow()
{
    // Shuts the add-ins down if closeEvent has not, then removes the three choosers from the
    // application so it cannot call this window, and pops a wait cursor still pushed.
    shutDown();
    *m_alive = false;
    for (int id : {word::control::FillColor, word::control::FillEffects, word::dialog::FormatDrawingObject})
        m_app->setChooser(id, {});
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void MainWindow::startUp()
{
    // Starts the add-ins after construction, then refreshes the bars and the shown document to
    // reflect what they set up.
    m_addIns->startUp();
    m_bars->refresh();
    syncWithModel();
}

void MainWindow::shutDown()
{
    // closeEvent and the destructor both call this, and the flag keeps the add-ins from being shut
    // down twice.
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_addIns->shutDown();
    m_bars->refresh();
}

QAction* MainWindow::action(const QString& objectName) const
{
    // Returns null when no child has that object name.
    return findChild<QAction*>(objectName);
}

void MainWindow::makeActions()
{
    // Creates an action owned by the window, named so action() can find it, with a shortcut only
    // when one is given.
    auto add = [this](const char* name, const QString& text, const QKeySequence& keys, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("mnuOpen", QStringLiteral("&Otevřít..."), QKeySequence::Open, [this] { m_files->openChosen(); });
    add("mnuSave", QStringLiteral("&Uložit"), QKeySequence::Save, [this] { m_files->save(shownDocument().get()); });
    add("mnuSaveAs", QStringLiteral("Uložit &jako..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
        [this] { m_files->saveAs(shownDocument().get()); });
    add("mnuClose", QStringLiteral("&Zavřít"), QKeySequence(QStringLiteral("Ctrl+W")),
        [this] { m_files->close(shownDocument().get()); });
    add("mnuExit", QStringLiteral("&Konec"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); });
    add("mnuUndo", QStringLiteral("&Zpět"), QKeySequence::Undo, [this] { undo(); });
    add("mnuRedo", QStringLiteral("&Znovu"), QKeySequence(QStringLiteral("Ctrl+Y")), [this] { redo(); });
    add("mnuSelectAll", QStringLiteral("Vybrat &vše"), QKeySequence::SelectAll, [this] { m_canvas->selectAll(); });
    add("mnuSelectNone", QStringLiteral("Zrušit &výběr"), QKeySequence(Qt::Key_Escape),
        [this] { m_canvas->clearSelection(); });
    add("mnuZoomFit", QStringLiteral("&Celá kresba"), QKeySequence(QStringLiteral("Ctrl+0")),
        [this] { m_canvas->zoomToFit(); });
    add("mnuZoomActual", QStringLiteral("&Skutečná velikost (100 %)"), QKeySequence(QStringLiteral("Ctrl+1")),
        [this] { m_canvas->zoomToActualSize(); });
    add("mnuZoomIn", QStringLiteral("&Přiblížit"), QKeySequence::ZoomIn,
        [this] { m_canvas->zoomBy(1.25, QPointF(m_canvas->width() / 2.0, m_canvas->height() / 2.0)); });
    add("mnuZoomOut", QStringLiteral("&Oddálit"), QKeySequence::ZoomOut,
        [this] { m_canvas->zoomBy(0.8, QPointF(m_canvas->width() / 2.0, m_canvas->height() / 2.0)); });
    // The format actions go through runCommand, which runs the chooser that installChoosers put in
    // place.
    add("mnuFillColor", QStringLiteral("&Barva výplně..."), QKeySequence(), [this] {
        runCommand(word::control::FillColor);
    })->setIcon(builtInFace(word::control::FillColor));
    add("mnuFillEffects", QStringLiteral("&Vzhled výplně..."), QKeySequence(), [this] {
        runCommand(word::control::FillEffects);
    })->setIcon(builtInFace(word::control::FillEffects));
    add("mnuFormatObject", QStringLiteral("&Objekt..."), QKeySequence(QStringLiteral("Ctrl+Shift+F")), [this] {
        runCommand(word::dialog::FormatDrawingObject);
    })->setIcon(builtInFace(word::dialog::FormatDrawingObject));
    add("mnuAddIns", QStringLiteral("&Doplňky..."), QKeySequence(), [this] { showAddInManager(); });
    add("mnuPaletteImport", QStringLiteral("&Importovat..."), QKeySequence(), [this] { ImportPalettes(this, *m_app); });
    add("mnuPaletteExport", QStringLiteral("&Exportovat..."), QKeySequence(), [this] { ExportPalette(this); });
    add("mnuAbout", QStringLiteral("&O programu Tintomatique"), QKeySequence(), [this] {
        MsgBox(QStringLiteral("Tintomatique – kreslicí program pro hromadné přebarvování kreseb."), vb::Information);
    });
    // These toolbar lists use action(), so each named action must already have been added above.
    m_bars->addProgramActions(QStringLiteral("Standard"),
                              {action(QStringLiteral("mnuOpen")), action(QStringLiteral("mnuSave")),
                               action(QStringLiteral("mnuUndo")), action(QStringLiteral("mnuRedo"))});
    m_bars->addProgramActions(QStringLiteral("Formatting"),
                              {action(QStringLiteral("mnuZoomFit")), action(QStringLiteral("mnuZoomActual")),
                               action(QStringLiteral("mnuFormatObject"))});
}

void MainWindow::makeMenus()
{
    auto act = [this](const char* name) { return action(QString::fromLatin1(name)); };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Soubor"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(act("mnuOpen"));
    m_recentMenu = file->addMenu(QStringLiteral("&Naposledy otevřené"));
    m_recentMenu->setObjectName(QStringLiteral("mnuRecent"));
    file->addAction(act("mnuSave"));
    file->addAction(act("mnuSaveAs"));
    file->addAction(act("mnuClose"));
    file->addSeparator();
    file->addAction(act("mnuExit"));
    // The recent-files submenu is rebuilt each time the File menu opens.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::updateRecentMenu);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Ú&pravy"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(act("mnuUndo"));
    edit->addAction(act("mnuRedo"));
    edit->addSeparator();
    edit->addAction(act("mnuSelectAll"));
    edit->addAction(act("mnuSelectNone"));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Zobrazit"));
    view->setObjectName(QStringLiteral("mnuView"));
    view->addAction(act("mnuZoomFit"));
    view->addAction(act("mnuZoomActual"));
    view->addAction(act("mnuZoomIn"));
    view->addAction(act("mnuZoomOut"));
    view->addSeparator();
    m_toolBarMenu = view->addMenu(QStringLiteral("&Panely nástrojů"));
    m_toolBarMenu->setObjectName(QStringLiteral("mnuToolBars"));
    connect(m_toolBarMenu, &QMenu::aboutToShow, this, &MainWindow::updateToolBarMenu);

    QMenu* format = menuBar()->addMenu(QStringLiteral("&Formát"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    format->addAction(act("mnuFillColor"));
    format->addAction(act("mnuFillEffects"));
    format->addAction(act("mnuFormatObject"));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Nástroje"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    tools->addAction(act("mnuAddIns"));
    QMenu* palettes = tools->addMenu(QStringLiteral("&Palety"));
    palettes->setObjectName(QStringLiteral("mnuPalettes"));
    palettes->addAction(act("mnuPaletteImport"));
    palettes->addAction(act("mnuPaletteExport"));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Okno"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::updateWindowMenu);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Nápo&věda"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(act("mnuAbout"));
}

void MainWindow::installChoosers()
{
    std::weak_ptr<bool> alive = m_alive;
    // Each callback returns false without calling the chooser once the window is gone; otherwise
    // the chooser gets this window, the application and the selection.
    auto install = [&](int id, bool (*choose)(QWidget*, host::HostApplication&, word::ShapeRange&)) {
        m_app->setChooser(id, [this, alive, choose](word::ShapeRange& selection) {
            return alive.lock() ? choose(this, *m_app, selection) : false;
        });
    };
    install(word::control::FillColor, &chooseFillColor);
    install(word::control::FillEffects, &chooseFillEffects);
    install(word::dialog::FormatDrawingObject, &chooseFormat);
}

// An Error from the chooser is shown in a message box and goes no further, and the window resyncs
// whether or not the chooser succeeded.
void MainWindow::runCommand(int id)
{
    try {
        m_app->runChooser(id);
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Critical);
    }
    syncWithModel();
}

void MainWindow::setCursorValue(int cursor)
{
    // Only the wait cursor is mapped, and any other value restores the normal one. m_waitCursor
    // records whether an override is pushed, so pushes and restores pair up and a repeated value
    // does nothing.
    const bool wait = cursor == word::cursor::Wait;
    if (wait == m_waitCursor)
        return;
    m_waitCursor = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::shared_ptr<host::DocumentModel> MainWindow::shownDocument() const
{
    return m_canvas->document();
}

// Picks the document to show. If the active document is hidden, the shown one stays; if the shown
// one is then closed while the active one is still hidden, the canvas goes empty.
void MainWindow::syncWithModel()
{
    // The canvas shows the active document unless it is hidden (a scratch document of the
    // add-in): then the last visible one stays.
    auto active = m_app->activeDocument();
    auto shown = m_canvas->document();
    auto next = shown;
    if (active && active->visible() && active != shown)
        next = active;
    else if (shown && shown->closed())
        next = active && active->visible() ? active : nullptr;
    // The bar above the drawing first: the canvas then fits the drawing into the room left.
    const DrawingFile* file = m_files->fileOf(next.get());
    m_filesOutside->showFiles(file ? file->filesLeftOut() : QStringList());
    if (next != shown)
        m_canvas->setDocument(next);
    // A message belongs to the drawing it was given over.
    if (m_canvas->document() != shown)
        m_statusText->clear();
    m_bars->refresh();

    auto doc = m_canvas->document();
    const bool undoable = doc && doc->undoStack().canUndo();
    const bool redoable = doc && doc->undoStack().canRedo();
    action(QStringLiteral("mnuUndo"))->setEnabled(undoable);
    action(QStringLiteral("mnuRedo"))->setEnabled(redoable);
    // Save and Save As stay disabled for a document that DocumentFiles has no file for.
    action(QStringLiteral("mnuSave"))->setEnabled(m_files->fileOf(doc.get()) != nullptr);
    action(QStringLiteral("mnuSaveAs"))->setEnabled(m_files->fileOf(doc.get()) != nullptr);
    action(QStringLiteral("mnuClose"))->setEnabled(doc != nullptr);
    updateTitle();
}

// The title uses the file name when the document has a file and the document name otherwise, with
// " *" added while it is modified; it is set only on a change, so the 250 ms poll does not reset
// an unchanged title.
void MainWindow::updateTitle()
{
    auto doc = m_canvas->document();
    QString title = QStringLiteral("Tintomatique");
    if (doc) {
        const DrawingFile* file = m_files->fileOf(doc.get());
        const QString name = file ? QFileInfo(file->path()).fileName() : doc->name();
        title = QStringLiteral("%1%2 – Tintomatique")
                    .arg(name, file && file->modified() ? QStringLiteral(" *") : QString());
    }
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MainWindow::undo()
{
    // Undo and redo act on the document on the canvas, not the active one, then resync to update
    // the enabled actions and the title.
    if (auto doc = m_canvas->document(); doc && doc->undoStack().canUndo())
        doc->undoStack().undo();
    syncWithModel();
}

void MainWindow::redo()
{
    if (auto doc = m_canvas->document(); doc && doc->undoStack().canRedo())
        doc->undoStack().redo();
    syncWithModel();
}

void MainWindow::showAddInManager()
{
    AddInManager dialog(*m_addIns, this);
    dialog.exec();
    syncWithModel();
}

// Entries are numbered from 1 with a mnemonic, and each captures its path by value.
void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = m_files->recentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        QAction* a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        connect(a, &QAction::triggered, this, [this, path] { m_files->open(path); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

// Lists the visible documents, numbered from 1 with hidden ones skipped; a weak pointer makes a
// document that was closed meanwhile ignored.
void MainWindow::updateWindowMenu()
{
    m_windowMenu->clear();
    int n = 0;
    for (const auto& doc : m_app->documents()) {
        if (!doc->visible())
            continue;
        const DrawingFile* file = m_files->fileOf(doc.get());
        QAction* a = m_windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(file ? QFileInfo(file->path()).fileName() : doc->name()));
        a->setCheckable(true);
        a->setChecked(doc == m_canvas->document());
        std::weak_ptr<host::DocumentModel> weak = doc;
        connect(a, &QAction::triggered, this, [this, weak] {
            if (auto d = weak.lock(); d && !d->closed()) {
                m_app->activate(d);
                syncWithModel();
            }
        });
    }
}

// One toggle is added per toolbar child, including those built by the command bars.
void MainWindow::updateToolBarMenu()
{
    m_toolBarMenu->clear();
    for (QToolBar* tb : findChildren<QToolBar*>())
        m_toolBarMenu->addAction(tb->toggleViewAction());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // If closeAll refuses, the window stays open and the add-ins keep running; otherwise they are
    // shut down and closed is emitted.
    if (!m_files->closeAll()) {
        event->ignore();
        return;
    }
    shutDown();
    event->accept();
    emit closed();
}

}  // namespace desktop
