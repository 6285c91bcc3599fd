// The replacement dialog follows the drawings its rows came from: undo and redo of a
// recolouring run, other fill changes, the drawing closing, the guards of a running scan,
// see-through previews and "Vybrat objekty".
#include "EditGraphicFixture.h"
#include "select/FillComparison.h"
#include "support/Settle.h"

#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace {

// Both texts are compared exactly as the dialog writes them. The caption is kCaption, then " – "
// and the names of the drawings that have rows, separated by commas.
const QString kTotal = QStringLiteral("Celkový počet nalezených výplní.. %1.");
const QString kCaption = QStringLiteral(" Změna výplně grafických objektů...");

class Following : public EditGraphic {
protected:
    // R1 and R2 share one fill, so add groups them into one row and G gets the second: three
    // shapes make two rows.
    void SetUp() override
    {
        EditGraphic::SetUp();
        build.rect(QStringLiteral("R1")).solid(0x0000FF);
        build.rect(QStringLiteral("G")).solid(0x00FF00);
        build.rect(QStringLiteral("R2")).solid(0x0000FF);
        // The new fill comes from N (not collected).
        build.rect(QStringLiteral("N")).twoColorGradient(word::fill::Vertical, 2, 0x123456, 0x654321);
        add({"R1", "G", "R2"});
        ASSERT_EQ(dlg->ElementCount(), 2);
        boxes.clear();
    }
    // Compares the fills themselves with IsSameFill, not their previews.
    bool looksLike(const QString& shape, const QString& other) { return IsSameFill(*fillOf(shape), *fillOf(other)); }
    // Row 1 (R1, R2) marked with N's fill as its new one.
    ColorElement* chooseN()
    {
        ColorElement* row = dlg->Element(1);
        // Copies N's fill into the row as its new fill.
        row->FillObject()->SaveNewFormat(*fillOf(QStringLiteral("N")));
        // A fresh 8x8 picture is set as the destination, so the tests can see whether the dialog
        // later keeps it or replaces it.
        row->setDestinationPicture(Picture(8, 8, QImage::Format_RGB32));
        // Mark value 1 puts the row into the next "Pře&barvit" run.
        row->setSelectValue(1);
        return row;
    }
    void recolour() { button("cmdRecolour")->click(); }
};

// After the run, Change is false because current and new fill agree. Undo restores the old fill:
// source picture as before, Change true, mark 1 and OriginalSet back at 0x0000FF. Redo makes
// current and new agree again. A run after an undo leaves the count at steps + 1.
TEST_F(Following, UndoAndRedoOfARecolouringRunAreFollowedAndTheRunWorksAgain)
{
    ColorElement* row = chooseN();
    const Picture before = row->SourcePicture();
    host::UndoStack& undo = build.model()->undoStack();
    // Noted to show that one run adds one undo step although it recolours two shapes.
    const size_t steps = undo.count();

    recolour();
    settle();
    ASSERT_TRUE(looksLike(QStringLiteral("R1"), QStringLiteral("N")));
    EXPECT_EQ(undo.count(), steps + 1);
    EXPECT_FALSE(row->FillObject()->Change());

    undo.undo();
    settle();
    EXPECT_FALSE(looksLike(QStringLiteral("R1"), QStringLiteral("N")));
    // The current fill is the shapes' again; the new fill and the mark stay as the user left them.
    EXPECT_EQ(row->SourcePicture(), before);
    EXPECT_NE(row->SourcePicture(), row->DestinationPicture());
    EXPECT_TRUE(row->FillObject()->Change());
    EXPECT_EQ(row->SelectValue(), 1);
    EXPECT_EQ(row->FillObject()->OriginalSet().ForeColorRGB, 0x0000FF);

    undo.redo();
    settle();
    EXPECT_FALSE(row->FillObject()->Change());
    EXPECT_EQ(row->SourcePicture(), row->DestinationPicture());

    // Undone again, "Pře&barvit" recolours again, as one more undo step.
    undo.undo();
    settle();
    recolour();
    settle();
    for (const char* shape : {"R1", "R2"})
        EXPECT_TRUE(looksLike(QLatin1String(shape), QStringLiteral("N"))) << shape;
    EXPECT_EQ(undo.count(), steps + 1);  // the undone step was replaced
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(boxes.count(), 0);
}

