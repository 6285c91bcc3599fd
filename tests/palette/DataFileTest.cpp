// Connecting and making palette databases: a database another program holds locked is
// reported as busy (Retry connects once the lock is gone), and a new database gets the
// extension its filter names.
#include "PaletteDialogs.h"

#include "palette/frmLoadFill.h"
#include "palette/frmSaveFill.h"

#include <QListWidget>
#include <QPushButton>
#include <sqlite3.h>

namespace {

// Another program's write transaction on a database file, held until released.
class ForeignLock {
public:
    explicit ForeignLock(const QString& file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE; UPDATE TFillGroup SET Name = Name", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~ForeignLock() { release(); }
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

// Scripted boxes that run something when a box is shown (the other program lets go).
class BoxesThen : public ScriptedMessageBoxes {
public:
    int show(const QString& text, int style, const QString& title) override
    {
        const int answer = ScriptedMessageBoxes::show(text, style, title);
        if (then) {
            then();
            then = nullptr;
        }
        return answer;
    }
    std::function<void()> then;
};

class DataFileTest : public PaletteDialogTest {
protected:
    // The report about a locked database: Czech, busy, with Retry; never the invalid-file box.
    static void expectBusyReport(const ScriptedMessageBoxes::Box& box)
    {
        EXPECT_TRUE(box.text.contains(QStringLiteral("zamčená"))) << qPrintable(box.text);
        EXPECT_FALSE(box.text.contains(QStringLiteral("-2147467259"))) << qPrintable(box.text);
        EXPECT_FALSE(box.text.contains(QStringLiteral("locked"))) << qPrintable(box.text);
        EXPECT_EQ(box.title, QStringLiteral("Chyba č. 3218"));
        EXPECT_EQ(box.buttons(), vb::AbortRetryIgnore);
    }
};

}  // namespace

TEST_F(DataFileTest, ALockedDatabaseIsReportedBusyAndRetryConnectsOnceItIsFree)
{
    const QString file = newDatabase();
    const QString shownFirst = newDatabase(QStringLiteral("jina.mdb"));
    {
        db::Connection c;
        c.Open(file);
        palette(c, QStringLiteral("Duha"), {1, 2});
        db::Connection o;
        o.Open(shownFirst);
        palette(o, QStringLiteral("Jiná"), {3});
    }
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form == 0 ? "loading palettes" : "saving a palette");
        useDataFile(shownFirst);
        ForeignLock lock(file);
        BoxesThen boxes;
        boxes.answer({vb::Retry, vb::Retry});
        boxes.then = [&] { lock.release(); };  // on the first report: the other program finishes
        files.answer({file});
        TestCaller caller(1);
        QStringList shown;
        frmLoadFill load;
        frmSaveFill save;
        whileShown([&](QDialog& d) {
            control<QPushButton>(d, "cmdConnectDataFile")->click();
            shown = listed(d);
        });
        if (form == 0)
            load.ShowReadData(caller);
        else
            save.ShowSaveData(caller);
        ASSERT_EQ(boxes.count(), 1);
        expectBusyReport(boxes.last());
        EXPECT_EQ(shown, QStringList{QStringLiteral("Duha")});
        EXPECT_EQ(form == 0 ? load.DataFile() : save.DataFile(), file);
    }
}

TEST_F(DataFileTest, ANewDatabaseNamedWithoutItsExtensionGetsIt)
{
    files.answer({path(QStringLiteral("nove palety"))});
    boxes.answer({vb::OK, vb::No});  // the not-found box at the default path, then no palette yet
    TestCaller caller(1);
    frmSaveFill dialog;
    whileShown([&](QDialog& d) { control<QPushButton>(d, "cmdMakeDataFile")->click(); });
    dialog.ShowSaveData(caller);
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].overwrite, FileDialogRequest::Overwrite::CallerAsks)
        << "the dialog asks about replacing itself";
    const QString made = path(QStringLiteral("nove palety.mdb"));
    EXPECT_TRUE(QFileInfo(made).isFile());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nove palety"))));
    EXPECT_EQ(dialog.DataFile(), made);
}
