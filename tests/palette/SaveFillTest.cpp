/*
 * Drives frmSaveFill through ShowSaveData with a TestCaller whose marked rows are the fills to
 * save, and checks both what the dialog shows and what the palette database holds afterwards. Each
 * test prepares a database, points the Database/FileName setting at it and scripts the answers of
 * boxes and file dialogs in the order the dialog asks. It then queues the user's actions with
 * whileShown, so they run once the modal dialog is open. After ShowSaveData returns, the file is
 * reopened on a separate connection to count rows. kBrowsing and kAdding are the enabled-control
 * snapshots of the dialog's two modes, and EngineFaults counts or fails engine calls to test saves
 * that fail.
 */
#include "PaletteDialogs.h"

#include "common/db/Engine.h"
#include "palette/frmSaveFill.h"
#include "support/EngineFaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sqlite3.h>

namespace {

// The question the dialog asks when the open database holds no palette; Yes starts a new one.
const QString kOfferNew = QStringLiteral("Databáze nemá žádné záznamy. Chcete založit nový?");

class SaveFillTest : public PaletteDialogTest {
protected:
    static void select(QDialog& d, const QString& name)
    {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("lstFillGroup"));
        // Makes the item with exactly this text the current one.
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
    }

    // Which controls are enabled, as "name" for enabled and "-name" for disabled.
    static QStringList states(QDialog& d)
    {
        QStringList s;
        for (const char* name :
             {"lstFillGroup", "cmdConnectDataFile", "cmdMakeDataFile", "txtFillGroupName", "txtFillGroupDescription",
              "cmdNew", "cmdEdit", "cmdErase", "cmdApply", "cmdCancel", "cmdOK"}) {
            QWidget* w = d.findChild<QWidget*>(QString::fromLatin1(name));
            // A control that is not found counts as disabled, so a missing widget shows up as a
            // mismatch instead of a null dereference.
            s << (w && w->isEnabled() ? QString() : QStringLiteral("-")) + QString::fromLatin1(name);
        }
        return s;
    }

    // Starts a new palette and types its name and description (the boxes write on focus loss).
    static void startPalette(QDialog& d, const QString& name, const QString& description)
    {
        control<QPushButton>(d, "cmdNew")->click();
        type(control<QLineEdit>(d, "txtFillGroupName"), name);
        type(control<QPlainTextEdit>(d, "txtFillGroupDescription"), description);
        // Moving focus back to the name box takes it off the description box, so the description
        // is written before the caller goes on.
        control<QLineEdit>(d, "txtFillGroupName")->setFocus();
    }

    struct FillRow {
        int group;
        int order;
        int colour;
        bool hasPreview;
    };
    // Ordering by GroupID and then OrderNumber lets tests index rows. An older palette's fills
    // come first, before those of a palette added later with a larger ID.
    static QList<FillRow> fillRows(db::Connection& c)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter ORDER BY GroupID, OrderNumber"), c);
        QList<FillRow> out;
        while (!rs.Eof()) {
            out << FillRow{rs["GroupID"].toLong(), rs["OrderNumber"].toLong(), rs["ForeColorRGB"].toLong(),
                           !rs["FillPreview"].isNull()};
            rs.MoveNext();
        }
        return out;
    }

    frmSaveFill dialog;
};

// Browsing mode: the list, the file buttons, New, Edit, Erase and OK are enabled, while both text
// boxes, Apply and Cancel are disabled.
const QStringList kBrowsing{QStringLiteral("lstFillGroup"),
                            QStringLiteral("cmdConnectDataFile"),
                            QStringLiteral("cmdMakeDataFile"),
                            QStringLiteral("-txtFillGroupName"),
                            QStringLiteral("-txtFillGroupDescription"),
                            QStringLiteral("cmdNew"),
                            QStringLiteral("cmdEdit"),
                            QStringLiteral("cmdErase"),
                            QStringLiteral("-cmdApply"),
                            QStringLiteral("-cmdCancel"),
                            QStringLiteral("cmdOK")};