// An unedited row follows its shape in both pictures and in NewSet. A row with a chosen new fill
// takes the change only on its original side and keeps its destination picture and Change.
TEST_F(Following, AnotherChangeOfTheShapesFillIsFollowed)
{
    // Row 2 (G) was never edited: both its previews follow the shape.
    ColorElement* untouched = dlg->Element(2);
    const Picture green = untouched->SourcePicture();
    // Row 1 has a new fill chosen: it keeps it.
    ColorElement* chosen = chooseN();
    const Picture chosenNew = chosen->DestinationPicture();

    fillOf(QStringLiteral("G"))->ForeColor()->setRGB(0x808080);
    fillOf(QStringLiteral("R1"))->ForeColor()->setRGB(0x404040);
    settle();
    EXPECT_NE(untouched->SourcePicture(), green);
    EXPECT_EQ(untouched->SourcePicture(), untouched->DestinationPicture());
    EXPECT_FALSE(untouched->FillObject()->Change());
    EXPECT_EQ(untouched->FillObject()->NewSet().ForeColorRGB, 0x808080);
    EXPECT_EQ(chosen->FillObject()->OriginalSet().ForeColorRGB, 0x404040);
    EXPECT_EQ(chosen->DestinationPicture(), chosenNew);
    EXPECT_TRUE(chosen->FillObject()->Change());

    // A shape of no row changes nothing.
    const Picture now = untouched->SourcePicture();
    // N belongs to no row, so changing it must leave every preview alone.
    fillOf(QStringLiteral("N"))->ForeColor()->setRGB(0x111111);
    settle();
    EXPECT_EQ(untouched->SourcePicture(), now);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(app->documents().size(), 1u) << "no scratch document left behind";
}

// Rows from two drawings share one dialog, and the caption lists both names. Closing the first
// drawing removes its two rows, R1/R2 and G, which leaves X and Y as rows 1 and 2. It also writes
// one status line with that count and drops the name from the caption. Closing the second leaves
// no rows and the bare caption.
TEST_F(Following, RowsBelongToTheirDrawingAndGoWhenItCloses)
{
    host::DocumentBuilder other{app};
    other.rect(QStringLiteral("X")).solid(0xFF0000);
    other.rect(QStringLiteral("Y")).solid(0x00FFFF);
    other.select({QStringLiteral("X"), QStringLiteral("Y")});
    button("cmdAdd")->click();
    // Two rows from build plus X and Y make four.
    ASSERT_EQ(dlg->ElementCount(), 4);
    boxes.clear();
    const QString first = build.model()->name(), second = other.model()->name();
    EXPECT_EQ(dlg->windowTitle(), kCaption + QStringLiteral(" – ") + first + QStringLiteral(", ") + second);

    // "Pře&barvit" acts on the row's drawing while the other one is active.
    chooseN();
    // other was built last and is the active drawing, while the marked row 1 belongs to build.
    ASSERT_EQ(app->activeDocument(), other.model());
    recolour();
    EXPECT_TRUE(looksLike(QStringLiteral("R1"), QStringLiteral("N")));
    EXPECT_EQ(boxes.count(), 0);

    app->clearStatusHistory();
    build.document()->Close(false);
    EXPECT_EQ(dlg->ElementCount(), 2);
    EXPECT_EQ(members(1), QStringList{QStringLiteral("X")});
    EXPECT_EQ(
        app->statusHistory(),
        QStringList{QStringLiteral("Dokument „%1“ byl zavřen: jeho výplně (2) byly z dialogu odebrány.").arg(first)});
    EXPECT_EQ(dlg->windowTitle(), kCaption + QStringLiteral(" – ") + second);
    settle();

    // Marked rows of the remaining drawing recolour without an error box.
    dlg->Element(1)->FillObject()->SaveNewFormat(*other.shape(QStringLiteral("Y"))->Fill());
    dlg->Element(1)->setSelectValue(1);
    recolour();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(IsSameFill(*other.shape(QStringLiteral("X"))->Fill(), *other.shape(QStringLiteral("Y"))->Fill()));

    other.document()->Close(false);
    EXPECT_EQ(dlg->ElementCount(), 0);
    EXPECT_EQ(dlg->windowTitle(), kCaption);
}

// The close comes from the progress handler when the status reaches 12, so the scan is cut off
// midway. The closed() check keeps the handler from closing twice if that status repeats. The scan
// must end with no rows, no box at all (not even the count) and the dialog no longer busy.
TEST_F(EditGraphic, TheSourceDrawingClosingDuringAScanStopsItAndItsRowsGo)
{
    host::DocumentBuilder other{app};
    other.rects(20, QStringLiteral("S"), 4);
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    QObject::connect(dlg, &frmEditGraphic::LoadStatusChanged, [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Zpracováno 12 ")) && !other.model()->closed())
            other.document()->Close(false);
    });
    other.select(names);
    button("cmdAdd")->click();
    EXPECT_EQ(dlg->ElementCount(), 0);
    EXPECT_EQ(boxes.count(), 0) << "no error box, no count";
    EXPECT_FALSE(dlg->isBusy());
    EXPECT_EQ(app->documents().size(), 1u);
}

