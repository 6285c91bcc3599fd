/*
 * Drives the palette-loading dialog through ShowReadData with scripted message boxes, file dialogs
 * and a TestCaller whose rows can be marked. Each test builds a database, points the Database
 * settings at it, acts on the dialog inside whileShown, and then checks boxes, caller rows and the
 * stored settings. Tests cover a missing default file, an empty database, a file without palettes,
 * a cancelled file dialog, listing and sorting, and applying a palette to marked rows. Applying
 * asks a question first when more rows are marked than the palette's stored Count, and each press
 * of Apply starts again from the palette's first fill. The tests also check what OK stores and how
 * a bad ShowPreview value is reported.
 */
#include "PaletteDialogs.h"

#include "palette/frmLoadFill.h"
#include "palette/mPaletteDataFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The question asked when more rows are marked than the palette's stored Count: more fills
// selected than in the database; continue anyway?
const QString kQuestion = QStringLiteral(
    "Počet vybraných výplní je větší nežli počet výplní v databázi.\r\nChcete přesto v příkazu pokračovat?");

// Fixture holding the dialog under test and the IDs of the two palettes that twoPalettes()
// creates.
class LoadFillTest : public PaletteDialogTest {
protected:
    // A database with the palettes "Duha" (3 fills: 11, 12, 13, Count 3, described) and
    // "Azur" (2 fills: 21, 22, Count 2); listed by name: Azur, Duha.
    QString twoPalettes()
    {
        QString file = newDatabase();
        db::Connection c;
        c.Open(file);
        // The fill numbers come back as the colours of the caller rows a palette is applied to, so
        // each applied fill can be traced to its row.
        duha = palette(c, QStringLiteral("Duha"), {11, 12, 13}, QStringLiteral("Barvy duhy"));
        azur = palette(c, QStringLiteral("Azur"), {21, 22});
        return file;
    }

    static void select(QDialog& d, const QString& name)
    {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("lstFillGroup"));
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
    }

    frmLoadFill dialog;
    int duha = 0;
    int azur = 0;
};

// No file at the default path: one not-found box naming that path, an empty FileName and
// ShowPreview "0" stored, and the caller's always-on-top turned off while the dialog is open and
// back on afterwards.
TEST_F(LoadFillTest, FirstUseWithNothingAtTheDefaultPathStoresAnEmptyPath)
{
    TestCaller caller(1);
    ASSERT_FALSE(QFileInfo::exists(DefaultDataFile()));
    whileShown([&](QDialog& d) {
        // Records the caller's on-top state at the moment the dialog is shown, to prove it was
        // switched off for the dialog.
        caller.onTopWhileOpen = caller.onTop();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Načtení výplní z databáze..."));
        EXPECT_EQ(control<QListWidget>(d, "lstFillGroup")->count(), 0);
        EXPECT_TRUE(control<QPlainTextEdit>(d, "txtDataFile")->toPlainText().isEmpty());
    });
    dialog.ShowReadData(caller);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Soubor databáze \"") + DefaultDataFile() + QStringLiteral("\" nebyl nalezen!"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba spojení..."));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::OKOnly);
    EXPECT_TRUE(DefaultDataFile().endsWith(QStringLiteral("/Data/fill.mdb")));
    EXPECT_EQ(setting(QStringLiteral("FileName")), QString());
    EXPECT_EQ(setting(QStringLiteral("ShowPreview")), QStringLiteral("0"));
    EXPECT_FALSE(caller.onTopWhileOpen);
    EXPECT_EQ(caller.onTopWrites, (QList<bool>{false, true}));

    // The next showing starts from the empty path.
    boxes.clear();
    whileShown([](QDialog&) {});
    dialog.ShowReadData(caller);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Soubor databáze \"\" nebyl nalezen!"));
}

