/*
 * Tests the two select-all commands, VseDleTypuVyplne and VseDleBarvyCary. Each test builds a
 * document with DocumentBuilder, selects one sample object, runs a command on the host application
 * and checks the resulting selection, the status bar, the order of status and cursor events, and
 * the message boxes that ScriptedMessageBoxes recorded. The SelectAll fixture sends every status
 * text and cursor change into one list. selectAndRun clears that list after selecting, so only
 * events from the command remain. Two parameterised suites cover the wrong-selection box and the
 * Retry, Ignore and Abort answers to an injected failure.
 */
#include "select/mToolbarFunction.h"

#include "common/word/Word.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace wf = word::fill;
using host::FaultMode;

// The status text the failure tests expect after Abort. It comes either before or after the final
// cursor event, depending on the command.
const QString kFailureStatus = QStringLiteral("Při vybírání objektů došlo k chybě!");
const QString kFillOnlySample = QStringLiteral("Nebyly nalezeny žádné jiné objekty se shodným typem výplně!");
const QString kLineOnlySample = QStringLiteral("Nebyly nalezeny žádné jiné objekty se shodnou barvou čáry!");

// Expected final status of the fill command, with n including the sample; FillCount(3) ends in
// "3.".
QString FillCount(int n)
{
    return QStringLiteral("Celkový počet všech vybraných objektů se shodným typem výplně.. %1.").arg(n);
}
QString LineCount(int n)
{
    return QStringLiteral("Celkový počet všech vybraných objektů se stejnou barvou čáry.. %1.").arg(n);
}
// Expected progress text for object i of n. Tests use it to check that the counter runs from 1 up
// to the total, e.g. Progress(5, 5) for the last of five objects.
QString Progress(int i, int n)
{
    return QStringLiteral("Zpracovávám %1. objekt z %2.").arg(i).arg(n);
}

class SelectAll : public ::testing::Test {
protected:
    // Both listeners append to the same list, so a test can assert whether a cursor change came
    // before or after a status text.
    void SetUp() override
    {
        // Status texts and cursors in one sequence, to see their order.
        app->addStatusListener([this](const QString& text) { events.append(text); });
        app->addCursorListener([this](int cursor) { events.append(QStringLiteral("cursor %1").arg(cursor)); });
    }

    // Names in the order the model reports its selection; tests compare against ordered lists.
    QStringList selection() const
    {
        QStringList names;
        for (const host::ShapeNode* shape : build.model()->selection())
            names.append(shape->name);
        return names;
    }
    // The texts after the progress texts.
    QStringList eventsAfterProgress() const
    {
        QStringList rest;
        // Drops every progress text wherever it occurs, so order checks on cursors and outcome
        // texts do not depend on the number of objects.
        for (const QString& e : events)
            if (!e.startsWith(QStringLiteral("Zpracovávám ")))
                rest.append(e);
        return rest;
    }
    // Takes a plain function pointer, so both commands and the parameter structs fit it. The
    // events are cleared after select(), so selecting the sample adds nothing to what the test
    // sees.
    void selectAndRun(const QString& sample, void (*command)(std::shared_ptr<word::Application>))
    {
        build.select({sample});
        events.clear();
        command(app);
    }

    // Counts the boxes shown and returns the answers queued with answer(). app is declared before
    // build because build is constructed from app.
    ScriptedMessageBoxes boxes;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder build{app};
    QStringList events;
};

// The selection checks: an exact box, nothing else touched.
struct WrongSelectionCase {
    const char* name;
    void (*command)(std::shared_ptr<word::Application>);
    QStringList selected;
    QString text;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const WrongSelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrongSelection : public SelectAll, public ::testing::WithParamInterface<WrongSelectionCase> { };

TEST_P(WrongSelection, ShowsTheBoxOnly)
{
    // Both rectangles share a fill, so a command that went on past the check would change the
    // selection.
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.rect(QStringLiteral("B")).solid(0xFF);
    build.select(GetParam().selected);
    // A known status text, cleared from events afterwards, so any status write or cursor change
    // made by the command would show up in either events or StatusBar().
    app->setStatusBar(QStringLiteral("before"));
    events.clear();

    GetParam().command(app);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, GetParam().text);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Nesprávný výběr"));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::OKOnly);
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
    EXPECT_EQ(app->StatusBar(), QStringLiteral("before"));
    EXPECT_EQ(selection(), GetParam().selected);
}

