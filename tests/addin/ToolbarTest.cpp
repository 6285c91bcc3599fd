/*
 * Tests how the add-in builds its toolbar in the host's command bars: which of its three tagged
 * buttons it adds, when it saves the template, and how it remembers and restores the bar's
 * position across connections. Failures are reported in Abort/Retry/Ignore boxes. Some tests
 * connect in one step with start(). Others first start the host alone with startHost(), prepare a
 * bar of the user's own, and only then call addIns->startUp(), so the add-in meets a bar that
 * already exists. The remembered position is a list of four strings: position, left, top and row
 * index.
 */
#include "AddInSession.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Tests compare only the start of a box's text with this heading.
const QString kCreateToolbarHeading =
    QStringLiteral("Chyba v modulu \"Tintomatique.Connect2000.CreateToolbar\"...\r\n\r\n"
                   "Při vytváření nástrojového panelu došlo k chybě.");

using Toolbar = AddInSession;

// A bar of the user's own, made before the add-in connects, with buttons of the given tags.
std::shared_ptr<word::CommandBar> PrepareBar(word::Application& app, const QString& name, const QStringList& tags)
{
    // Made in the host before the add-in connects, so the add-in has to find this bar by name
    // instead of adding its own.
    auto bar = app.CommandBars()->Add(name);
    for (const QString& tag : tags) {
        // The tests show the add-in recognising its own buttons by tag alone, whatever their
        // captions.
        auto button = bar->Controls()->Add(word::control::Button);
        button->setTag(tag);
        // The "mine " prefix tells a user's button from one the add-in added; for example, tag
        // SellLine gives "mine SellLine", while the add-in's own caption is "Dle čáry".
        button->setCaption(QStringLiteral("mine ") + tag);
    }
    return bar;
}

TEST_F(Toolbar, FirstRunAddsTheBarWithThreeButtonsAndSavesTheTemplate)
{
    start();
    ASSERT_TRUE(addIns->isConnected(kProgId));
    auto tb = bar();
    ASSERT_TRUE(tb);
    EXPECT_TRUE(tb->Visible());
    EXPECT_EQ(tagsOf(*tb), kTags);
    struct Expected {
        QString caption, tooltip;
    };
    // Captions and tooltips for buttons 1 to 3, in the same order as kTags.
    const Expected expected[] = {
        {QStringLiteral("Dle výplne"),
         QStringLiteral(
             "Vybere všechny ostatní grafické objekty se shodným typem výplně jako je právě zvolený objekt")},
        {QStringLiteral("Dle čáry"),
         QStringLiteral("Vybere všechny ostatní grafické objekty se shodnou barvou čáry jako je právě zvolený objekt")},
        {QStringLiteral("Změnit výplně"), QStringLiteral("Zobrazí dialog hromadné záměny výplně grafických objektů")},
    };
    for (int i = 0; i < 3; ++i) {
        // Control indexes are 1-based, hence i + 1.
        auto button = control(*tb, i + 1);
        EXPECT_EQ(button->Caption(), expected[i].caption);
        EXPECT_EQ(button->TooltipText(), expected[i].tooltip);
        EXPECT_TRUE(button->Enabled());
    }
    // Adding the bar on the first run leads to exactly one template save.
    EXPECT_EQ(app->templateSaves(), 1);
    EXPECT_EQ(boxes.count(), 0);
    // No position remembered yet: the bar stays where the host put it.
    auto fresh = app->CommandBars()->Add(QStringLiteral("fresh"));
    // The new bar "fresh" takes the host's default place, so it is what the add-in's bar must
    // match when nothing was remembered.
    EXPECT_EQ(tb->Position(), fresh->Position());
    EXPECT_EQ(tb->Left(), fresh->Left());
    EXPECT_EQ(tb->Top(), fresh->Top());
}

