#include "AddInSession.h"

#include "host/objectmodel/DocumentBuilder.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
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

// Unchecking the add-in while its dialog scans (the module's code on the stack, letting the
// host's events run) is refused with a message; once the scan is over the add-in unloads.
TEST_F(Clicks, UnloadingWhileTheDialogScansIsRefused)
{
    start();
    host::DocumentBuilder build(app);
    build.rects(40, QStringLiteral("S"), 4);
    QStringList names;
    for (int i = 1; i <= 40; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    build.select(names);
    auto tb = bar();
    ASSERT_TRUE(tb);
    app->click(*control(*tb, 3));
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmEditGraphic") && w->isVisible())
            dialog = w;
    ASSERT_NE(dialog, nullptr);
    auto* add = dialog->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
    ASSERT_NE(add, nullptr);

    // Runs at the scan's first pause for the host's events.
    bool unloaded = true;
    QTimer::singleShot(0, [&] { unloaded = addIns->unload(kProgId); });
    boxes.clear();
    add->click();
    EXPECT_FALSE(unloaded);
    EXPECT_TRUE(addIns->isConnected(kProgId));
    ASSERT_EQ(boxes.count(), 2);  // the refusal, then the scan's count
    EXPECT_TRUE(boxes.boxes().front().text.endsWith(
        QStringLiteral("\" právě provádí příkaz. Odebrat jej lze až po jeho dokončení.")))
        << boxes.boxes().front().text.toStdString();
    EXPECT_EQ(boxes.last().text, QStringLiteral("Celkový počet nalezených výplní.. 4."));

    EXPECT_TRUE(addIns->unload(kProgId));
    EXPECT_FALSE(addIns->isConnected(kProgId));
}

}  // namespace
