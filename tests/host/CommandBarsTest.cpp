// Command bars: user bars and controls survive a restart of the host through the normal
// template; click handlers are reached only while their subscription is held.
#include "host/objectmodel/HostApplication.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace word;

// The first host saves its bars into the Normal template file in a temporary directory. A second
// host created with the same options reads them back.
TEST(CommandBarsTest, UserBarsAndControlsComeBackAfterARestart)
{
    QTemporaryDir dir;
    host::HostOptions options;
    // The directory and the file are removed when dir leaves scope at the end of the test.
    options.NormalTemplatePath = dir.filePath(QStringLiteral("Normal.json"));
    QImage face(16, 16, QImage::Format_ARGB32);
    face.fill(QColor(255, 0, 0));
    {
        auto app = host::HostApplication::create(options);
        auto bars = app->CommandBars();
        // The user bars come after the built-in ones. Items are numbered from 1, so the two bars
        // added here are builtIn + 1 and builtIn + 2.
        const long builtIn = bars->Count();
        auto bar = bars->Add(QStringLiteral("Tintomatique"));
        // The duplicate is deleted further down by its index, builtIn + 2. After the restart
        // exactly one bar of that name must be found.
        bars->Add(QStringLiteral("Tintomatique"));  // names may repeat
        bar->setVisible(true);
        bar->setPosition(bar::Right);
        bar->setLeft(10);
        bar->setTop(20);
        bar->setRowIndex(3);
        // Position 5 is refused with Error.
        EXPECT_THROW(bar->setPosition(5), Error);
        for (const char* tag : {"one", "two"}) {
            auto c = bar->Controls()->Add(control::Button);
            c->setTag(QString::fromLatin1(tag));
            c->setCaption(QStringLiteral("Dle výplne"));
            c->setTooltipText(QStringLiteral("tip"));
            c->setFace(face);
        }
        bar->FindControlByTag(QStringLiteral("two"))->setEnabled(false);
        bars->Item(builtIn + 2)->Delete();
        // Item 1 is a built-in bar and cannot be deleted.
        EXPECT_THROW(bars->Item(1)->Delete(), Error);  // built-in
        app->NormalTemplate()->Save();
        // templateSaves counts successful saves in this host only; the new host starts again at 0.
        EXPECT_EQ(app->templateSaves(), 1);
    }
    auto app = host::HostApplication::create(options);
    auto bars = app->CommandBars();
    std::shared_ptr<CommandBar> bar;
    int found = 0;
    for (long i = 1; i <= bars->Count(); ++i)
        if (bars->Item(i)->Name() == QLatin1String("Tintomatique")) {
            bar = bars->Item(i);
            ++found;
        }
    ASSERT_EQ(found, 1);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Position(), bar::Right);
    EXPECT_EQ(bar->Left(), 10);
    EXPECT_EQ(bar->Top(), 20);
    EXPECT_EQ(bar->RowIndex(), 3);
    ASSERT_EQ(bar->Controls()->Count(), 2);
    // The controls come back in the order they were added. The second keeps its disabled state as
    // well as its texts and face.
    auto two = bar->Controls()->Item(2);
    EXPECT_EQ(two->Tag(), QStringLiteral("two"));
    EXPECT_EQ(two->Caption(), QStringLiteral("Dle výplne"));
    EXPECT_EQ(two->TooltipText(), QStringLiteral("tip"));
    EXPECT_FALSE(two->Enabled());
    EXPECT_EQ(QColor(two->Face().pixel(3, 3)), QColor(255, 0, 0));
    // Loading user bars does not displace the built-in controls.
    EXPECT_TRUE(app->CommandBars()->FindControl(control::FillEffects));
    EXPECT_EQ(app->templateSaves(), 0);
}

TEST(CommandBarsTest, SaveFailuresAreReported)
{
    host::HostOptions options;
    // The directory does not exist, so the save throws and is not counted.
    options.NormalTemplatePath = QStringLiteral("/nonexistent/dir/Normal.json");
    auto app = host::HostApplication::create(options);
    EXPECT_THROW(app->NormalTemplate()->Save(), Error);
    EXPECT_EQ(app->templateSaves(), 0);
    auto plain = host::HostApplication::create();
    // FaultMode::Once fails only the next call, so the retry below succeeds and the count becomes
    // 1.
    plain->faults().failCall(QStringLiteral("NormalTemplate.Save"), host::FaultMode::Once);
    EXPECT_THROW(plain->NormalTemplate()->Save(), Error);
    plain->NormalTemplate()->Save();
    EXPECT_EQ(plain->templateSaves(), 1);
    // Without a mode, the call named here keeps failing.
    plain->faults().failCall(QStringLiteral("CommandBars.Add"));
    EXPECT_THROW(plain->CommandBars()->Add(QStringLiteral("X")), Error);
}

TEST(CommandBarsTest, ClicksReachTheHandlerOnlyWhileTheSubscriptionIsHeld)
{
    auto app = host::HostApplication::create();
    auto bar = app->CommandBars()->Add(QStringLiteral("T"));
    auto button = bar->Controls()->Add();
    int clicks = 0;
    // The tag is set after subscribing but before the first click, so the handler sees "t".
    auto subscription = button->OnClick([&](CommandBarControl& c, bool&) {
        ++clicks;
        EXPECT_EQ(c.Tag(), QStringLiteral("t"));
    });
    button->setTag(QStringLiteral("t"));
    app->click(*button);
    button->Execute();
    // app->click and Execute both reach the handler.
    EXPECT_EQ(clicks, 2);
    button->setEnabled(false);
    // A disabled button does not reach the handler.
    app->click(*button);
    EXPECT_EQ(clicks, 2);
    button->setEnabled(true);
    // Dropping the subscription stops delivery even though the button is enabled again.
    subscription.reset();
    app->click(*button);
    EXPECT_EQ(clicks, 2);

    // A handler of a built-in command can cancel it.
    int chooserRuns = 0;
    // The chooser stands for the built-in command's default action. It counts its runs and returns
    // true.
    app->setChooser(control::FillColor, [&](ShapeRange&) { return ++chooserRuns > 0; });
    auto fillColor = app->CommandBars()->FindControl(control::FillColor);
    // Setting CancelDefault stops the chooser from running. Once the subscription is reset, the
    // next click runs it.
    auto cancel = fillColor->OnClick([](CommandBarControl&, bool& CancelDefault) { CancelDefault = true; });
    app->click(*fillColor);
    EXPECT_EQ(chooserRuns, 0);
    cancel.reset();
    app->click(*fillColor);
    EXPECT_EQ(chooserRuns, 1);

    button->Delete();
    EXPECT_EQ(bar->Controls()->Count(), 0);
    // A deleted control is gone from its bar, and any later call on it throws Error.
    EXPECT_THROW(button->Caption(), Error);
}

TEST(CommandBarsTest, FacesGoThroughTheClipboardOrDirectly)
{
    auto app = host::HostApplication::create();
    auto bar = app->CommandBars()->Add(QStringLiteral("T"));
    auto a = bar->Controls()->Add();
    auto b = bar->Controls()->Add();
    QImage face(16, 16, QImage::Format_ARGB32);
    face.fill(QColor(0, 0, 255));
    a->setFace(face);
    // CopyFace and PasteFace carry the face through the clipboard, so b gets a's blue.
    a->CopyFace();
    b->PasteFace();
    EXPECT_EQ(QColor(b->Face().pixel(0, 0)), QColor(0, 0, 255));
}