// Adding mode: the list, the file buttons, New, Edit and Erase are disabled, and the text boxes,
// Cancel and OK are enabled. Apply stays disabled until a box has written something, as the rename
// test shows.
const QStringList kAdding{QStringLiteral("-lstFillGroup"),
                          QStringLiteral("-cmdConnectDataFile"),
                          QStringLiteral("-cmdMakeDataFile"),
                          QStringLiteral("txtFillGroupName"),
                          QStringLiteral("txtFillGroupDescription"),
                          QStringLiteral("-cmdNew"),
                          QStringLiteral("-cmdEdit"),
                          QStringLiteral("-cmdErase"),
                          QStringLiteral("-cmdApply"),
                          QStringLiteral("cmdCancel"),
                          QStringLiteral("cmdOK")};

TEST_F(SaveFillTest, NewDatabaseOffersToStartAPalette)
{
    const QString file = path(QStringLiteral("nová.mdb"));
    files.answer({file});
    boxes.answer({vb::OK, vb::Yes});  // the not-found box at the default path, then the offer
    TestCaller caller(1);
    // SetUp removed the stored file name, so the not-found box comes first. The make button then
    // asks for a path, creates the database and, because it is empty, asks the new-palette
    // question, which is answered Yes.
    whileShown([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Uložení výplní do databáze..."));
        control<QPushButton>(d, "cmdMakeDataFile")->click();
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtDataFile")->toPlainText(), file);
        EXPECT_EQ(states(d), kAdding);
        // After Yes the dialog is adding, with the name box focused for typing.
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(d, "txtFillGroupName"));
    });
    dialog.ShowSaveData(caller);

    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].DialogTitle, QStringLiteral("Zvol umístění databázového souboru..."));
    EXPECT_EQ(files.requests()[0].Filter, QStringLiteral("Databáze Access (*.mdb)|*.mdb"));
    EXPECT_EQ(files.requests()[0].mode, FileDialogRequest::Mode::Save);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, kOfferNew);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Dotaz..."));
    EXPECT_EQ(boxes.last().style, vb::Question | vb::YesNo);
    // The file just made becomes the stored data file.
    EXPECT_EQ(setting(QStringLiteral("FileName")), file);
    // Closing while adding left nothing behind.
    db::Connection c;
    c.Open(file);
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillGroup")), 0);
    // The caller's on-top flag is turned off while the dialog is open and back on when it closes,
    // in that order.
    EXPECT_EQ(caller.onTopWrites, (QList<bool>{false, true}));
}

TEST_F(SaveFillTest, ExistingFileIsReplacedOnlyAfterYes)
{
    const QString current = newDatabase(QStringLiteral("current.mdb"));
    const QString other = newDatabase(QStringLiteral("other.mdb"));
    {
        db::Connection c;
        c.Open(current);
        palette(c, QStringLiteral("Duha"), {1, 2});
        db::Connection o;
        o.Open(other);
        palette(o, QStringLiteral("Stará"), {3});
    }
    const QByteArray before = readFile(other);
    useDataFile(current);
    // Three clicks take three file answers: the other file, a cancelled dialog given as an empty
    // string, and the other file again.
    files.answer({other, QString(), other});
    // A cancelled file dialog raises no box. So the answers go to: the first replace question
    // (No), the second replace question (Yes), and the new-palette question for the now empty
    // database (No).
    boxes.answer({vb::No, vb::Yes, vb::No});
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        auto* make = control<QPushButton>(d, "cmdMakeDataFile");
        make->click();  // No
        // After No, the other file's bytes are unchanged and the list still shows the current
        // database's palette.
        EXPECT_EQ(readFile(other), before);
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("Duha")});
        make->click();  // cancelled file dialog
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("Duha")});
        make->click();  // Yes: an empty database takes its place
        EXPECT_TRUE(listed(d).isEmpty());
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtDataFile")->toPlainText(), other);
    });
    dialog.ShowSaveData(caller);

    ASSERT_EQ(boxes.count(), 3);
    const QString question =
        QStringLiteral("Databáze") + other + QStringLiteral(" již existuje.\r\n\r\nMá být nahrazena novou?");
    EXPECT_EQ(boxes.boxes()[0].text, question);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Dotaz..."));
    EXPECT_EQ(boxes.boxes()[0].style, vb::Exclamation | vb::YesNo);
    EXPECT_EQ(boxes.boxes()[1].text, question);
    EXPECT_EQ(boxes.boxes()[2].text, kOfferNew);
    db::Connection o;
    o.Open(other);
    EXPECT_EQ(rows(o, QStringLiteral("SELECT * FROM TFillGroup")), 0);
    // Only current.mdb and other.mdb remain. Hidden files are counted too, so any leftover beside
    // them would show.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // nothing left aside
}

