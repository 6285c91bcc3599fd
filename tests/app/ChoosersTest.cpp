// The host's choosers as dialogs: each applied and cancelled, through the menus, the
// drawing bar and the object model; one OK is one undo step.
#include "AppSession.h"

#include "common/word/Word.h"
#include "host/app/FillEffectsDialog.h"
#include "host/app/FormatObjectDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

namespace {

// The fixture holds a blue rectangle A, a group G of a solid G1 and a patterned G2, and Other
// outside the selection as a control. It runs without the add-in, so the choosers come from the
// host itself.
class Choosers : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        start(false);
        host::DocumentBuilder b(app);
        b.rect(QStringLiteral("A"), QRectF(0, 0, 50, 50)).solid(0x0000FF);
        b.group(QStringLiteral("G"),
                {b.rect(QStringLiteral("G1"), QRectF(60, 0, 50, 50)).solid(0x00FF00),
                 b.rect(QStringLiteral("G2"), QRectF(120, 0, 50, 50)).patterned(3, 0, 0xFFFFFF)});
        b.rect(QStringLiteral("Other"), QRectF(0, 60, 50, 50)).solid(0x123456);
        doc = b.model();
        show(doc);
        // Selecting the group makes every chooser reach G1 and G2 as well as A.
        b.select({QStringLiteral("A"), QStringLiteral("G")});
    }
    // find is dereferenced without a check, so the name must exist in the document.
    const host::FillData& fill(const char* name) const { return doc->find(QString::fromLatin1(name))->fill; }
    static void press(QWidget* dialog, const char* name)
    {
        // An ASSERT in a void helper returns only from the helper, so a missing button fails the
        // test while the dialog stays open.
        auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    std::shared_ptr<host::DocumentModel> doc;
};

TEST_F(Choosers, FillColourAppliedToEveryMemberAsOneStep)
{
    const size_t steps = doc->undoStack().count();
    // Scheduled before the trigger, because the modal dialog blocks trigger() until it closes.
    onModal([](QWidget* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmFillColor"));
        press(d, "cmdColor16");  // red
        press(d, "cmdOK");
    });
    action("mnuFillColor")->trigger();
    for (const char* name : {"A", "G1", "G2"}) {
        EXPECT_EQ(fill(name).type, word::fill::Solid) << name;
        // 0x0000FF is red in the model's BGR order, matching the red swatch pressed.
        EXPECT_EQ(fill(name).foreColor, 0x0000FF) << name;
    }
    EXPECT_EQ(fill("Other").foreColor, 0x123456);
    // One OK is one undo step, so a single undo restores all three shapes, G2's pattern included.
    EXPECT_EQ(doc->undoStack().count(), steps + 1);
    window->undo();
    EXPECT_EQ(fill("G2").type, word::fill::Patterned);
    EXPECT_EQ(fill("G1").foreColor, 0x00FF00);
}

TEST_F(Choosers, CancelledChoosersChangeNothing)
{
    const host::FillData before = fill("A");
    const size_t steps = doc->undoStack().count();
    // Each dialog: a change made, then Storno.
    const std::pair<const char*, const char*> cases[] = {
        {"mnuFillColor", "cmdColor3"}, {"mnuFillEffects", "optOneColor"}, {"mnuFormatObject", "chkNoFill"}};
    for (const auto& [menu, control] : cases) {
        // The control is copied in, because a structured binding cannot be captured directly
        // before C++20.
        onModal([control = control](QWidget* d) {
            press(d, control);
            press(d, "cmdCancel");
        });
        action(menu)->trigger();
    }
    // Every dialog was cancelled, so neither the fill nor the undo count changed.
    EXPECT_TRUE(fill("A") == before);
    EXPECT_EQ(doc->undoStack().count(), steps);
}

TEST_F(Choosers, FillColourFromTheDrawingBarAndNoFill)
{
    QToolBar* drawing = window->bars()->toolBar(QStringLiteral("Drawing"));
    ASSERT_NE(drawing, nullptr);
    onModal([](QWidget* d) {
        press(d, "cmdNoFill");
        press(d, "cmdOK");
    });
    // The Drawing bar's first action opens the fill colour chooser.
    drawing->actions()[0]->trigger();
    // No fill hides the fill on each selected shape, including the patterned G2.
    EXPECT_EQ(fill("A").visible, word::tri::False);
    EXPECT_EQ(fill("G2").visible, word::tri::False);
}

