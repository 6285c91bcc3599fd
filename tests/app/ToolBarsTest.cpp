// Command bars as tool bars: the add-in's bar after start-up, its buttons, the places the user
// gives the bars, and what the add-in changes.
#include "AppSession.h"

#include "addin/ToolbarPosition.h"
#include "common/services/Settings.h"
#include "common/word/Word.h"

#include <QMainWindow>
#include <QtMath>
#include <QToolBar>

namespace {

class ToolBars : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        for (const QString& key : {kPositionKey, kLeftKey, kTopKey, kRowIndexKey})
            DeleteSetting(kToolBarPositionSection, key);
        start();
        settleWindow();
    }
    std::shared_ptr<word::CommandBar> modelBar(const QString& name) const
    {
        auto bars = app->CommandBars();
        for (long i = 1; i <= bars->Count(); ++i)
            if (bars->Item(i)->Name() == name)
                return bars->Item(i);
        return nullptr;
    }
    QToolBar* toolBar(const QString& name) const { return window->bars()->toolBar(name); }
};

TEST_F(ToolBars, TheAddInsBarAppearsAfterStartUpWithItsButtons)
{
    ASSERT_TRUE(window->addIns()->isConnected(QStringLiteral("Tintomatique.ConnectW2000")));
    QToolBar* tb = toolBar(QStringLiteral("Tintomatique"));
    ASSERT_NE(tb, nullptr);
    EXPECT_TRUE(tb->isVisible());
    QStringList captions, names;
    for (QAction* a : tb->actions()) {
        captions.append(a->text());
        names.append(a->objectName());
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        EXPECT_FALSE(a->toolTip().isEmpty());
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Dle výplne"), QStringLiteral("Dle čáry"), QStringLiteral("Změnit výplně")}));
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("SellFill"), QStringLiteral("SellLine"), QStringLiteral("ChangeFillMagic")}));
    EXPECT_EQ(
        tb->actions()[0]->toolTip(),
        QStringLiteral("Vybere všechny ostatní grafické objekty se shodným typem výplně jako je právě zvolený objekt"));
    // The host's own fill commands are on the drawing bar.
    QToolBar* drawing = toolBar(QStringLiteral("Drawing"));
    ASSERT_NE(drawing, nullptr);
    QStringList drawingCaptions;
    for (QAction* a : drawing->actions())
        drawingCaptions.append(a->text());
    EXPECT_EQ(drawingCaptions, (QStringList{QStringLiteral("Barva výplně"), QStringLiteral("Vzhled výplně...")}));
}

TEST_F(ToolBars, FacesAreSharpOnFinerScreens)
{
    const std::vector<std::pair<QString, int>> bars = {{QStringLiteral("Tintomatique"), 3},
                                                       {QStringLiteral("Drawing"), 2}};
    for (const auto& [name, count] : bars) {
        QToolBar* tb = toolBar(name);
        ASSERT_NE(tb, nullptr);
        ASSERT_GE(tb->actions().size(), count);
        for (int i = 0; i < count; ++i) {
            const QIcon icon = tb->actions()[i]->icon();
            const QImage one = icon.pixmap(QSize(16, 16), 1.0).toImage();
            for (const qreal ratio : {1.5, 2.0}) {
                const QPixmap fine = icon.pixmap(QSize(16, 16), ratio);
                // A picture of its own at that ratio, not the 16-pixel one scaled up.
                EXPECT_EQ(fine.devicePixelRatio(), ratio) << name.toStdString() << i;
                EXPECT_EQ(fine.size(), QSize(qCeil(16 * ratio), qCeil(16 * ratio))) << name.toStdString() << i;
            }
            if (name == QStringLiteral("Tintomatique")) {
                // The add-in's pixel faces are enlarged pixel by pixel: no blurred edges.
                const QImage two = icon.pixmap(QSize(16, 16), 2.0).toImage();
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        ASSERT_EQ(two.pixel(2 * x + 1, 2 * y + 1), one.pixel(x, y)) << i << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ToolBars, ItsButtonsRunTheirCommands)
{
    host::DocumentBuilder b(app);
    b.rect(QStringLiteral("R1")).solid(0x0000FF).line(0x000000);
    b.rect(QStringLiteral("R2")).solid(0x00FF00).line(0x0000FF);
    b.rect(QStringLiteral("R3")).solid(0x0000FF).line(0x0000FF);
    b.rect(QStringLiteral("R4")).solid(0x0000FF).line(0x000000);
    show(b.model());
    QToolBar* tb = toolBar(QStringLiteral("Tintomatique"));
    ASSERT_NE(tb, nullptr);
    b.select({QStringLiteral("R1")});
    tb->actions()[0]->trigger();  // by fill
    QStringList names;
    for (auto* s : b.model()->selection())
        names.append(s->name);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("R1"), QStringLiteral("R3"), QStringLiteral("R4")}));
    b.select({QStringLiteral("R2")});
    tb->actions()[1]->trigger();  // by line colour
    names.clear();
    for (auto* s : b.model()->selection())
        names.append(s->name);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("R2"), QStringLiteral("R3")}));
}

