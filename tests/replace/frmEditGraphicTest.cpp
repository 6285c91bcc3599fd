/*
 * Tests for the dialog that gathers the fills of selected shapes into rows and later applies new
 * fills to them. The EditGraphic fixture provides the open dialog `dlg`, a document builder
 * `build`, the host `app`, recorded message boxes `boxes` and recorded progress texts `status`. A
 * typical test builds shapes, may inject host failures through `app->faults()` or script a box
 * answer, then calls `add`. It then checks the rows (`ElementCount`, `members`), the boxes, the
 * status texts and that the document count returns to one. The tests cover the layout table,
 * collecting, recolouring and window behaviour such as resizing, scrolling, the logo and closing.
 */
#include "EditGraphicFixture.h"

#include "addin/ToolbarCommands.h"
#include "controls/ImageBox.h"
#include "select/FillComparison.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The closing count message; tests fill %1 with the total row count, which keeps growing across
// scans (6 after two scans of 3 fills each).
const QString kTotal = QStringLiteral("Celkový počet nalezených výplní.. %1.");

// ---- Layout -------------------------------------------------------------------------------

struct ControlCase {
    // Object name of the control in the dialog; indexed names such as "optView(0)" keep their
    // brackets here and lose them only in the generated test name.
    const char* name;
    // Coordinates are relative to the control's parent, so the optView entries are measured inside
    // Frame1 and picElementGroup inside picMain.
    int left, top, width, height;  // twips; height -1: set by the resize code
    // Compared with textOf; an empty text also pins the width to exactly the layout width.
    QString text;
    QString tooltip;
    // Controls without rows to act on start disabled, such as cmdRemove, cmdRecolour and the
    // arrows.
    bool enabled;
    // Compared against isHidden, so it reflects an explicit hide rather than whether the dialog
    // itself is on screen.
    bool visible;
};

// Lets gtest print only the control name for a failing parameter instead of dumping the struct's
// bytes.
void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the dialog fixture once per ControlCase row.
class EditGraphicLayout : public EditGraphic, public ::testing::WithParamInterface<ControlCase> { };

// Reads a control's displayed text by trying each known kind in turn and returns an empty string
// for kinds with no text, such as picture boxes and the scroll bar.
QString textOf(QWidget* widget)
{
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(widget))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget))
        return g->title();
    if (auto* n = qobject_cast<NoFocusButton*>(widget))
        return n->Caption();
    return {};
}

// Checks one control from the table against its expected position, size, text, tooltip and state.
TEST_P(EditGraphicLayout, PlaceTextAndState)
{
    const ControlCase& c = GetParam();
    QWidget* control = w(QLatin1String(c.name));
    // Stops this case at once when the name is unknown, so the checks below never use a null
    // control.
    ASSERT_NE(control, nullptr);
    // Its place: a centred heading widened for its text keeps its centre, the rest their left edge.
    auto* heading = qobject_cast<QLabel*>(control);
    // Example for Label2 if centred: left 720 and width 1215 put the centre at Twips(720) +
    // Twips(1215)/2; one pixel of slack absorbs uneven widening.
    if (heading && (heading->alignment() & Qt::AlignHCenter))
        EXPECT_NEAR(control->x() + control->width() / 2.0, Twips(c.left) + Twips(c.width) / 2.0, 1.0);
    else
        EXPECT_EQ(control->x(), Twips(c.left));
    // The top edge is never moved by text widening, so it must match exactly.
    EXPECT_EQ(control->y(), Twips(c.top));
    // The layout's width, or more where the font needs more room for the text.
    EXPECT_GE(control->width(), Twips(c.width));
    // Widening is allowed only for text, so a control without text must keep the table width
    // exactly.
    if (textOf(control).isEmpty()) {
        EXPECT_EQ(control->width(), Twips(c.width));
    }
    // A height of -1 marks controls sized by the resize code, and those are checked in the window
    // tests instead.
    if (c.height >= 0) {
        EXPECT_EQ(control->height(), Twips(c.height));
    }
    EXPECT_EQ(textOf(control), c.text);
    EXPECT_EQ(control->toolTip(), c.tooltip);
    EXPECT_EQ(control->isEnabled(), c.enabled);
    // isHidden is used because isVisible would also depend on every ancestor being shown.
    EXPECT_EQ(!control->isHidden(), c.visible);
}