const QString kNothing = QStringLiteral("Není vybrán vzorový grafický prvkek!\r\n\r\n");
const QString kMore = QStringLiteral("Je vybráno více vzorových grafických prvků!\r\n\r\n");

// The name lambda gives each case a test name such as FillNothing.
INSTANTIATE_TEST_SUITE_P(
    Boxes, WrongSelection,
    ::testing::Values(
        WrongSelectionCase{"FillNothing",
                           VseDleTypuVyplne,
                           {},
                           kNothing
                               + QStringLiteral("Označ libovolný grafický prvek obrázku, jehož výplň bude použita "
                                                "pro nalezení ostatních prvků v obrázku a spusť nástroj znovu.")},
        WrongSelectionCase{"FillTwo",
                           VseDleTypuVyplne,
                           {QStringLiteral("A"), QStringLiteral("B")},
                           kMore
                               + QStringLiteral("Označ pouze jeden libovolný grafický prvek obrázku, jehož barva "
                                                "výplně bude použita pro nalezení ostatních prvků v obrázku a spusť "
                                                "nástroj znovu.")},
        WrongSelectionCase{"LineNothing",
                           VseDleBarvyCary,
                           {},
                           kNothing
                               + QStringLiteral("Označ libovolný grafický prvek obrázku, jehož barva čáry bude "
                                                "použita pro nalezení ostatních prvků v obrázku a spusť nástroj "
                                                "znovu.")},
        WrongSelectionCase{"LineTwo",
                           VseDleBarvyCary,
                           {QStringLiteral("A"), QStringLiteral("B")},
                           kMore
                               + QStringLiteral("Označ pouze jeden libovolný grafický prvek obrázku, jehož barva "
                                                "čáry bude použita pro nalezení ostatních prvků v obrázku a spusť "
                                                "nástroj znovu.")}),
    [](const auto& info) { return std::string(info.param.name); });