TEST_F(ToolBars, ABarTheUserMovesReportsItsNewPlace)
{
    QToolBar* tb = toolBar(QStringLiteral("Tintomatique"));
    ASSERT_NE(tb, nullptr);
    // What a drag to the window's left edge does.
    window->addToolBar(Qt::LeftToolBarArea, tb);
    settleWindow();
    auto bar = modelBar(QStringLiteral("Tintomatique"));
    EXPECT_EQ(bar->Position(), word::bar::Left);
    const QPoint global = tb->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(bar->Left(), global.x());
    EXPECT_EQ(bar->Top(), global.y());
    EXPECT_EQ(bar->RowIndex(), 0);

    // Hidden by the user through the tool-bar menu.
    tb->toggleViewAction()->trigger();
    settleWindow();
    EXPECT_FALSE(bar->Visible());
    tb->toggleViewAction()->trigger();
    settleWindow();
    EXPECT_TRUE(bar->Visible());

    // The add-in saves where the user left the bar.
    window->shutDown();
    EXPECT_EQ(GetSetting(kToolBarPositionSection, kPositionKey), QString::number(word::bar::Left));
    EXPECT_EQ(GetSetting(kToolBarPositionSection, kLeftKey), QString::number(global.x()));
}

TEST_F(ToolBars, BarsFollowWhatTheAddInSets)
{
    auto bar = modelBar(QStringLiteral("Tintomatique"));
    bar->setPosition(word::bar::Bottom);
    bar->setRowIndex(1);
    auto control = bar->Controls()->Item(2);
    control->setEnabled(false);
    control->setCaption(QStringLiteral("Jinak"));
    window->syncWithModel();
    settleWindow();
    QToolBar* tb = toolBar(QStringLiteral("Tintomatique"));
    EXPECT_EQ(window->toolBarArea(tb), Qt::BottomToolBarArea);
    // In a row of its own, inside the drawing bar's (row 0 lies at the window's edge).
    EXPECT_LT(tb->y(), toolBar(QStringLiteral("Drawing"))->y());
    EXPECT_FALSE(tb->actions()[1]->isEnabled());
    EXPECT_EQ(tb->actions()[1]->text(), QStringLiteral("Jinak"));
    EXPECT_EQ(bar->Position(), word::bar::Bottom);
    EXPECT_EQ(bar->RowIndex(), 1);

    // A bar the add-in deletes leaves the window.
    bar->Delete();
    window->syncWithModel();
    EXPECT_EQ(toolBar(QStringLiteral("Tintomatique")), nullptr);
}

TEST_F(ToolBars, AFloatingBarIsAWindowAtItsPlace)
{
    auto bar = modelBar(QStringLiteral("Tintomatique"));
    bar->setPosition(word::bar::Floating);
    bar->setLeft(300);
    bar->setTop(200);
    window->syncWithModel();
    settleWindow();
    QToolBar* tb = toolBar(QStringLiteral("Tintomatique"));
    EXPECT_TRUE(tb->isWindow());
    EXPECT_EQ(tb->pos(), QPoint(300, 200));
    tb->move(320, 260);  // the user drags it
    settleWindow();
    EXPECT_EQ(bar->Position(), word::bar::Floating);
    EXPECT_EQ(bar->Left(), 320);
    EXPECT_EQ(bar->Top(), 260);
}

TEST_F(ToolBars, AFloatedBarComesBackAfterARestartWhereItWasLeftAndDocksAgain)
{
    QToolBar* tb = toolBar(QStringLiteral("Tintomatique"));
    ASSERT_NE(tb, nullptr);
    // What the user's drag off the edge leaves: a frameless tool window of the main window.
    tb->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    tb->move(340, 230);
    tb->show();
    settleWindow();
    window->shutDown();  // the add-in saves where the bar was left
    window.reset();
    app.reset();

    start();
    settleWindow();
    tb = toolBar(QStringLiteral("Tintomatique"));
    ASSERT_NE(tb, nullptr);
    EXPECT_TRUE(tb->isFloating());
    EXPECT_TRUE(tb->isVisible());
    EXPECT_EQ(tb->pos(), QPoint(340, 230));
    EXPECT_EQ(tb->windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint)
        << "no title bar";
    // Still one of the window's bars: a drag by its handle onto an edge docks it (a drag starts
    // by taking the bar out of the window's layout, which a bar outside it cannot).
    EXPECT_NE(window->toolBarArea(tb), Qt::NoToolBarArea);
    EXPECT_EQ(modelBar(QStringLiteral("Tintomatique"))->Position(), word::bar::Floating);
}

TEST_F(ToolBars, UnloadingTheAddInRemovesItsBar)
{
    window->addIns()->unload(QStringLiteral("Tintomatique.ConnectW2000"));
    window->syncWithModel();
    EXPECT_EQ(toolBar(QStringLiteral("Tintomatique")), nullptr);
}

}  // namespace