// A database with no palettes shows an information box, disables Apply, the preview check and
// Cancel, and leaves OK to close without touching the marked rows.
TEST_F(LoadFillTest, EmptyDatabaseDisablesApplyAndOkOnlyCloses)
{
    useDataFile(newDatabase());
    TestCaller caller(2);
    caller.mark({1, 2});
    bool closedByOk = false;
    whileShown([&](QDialog& d) {
        EXPECT_FALSE(control<QPushButton>(d, "cmdApply")->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(d, "chkPreview")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(d, "cmdCancel")->isEnabled());
        control<QPushButton>(d, "cmdOK")->click();
        // Read right after the click, while still inside the shown callback, to prove OK hid the
        // dialog itself.
        closedByOk = !d.isVisible();
    });
    dialog.ShowReadData(caller);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("V databázi nejsou uloženy žádné data"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Upozornění..."));
    EXPECT_EQ(boxes.last().style, vb::Information | vb::OKOnly);
    EXPECT_TRUE(closedByOk);
    EXPECT_FALSE(caller.row(1).fill->Change());
}

TEST_F(LoadFillTest, FileWithoutPaletteTableKeepsThePreviousDatabase)
{
    const QString good = twoPalettes();
    useDataFile(good);
    const QString foreign = path(QStringLiteral("foreign.mdb"));
    {
        db::Connection c;
        // Creates a database with a table other than TFillGroup, so it opens but holds no
        // palettes.
        c.Create(foreign);
        c.Execute(QStringLiteral("CREATE TABLE Other (A INTEGER)"));
    }
    // The scripted file dialog returns this path on its next request.
    files.answer({foreign});
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        control<QPushButton>(d, "cmdConnectDataFile")->click();
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("Azur"), QStringLiteral("Duha")}));
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtDataFile")->toPlainText(), good);
    });
    dialog.ShowReadData(caller);

    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].DialogTitle, QStringLiteral("Zvol databázi..."));
    // Filter in the description|pattern form the dialog is given.
    EXPECT_EQ(files.requests()[0].Filter, QStringLiteral("Databáze Access (*.mdb)|*.mdb"));
    EXPECT_EQ(files.requests()[0].mode, FileDialogRequest::Mode::Open);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Zovelná databáze \"") + foreign
                  + QStringLiteral("\" není platným datovým souborem...\r\nDatabáze neobsahuje palety výplní."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chybný datový soubor..."));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::OKOnly);
    // The rejected file changes neither the dialog's data file nor the stored FileName.
    EXPECT_EQ(dialog.DataFile(), good);
    EXPECT_EQ(setting(QStringLiteral("FileName")), good);
}

TEST_F(LoadFillTest, CancelledFileDialogChangesNothing)
{
    const QString good = twoPalettes();
    useDataFile(good);
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        control<QPushButton>(d, "cmdConnectDataFile")->click();  // no answer scripted: cancelled
        EXPECT_EQ(listed(d).size(), 2);
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(files.requests().size(), 1);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(dialog.DataFile(), good);
}

TEST_F(LoadFillTest, ListShowsNamesDescriptionAndCountOfTheSelectedPalette)
{
    useDataFile(twoPalettes());
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("Azur"), QStringLiteral("Duha")}));
        auto* list = control<QListWidget>(d, "lstFillGroup");
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), azur);
        EXPECT_EQ(control<QLabel>(d, "lblCount")->text(), QStringLiteral("2"));
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtFillGroupDescription")->toPlainText(), QString());
        select(d, QStringLiteral("Duha"));
        EXPECT_EQ(control<QLabel>(d, "lblCount")->text(), QStringLiteral("3"));
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtFillGroupDescription")->toPlainText(), QStringLiteral("Barvy duhy"));
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(boxes.count(), 0);
}

// Sets a Czech default locale so the list must sort by Czech collation; the previous locale is
// restored at the end.
TEST_F(LoadFillTest, PalettesAreListedInTheUsersLanguage)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        for (const char* name : {"Západ slunce", "Šedá škála", "Chladné", "Hnědé", "Azur", "Červená", "Cyan"})
            palette(c, QString::fromUtf8(name), {1});
    }
    useDataFile(file);
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        // Č after C, Ch after H, Š after S: not the bytes' order.
        EXPECT_EQ(listed(d),
                  (QStringList{QStringLiteral("Azur"), QStringLiteral("Cyan"), QStringLiteral("Červená"),
                               QStringLiteral("Hnědé"), QStringLiteral("Chladné"), QStringLiteral("Šedá škála"),
                               QStringLiteral("Západ slunce")}));
        // The first listed palette is the one shown.
        auto* list = control<QListWidget>(d, "lstFillGroup");
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(control<QLabel>(d, "lblCount")->text(), QStringLiteral("1"));
    });
    dialog.ShowReadData(caller);
    // The checks inside the callback are EXPECTs, so a failure there still lets this restore run.
    QLocale::setDefault(previous);
}

// Three rows are marked but Azur's Count is 2, so the first Apply asks. After No nothing changes;
// after Yes, rows 2 and 5 take 21 and 22 in order, and row 7 keeps its own 1007 because the
// palette has no third fill.
TEST_F(LoadFillTest, MarkedRowsTakeThePaletteInOrderAfterTheQuestion)
{
    useDataFile(twoPalettes());
    TestCaller caller(8);
    caller.mark({2, 5, 7});
    boxes.answer({vb::No, vb::Yes});
    whileShown([&](QDialog& d) {
        auto* apply = control<QPushButton>(d, "cmdApply");
        apply->click();  // No: nothing applied
        EXPECT_FALSE(caller.row(2).fill->Change());
        apply->click();  // Yes
    });
    dialog.ShowReadData(caller);

    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, kQuestion);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Upozornění..."));
    EXPECT_EQ(boxes.last().style, vb::Question | vb::YesNo);
    EXPECT_EQ(caller.colour(2), 21);
    EXPECT_EQ(caller.colour(5), 22);
    EXPECT_EQ(caller.colour(7), 1007);
    EXPECT_TRUE(caller.row(5).fill->Change());
    EXPECT_FALSE(caller.row(7).fill->Change());
    // Row 2 was shown a fill only once, because the declined press applied nothing.
    EXPECT_EQ(caller.row(2).shown.size(), 1);
    for (int k : {1, 3, 4, 6, 8})
        EXPECT_EQ(caller.colour(k), 1000 + k) << k;
}