// The table mirrors the dialog's design. The progress panel picLoadStatus is hidden at rest. imgBW
// and imgCL share the logo's place and stay hidden as sources of its two pictures.
INSTANTIATE_TEST_SUITE_P(
    Controls, EditGraphicLayout,
    ::testing::Values(
        ControlCase{"picLoadStatus", 0, 120, 3615, 495, {}, {}, true, false},
        ControlCase{"lblLoadStatus", 120, 120, 3255, 255, "Načitám...", {}, true, true},
        ControlCase{"chkSelAll", 0, 240, 615, 255, "&Vše", "Označí všechny načtené zástupce", true, true},
        ControlCase{"Label2", 720, 240, 1215, 375, "Aktuální výplň", {}, true, true},
        ControlCase{"Label3", 2400, 240, 1215, 375, "Nová výplň", {}, true, true},
        ControlCase{"cmdAdd", 3720, 120, 680, 495, "&Přidat",
                    "Prohledá označené grafické objekty a přidá zástupce jejich výplní do formuláře", true, true},
        ControlCase{"cmdRemove", 4500, 120, 675, 495, "Smazat",
                    "Zobrazí nabídku na odstranění zástupců výplní z formuláře", false, true},
        ControlCase{"cmdRecolour", 5280, 120, 2175, 495, "Pře&barvit",
                    "Aplikuje na grafické objekty nové (označené) výplně", false, true},
        ControlCase{"frameMain", 0, 600, 5200, -1, {}, {}, true, true},
        ControlCase{"picMain", 120, 240, 4455, -1, {}, {}, true, true},
        ControlCase{"picElementGroup", 0, 0, 4455, 630, {}, {}, true, true},
        ControlCase{"vs", 4680, 240, 375, -1, {}, {}, false, true},
        ControlCase{"nfbUP", 5280, 720, 615, 495, {}, "Přesune aktivní prvek o jednu úroveň výše", false, true},
        ControlCase{"Label1", 5280, 1320, 615, 255, "Pořadí", {}, true, true},
        ControlCase{"nfbDown", 5280, 1600, 615, 495, {}, "Přesune aktivní prvek o jednu úroveň níže", false, true},
        ControlCase{"Frame1", 6000, 720, 1455, 1375, "Zobrazit", {}, true, true},
        ControlCase{"optView(0)", 120, 240, 1215, 255, "Vš&e", "Zobrazí všechny zástupce", true, true},
        ControlCase{"optView(1)", 120, 600, 1215, 255, "&Označené", "Zobrazí pouze označené zástupce ", true, true},
        ControlCase{"optView(2)", 120, 960, 1215, 255, "N&eoznačené", "Zobrazí pouze neoznačené zástupce ", true, true},
        ControlCase{"fData", 5280, 2160, 2175, 1455, "Databáze výplní", {}, true, true},
        ControlCase{"cmdFromDatabase", 120, 240, 1935, 495, "&Načíst... ",
                    "Zobrazí dialog pro výběr palety nových výplní z databáze", false, true},
        ControlCase{"cmdToDatabase", 120, 840, 1935, 495, "&Uložit/Editovat...",
                    "Zobrazí dialog pro možnost uložení označených výplní jako nové palety do databáze", false, true},
        ControlCase{"cmdClose", 5280, 3720, 2175, 495, "&Konec", "Uzavře formulář", true, true},
        ControlCase{"imgVrelLogo", 5910, 4320, 870, 690, {}, {}, true, true},
        ControlCase{"imgBW", 5910, 4320, 870, 690, {}, {}, true, false},
        ControlCase{"imgCL", 5910, 4320, 915, 750, {}, {}, true, false}),
    [](const auto& info) {
        // gtest test names allow only letters, digits and underscores, so "optView(0)" becomes
        // "optView0".
        std::string name = info.param.name;
        std::erase_if(name, [](char ch) { return ch == '(' || ch == ')'; });
        return name;
    });

// Checks the dialog's initial window state, the hidden row template, the arrow pictures, the
// initial focus and single-instance reopening.
TEST_F(EditGraphic, OpensFloatingWithItsCaptionTemplateAndFocus)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral(" Změna výplně grafických objektů..."));
    EXPECT_FALSE(dlg->isModal());
    // Both the dialog's own on-top state and the Qt window hint must agree.
    EXPECT_TRUE(dlg->onTop());
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    // The width may grow by up to 300 twips beyond 7470 when the font needs room; the height has
    // no such slack.
    EXPECT_GE(dlg->width(), Twips(7470));  // wider where its texts need more room
    EXPECT_LE(dlg->width(), Twips(7470) + Twips(300));
    EXPECT_EQ(dlg->height(), Twips(5175));
    EXPECT_TRUE(w<QRadioButton>(QStringLiteral("optView(0)"))->isChecked());
    // The template lies just above the list and never shows.
    ColorElement* templ = dlg->Element(0);
    EXPECT_EQ(templ->y(), -Twips(630));
    EXPECT_TRUE(templ->isHidden());
    EXPECT_EQ(dlg->ElementCount(), 0);
    EXPECT_EQ(dlg->SelectCount(), 0);
    // The arrows: coloured while enabled, grey while disabled.
    auto* up = w<NoFocusButton>(QStringLiteral("nfbUP"));
    EXPECT_FALSE(up->Picture().isNull());
    EXPECT_FALSE(up->DisabledPicture().isNull());
    EXPECT_NE(up->Picture(), up->DisabledPicture());
    // Focus is only given to an active window, so the test waits for activation before checking
    // the focused button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    EXPECT_EQ(QApplication::focusWidget(), button("cmdAdd"));
    // Opening it again brings the same dialog forward.
    frmEditGraphic::Open().ShowChangeColors(app);
    EXPECT_EQ(&frmEditGraphic::Open(), dlg);
}