TEST_F(SaveFillTest, NewPaletteSkipsAFillWithAnUnknownTexture)
{
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Alfa"), {9});
    }
    useDataFile(file);
    TestCaller caller(4);
    caller.mark({1, 2, 4});
    // Row 2 is marked but has an unknown texture, so the save skips it and raises the single
    // "Záznam neuložen" box.
    caller.row(2).fill->NewSet().TextureUnknown = true;
    QImage preview(30, 10, QImage::Format_RGB32);
    preview.fill(Qt::blue);
    // Only row 1 gets a destination picture, so only its stored fill has a FillPreview and row 4's
    // stays null.
    caller.row(1).destination = preview;
    whileShown([&](QDialog& d) {
        startPalette(d, QStringLiteral("Moje"), QStringLiteral("Tři řádky"));
        EXPECT_TRUE(control<QPushButton>(d, "cmdApply")->isEnabled());
        control<QPushButton>(d, "cmdApply")->click();
        EXPECT_EQ(states(d), kBrowsing);
        EXPECT_TRUE(control<QPushButton>(d, "cmdOK")->isDefault());
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Moje")}));
        EXPECT_EQ(control<QListWidget>(d, "lstFillGroup")->currentItem()->text(), QStringLiteral("Moje"));
        // Three rows were marked and one was skipped, so the count shows 2.
        EXPECT_EQ(control<QLabel>(d, "lblCount")->text(), QStringLiteral("2"));
        EXPECT_EQ(control<QLineEdit>(d, "txtFillGroupName")->text(), QStringLiteral("Moje"));
    });
    dialog.ShowSaveData(caller);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Záznam neuložen"));
    db::Connection c;
    c.Open(file);
    db::Recordset group;
    group.Open(QStringLiteral("SELECT * FROM TFillGroup WHERE Name = 'Moje'"), c);
    ASSERT_EQ(group.RecordCount(), 1);
    EXPECT_EQ(group["Description"].toText(), QStringLiteral("Tři řádky"));
    EXPECT_EQ(group["Count"].toLong(), 2);
    const int id = group["ID"].toLong();
    const QList<FillRow> fills = fillRows(c);
    ASSERT_EQ(fills.size(), 3);  // Alfa's one and the two new ones
    // fills[0] is Alfa's fill, with the smaller group ID. The new fills are numbered 0 and 1 by
    // their place in the save, not by caller rows 1 and 4. Colours 1001 and 1004 come from
    // TestCaller's 1000 + row.
    EXPECT_EQ(fills[1].group, id);
    EXPECT_EQ(fills[1].order, 0);
    EXPECT_EQ(fills[1].colour, 1001);
    EXPECT_TRUE(fills[1].hasPreview);
    EXPECT_EQ(fills[2].group, id);
    EXPECT_EQ(fills[2].order, 1);
    EXPECT_EQ(fills[2].colour, 1004);
    EXPECT_FALSE(fills[2].hasPreview);
}