TEST_F(Toolbar, SecondRunAddsTheBarAgainAndAppliesTheSavedPosition)
{
    start();
    auto tb = bar();
    ASSERT_TRUE(tb);
    // The position is moved away from the default so that restoring it on the next run can be
    // seen.
    tb->setPosition(word::bar::Floating);
    tb->setLeft(120);
    tb->setTop(80);
    tb->setRowIndex(2);
    const int savesBefore = app->templateSaves();
    stop();  // orderly disconnection: position saved, our bar deleted, template saved
    // Floating at left 120, top 80 and row 2 is stored as the four strings shown, with Floating
    // recorded as "4".
    EXPECT_EQ(rememberedPosition(), (QStringList{"4", "120", "80", "2"}));

    // The host restarts without the add-in, so the template can be checked before the bar is added
    // again.
    startHost(options());
    EXPECT_TRUE(barsNamed(kBarName).empty()) << "the deleted bar was stored in the template";
    addIns->startUp();
    tb = bar();
    ASSERT_TRUE(tb);
    EXPECT_EQ(tagsOf(*tb), kTags);
    EXPECT_EQ(tb->Position(), word::bar::Floating);
    EXPECT_EQ(tb->Left(), 120);
    EXPECT_EQ(tb->Top(), 80);
    EXPECT_EQ(tb->RowIndex(), 2);
    EXPECT_EQ(boxes.count(), 0);
    // This confirms the first run had already saved the template, so the bar's absence in the
    // template is not due to a missing save.
    EXPECT_GE(savesBefore, 1);
}

TEST_F(Toolbar, BarLackingOneButtonGetsOnlyThatOneAppended)
{
    startHost(options());
    auto tb = PrepareBar(*app, kBarName, {QStringLiteral("SellFill"), QStringLiteral("ChangeFillMagic")});
    const Picture ownFace = control(*tb, 1)->Face();
    addIns->startUp();
    // Only the missing tag is appended at the end; the user's two buttons keep their order.
    EXPECT_EQ(tagsOf(*tb), (QStringList{"SellFill", "ChangeFillMagic", "SellLine"}));
    EXPECT_EQ(control(*tb, 1)->Caption(), QStringLiteral("mine SellFill"));
    // The user's own face survives, so existing buttons are not redrawn.
    EXPECT_EQ(control(*tb, 1)->Face(), ownFace);
    EXPECT_EQ(control(*tb, 2)->Caption(), QStringLiteral("mine ChangeFillMagic"));
    EXPECT_EQ(control(*tb, 3)->Caption(), QStringLiteral("Dle čáry"));
    EXPECT_EQ(app->templateSaves(), 1);
    // The existing bar is reused rather than a second bar of the same name being added.
    EXPECT_EQ(barsNamed(kBarName).size(), 1u);
}

TEST_F(Toolbar, AllPresentAddsNothingAndDoesNotSaveTheTemplate)
{
    startHost(options());
    auto tb = PrepareBar(*app, kBarName, kTags);
    addIns->startUp();
    EXPECT_EQ(tagsOf(*tb), kTags);
    EXPECT_EQ(control(*tb, 2)->Caption(), QStringLiteral("mine SellLine"));
    // With nothing to add, the template is not saved at all.
    EXPECT_EQ(app->templateSaves(), 0);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Toolbar, ThrowAwayButtonIsAddedOnEveryConnection)
{
    // All three buttons exist, yet the first button added is the throw-away one: its failure
    // is reported, and Abort leaves the toolbar as it was.
    startHost(options());
    auto tb = PrepareBar(*app, kBarName, kTags);
    // The first Controls.Add call is the throw-away button, so failing it once hits that button
    // even though no real button is missing.
    app->faults().failCall(QStringLiteral("Controls.Add"), host::FaultMode::Once);
    boxes.answer({vb::Abort});
    addIns->startUp();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(kCreateToolbarHeading));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
    // After Abort, no button was added and no save was made.
    EXPECT_EQ(tagsOf(*tb), kTags);
    EXPECT_EQ(app->templateSaves(), 0);
}

TEST_F(Toolbar, BarNameDifferingInCaseIsNotOurs)
{
    startHost(options());
    auto other = PrepareBar(*app, QStringLiteral("tintomatique"), {});
    addIns->startUp();
    ASSERT_TRUE(bar());
    EXPECT_EQ(tagsOf(*bar()), kTags);
    // The lower-case bar is left alone: the add-in adds its own bar under the exact name, and that
    // addition explains the one template save.
    EXPECT_EQ(other->Controls()->Count(), 0);
    EXPECT_EQ(app->templateSaves(), 1);
}

