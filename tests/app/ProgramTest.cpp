// The rest of the window: status bar, wait cursor, the add-in manager, and the canvas cache.
#include "AppSession.h"

#include "common/word/Word.h"
#include "host/app/AddInManager.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

// The fixture adds nothing. Each test calls start() itself, or builds its own window as the
// screen-size test does.
class Program : public AppSession { };

TEST_F(Program, StatusBarAndWaitCursorFollowTheObjectModel)
{
    start(false);
    app->setStatusBar(QStringLiteral("Vybírám objekty: 10 %"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Vybírám objekty: 10 %"));
    app->System()->setCursor(word::cursor::Wait);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two Wait calls followed by one Normal leave no override cursor, so the cursor calls do not
    // stack the way QApplication's override cursors do.
    app->System()->setCursor(word::cursor::Wait);  // twice wait, once normal: no cursor left over
    app->System()->setCursor(word::cursor::Normal);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Program, TheWindowFitsTheScreenItOpensOn)
{
    // The application is created here with its own Normal.json path in the test folder rather than
    // through start(), and the window is shown before its frame is measured.
    host::HostOptions o;
    o.NormalTemplatePath = dir.filePath(QStringLiteral("Normal.json"));
    app = host::HostApplication::create(o);
    window = std::make_unique<desktop::MainWindow>(app, registry());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().width(), screen.width());
    EXPECT_LE(window->frameGeometry().height(), screen.height());
}

TEST_F(Program, TheStatusBarForgetsItsMessageWithTheDrawing)
{
    start(false);
    host::DocumentBuilder first(app), second(app);
    first.rect(QStringLiteral("A")).solid(0xFF);
    second.rect(QStringLiteral("B")).solid(0xFF00);
    show(first.model());
    auto* status = window->findChild<QLabel*>(QStringLiteral("lblStatus"));
    app->setStatusBar(QStringLiteral("Vybráno 1 objektů"));
    // The message is in the label after the sync. Showing the second drawing must then empty the
    // label.
    window->syncWithModel();
    EXPECT_EQ(status->text(), QStringLiteral("Vybráno 1 objektů"));
    show(second.model());
    EXPECT_EQ(status->text(), QString());
}

TEST_F(Program, AddInManagerUnloadsAndLoads)
{
    // start() with its default argument loads the add-ins, which is why the Tintomatique toolbar
    // exists.
    start();
    ASSERT_NE(window->bars()->toolBar(QStringLiteral("Tintomatique")), nullptr);
    onModal([this](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstAddIns"));
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Tintomatique"));
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_TRUE(
            d->findChild<QLabel*>(QStringLiteral("lblDescription"))->text().startsWith(QStringLiteral("Doplněk")));
        // Clearing the check box disconnects the add-in at once, while the dialog is still open.
        // Its toolbar is checked only after Close.
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(window->addIns()->isConnected(QStringLiteral("Tintomatique.ConnectW2000")));
        d->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    action("mnuAddIns")->trigger();
    EXPECT_EQ(window->bars()->toolBar(QStringLiteral("Tintomatique")), nullptr);

    onModal([](QWidget* d) {
        d->findChild<QListWidget*>(QStringLiteral("lstAddIns"))->item(0)->setCheckState(Qt::Checked);
        d->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    action("mnuAddIns")->trigger();
    EXPECT_TRUE(window->addIns()->isConnected(QStringLiteral("Tintomatique.ConnectW2000")));
    EXPECT_NE(window->bars()->toolBar(QStringLiteral("Tintomatique")), nullptr);
}

TEST_F(Program, TheCanvasRendersOnlyWhatIsNewOrChanged)
{
    start(false);
    host::DocumentBuilder b(app);
    // With 5000 objects, a full redraw would render many tiles, so the counts below show what each
    // step actually renders.
    b.rects(5000, QStringLiteral("S"), 7);
    show(b.model());
    canvas()->resize(800, 600);
    canvas()->zoomToFit();
    canvas()->grab();
    const uint64_t first = canvas()->tiles().rendered();
    EXPECT_GT(first, 0u);
    canvas()->grab();
    // With nothing changed, the second grab reuses every cached tile.
    EXPECT_EQ(canvas()->tiles().rendered(), first) << "a repaint renders nothing";
    canvas()->panBy(QPoint(-300, 0));
    canvas()->grab();
    const uint64_t afterPan = canvas()->tiles().rendered() - first;
    EXPECT_GT(afterPan, 0u);
    // A 300 px pan exposes at most two new 256-pixel tile columns, and the 600 px height spans at
    // most four tile rows, which gives the bound of 2 × 4 = 8.
    EXPECT_LE(afterPan, 2u * 4u) << "a pan renders the newly shown columns only";

    // One object recoloured: only its tiles are made again, and they show the new colour.
    host::ShapeNode* shape = b.model()->find(QStringLiteral("S1"));
    const QPoint centre = canvas()->toWidget(shape->bounds().center()).toPoint();
    host::FillData f = shape->fill;
    f.foreColor = 0x00FF00;
    b.model()->setFill(*shape, f);
    const uint64_t before = canvas()->tiles().rendered();
    const QImage image = canvas()->grab().toImage();
    // Only the tiles under S1 are rendered again, at most four of them.
    EXPECT_LE(canvas()->tiles().rendered() - before, 4u);
    // After the pan and the fit, S1's centre may lie outside the canvas, so its colour is checked
    // only when it is shown.
    if (canvas()->rect().contains(centre)) {
        EXPECT_EQ(image.pixelColor(centre), QColor(0, 255, 0));
    }
}

}  // namespace