TEST_F(SaveFillTest, NothingMarkedSavesNothingAndStornoDropsTheNewRow)
{
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Alfa"), {9});
    }
    useDataFile(file);
    // No row is marked, so SelectCount is 0 and Apply refuses to save.
    TestCaller caller(2);
    whileShown([&](QDialog& d) {
        startPalette(d, QStringLiteral("Prázdná"), QString());
        control<QPushButton>(d, "cmdApply")->click();
        // Only the list and file-button entries are compared, to show the dialog is still locked
        // in adding without fixing Apply's state.
        EXPECT_EQ(states(d).mid(0, 3), kAdding.mid(0, 3));  // still adding
        EXPECT_EQ(control<QLineEdit>(d, "txtFillGroupName")->text(), QStringLiteral("Prázdná"));
        control<QPushButton>(d, "cmdCancel")->click();
        EXPECT_EQ(states(d), kBrowsing);
        // Cancel drops the new row, and the boxes show the current palette, Alfa, again.
        EXPECT_EQ(control<QLineEdit>(d, "txtFillGroupName")->text(), QStringLiteral("Alfa"));
    });
    dialog.ShowSaveData(caller);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Nejsou vybrány žádné položky pro uložení."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Upozornění"));
    EXPECT_EQ(boxes.last().style, vb::Information | vb::OKOnly);
    db::Connection c;
    c.Open(file);
    // Alfa's group and its single fill are all the file holds.
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillGroup")), 1);
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter")), 1);
}

TEST_F(SaveFillTest, RenamingChangesTheListItemInPlace)
{
    const QString file = newDatabase();
    int beta = 0;
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Alfa"), {1});
        beta = palette(c, QStringLiteral("Beta"), {2}, QStringLiteral("druhá"));
    }
    useDataFile(file);
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Beta"));
        control<QPushButton>(d, "cmdEdit")->click();
        auto* name = control<QLineEdit>(d, "txtFillGroupName");
        // Edit selects the whole name, so typing replaces it instead of appending to it.
        EXPECT_EQ(name->selectedText(), QStringLiteral("Beta"));
        EXPECT_FALSE(control<QPushButton>(d, "cmdApply")->isEnabled());  // nothing written yet
        type(name, QStringLiteral("Aaa"));
        key(name, Qt::Key_Return);  // Enter moves on to the description, which writes the name
        EXPECT_EQ(QApplication::focusWidget(), control<QPlainTextEdit>(d, "txtFillGroupDescription"));
        EXPECT_TRUE(control<QPushButton>(d, "cmdApply")->isEnabled());
        EXPECT_FALSE(control<QListWidget>(d, "lstFillGroup")->isEnabled());
        control<QPushButton>(d, "cmdApply")->click();
        // The renamed item keeps its place, so Aaa stays after Alfa even though it sorts first.
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Aaa")}));  // not re-sorted
        EXPECT_EQ(states(d), kBrowsing);
    });
    dialog.ShowSaveData(caller);

    db::Connection c;
    c.Open(file);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TFillGroup WHERE ID = ?"), c, db::LockType::ReadOnly, {beta});
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Aaa"));
    // Only the name changed; the description keeps its stored value.
    EXPECT_EQ(rs["Description"].toText(), QStringLiteral("druhá"));
    // Renaming asks nothing, so no box appears.
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SaveFillTest, StornoAfterEditingALaterPaletteKeepsBoxesAndListTogether)
{
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Alfa"), {1}, QStringLiteral("první"));
        palette(c, QStringLiteral("Beta"), {2}, QStringLiteral("druhá"));
    }
    useDataFile(file);
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        select(d, QStringLiteral("Beta"));
        control<QPushButton>(d, "cmdEdit")->click();
        type(control<QLineEdit>(d, "txtFillGroupName"), QStringLiteral("Gama"));
        // Moving focus to the description makes the name box write Gama before Cancel is pressed.
        control<QPlainTextEdit>(d, "txtFillGroupDescription")->setFocus();
        control<QPushButton>(d, "cmdCancel")->click();
        EXPECT_EQ(states(d), kBrowsing);
        // Cancel restores Beta as the current item and in both boxes, rather than moving to the
        // first palette.
        EXPECT_EQ(control<QListWidget>(d, "lstFillGroup")->currentItem()->text(), QStringLiteral("Beta"));
        EXPECT_EQ(control<QLineEdit>(d, "txtFillGroupName")->text(), QStringLiteral("Beta"));
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtFillGroupDescription")->toPlainText(), QStringLiteral("druhá"));
        // "&Odstranit" removes the palette the list highlights.
        control<QPushButton>(d, "cmdErase")->click();
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("Alfa")});
    });
    dialog.ShowSaveData(caller);

    db::Connection c;
    c.Open(file);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Name FROM TFillGroup"), c);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Alfa"));
    // Beta's one fill went with its group, and Alfa's remains.
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter")), 1);
}

