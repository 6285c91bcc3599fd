/*
 * Tests the per-row fill commands of the edit-graphic dialog's Word menu: no fill, transparency,
 * colour, fill effects and format. Each test triggers a menu action on a row through choose. Where
 * a command opens a host chooser, the chooser is scripted with setChooser, so it can repaint the
 * selection, note whether the dialog was on top, and confirm or cancel. The checks then read back
 * the row's CFill (NewVisible, NewTransparency, Change) and its destination picture. After every
 * test, TearDown checks that exactly one document is left, that the user's document is active and
 * that the clipboard text is unchanged.
 */
#include "EditGraphicFixture.h"

#include "select/FillComparison.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>

namespace {

namespace wf = word::fill;

// Three rows (blue, green, red), the host's choosers scripted.
class EditNewFill : public EditGraphic {
protected:
    void SetUp() override
    {
        EditGraphic::SetUp();
        // A at 0xFF0000 is the blue row of the class comment, so colour values keep red in the low
        // byte.
        build.rect(QStringLiteral("A")).solid(0xFF0000);
        build.rect(QStringLiteral("B")).solid(0x00FF00);
        build.rect(QStringLiteral("C")).solid(0x0000FF);
        add({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        ASSERT_EQ(dlg->ElementCount(), 3);
        // Cleared after add, so that each test counts only the message boxes raised by its own
        // commands.
        boxes.clear();
        // A known text that TearDown compares against, so a command that uses the clipboard is
        // caught if it does not put the text back.
        QApplication::clipboard()->setText(kClipboard);
    }
    void TearDown() override
    {
        // No scratch document left, the user's document active, the clipboard as it was.
        EXPECT_EQ(app->documents().size(), 1u);
        EXPECT_EQ(app->activeDocument(), build.model());
        EXPECT_EQ(QApplication::clipboard()->text(), kClipboard);
        EditGraphic::TearDown();
    }
    void choose(int k, const char* item)
    {
        // Row k is 1-based, as for Element. The action is found by object name in the row's Word
        // menu and triggered directly, without opening the menu.
        dlg->Element(k)->mnuWord()->findChild<QAction*>(QLatin1String(item))->trigger();
    }
    CFill& fill(int k) { return *dlg->Element(k)->FillObject(); }
    // A chooser that paints the selection cyan (or only notes the dialog's topmost state).
    host::Chooser chooser(bool paint, bool confirm)
    {
        // The lambda captures this, so chooserRuns and onTopDuringChooser belong to the fixture.
        // The returned bool is the chooser's confirm or cancel answer.
        return [this, paint, confirm](word::ShapeRange& selection) {
            onTopDuringChooser = dlg->onTop();
            ++chooserRuns;
            if (paint) {
                auto f = selection.Fill();
                // With red in the low byte, 0xFFFF00 is cyan, which the fill-effects test reads
                // back as QColor(0, 255, 255).
                f->ForeColor()->setRGB(0xFFFF00);
                f->Solid();
            }
            return confirm;
        };
    }
    const QString kClipboard = QStringLiteral("user's text");
    // Starts true, so if a chooser never runs, the later check that the dialog was not on top
    // fails.
    bool onTopDuringChooser = true;
    int chooserRuns = 0;
};

// No fill is a toggle. The first use hides the fill and empties the preview. The second use
// restores visibility and exactly the earlier picture. Change stays true both times, and neither
// use leaves a document or a message box behind.
TEST_F(EditNewFill, NoFillTwiceEmptiesThenRestoresThePreview)
{
    const Picture before = dlg->Element(1)->DestinationPicture();
    ASSERT_FALSE(before.isNull());
    choose(1, "mnuWordNoFill");
    EXPECT_EQ(fill(1).NewVisible(), word::tri::False);
    EXPECT_TRUE(dlg->Element(1)->DestinationPicture().isNull());
    EXPECT_TRUE(fill(1).Change());
    EXPECT_EQ(app->documents().size(), 1u);
    choose(1, "mnuWordNoFill");
    EXPECT_EQ(fill(1).NewVisible(), word::tri::True);
    EXPECT_EQ(dlg->Element(1)->DestinationPicture(), before);
    EXPECT_TRUE(fill(1).Change());
    EXPECT_EQ(boxes.count(), 0);
}

// The command toggles on the current value: from 0 it sets 0.5, and from any other value, such as
// the 0.3 set here, it sets 0.
TEST_F(EditNewFill, TransparencyTogglesBetweenZeroAndHalf)
{
    choose(1, "mnWordTransparency");
    EXPECT_EQ(fill(1).NewTransparency(), 0.5f);
    EXPECT_TRUE(fill(1).Change());
    EXPECT_NE(dlg->Element(1)->DestinationPicture(), dlg->Element(1)->SourcePicture());
    fill(2).setNewTransparency(0.3f);
    choose(2, "mnWordTransparency");
    EXPECT_EQ(fill(2).NewTransparency(), 0.0f);
}

// The chooser neither paints nor confirms, yet Change becomes true with the picture unchanged, so
// the new fill is read back whatever the answer. The dialog gives up its topmost state while the
// chooser runs and has it again afterwards.
TEST_F(EditNewFill, ColourCommandReadsTheSampleBackEvenWhenCancelled)
{
    app->setChooser(word::control::FillColor, chooser(false, false));
    const Picture before = dlg->Element(2)->DestinationPicture();
    choose(2, "mnuWordColor");
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_FALSE(onTopDuringChooser);
    EXPECT_TRUE(dlg->onTop());
    EXPECT_TRUE(fill(2).Change());
    EXPECT_EQ(fill(2).NewVisible(), word::tri::True);
    EXPECT_EQ(dlg->Element(2)->DestinationPicture(), before);
}

// Rows 1 and 2 are both marked, yet only row 1, the one whose menu was used, gets the painted fill
// and Change.
TEST_F(EditNewFill, FillEffectsGiveOnlyThatRowItsNewFill)
{
    dlg->Element(1)->setSelectValue(1);
    dlg->Element(2)->setSelectValue(1);
    app->setChooser(word::control::FillEffects, chooser(true, true));
    const Picture other = dlg->Element(2)->DestinationPicture();
    choose(1, "mnuWordFill");
    const Picture edited = dlg->Element(1)->DestinationPicture();
    ASSERT_FALSE(edited.isNull());
    EXPECT_EQ(edited.pixelColor(edited.width() / 2, edited.height() / 2), QColor(0, 255, 255));
    EXPECT_TRUE(fill(1).Change());
    EXPECT_FALSE(fill(2).Change());
    EXPECT_EQ(dlg->Element(2)->DestinationPicture(), other);
    // The drawing itself is not touched until "Pře&barvit".
    EXPECT_EQ(build.shape(QStringLiteral("A"))->Fill()->ForeColor()->RGB(), 0xFF0000);
}

// Unlike the colour command, a cancelled format dialog leaves Change false and the preview as it
// was. The same chooser, once it confirms, changes both.
TEST_F(EditNewFill, ACancelledFormatDialogChangesNothing)
{
    app->setChooser(word::dialog::FormatDrawingObject, chooser(true, false));
    const Picture before = dlg->Element(3)->DestinationPicture();
    choose(3, "mnuWordFormat");
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_FALSE(fill(3).Change());
    EXPECT_EQ(dlg->Element(3)->DestinationPicture(), before);

    app->setChooser(word::dialog::FormatDrawingObject, chooser(true, true));
    choose(3, "mnuWordFormat");
    EXPECT_TRUE(fill(3).Change());
    EXPECT_NE(dlg->Element(3)->DestinationPicture(), before);
}

TEST_F(EditNewFill, AChooserRemovingTheFillEmptiesThePreview)
{
    // A chooser may hide the fill instead of colouring it. NewVisible follows that choice, and the
    // preview becomes null, just as with the no-fill command.
    app->setChooser(word::control::FillColor, [](word::ShapeRange& selection) {
        selection.Fill()->setVisible(word::tri::False);
        return true;
    });
    choose(1, "mnuWordColor");
    EXPECT_EQ(fill(1).NewVisible(), word::tri::False);
    EXPECT_TRUE(dlg->Element(1)->DestinationPicture().isNull());
}

TEST_F(EditNewFill, AFailureIsReportedAndAbortLeavesTheDialogOnTop)
{
    // Making Shapes.AddShape fail makes each command below report an error. Every box is answered
    // Abort in advance.
    app->faults().failCall(QStringLiteral("Shapes.AddShape"));
    boxes.answer({vb::Abort});
    choose(1, "mnuWordColor");
    ASSERT_EQ(boxes.count(), 1);
    // Each message names the module and procedure in quotes, then a blank line (\r\n\r\n), then a
    // text specific to the command.
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Chyba v modulu \"Tintomatique.frmEditGraphic.Element_mnuChDColor\"...\r\n\r\n"
                       "Při pokusu změnit barvu objektu vznikla chyba...")));
    EXPECT_TRUE(dlg->onTop());
    EXPECT_FALSE(fill(1).Change());