TEST_F(Choosers, FillEffectsPages)
{
    // Pattern page: pattern 5 in the fore and back colours shown.
    onModal([](QWidget* d) {
        auto* dialog = qobject_cast<desktop::FillEffectsDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        // choosePattern sets the dialog's fill at once, before OK is pressed.
        dialog->choosePattern(5);
        EXPECT_EQ(dialog->fill().pattern, 5);
        press(d, "cmdOK");
    });
    action("mnuFillEffects")->trigger();
    EXPECT_EQ(fill("A").type, word::fill::Patterned);
    EXPECT_EQ(fill("A").pattern, 5);

    // Gradient page: two colours, vertical, third variant.
    onModal([](QWidget* d) {
        press(d, "optTwoColors");
        press(d, "optStyle2");
        press(d, "cmdVariant3");
        press(d, "cmdOK");
    });
    action("mnuFillEffects")->trigger();
    EXPECT_EQ(fill("G1").type, word::fill::Gradient);
    EXPECT_EQ(fill("G1").gradientColorType, word::fill::TwoColors);
    EXPECT_EQ(fill("G1").gradientStyle, word::fill::Vertical);
    EXPECT_EQ(fill("G1").gradientVariant, 3);

    // "From centre" has two variants: the third falls back to the first.
    onModal([](QWidget* d) {
        press(d, "optPreset");
        press(d, "optStyle7");
        auto* v3 = d->findChild<QToolButton*>(QStringLiteral("cmdVariant3"));
        // Style 7 has only two variants, so the third is disabled and the earlier choice of
        // variant 3 falls back to 1.
        EXPECT_FALSE(v3->isEnabled());
        press(d, "cmdOK");
    });
    action("mnuFillEffects")->trigger();
    EXPECT_EQ(fill("A").gradientStyle, word::fill::FromCenter);
    EXPECT_EQ(fill("A").gradientVariant, 1);
    EXPECT_EQ(fill("A").gradientColorType, word::fill::PresetColors);

    // Texture page: a preset.
    onModal([](QWidget* d) {
        qobject_cast<desktop::FillEffectsDialog*>(d)->choosePresetTexture(7);
        press(d, "cmdOK");
    });
    action("mnuFillEffects")->trigger();
    EXPECT_EQ(fill("G2").type, word::fill::Textured);
    EXPECT_EQ(fill("G2").presetTexture, 7);
}

TEST_F(Choosers, UserTextureFromAFile)
{
    // The scripted dialogs answer the texture file picker with the PNG written here.
    ScriptedFileDialogs files;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("dlazba.png"));
    ASSERT_TRUE(image.save(path));
    files.answer({path});
    onModal([](QWidget* d) {
        press(d, "cmdOtherTexture");
        EXPECT_EQ(qobject_cast<desktop::FillEffectsDialog*>(d)->fill().textureType, word::fill::UserDefinedTexture);
        press(d, "cmdOK");
    });
    action("mnuFillEffects")->trigger();
    EXPECT_TRUE(fill("A").isUserTexture());
    // The texture name on the object model is the chosen file's full path.
    EXPECT_EQ(app->shape(QStringLiteral("A"))->Fill()->TextureName(), path);
}

TEST_F(Choosers, FormatDialogThroughTheObjectModel)
{
    // OK returns -1 and applies only what was changed: the line goes, the fills stay.
    onModal([](QWidget* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmFormatObject"));
        press(d, "chkNoLine");
        press(d, "cmdOK");
    });
    // Show returns -1 for OK and 0 for Cancel.
    EXPECT_EQ(app->Dialogs()->Item(word::dialog::FormatDrawingObject)->Show(), -1);
    EXPECT_EQ(doc->find(QStringLiteral("A"))->line.visible, word::tri::False);
    EXPECT_EQ(doc->find(QStringLiteral("G2"))->line.visible, word::tri::False);
    // Only the line was changed in the dialog, so the group's fills stay as they were.
    EXPECT_EQ(fill("G2").type, word::fill::Patterned);
    EXPECT_EQ(fill("G1").foreColor, 0x00FF00);

    onModal([](QWidget* d) {
        press(d, "chkNoFill");
        press(d, "cmdCancel");
    });
    EXPECT_EQ(app->Dialogs()->Item(word::dialog::FormatDrawingObject)->Show(), 0);
    EXPECT_EQ(fill("A").visible, word::tri::True);

    onModal([](QWidget* d) {
        auto* dialog = qobject_cast<desktop::FormatObjectDialog*>(d);
        // A slider value of 50 gives a transparency of 0.5.
        d->findChild<QSlider*>(QStringLiteral("sldTransparency"))->setValue(50);
        EXPECT_FLOAT_EQ(dialog->fill().transparency, 0.5f);
        press(d, "cmdOK");
    });
    EXPECT_EQ(app->Dialogs()->Item(word::dialog::FormatDrawingObject)->Show(), -1);
    EXPECT_FLOAT_EQ(fill("A").transparency, 0.5f);
}

TEST_F(Choosers, NothingSelectedOpensNoDialog)
{
    doc->clearSelection();
    // With an empty selection, Show returns 0 and opens no dialog, so no onModal callback is
    // scheduled.
    EXPECT_EQ(app->Dialogs()->Item(word::dialog::FormatDrawingObject)->Show(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