// "&Odstranit" names the palette and asks first, No being the default; only Yes deletes, and
// any other answer (No, or Escape closing the box) leaves the list, the boxes and the file alone.
TEST_F(SaveFillTest, OdstranitAsksBeforeDeletingAPalette)
{
    struct Case {
        int answer;
        QStringList listedAfter;
        int fillRowsAfter;
    };
    // Alfa has one fill and Beta two, so three fill rows stay unless Yes removes Beta's two.
    const Case cases[] = {
        {vb::No, {QStringLiteral("Alfa"), QStringLiteral("Beta")}, 3},
        {vb::Cancel, {QStringLiteral("Alfa"), QStringLiteral("Beta")}, 3},
        {vb::Yes, {QStringLiteral("Alfa")}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        // Each case gets its own file, named after its answer, so one case's deletion cannot carry
        // over to the next.
        const QString file = newDatabase(QStringLiteral("odstranit%1.mdb").arg(k.answer));
        {
            db::Connection c;
            c.Open(file);
            palette(c, QStringLiteral("Alfa"), {1});
            palette(c, QStringLiteral("Beta"), {2, 3}, QStringLiteral("druhá"));
        }
        useDataFile(file);
        // Clearing the recorded boxes lets count() and last() see only this case's question.
        boxes.clear();
        boxes.answer({k.answer});
        TestCaller caller(1);
        whileShown([&](QDialog& d) {
            select(d, QStringLiteral("Beta"));
            control<QPushButton>(d, "cmdErase")->click();
            EXPECT_EQ(listed(d), k.listedAfter);
            EXPECT_EQ(states(d), kBrowsing);
            if (k.answer != vb::Yes) {
                // After a refusal, the selection and both boxes still show Beta.
                EXPECT_EQ(control<QListWidget>(d, "lstFillGroup")->currentItem()->text(), QStringLiteral("Beta"));
                EXPECT_EQ(control<QLineEdit>(d, "txtFillGroupName")->text(), QStringLiteral("Beta"));
                EXPECT_EQ(control<QPlainTextEdit>(d, "txtFillGroupDescription")->toPlainText(),
                          QStringLiteral("druhá"));
            }
        });
        dialog.ShowSaveData(caller);

        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Opravdu odstranit paletu „Beta“?"));
        EXPECT_EQ(boxes.last().title, QStringLiteral("Dotaz..."));
        EXPECT_EQ(boxes.last().style, vb::Question | vb::YesNo | vb::DefaultButton2);
        db::Connection c;
        c.Open(file);
        // The file matches the list: its group count equals the number of listed names, and the
        // fill count shows whether Beta's fills went with it.
        EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillGroup")), k.listedAfter.size());
        EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter")), k.fillRowsAfter);
    }
}

TEST_F(SaveFillTest, DeletingTheLastPaletteEmptiesTheList)
{
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Jediná"), {1, 2, 3});
    }
    useDataFile(file);
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        // With a single palette, that palette is current when the dialog opens, so Erase needs no
        // selection first.
        control<QPushButton>(d, "cmdErase")->click();
        EXPECT_TRUE(listed(d).isEmpty());
        // With the list empty, New is the only button left enabled; Apply, Erase and Cancel are
        // disabled.
        EXPECT_FALSE(control<QPushButton>(d, "cmdApply")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(d, "cmdErase")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(d, "cmdCancel")->isEnabled());
        EXPECT_TRUE(control<QPushButton>(d, "cmdNew")->isEnabled());
    });
    dialog.ShowSaveData(caller);

    EXPECT_EQ(boxes.count(), 1);  // the question before deleting, answered Yes
    db::Connection c;
    c.Open(file);
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillGroup")), 0);
    // All three of the palette's fill rows went with it.
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter")), 0);
}