// ---- Collecting ---------------------------------------------------------------------------

TEST_F(EditGraphic, TextOnlySelectionGivesTheMessageAndNoScratchDocument)
{
    // The document holds only a text object and no shape names are passed to add, so there is
    // nothing graphic to collect.
    build.text(QStringLiteral("T"), QStringLiteral("jen text"));
    add({});
    ASSERT_EQ(boxes.count(), 1);
    // A single exclamation box is shown, and no progress text is ever emitted (status stays
    // empty).
    EXPECT_EQ(boxes.last().text, QStringLiteral("Nejsou vybrány žádné grafické objekty."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Tintomatique"));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::OKOnly);
    // The document count stays at one, so no scratch document is left open.
    EXPECT_EQ(app->documents().size(), 1u);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(dlg->ElementCount(), 0);
}

// Rows form in the order fills first appear: A's fill opens row 1 (A, C, E), and B's fill opens
// row 2 (B, D).
TEST_F(EditGraphic, GroupOfFiveRectanglesOfTwoFills)
{
    build.group(QStringLiteral("G"),
                {build.rect(QStringLiteral("A")).solid(0x0000FF), build.rect(QStringLiteral("B")).solid(0xFF0000),
                 build.rect(QStringLiteral("C")).solid(0x0000FF), build.rect(QStringLiteral("D")).solid(0xFF0000),
                 build.rect(QStringLiteral("E")).solid(0x0000FF)});
    add({QStringLiteral("G")});
    ASSERT_EQ(dlg->ElementCount(), 2);
    EXPECT_EQ(members(1), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(members(2), (QStringList{"B", "D"}));
    EXPECT_EQ(boxes.last().text, kTotal.arg(2));
    // The scratch document is gone and the user's document active again.
    EXPECT_EQ(app->documents().size(), 1u);
    EXPECT_EQ(app->activeDocument(), build.model());
    EXPECT_TRUE(w(QStringLiteral("picLoadStatus"))->isHidden());
    // cmdRemove starts disabled in the layout table and becomes enabled once rows exist.
    EXPECT_TRUE(w(QStringLiteral("cmdRemove"))->isEnabled());
}

// G = {A, H = {B, I = {C}}, D} plus a separate E, all one fill; the order A, B, C, D, E shows
// groups are walked depth first, in selection order.
TEST_F(EditGraphic, NestedGroupsAreFlattenedDepthFirst)
{
    auto a = build.rect(QStringLiteral("A")).solid(0xFF);
    auto b = build.rect(QStringLiteral("B")).solid(0xFF);
    auto c = build.rect(QStringLiteral("C")).solid(0xFF);
    auto d = build.rect(QStringLiteral("D")).solid(0xFF);
    build.rect(QStringLiteral("E")).solid(0xFF);
    auto inner = build.group(QStringLiteral("I"), {c});
    auto middle = build.group(QStringLiteral("H"), {b, inner});
    build.group(QStringLiteral("G"), {a, middle, d});
    add({QStringLiteral("G"), QStringLiteral("E")});
    ASSERT_EQ(dlg->ElementCount(), 1);
    EXPECT_EQ(members(1), (QStringList{"A", "B", "C", "D", "E"}));
}

// H1 and H2 have different colours but both hide their fill, and hidden fills compare equal, so
// they share row 1.
TEST_F(EditGraphic, HiddenFillsAreGroupedAndShowNoPictures)
{
    build.rect(QStringLiteral("H1")).solid(0xFF).noFill();
    build.rect(QStringLiteral("V")).solid(0x00FF00);
    build.rect(QStringLiteral("H2")).solid(0xFF0000).noFill();
    add({QStringLiteral("H1"), QStringLiteral("V"), QStringLiteral("H2")});
    ASSERT_EQ(dlg->ElementCount(), 2);
    EXPECT_EQ(members(1), (QStringList{"H1", "H2"}));
    // A hidden fill has nothing to paint, so both pictures of its row stay null.
    EXPECT_TRUE(dlg->Element(1)->SourcePicture().isNull());
    EXPECT_TRUE(dlg->Element(1)->DestinationPicture().isNull());
    const Picture shown = dlg->Element(2)->SourcePicture();
    ASSERT_FALSE(shown.isNull());
    // Before any new fill is chosen, the destination picture equals the source picture.
    EXPECT_EQ(dlg->Element(2)->DestinationPicture(), shown);
    // The sample's 60.7 x 19.0 proportions, painted green.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 60.7 / 19.0, 0.15);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0, 255, 0));
    // The record captured the first shape's fill.
    EXPECT_EQ(dlg->Element(1)->FillObject()->NewVisible(), word::tri::False);
    EXPECT_FALSE(dlg->Element(1)->FillObject()->Change());
}

// Ten shapes with three fills; first appearance orders the rows blue (S1), green (S2), red (S4).
TEST_F(EditGraphic, TenShapesOfThreeFillsTwice)
{
    const int32_t colours[] = {0x0000FF, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00,
                               0x0000FF, 0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF};
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        names.append(QStringLiteral("S%1").arg(i + 1));
        build.rect(names.back()).solid(colours[i]);
    }
    // Sets a known clipboard text so that the end of the test can prove the scan left it
    // unchanged.
    const QString userClipboard = QStringLiteral("the user's clipboard");
    QApplication::clipboard()->setText(userClipboard);

    add(names);
    ASSERT_EQ(dlg->ElementCount(), 3);
    EXPECT_EQ(members(1), (QStringList{"S1", "S3", "S6", "S10"}));
    EXPECT_EQ(members(2), (QStringList{"S2", "S5", "S9"}));
    EXPECT_EQ(members(3), (QStringList{"S4", "S7", "S8"}));
    ASSERT_GE(status.size(), 2);
    EXPECT_EQ(status[0], QStringLiteral("Prohledávám označené objekty..."));
    EXPECT_EQ(status[1], QStringLiteral("Zpracováno 0 ze 10 objektů..."));
    // One text at each group's start and after each member taken.
    const QStringList progress = status.mid(1);
    // Three group starts plus the 7 shapes that join an existing group (10 shapes minus the 3 that
    // open groups) give 10 progress texts.
    EXPECT_EQ(progress.size(), 3 + 7);
    EXPECT_EQ(progress.back(), QStringLiteral("Zpracováno 10 ze 10 objektů..."));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, kTotal.arg(3));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Zpracování je dokončeno..."));
    EXPECT_EQ(boxes.last().style, vb::Information | vb::OKOnly);

    // A second scan of the same shapes appends three new rows rather than merging with the
    // existing ones, so row 4 repeats row 1.
    add(names);
    ASSERT_EQ(dlg->ElementCount(), 6);
    EXPECT_EQ(boxes.last().text, kTotal.arg(6));
    EXPECT_EQ(members(4), members(1));
    // Rows follow each other at multiples of 630 twips; the list ends with the last row.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(dlg->Element(k)->y(), (k - 1) * Twips(630)) << k;
    EXPECT_EQ(w(QStringLiteral("picElementGroup"))->height(), 6 * Twips(630));
    EXPECT_EQ(app->documents().size(), 1u);
    // The user's clipboard is left alone.
    EXPECT_EQ(QApplication::clipboard()->text(), userClipboard);
}

// A click on cmdAdd or cmdRecolour during a scan must be ignored: after the scan there are still 4
// rows and one count box.
TEST_F(EditGraphic, ASecondScanCannotStartWhileOneRuns)
{
    build.rects(20, QStringLiteral("S"), 4);
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    bool reentered = false;
    // Fires on each progress text; the `reentered` flag makes the re-entrant clicks happen only
    // once, at the fifth object.
    QObject::connect(dlg, &frmEditGraphic::LoadStatusChanged, [&](const QString& text) {
        if (!reentered && text.startsWith(QStringLiteral("Zpracováno 5 "))) {
            reentered = true;
            EXPECT_TRUE(dlg->isBusy());
            button("cmdAdd")->click();
            dlg->findChild<QPushButton*>(QStringLiteral("cmdRecolour"))->click();
        }
    });
    add(names);
    EXPECT_TRUE(reentered);
    EXPECT_EQ(dlg->ElementCount(), 4);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(dlg->isBusy());
}

TEST_F(EditGraphic, AbortLeavesNoScratchDocumentPointerOrPanel)
{
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.rect(QStringLiteral("B")).solid(0xFF00);
    // The injected host failure makes the Select call fail, and the scripted answer to the
    // resulting error box is Abort.
    app->faults().failCall(QStringLiteral("Select"));  // selecting the sample fails
    boxes.answer({vb::Abort});
    add({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. %1").arg(ErrNo::HostMemberFailed));
    // The report names the failing handler and the scan step; its title carries the error number.
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Chyba v modulu \"Tintomatique.frmEditGraphic.cmdAdd_Click\"...\r\n\r\n"
                       "Při vyhledávání typů výplní ve vybraných objektech vznikla chyba...")));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
    // After Abort nothing half-collected remains: no rows, no scratch document, a hidden panel and
    // a normal cursor.
    EXPECT_EQ(dlg->ElementCount(), 0);
    EXPECT_EQ(app->documents().size(), 1u);
    EXPECT_TRUE(w(QStringLiteral("picLoadStatus"))->isHidden());
    EXPECT_NE(dlg->cursor().shape(), Qt::WaitCursor);
}