TEST_F(Toolbar, ExistingBarSurvivesDisconnectionWithoutItsButtons)
{
    startHost(options());
    auto tb = PrepareBar(*app, kBarName, {QStringLiteral("Other"), QStringLiteral("SellLine")});
    addIns->startUp();
    // The two missing tags are appended after the user's buttons.
    EXPECT_EQ(tagsOf(*tb), (QStringList{"Other", "SellLine", "SellFill", "ChangeFillMagic"}));
    const int saves = app->templateSaves();
    addIns->unload(kProgId);
    ASSERT_EQ(barsNamed(kBarName).size(), 1u);
    // Unloading removes every button with one of the add-in's tags, including the SellLine button
    // the user made. The bar itself stays because it held a button the add-in does not own.
    EXPECT_EQ(tagsOf(*tb), QStringList{"Other"});
    EXPECT_EQ(app->templateSaves(), saves + 1);
}

TEST_F(Toolbar, DisconnectingAfterTheBarWasDeletedByHandStoresZeros)
{
    // Non-zero values are stored first, so the zeros that follow can only come from the
    // disconnection.
    remember({"4", "10", "20", "1"});
    start();
    ASSERT_TRUE(bar());
    bar()->Delete();
    const int saves = app->templateSaves();
    addIns->unload(kProgId);
    // With the bar gone, zeros are stored in all four places and no error is shown.
    EXPECT_EQ(rememberedPosition(), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(app->templateSaves(), saves + 1);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Toolbar, PositionWithoutLeftIsReportedAndIgnoreGoesOn)
{
    // The left value is empty; the test expects error 13 for it.
    remember({"1", QString(), "30", "2"});
    startHost(options());
    auto tb = PrepareBar(*app, kBarName, kTags);
    tb->setLeft(77);
    boxes.answer({vb::Ignore});
    addIns->startUp();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(kCreateToolbarHeading));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 13"));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
    EXPECT_EQ(tb->Position(), word::bar::Top);
    // Left keeps the user's 77, while the remembered top and row index are still applied after
    // Ignore.
    EXPECT_EQ(tb->Left(), 77);
    EXPECT_EQ(tb->Top(), 30);
    EXPECT_EQ(tb->RowIndex(), 2);
}

TEST_F(Toolbar, FacesShowTheIconsWithoutTouchingTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
    start();
    auto tb = bar();
    ASSERT_TRUE(tb);
    for (int i = 0; i < 3; ++i) {
        const Picture face = control(*tb, i + 1)->Face();
        // Icons 101, 102 and 103 are loaded from the source tree to compare with buttons 1 to 3.
        const Picture icon = QImage(QStringLiteral(TINTO_SOURCE_DIR "/resources/toolbar/%1.ico").arg(101 + i));
        ASSERT_FALSE(face.isNull());
        int opaque = 0;
        // Only opaque icon pixels within the first 16 by 16 are compared, since transparent pixels
        // may show anything on the face.
        for (int y = 0; y < std::min(16, face.height()); ++y)
            for (int x = 0; x < std::min(16, face.width()); ++x)
                if (qAlpha(icon.pixel(x, y)) == 255) {
                    ++opaque;
                    EXPECT_EQ(face.pixel(x, y), icon.pixel(x, y)) << "icon " << 101 + i << " at " << x << "," << y;
                }
        EXPECT_GT(opaque, 0);
    }
    EXPECT_NE(control(*tb, 1)->Face(), control(*tb, 2)->Face());
    // The user's clipboard text is unchanged, so the faces were set without going through the
    // clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's text"));
}

TEST_F(Toolbar, UnloadedAndLoadedAgainByTheUser)
{
    start();
    bar()->setRowIndex(3);
    bar()->setPosition(word::bar::Bottom);
    addIns->unload(kProgId);
    EXPECT_FALSE(addIns->isConnected(kProgId));
    // A bar the add-in created is deleted completely on unload.
    EXPECT_TRUE(barsNamed(kBarName).empty());
    ASSERT_TRUE(addIns->load(kProgId));
    ASSERT_TRUE(bar());
    EXPECT_EQ(tagsOf(*bar()), kTags);
    // Loading again restores the Bottom position and row 3 that were saved at unload.
    EXPECT_EQ(bar()->Position(), word::bar::Bottom);
    EXPECT_EQ(bar()->RowIndex(), 3);
}

}  // namespace