TEST_F(SaveFillTest, WithNoPaletteEditingIsNotOffered)
{
    // An empty database makes the dialog ask about a new palette as it opens; the scripted No
    // declines.
    useDataFile(newDatabase());
    boxes.answer({vb::No});  // no new palette for now
    TestCaller caller(1);
    whileShown([&](QDialog& d) {
        auto* edit = control<QPushButton>(d, "cmdEdit");
        EXPECT_FALSE(edit->isEnabled());
        // A new palette started and dropped leaves the list as empty as before.
        control<QPushButton>(d, "cmdNew")->click();
        control<QPushButton>(d, "cmdCancel")->click();
        // Cancelling a palette that was never saved returns to an empty list, so Edit and Erase
        // stay disabled.
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_FALSE(control<QPushButton>(d, "cmdErase")->isEnabled());
        EXPECT_TRUE(control<QPushButton>(d, "cmdNew")->isEnabled());
        // A saved palette can be edited; once deleted, editing goes again.
        caller.mark({1});
        startPalette(d, QStringLiteral("Jediná"), QString());
        control<QPushButton>(d, "cmdApply")->click();
        ASSERT_EQ(listed(d), QStringList{QStringLiteral("Jediná")});
        EXPECT_TRUE(edit->isEnabled());
        control<QPushButton>(d, "cmdErase")->click();
        EXPECT_FALSE(edit->isEnabled());
    });
    dialog.ShowSaveData(caller);
    EXPECT_EQ(boxes.count(), 2);  // the offer of a new palette, then the question before deleting
}

TEST_F(SaveFillTest, CloseWhileAddingDiscardsTheNewRow)
{
    const QString file = newDatabase();
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Alfa"), {1});
    }
    useDataFile(file);
    TestCaller caller(1);
    caller.mark({1});
    whileShown([&](QDialog& d) {
        startPalette(d, QStringLiteral("Rozdělaná"), QStringLiteral("x"));
        // OK while adding closes the dialog without saving the pending palette and without asking.
        control<QPushButton>(d, "cmdOK")->click();
        EXPECT_FALSE(d.isVisible());
    });
    dialog.ShowSaveData(caller);

    db::Connection c;
    c.Open(file);
    // Only Alfa is in the file; the unfinished palette was not written.
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillGroup")), 1);
    EXPECT_EQ(boxes.count(), 0);
}

// Whichever engine call of a save fails, an Abort leaves either nothing of the new palette or
// all of it (a palette whose Count equals its fill rows, numbered 0, 1, 2...).
TEST_F(SaveFillTest, SavingIsAllOrNothingWhereverItFails)
{
    TestCaller caller(3);
    caller.mark({1, 2, 3});
    // When counted is set, this run counts every engine call Apply makes and fails none. Otherwise
    // call nth fails with SQLITE_IOERR. Three Aborts are queued so that up to three report boxes
    // get an answer.
    auto saveWithFault = [&](const QString& name, int64_t nth, int64_t* counted) {
        QString file = newDatabase(name);
        useDataFile(file);
        boxes.answer({vb::Abort, vb::Abort, vb::Abort});
        whileShown([&](QDialog& d) {
            startPalette(d, QStringLiteral("Nová"), QStringLiteral("popis"));
            if (counted)
                db::EngineFaults::startCounting();
            else
                db::EngineFaults::failCall(nth, SQLITE_IOERR);
            control<QPushButton>(d, "cmdApply")->click();
            if (counted)
                *counted = db::EngineFaults::calls();
            // Clearing inside the dialog keeps the fault away from the dialog's closing and from
            // the checks that reopen the file.
            db::EngineFaults::clear();
        });
        dialog.ShowSaveData(caller);
        return file;
    };
    int64_t calls = 0;
    saveWithFault(QStringLiteral("count.mdb"), 0, &calls);
    ASSERT_GT(calls, 5);

    // calls is the number of engine calls in one full save of three fills, so the loop fails each
    // call of that save exactly once.
    for (int64_t nth = 1; nth <= calls; ++nth) {
        boxes.clear();
        const QString file = saveWithFault(QStringLiteral("f%1.mdb").arg(nth), nth, nullptr);
        db::Connection c;
        c.Open(file);
        db::Recordset group;
        group.Open(QStringLiteral("SELECT * FROM TFillGroup"), c);
        const int fills = rows(c, QStringLiteral("SELECT * FROM TFillElementParameter"));
        // No group means nothing was written, and a fill without its group would break the
        // all-or-nothing rule.
        if (group.RecordCount() == 0) {
            EXPECT_EQ(fills, 0) << "call " << nth;
            continue;
        }
        ASSERT_EQ(group.RecordCount(), 1) << "call " << nth;
        // Count must equal the number of fills, and every fill's OrderNumber must be below that
        // count; with three fills, every OrderNumber falls in 0..2.
        EXPECT_EQ(group["Count"].toLong(), fills) << "call " << nth;
        EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter WHERE OrderNumber < ?"), {fills}), fills)
            << "call " << nth;
    }
}