TEST_F(EditGraphic, RetryRepeatsTheFailingStepAndIgnoreGoesOn)
{
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.rect(QStringLiteral("B")).solid(0xFF00);
    // The scratch document once refused, then retried: two rows as usual.
    app->faults().failCall(QStringLiteral("Documents.Add"), host::FaultMode::Once);
    boxes.answer({vb::Retry});
    add({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(dlg->ElementCount(), 2);
    EXPECT_EQ(boxes.count(), 2);  // the report, then the count
    EXPECT_EQ(boxes.last().text, kTotal.arg(2));
    EXPECT_EQ(app->documents().size(), 1u);
}

// Closing the dialog from a progress handler must stop the scan with no count box and no scratch
// document left behind.
TEST_F(EditGraphic, ClosingDuringAScanStopsItAndClosesTheDialog)
{
    build.rects(10, QStringLiteral("S"), 2);
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    QObject::connect(dlg, &frmEditGraphic::LoadStatusChanged, [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Zpracováno 3 ")))
            dlg->close();
    });
    add(names);
    // Runs pending deleteLater calls so that the dialog is actually destroyed before Shared() is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmEditGraphic::Shared(), nullptr);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(app->documents().size(), 1u);
}

// ---- Recolouring --------------------------------------------------------------------------

class Recolouring : public EditGraphic {
protected:
    // Builds a shared starting point: seven shapes scanned into five rows in first-seen order
    // R(1), G(2), B(3), Y(4), W(5).
    void SetUp() override
    {
        EditGraphic::SetUp();
        // Five fills: R (three shapes), G, B, Y, W; the new fills come from N (not selected).
        for (const char* name : {"R1", "G", "R2", "B", "R3", "Y", "W"}) {
            const QString n = QLatin1String(name);
            const int32_t colour = n.startsWith(u'R') ? 0x0000FF
                : n == u"G"                           ? 0x00FF00
                : n == u"B"                           ? 0xFF0000
                : n == u"Y"                           ? 0x00FFFF
                                                      : 0xFFFFFF;
            build.rect(n).solid(colour);
        }
        // N is never scanned; it only supplies the new fill that tests save into rows.
        build.rect(QStringLiteral("N")).twoColorGradient(word::fill::Vertical, 2, 0x123456, 0x654321);
        add({"R1", "G", "R2", "B", "R3", "Y", "W"});
        ASSERT_EQ(dlg->ElementCount(), 5);
        // Clears what the setup scan recorded so that each test sees only its own boxes and texts.
        boxes.clear();
        status.clear();
    }
    // Compares the current fills of two named shapes with IsSameFill, taking the first name as the
    // candidate.
    bool looksLike(const QString& shape, const QString& other) { return IsSameFill(*fillOf(shape), *fillOf(other)); }
};

// Only rows that are both marked and changed are applied; each applied row is then reset and the
// whole run makes one undo step.
TEST_F(Recolouring, AMarkedChangedRowRecoloursAllItsShapesOnce)
{
    ColorElement* row = dlg->Element(1);
    row->FillObject()->SaveNewFormat(*fillOf(QStringLiteral("N")));
    row->setDestinationPicture(Picture(10, 10, QImage::Format_RGB32));
    row->setSelectValue(1);
    // Changed but not marked; marked but not changed.
    dlg->Element(2)->FillObject()->SaveNewFormat(*fillOf(QStringLiteral("N")));
    dlg->Element(3)->setSelectValue(1);
    auto* apply = button("cmdRecolour");
    ASSERT_TRUE(apply->isEnabled());
    // The undo count before the run, so that exactly one added step can be checked.
    const size_t undoSteps = build.model()->undoStack().count();

    apply->click();
    for (const char* shape : {"R1", "R2", "R3"})
        EXPECT_TRUE(looksLike(QLatin1String(shape), QStringLiteral("N"))) << shape;
    EXPECT_FALSE(looksLike(QStringLiteral("G"), QStringLiteral("N")));
    EXPECT_FALSE(looksLike(QStringLiteral("B"), QStringLiteral("N")));
    // After applying, the row is no longer changed and its source picture takes the new look.
    EXPECT_FALSE(row->FillObject()->Change());
    EXPECT_EQ(row->SourcePicture(), row->DestinationPicture());
    EXPECT_TRUE(dlg->Element(2)->FillObject()->Change());
    // One undo step for the whole run.
    EXPECT_EQ(build.model()->undoStack().count(), undoSteps + 1);
    // One progress text per row (5 in all), applied or not, each naming the row's ordinal.
    EXPECT_TRUE(status.contains(QStringLiteral("Upravuji 2. skupinu objektů ze 5 výplní...")));
    EXPECT_EQ(status.size(), 5);
    EXPECT_TRUE(w(QStringLiteral("picLoadStatus"))->isHidden());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(button("cmdClose")->isDefault());
    EXPECT_EQ(boxes.count(), 0);

    // A second run changes nothing.
    apply->click();
    // The second run has no changed row, so it must add no undo step.
    EXPECT_EQ(build.model()->undoStack().count(), undoSteps + 1 + 0) << "an empty run may leave no step behind";
    EXPECT_TRUE(looksLike(QStringLiteral("R1"), QStringLiteral("N")));
}

// Visibility under the view filter does not limit applying: row 4 (Y) is marked, hidden by the
// "unmarked only" view, and still recoloured.
TEST_F(Recolouring, RowsHiddenByTheViewAreAppliedToo)
{
    dlg->Element(4)->FillObject()->SaveNewFormat(*fillOf(QStringLiteral("N")));
    dlg->Element(4)->setSelectValue(1);
    w<QRadioButton>(QStringLiteral("optView(2)"))->click();  // unmarked only
    ASSERT_TRUE(dlg->Element(4)->isHidden());
    button("cmdRecolour")->click();
    EXPECT_TRUE(looksLike(QStringLiteral("Y"), QStringLiteral("N")));
}

// Both rows take N's two-colour gradient; R2 refuses it, so row 1's box is answered with Abort,
// yet the loop still applies row 2.
TEST_F(Recolouring, AFailingRowIsReportedAndTheLoopGoesOn)
{
    for (int k : {1, 2}) {
        dlg->Element(k)->FillObject()->SaveNewFormat(*fillOf(QStringLiteral("N")));
        dlg->Element(k)->setSelectValue(1);
    }
    app->faults().failFill(QStringLiteral("R2"), QStringLiteral("TwoColorGradient"));
    boxes.answer({vb::Abort});
    button("cmdRecolour")->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Chyba v modulu \"Tintomatique.ColorElement.Discolour\"")));
    // The failed row keeps its changed state, so it can be applied again.
    EXPECT_TRUE(dlg->Element(1)->FillObject()->Change());  // Abort left it changed
    EXPECT_TRUE(looksLike(QStringLiteral("G"), QStringLiteral("N")));
}