TEST_F(EditGraphic, RowChangingInputIsRefusedWhileAScanRuns)
{
    // Twenty shapes, which the scan groups into the four rows counted after it.
    build.rects(20, QStringLiteral("S"), 4);
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    // Makes sure the inputs are tried once only, and proves afterwards that the scan reached step
    // 17.
    bool tried = false;
    // Every input that could change rows, marks or the view is tried from inside the scan at step
    // 17. None may take effect or open a popup.
    QObject::connect(dlg, &frmEditGraphic::LoadStatusChanged, [&](const QString& text) {
        if (tried || !text.startsWith(QStringLiteral("Zpracováno 17 ")))
            return;
        tried = true;
        ASSERT_GE(dlg->ElementCount(), 2);
        ColorElement* row = dlg->Element(1);
        row->show();
        auto* mark = row->findChild<QCheckBox*>(QStringLiteral("chkSelect"));
        QTest::mouseClick(mark, Qt::LeftButton);
        QTest::keyClick(mark, Qt::Key_Space);
        QTest::keyClick(mark, Qt::Key_Delete);
        QTest::mouseClick(w<QCheckBox>(QStringLiteral("chkSelAll")), Qt::LeftButton);
        QTest::mouseClick(w(QStringLiteral("cmdRemove")), Qt::LeftButton);
        QTest::mouseClick(w(QStringLiteral("optView(1)")), Qt::LeftButton);
        QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("cmdChangeDes")), Qt::LeftButton);
        // A popup from the remove button or the row's change button would show here.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(row->SelectValue(), 0);
    });
    add(names);
    ASSERT_TRUE(tried);
    // Lets any queued input from the handler run, so anything that got through would show in the
    // checks below.
    QApplication::processEvents();
    EXPECT_EQ(dlg->ElementCount(), 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(dlg->Element(k)->SelectValue(), 0) << k;
    EXPECT_EQ(w<QCheckBox>(QStringLiteral("chkSelAll"))->checkState(), Qt::Unchecked);
    EXPECT_TRUE(w<QRadioButton>(QStringLiteral("optView(0)"))->isChecked());
    // The only box allowed is the count box at the end of the scan.
    EXPECT_EQ(boxes.count(), 1);  // the count only

    // Once the scan is over, the same click marks the row.
    QTest::mouseClick(dlg->Element(1)->findChild<QCheckBox*>(QStringLiteral("chkSelect")), Qt::LeftButton);
    // The same click that was refused during the scan now works, so only the scan blocked it.
    EXPECT_EQ(dlg->Element(1)->SelectValue(), 1);
}

// A see-through fill is previewed over a checkerboard: "Bez výplně" is written only under a
// preview without picture.
TEST_F(EditGraphic, SeeThroughFillsShowNoLabelThroughTheirPicture)
{
    struct Case {
        const char* shape;
        bool labelled;
    };
    build.rect(QStringLiteral("Opaque")).solid(0x0000FF);
    build.rect(QStringLiteral("Half")).solid(0x0000FF).transparency(0.5f);
    build.rect(QStringLiteral("Quarter")).solid(0xFF0000).transparency(0.75f);
    build.rect(QStringLiteral("None")).solid(0x00FF00).noFill();
    const Case cases[] = {{"Opaque", false}, {"Half", false}, {"Quarter", false}, {"None", true}};
    QStringList names;
    for (const Case& c : cases)
        names.append(QLatin1String(c.shape));
    add(names);
    ASSERT_EQ(dlg->ElementCount(), 4);
    // Where the label of the current preview lies, inside the preview's frame.
    const QRect label(Twips(600) + 2, Twips(240), Twips(1215) - 4, Twips(255) - 2);
    for (int k = 1; k <= 4; ++k) {
        const QImage row = dlg->Element(k)->grab().toImage().copy(label);
        int dark = 0;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                dark += qGray(row.pixel(x, y)) < 60 ? 1 : 0;
        EXPECT_EQ(dark > 0, cases[k - 1].labelled) << cases[k - 1].shape << " dark pixels " << dark;
    }
}

// "Vybrat objekty" acts in the row's own drawing even while another drawing is active. It
// activates that drawing, selects R1 and R2 in row order and requests one reveal. Double-clicking
// row 2's source preview does the same for G.
TEST_F(Following, SelectObjectsSelectsTheRowsShapesInTheirDrawing)
{
    host::DocumentBuilder other{app};
    other.rect(QStringLiteral("Z")).solid(0xFF0000);
    ASSERT_EQ(app->activeDocument(), other.model());
    int reveals = 0;
    // Counts revealRequested on build's drawing only, so a reveal in other would not count.
    QObject::connect(build.model().get(), &host::DocumentModel::revealRequested, [&] { ++reveals; });

    QMenu* menu = dlg->Element(1)->mnuWord();
    QAction* select = menu->findChild<QAction*>(QStringLiteral("mnuWordSelectObjects"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Vybrat objekty"));
    select->trigger();
    EXPECT_EQ(app->activeDocument(), build.model());
    QStringList selected;
    for (const host::ShapeNode* s : build.model()->selection())
        selected.append(s->name);
    EXPECT_EQ(selected, (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_EQ(reveals, 1);

    // A double-click on the current preview does the same for its row.
    dlg->Element(2)->show();
    QTest::mouseDClick(dlg->Element(2)->findChild<QWidget*>(QStringLiteral("picSource")), Qt::LeftButton);
    ASSERT_EQ(build.model()->selection().size(), 1u);
    EXPECT_EQ(build.model()->selection().front()->name, QStringLiteral("G"));
    EXPECT_EQ(reveals, 2);
    EXPECT_EQ(boxes.count(), 0);
}

}  // namespace