TEST_F(SaveFillTest, AbortedSaveStaysInTheAddingStateAndSavesOnRetry)
{
    TestCaller caller(2);
    caller.mark({1, 2});
    // How many engine calls a whole save makes, to fail the last one (the commit).
    int64_t calls = 0;
    useDataFile(newDatabase(QStringLiteral("counting.mdb")));
    // The counting run's database is empty, so the new-palette question comes first; No declines
    // it and the test starts the palette itself.
    boxes.answer({vb::No});
    whileShown([&](QDialog& d) {
        startPalette(d, QStringLiteral("Druhý pokus"), QStringLiteral("popis"));
        db::EngineFaults::startCounting();
        control<QPushButton>(d, "cmdApply")->click();
        calls = db::EngineFaults::calls();
    });
    dialog.ShowSaveData(caller);

    // A fresh empty database, matching the state in which the call count was taken, so call number
    // calls falls on the same step.
    const QString file = newDatabase();
    useDataFile(file);
    boxes.clear();
    boxes.answer({vb::No, vb::Abort});  // the offer of the empty database, then the report
    whileShown([&](QDialog& d) {
        startPalette(d, QStringLiteral("Druhý pokus"), QStringLiteral("popis"));
        db::EngineFaults::failCall(calls, SQLITE_IOERR);
        control<QPushButton>(d, "cmdApply")->click();
        db::EngineFaults::clear();
        // Two boxes: the declined new-palette question, then the report of the failed save,
        // answered Abort.
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral(
            "Chyba v modulu \"Tintomatique.frmSaveFill.cmdApply_Click\"...\r\n\r\n"
            "Při ukládání výplní do databáze se vyskytla chyba...\r\n\r\nSystémový popis výjimky:\r\n")));
        {
            db::Connection c;
            c.Open(file);
            // Checked while the dialog is still open: the aborted save left neither a group nor
            // fills in the file.
            EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillGroup")), 0);
            EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter")), 0);
        }
        // The dialog stays in adding mode and keeps both texts. Only Apply differs from kAdding:
        // it is enabled, so the save can be tried again.
        QStringList changed = kAdding;
        changed.replaceInStrings(QStringLiteral("-cmdApply"), QStringLiteral("cmdApply"));
        EXPECT_EQ(states(d), changed);
        EXPECT_EQ(control<QLineEdit>(d, "txtFillGroupName")->text(), QStringLiteral("Druhý pokus"));
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtFillGroupDescription")->toPlainText(), QStringLiteral("popis"));

        // With the fault cleared, the second Apply saves the same palette.
        control<QPushButton>(d, "cmdApply")->click();
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("Druhý pokus")});
    });
    dialog.ShowSaveData(caller);

    db::Connection c;
    c.Open(file);
    db::Recordset group;
    group.Open(QStringLiteral("SELECT * FROM TFillGroup"), c);
    ASSERT_EQ(group.RecordCount(), 1);
    // Count 2 with exactly two fill rows shows the retry saved the palette once, with nothing
    // doubled from the failed attempt.
    EXPECT_EQ(group["Count"].toLong(), 2);
    EXPECT_EQ(group["Description"].toText(), QStringLiteral("popis"));
    EXPECT_EQ(rows(c, QStringLiteral("SELECT * FROM TFillElementParameter")), 2);
}

}  // namespace