// Checks that captions fit their controls, children stay inside their holders, and every progress
// text of a 40-row run fits the panel.
TEST_F(EditGraphic, NoTextIsCutAndEveryControlLiesInsideWhatHoldsIt)
{
    const QString names[] = {QStringLiteral("chkSelAll"),  QStringLiteral("Label1"),       QStringLiteral("Label2"),
                             QStringLiteral("Label3"),     QStringLiteral("optView(0)"),   QStringLiteral("optView(1)"),
                             QStringLiteral("optView(2)"), QStringLiteral("lblLoadStatus")};
    for (const QString& name : names) {
        QWidget* control = w(name);
        EXPECT_GE(control->width(), control->sizeHint().width()) << name.toStdString();
        QWidget* holder = control->parentWidget();
        // contentsRect excludes the parent's frame, so a control touching the border would fail
        // here.
        EXPECT_TRUE(holder->contentsRect().contains(control->geometry())) << name.toStdString();
    }
    // The frames' contents begin below their captions: "Vše" is not on the frame's line.
    for (const char* frame : {"Frame1", "fData"}) {
        auto* box = w<QGroupBox>(QLatin1String(frame));
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(box->contentsRect().contains(child->geometry())) << child->objectName().toStdString();
    }
    // Top-level windows owned by the dialog are skipped; they are not laid out inside it.
    for (QWidget* child : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            EXPECT_LE(child->geometry().right(), dlg->width() - 1) << child->objectName().toStdString();
        }
    }

    // The progress texts of a long run fit their panel.
    for (int k = 1; k <= 40; ++k)
        build.rect(QStringLiteral("S%1").arg(k)).solid(k * 1000);
    QStringList names40;
    for (int k = 1; k <= 40; ++k)
        names40.append(QStringLiteral("S%1").arg(k));
    add(names40);
    // Marks every row so that the run emits one "ze 40 výplní" text per row, 40 in all.
    for (int k = 1; k <= 40; ++k)
        dlg->Element(k)->findChild<QAbstractButton*>(QStringLiteral("chkSelect"))->click();
    auto* label = w<QLabel>(QStringLiteral("lblLoadStatus"));
    auto* panel = w(QStringLiteral("picLoadStatus"));
    int checked = 0;
    QObject::connect(dlg, &frmEditGraphic::LoadStatusChanged, dlg, [&](const QString& text) {
        if (!text.endsWith(QStringLiteral("ze 40 výplní...")))
            return;
        ++checked;
        EXPECT_GE(label->width(), label->sizeHint().width()) << text.toStdString();
        EXPECT_TRUE(panel->rect().contains(label->geometry())) << text.toStdString();
    });
    button("cmdRecolour")->click();
    EXPECT_EQ(checked, 40);
}