// A, C and E match the sample C. B differs in colour, and D differs only by its 0.5 transparency,
// so transparency takes part in the comparison. Progress counts all five objects, not just the
// matches. "cursor 2" comes before the count text in this command.
TEST_F(SelectAll, ThreeEqualFillsWithProgressFromOneToTheTotal)
{
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.rect(QStringLiteral("B")).solid(0xFF00);
    build.rect(QStringLiteral("C")).solid(0xFF);
    build.rect(QStringLiteral("D")).solid(0xFF).transparency(0.5f);
    build.rect(QStringLiteral("E")).solid(0xFF);

    selectAndRun(QStringLiteral("C"), VseDleTypuVyplne);

    EXPECT_EQ(selection(), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(events,
              (QStringList{"cursor 0", Progress(1, 5), Progress(2, 5), Progress(3, 5), Progress(4, 5), Progress(5, 5),
                           "cursor 2", FillCount(3)}));
    EXPECT_EQ(boxes.count(), 0);
}

// A is selected first; selectAndRun then selects B. The result is B alone, so selecting replaces
// the previous selection. A sample matching nothing but itself gives kFillOnlySample.
TEST_F(SelectAll, UniqueFillLeavesOnlyTheSample)
{
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.rect(QStringLiteral("B")).patterned(4, 0xFF, 0xFF00);
    build.select({QStringLiteral("A")});

    selectAndRun(QStringLiteral("B"), VseDleTypuVyplne);

    EXPECT_EQ(selection(), QStringList{"B"});
    EXPECT_EQ(app->StatusBar(), kFillOnlySample);
}

// A hidden fill matches any other hidden fill, whatever its type or colour: C is patterned, and
// group G qualifies only because both members are hidden. B's visible fill does not match.
TEST_F(SelectAll, HiddenFillSampleSelectsEveryObjectWithoutFill)
{
    build.rect(QStringLiteral("A")).solid(0xFF).noFill();
    build.rect(QStringLiteral("B")).solid(0xFF);
    build.rect(QStringLiteral("C")).patterned(4, 0xFF00, 0xFF).noFill();
    build.group(QStringLiteral("G"),
                {build.rect(QStringLiteral("G1")).noFill(), build.rect(QStringLiteral("G2")).noFill()});

    selectAndRun(QStringLiteral("A"), VseDleTypuVyplne);

    EXPECT_EQ(selection(), (QStringList{"A", "C", "G"}));
    EXPECT_EQ(app->StatusBar(), FillCount(3));
}

// Same matches because both of its members have the sample's fill; Mixed does not. Progress totals
// three top-level objects, not the five rectangles.
TEST_F(SelectAll, GroupsAreComparedAsOneObject)
{
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.group(QStringLiteral("Same"),
                {build.rect(QStringLiteral("S1")).solid(0xFF), build.rect(QStringLiteral("S2")).solid(0xFF)});
    build.group(QStringLiteral("Mixed"),
                {build.rect(QStringLiteral("M1")).solid(0xFF), build.rect(QStringLiteral("M2")).solid(0xFF00)});

    selectAndRun(QStringLiteral("A"), VseDleTypuVyplne);

    EXPECT_EQ(selection(), (QStringList{"A", "Same"}));
    EXPECT_TRUE(events.contains(Progress(3, 3)));
    EXPECT_FALSE(events.contains(Progress(4, 3)));
}

// No other walked object matches M1. G's members are mixed and Other has a different colour, so
// only M1 stays selected and no box appears.
TEST_F(SelectAll, SampleOutsideTheWalkKeepsTheSelection)
{
    // A group member is not part of the walked collection; its group has a mixed fill.
    build.group(QStringLiteral("G"),
                {build.rect(QStringLiteral("M1")).solid(0xFF), build.rect(QStringLiteral("M2")).solid(0xFF00)});
    build.rect(QStringLiteral("Other")).solid(0xFF00);

    selectAndRun(QStringLiteral("M1"), VseDleTypuVyplne);

    EXPECT_EQ(selection(), QStringList{"M1"});
    EXPECT_EQ(app->StatusBar(), kFillOnlySample);
    EXPECT_EQ(boxes.count(), 0);
}

// 40000 is above 32767, so Progress(32768, n) shows that the counter goes past the largest signed
// 16-bit value. Every object ends up selected.
TEST_F(SelectAll, MoreObjectsThanASixteenBitCounter)
{
    const int n = 40000;
    build.rects(n, QStringLiteral("S"), 1);
    selectAndRun(QStringLiteral("S7"), VseDleTypuVyplne);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(selection().size(), n);
    EXPECT_TRUE(events.contains(Progress(32768, n)));
    EXPECT_EQ(app->StatusBar(), FillCount(n));
}

// B shares A's colour with a different weight, dash and fill, and is selected. C differs by one
// unit of colour. D has the same colour but noLine(), so it is not selected.
TEST_F(SelectAll, LineColourIgnoresWeightDashAndFill)
{
    build.rect(QStringLiteral("A")).solid(0xFF).line(0x00AA00, 0.75f, 1);
    build.rect(QStringLiteral("B")).patterned(3, 1, 2).line(0x00AA00, 6.0f, 4);
    build.rect(QStringLiteral("C")).solid(0xFF).line(0x00AB00);
    build.rect(QStringLiteral("D")).solid(0xFF).line(0x00AA00).noLine();

    selectAndRun(QStringLiteral("A"), VseDleBarvyCary);

    EXPECT_EQ(selection(), (QStringList{"A", "B"}));
    // The line command shows the outcome before it restores the cursor.
    EXPECT_EQ(eventsAfterProgress(), (QStringList{"cursor 0", LineCount(2), "cursor 2"}));
}

// A lineless sample matches other lineless objects whatever their colour; C has a visible line and
// is left out.
TEST_F(SelectAll, LinelessSampleSelectsEveryObjectWithoutLine)
{
    build.rect(QStringLiteral("A")).line(0xFF).noLine();
    build.rect(QStringLiteral("B")).line(0xFF00).noLine();
    build.rect(QStringLiteral("C")).line(0xFF);

    selectAndRun(QStringLiteral("A"), VseDleBarvyCary);

    EXPECT_EQ(selection(), (QStringList{"A", "B"}));
    EXPECT_EQ(app->StatusBar(), LineCount(2));
}

TEST_F(SelectAll, UniqueLineColourLeavesOnlyTheSample)
{
    build.rect(QStringLiteral("A")).line(0xFF);
    build.rect(QStringLiteral("B")).line(0xFF00);
    selectAndRun(QStringLiteral("A"), VseDleBarvyCary);
    EXPECT_EQ(selection(), QStringList{"A"});
    EXPECT_EQ(app->StatusBar(), kLineOnlySample);
}

// Failures: the report, then Retry, Ignore or Abort.
struct FailureCase {
    const char* name;
    void (*command)(std::shared_ptr<word::Application>);
    QString procedure;
    bool lineCommand;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Three rectangles with the same fill and line, so without a failure A, B and C are all selected
// and B's outcome is visible.
class SelectAllFailure : public SelectAll, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override
    {
        SelectAll::SetUp();
        build.rect(QStringLiteral("A")).solid(0xFF).line(0xFF);
        build.rect(QStringLiteral("B")).solid(0xFF).line(0xFF);
        build.rect(QStringLiteral("C")).solid(0xFF).line(0xFF);
    }
    // In the fill case all three fills are hidden, so they still match each other. Once lets a
    // second attempt succeed; Always fails on every attempt.
    void failOnB(FaultMode mode)
    {
        // IsSameFill never reports, so the fill command is made to fail in the walk of a
        // fillless sample; the line command in its colour read.
        if (GetParam().lineCommand) {
            app->faults().failLine(QStringLiteral("B"), QStringLiteral("ForeColor"), mode);
        } else {
            for (const char* name : {"A", "B", "C"})
                build.model()->find(QString::fromLatin1(name))->fill.visible = word::tri::False;
            app->faults().failFill(QStringLiteral("B"), QStringLiteral("Visible"), mode);
        }
    }
    // Exactly one report box offering Abort, Retry and Ignore. Its text starts with the module
    // path and the command's procedure name.
    void expectReport()
    {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Chyba v modulu \"Tintomatique.mToolbarFunction.")
                                                 + GetParam().procedure
                                                 + QStringLiteral("\"...\r\n\r\nPři vybírání objektů došlo k chybě.")));
    }
};