    struct Case {
        const char* item;
        QString message;
        QString procedure;
    };
    const Case cases[] = {
        {"mnuWordFill", "Při pokusu změnit vzhled výplně objektu vznikla chyba...", "Element_mnuChDFill"},
        {"mnuWordFormat", "Při pokusu změnit formát objektu vznikla chyba...", "Element_mnuChDFormat"},
        {"mnWordTransparency", "Při pokusu změnit průhlednost objektu vznikla chyba...", "Element_mnuChDTransparency"},
    };
    // Each failing command raises exactly one box, so an answer is queued before every choose.
    for (const Case& c : cases) {
        boxes.answer({vb::Abort});
        choose(2, c.item);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Chyba v modulu \"Tintomatique.frmEditGraphic.")
                                                 + c.procedure + QStringLiteral("\"...\r\n\r\n") + c.message))
            << c.item;
    }
    // Row 3's new fill is hidden first, so this no-fill toggle goes from hidden to visible, and
    // that direction reports its own message.
    fill(3).setNewVisible(word::tri::False);
    boxes.answer({vb::Abort});
    choose(3, "mnuWordNoFill");
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Při pokusu odejmout výplň objektu vznikla chyba...")));
    // One box from the colour command, three from the loop and one from no fill make five.
    EXPECT_EQ(boxes.count(), 5);
}

}  // namespace