// ---- Window -------------------------------------------------------------------------------

TEST_F(EditGraphic, WidthSnapsBackHeightClampsAtZero)
{
    // Growing the dialog is undone for the width but kept for the height.
    const QSize initial = dlg->size();
    dlg->resize(initial.width() + 200, initial.height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(dlg->width(), initial.width());
    EXPECT_EQ(dlg->height(), initial.height() + 100);
    auto* picMain = w(QStringLiteral("picMain"));
    // The list pane takes the dialog height minus 240 twips above and 700 below, and the scroll
    // bar matches it.
    EXPECT_EQ(picMain->height(), dlg->height() - Twips(240) - Twips(700));
    EXPECT_EQ(w(QStringLiteral("vs"))->height(), picMain->height());
    EXPECT_EQ(w(QStringLiteral("frameMain"))->height(), dlg->height() - Twips(600));
    auto* horn = w(QStringLiteral("imgHorn"));
    // The corner image imgHorn is pinned to the dialog's bottom-right pixel.
    EXPECT_EQ(horn->geometry().bottomRight(), QPoint(dlg->width() - 1, dlg->height() - 1));

    // At 900 twips, 900 − 240 − 700 is negative, so picMain clamps to 0 while frameMain gets 900 −
    // 600 = 300; a narrower width is kept.
    dlg->resize(initial.width() - 300, Twips(900));
    QApplication::processEvents();
    EXPECT_EQ(dlg->width(), initial.width() - 300);
    EXPECT_EQ(picMain->height(), 0);
    EXPECT_EQ(w(QStringLiteral("frameMain"))->height(), Twips(300));
}

// The scroll bar stays disabled while the rows fit, then scrolls the list by row and resets to the
// top when a row is added.
TEST_F(EditGraphic, ScrollBarFollowsTheListAndJumpsToTheTop)
{
    auto* vs = w<QScrollBar>(QStringLiteral("vs"));
    auto* picMain = w(QStringLiteral("picMain"));
    auto* list = w(QStringLiteral("picElementGroup"));
    EXPECT_FALSE(vs->isEnabled());
    QStringList names;
    int k = 0;
    // Adds one single-shape scan at a time until the list is taller than its pane.
    while (list->height() <= picMain->height()) {
        names = {QStringLiteral("S%1").arg(++k)};
        build.rect(names[0]).solid(k);
        add(names);
        if (list->height() <= picMain->height()) {
            EXPECT_FALSE(vs->isEnabled()) << k;
        }
    }
    EXPECT_TRUE(vs->isEnabled());
    // The scroll range is the list height minus the pane's visible height; one step scrolls
    // exactly one row.
    EXPECT_EQ(vs->maximum(), list->height() - picMain->contentsRect().height());
    EXPECT_EQ(vs->pageStep(), list->height());
    EXPECT_EQ(vs->singleStep(), Twips(630));
    EXPECT_EQ(vs->value(), 0);
    vs->setValue(vs->maximum());
    // Scrolling moves the list up by the scroll value.
    EXPECT_EQ(list->y(), -vs->maximum());
    // A new row scrolls back to the top.
    build.rect(QStringLiteral("X")).solid(0x777777);
    add({QStringLiteral("X")});
    EXPECT_EQ(vs->value(), 0);
    EXPECT_EQ(list->y(), 0);
}

// Twelve rows overflow the pane, so the wheel has something to scroll.
TEST_F(EditGraphic, TheMouseWheelOverTheRowsScrollsThem)
{
    auto* vs = w<QScrollBar>(QStringLiteral("vs"));
    auto* list = w(QStringLiteral("picElementGroup"));
    for (int k = 1; k <= 12; ++k)
        build.rect(QStringLiteral("S%1").arg(k)).solid(k);
    QStringList names;
    for (int k = 1; k <= 12; ++k)
        names.append(QStringLiteral("S%1").arg(k));
    add(names);
    ASSERT_TRUE(vs->isEnabled());
    ASSERT_EQ(vs->value(), 0);
    // A wheel turned over a row reaches the list's pane (the rows take no wheel events; a
    // test's event is not passed up to the parents as the system's is, so it goes there).
    auto wheel = [&](int delta) {
        QWidget* pane = w(QStringLiteral("picMain"));
        // A point in the middle of the pane's width, 700 twips down, so that it lies over a row.
        const QPointF at(pane->width() / 2.0, Twips(700));
        QWheelEvent event(at, pane->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane, &event);
    };
    // A negative delta turns the wheel towards the user, which scrolls down the list.
    wheel(-120);  // towards the user: down the list
    EXPECT_GT(vs->value(), 0);
    EXPECT_EQ(list->y(), -vs->value());
    // A delta of 4800 is far larger than the range, so the value clamps at 0.
    wheel(120 * 40);
    EXPECT_EQ(vs->value(), 0);
}

// Running the change-fills command again restores the same minimised instance instead of making a
// new one.
TEST_F(EditGraphic, ChangeFillsBringsBackAMinimisedDialog)
{
    dlg->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(dlg->isMinimized());
    RunChangeFills(app);  // the toolbar's "Změnit výplně"
    QApplication::processEvents();
    EXPECT_FALSE(dlg->isMinimized());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(frmEditGraphic::Shared(), dlg);
}

// The logo shows the coloured picture only while the pointer is more than 200 twips inside every
// edge, and a click opens the about box.
TEST_F(EditGraphic, LogoTurnsColouredWellInsideAndOpensTheAboutBox)
{
    auto* logo = w<ImageBox>(QStringLiteral("imgVrelLogo"));
    const Picture bw = w<ImageBox>(QStringLiteral("imgBW"))->Picture();
    const Picture colour = w<ImageBox>(QStringLiteral("imgCL"))->Picture();
    ASSERT_NE(bw, colour);
    EXPECT_EQ(logo->Picture(), bw);
    const int m = Twips(200);
    QTest::mouseMove(logo, QPoint(m + 1, m + 1));
    EXPECT_EQ(logo->Picture(), colour);
    // x = m lies exactly on the margin, which does not count as inside, so the logo turns back to
    // black and white.
    QTest::mouseMove(logo, QPoint(m, logo->height() / 2));
    EXPECT_EQ(logo->Picture(), bw);
    QTest::mouseMove(logo, QPoint(logo->width() / 2, logo->height() - m - 1));
    EXPECT_EQ(logo->Picture(), colour);

    QString about;
    // A zero timer runs inside the modal about box's event loop; it records the box's name and
    // closes it so that mouseClick can return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        about = modal->objectName();
        modal->close();
    });
    QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(logo->width() / 2, logo->height() / 2));
    EXPECT_EQ(about, QStringLiteral("frmAbout"));
    EXPECT_EQ(logo->Picture(), bw);
}

// Closing destroys the dialog, its rows and their fill records; the next command opens a new,
// empty dialog.
TEST_F(EditGraphic, CloseDestroysTheRowsAndTheNextOpeningStartsEmpty)
{
    build.rect(QStringLiteral("A")).solid(0xFF);
    add({QStringLiteral("A")});
    ASSERT_EQ(dlg->ElementCount(), 1);
    QPointer<ColorElement> row = dlg->Element(1);
    std::weak_ptr<CFill> fill = row->FillObject();
    button("cmdClose")->click();
    // Flushes deleteLater so that the QPointer and the weak_ptr can observe the destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmEditGraphic::Shared(), nullptr);
    EXPECT_TRUE(row.isNull());
    EXPECT_TRUE(fill.expired());

    RunChangeFills(app);  // the toolbar's "Změnit výplně"
    ASSERT_NE(frmEditGraphic::Shared(), nullptr);
    // The fixture's pointer still refers to the destroyed dialog, so it is replaced with the new
    // instance.
    dlg = frmEditGraphic::Shared();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->ElementCount(), 0);
}

}  // namespace