// After one Retry the read of B succeeds, so all three are selected and progress reaches 3 of 3.
TEST_P(SelectAllFailure, RetryRepeatsTheFailingObject)
{
    failOnB(FaultMode::Once);
    boxes.answer({vb::Retry});
    selectAndRun(QStringLiteral("A"), GetParam().command);
    expectReport();
    EXPECT_EQ(selection(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(events.contains(Progress(3, 3)));
}

// B is skipped and the count is 2. There are still three progress texts, one per object, none
// repeated for B.
TEST_P(SelectAllFailure, IgnoreSkipsTheFailingObject)
{
    failOnB(FaultMode::Always);
    boxes.answer({vb::Ignore});
    selectAndRun(QStringLiteral("A"), GetParam().command);
    expectReport();
    EXPECT_EQ(selection(), (QStringList{"A", "C"}));
    EXPECT_EQ(app->StatusBar(), GetParam().lineCommand ? LineCount(2) : FillCount(2));
    EXPECT_EQ(events.filter(QStringLiteral("Zpracovávám ")).size(), 3);
}

// Only the sample remains selected, and only the first progress text appears. The line command
// writes kFailureStatus before restoring the cursor; the fill command writes it after.
TEST_P(SelectAllFailure, AbortRestoresTheCursorAndSaysSo)
{
    failOnB(FaultMode::Always);
    boxes.answer({vb::Abort});
    selectAndRun(QStringLiteral("A"), GetParam().command);
    expectReport();
    EXPECT_EQ(selection(), QStringList{"A"});
    const QStringList end =
        GetParam().lineCommand ? QStringList{kFailureStatus, "cursor 2"} : QStringList{"cursor 2", kFailureStatus};
    EXPECT_EQ(eventsAfterProgress(), QStringList{"cursor 0"} + end);
    EXPECT_EQ(events.filter(QStringLiteral("Zpracovávám ")), QStringList{Progress(1, 3)});
}

// The one call that builds the new selection fails once; Retry then selects all three.
TEST_P(SelectAllFailure, FailingSelectionIsReportedToo)
{
    app->faults().failCall(QStringLiteral("Shapes.Range"), FaultMode::Once);
    boxes.answer({vb::Retry});
    selectAndRun(QStringLiteral("A"), GetParam().command);
    expectReport();
    EXPECT_EQ(selection(), (QStringList{"A", "B", "C"}));
}

INSTANTIATE_TEST_SUITE_P(Commands, SelectAllFailure,
                         ::testing::Values(FailureCase{"Fill", VseDleTypuVyplne, "VseDleTypuVyplne", false},
                                           FailureCase{"Line", VseDleBarvyCary, "VseDleBarvyCary", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