// Azur's Count is set to 1 while it still has two rows, so marking two rows asks the question.
// Both rows are still filled from the two stored rows.
TEST_F(LoadFillTest, QuestionComparesWithTheStoredCountNotTheRows)
{
    const QString file = twoPalettes();
    {
        db::Connection c;
        c.Open(file);
        setCount(c, azur, 1);  // two fill rows, Count 1
    }
    useDataFile(file);
    TestCaller caller(3);
    caller.mark({1, 3});
    boxes.answer({vb::Yes});
    whileShown([&](QDialog& d) { control<QPushButton>(d, "cmdApply")->click(); });
    dialog.ShowReadData(caller);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, kQuestion);
    EXPECT_EQ(caller.colour(1), 21);
    EXPECT_EQ(caller.colour(3), 22);
}

// With no row marked, OK closes without a question and every row keeps its fill.
TEST_F(LoadFillTest, NoMarkedRowAsksNothingAndChangesNothing)
{
    useDataFile(twoPalettes());
    TestCaller caller(3);
    whileShown([&](QDialog& d) { control<QPushButton>(d, "cmdOK")->click(); });
    dialog.ShowReadData(caller);
    EXPECT_EQ(boxes.count(), 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(caller.row(k).fill->Change());
}

// Rows are zeroed between the two presses; getting 11 and 12 again shows the second press
// restarted at Duha's first fill and did not carry on from the third.
TEST_F(LoadFillTest, ApplyPressedTwiceStartsAgainFromTheFirstFill)
{
    useDataFile(twoPalettes());
    TestCaller caller(2);
    caller.mark({1, 2});
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Duha"));
        auto* apply = control<QPushButton>(d, "cmdApply");
        apply->click();
        caller.row(1).fill->NewSet().ForeColorRGB = 0;
        caller.row(2).fill->NewSet().ForeColorRGB = 0;
        apply->click();
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(caller.colour(1), 11);
    EXPECT_EQ(caller.colour(2), 12);
}

// With the preview off, switching to Duha after applying Azur must apply Duha's own fills, not
// Azur's left over from the first press.
TEST_F(LoadFillTest, WithoutPreviewAnotherPaletteIsReadAfresh)
{
    useDataFile(twoPalettes());
    SaveSetting(QStringLiteral("Database"), QStringLiteral("ShowPreview"), QStringLiteral("0"));
    TestCaller caller(2);
    caller.mark({1, 2});
    whileShown([&](QDialog& d) {
        EXPECT_EQ(control<QCheckBox>(d, "chkPreview")->checkState(), Qt::Unchecked);
        auto* apply = control<QPushButton>(d, "cmdApply");
        apply->click();  // Azur
        EXPECT_EQ(caller.colour(1), 21);
        select(d, QStringLiteral("Duha"));
        apply->click();
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(caller.colour(1), 11);
    EXPECT_EQ(caller.colour(2), 12);
}

// OK applies the selected palette to the marked row before closing, then stores the data file and
// the preview flag and restores the caller's on-top state.
TEST_F(LoadFillTest, OkAppliesClosesAndStoresTheSettings)
{
    const QString file = twoPalettes();
    useDataFile(file);
    SaveSetting(QStringLiteral("Database"), QStringLiteral("ShowPreview"), QStringLiteral("1"));
    TestCaller caller(1);
    caller.mark({1});
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Duha"));
        control<QPushButton>(d, "cmdOK")->click();
        EXPECT_FALSE(d.isVisible());
    });
    dialog.ShowReadData(caller);
    EXPECT_EQ(caller.colour(1), 11);
    EXPECT_EQ(setting(QStringLiteral("FileName")), file);
    EXPECT_EQ(setting(QStringLiteral("ShowPreview")), QStringLiteral("1"));
    EXPECT_EQ(caller.onTopWrites, (QList<bool>{false, true}));
}

// A ShowPreview value that is no number ends in the form-load error report; its Ignore answer is
// scripted so the run can go on.
TEST_F(LoadFillTest, ShowPreviewThatIsNoNumberIsReported)
{
    useDataFile(twoPalettes());
    SaveSetting(QStringLiteral("Database"), QStringLiteral("ShowPreview"), QStringLiteral("ano"));
    boxes.answer({vb::Ignore});
    TestCaller caller(1);
    whileShown([](QDialog&) {});
    dialog.ShowReadData(caller);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Chyba v modulu \"Tintomatique.frmLoadFill.Form_Load\"...\r\n\r\nPři inicializaci formuláře "
                       "vznikla chyba...")));
}

}  // namespace
