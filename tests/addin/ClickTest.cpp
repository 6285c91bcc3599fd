#include "AddInSession.h"

#include "host/model/DocumentBuilder.h"

#include <QApplication>
#include <QWidget>

namespace {

using Clicks = AddInSession;

// The selection buttons run their commands in the module on the host's active document.
TEST_F(Clicks, SelectionButtonsSelectTheMatchingObjects)
{
    start();
    host::DocumentBuilder build(app);
    build.rect("A").solid(0x0000FF).line(0x00FF00);
    build.rect("B").solid(0x0000FF).line(0x000000);
    build.rect("C").solid(0x00FF00).line(0x00FF00);
    auto selected = [&] {
        QStringList names;
        for (const host::ShapeNode* shape : build.model()->selection())
            names.append(shape->name);
        names.sort();
        return names;
    };
    auto tb = bar();
    ASSERT_TRUE(tb);

    build.select({"A"});
    app->click(*control(*tb, 1));
    EXPECT_EQ(selected(), (QStringList{"A", "B"}));

    build.select({"A"});
    app->click(*control(*tb, 2));
    EXPECT_EQ(selected(), (QStringList{"A", "C"}));
}

// "Změnit výplně" opens the replacement dialog from the module; unloading the add-in closes it
// before the module's code goes away.
TEST_F(Clicks, ChangeFillsOpensTheDialogAndUnloadingClosesIt)
{
    start();
    host::DocumentBuilder build(app);
    build.rect("A").solid(0x0000FF);
    auto dialogs = [] {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmEditGraphic") && w->isVisible())
                ++open;
        return open;
    };
    auto tb = bar();
    ASSERT_TRUE(tb);
    app->click(*control(*tb, 3));
    EXPECT_EQ(dialogs(), 1);

    stop();
    EXPECT_EQ(dialogs(), 0);
}

}  // namespace
