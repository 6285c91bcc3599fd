/*
 * Tests db::Connection, with some Recordset use, against files prepared by the PaletteFiles
 * fixture in its directory m_dir. The cases cover files that are not palette databases, damaged or
 * missing files, SQLite files with other tables, foreign keys, bound parameters, use after Close,
 * and engine faults. Faults are injected by EngineFaults, which counts engine calls and makes the
 * nth one return a chosen SQLite code. A check that recurs throughout: a failed open leaves the
 * connection at State 0 and the file's bytes as they were.
 */
#include "support/PaletteFiles.h"

#include "common/db/Engine.h"
#include "support/EngineFaults.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

using ConnectionTest = PaletteFiles;

// A file that is no palette database: opening fails with a description naming the file and
// what it is, the connection stays closed and the file is left exactly as it was.
struct ForeignFile {
    const char* name;
    QByteArray bytes;
    // A fragment that the error description must contain, given as UTF-8.
    const char* described;
};

TEST_F(ConnectionTest, ForeignFilesFailClearlyAndStayUnchanged)
{
    // The cases are an empty file, plain text, a 20-byte header of another database format
    // followed by zeros, and a lone 16-byte SQLite header.
    const ForeignFile cases[] = {
        {"empty.mdb", QByteArray(), "je prázdný"},
        {"text.mdb", QByteArray("Toto je obyčejný text, ne databáze.\n").repeated(10), "není databází SQLite"},
        {"access.mdb", QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(200, '\0'), "databáze Access"},
        {"short.mdb", QByteArray("SQLite format 3\0", 16), "není databází SQLite"},
    };
    for (const ForeignFile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeFile(m_dir, QLatin1String(c.name), c.bytes);
        db::Connection connection;
        try {
            connection.Open(file);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), db::DbErr::NotADatabase);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.described))) << e.what();
            EXPECT_TRUE(e.description().contains(file));
        }
        // State 0 means closed.
        EXPECT_EQ(connection.State(), 0);
        EXPECT_EQ(readFile(file), c.bytes);
    }
    // Nothing but the files written here (no journal, no new database).
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(ConnectionTest, DamagedDatabaseFailsAtOpenAndStaysUnchanged)
{
    QByteArray bytes = readFile(newDatabase());
    // Keep the header, wreck the schema page.
    for (int i = 100; i < 4096; ++i)
        bytes[i] = char(0xA5);
    // The first 100 bytes, the SQLite file header, are kept, so the file is still recognised;
    // bytes 100 to 4095 are overwritten.
    const QString file = writeFile(m_dir, QStringLiteral("damaged.mdb"), bytes);
    db::Connection connection;
    // Here only the exception type is checked, not its number or text.
    EXPECT_THROW(connection.Open(file), Error);
    EXPECT_EQ(connection.State(), 0);
    EXPECT_EQ(readFile(file), bytes);
}

TEST_F(ConnectionTest, OpeningAMissingPathCreatesNothing)
{
    db::Connection connection;
    // The three paths are a file that does not exist, an empty path and a file in a directory that
    // does not exist. Each must fail with FileNotFound and create nothing.
    for (const QString& missing : {path(QStringLiteral("none.mdb")), QString(), path(QStringLiteral("no/dir/x.mdb"))}) {
        try {
            connection.Open(missing);
            ADD_FAILURE() << "opened " << missing.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrNo::FileNotFound);
        }
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // The directory stays empty, so no journal or database file was created.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(ConnectionTest, SqliteFileWithoutOurTablesFailsAtTheFirstQuery)
{
    const QString file = path(QStringLiteral("other.mdb"));
    {
        db::Connection other;
        // The other connection goes out of scope at the closing brace and closes there, before the
        // file is reopened below.
        other.Create(file);
        other.Execute(QStringLiteral("CREATE TABLE Something (x)"));
    }
    db::Connection connection;
    // Opening succeeds because the file is a readable SQLite database. The missing palette table
    // is found only by the query.
    connection.Open(file);
    db::Recordset rs;
    try {
        rs.Open(QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name"), connection);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("no such table: TFillGroup"))) << e.what();
    }
    // A failed recordset Open leaves the recordset closed.
    EXPECT_EQ(rs.State(), 0);
}

TEST_F(ConnectionTest, ForeignKeysAreEnforcedOnEveryConnection)
{
    const QString file = newDatabase();
    // addFill(connection, 999, 0) is refused on each of two fresh connections to the same file.
    for (int round = 0; round < 2; ++round) {
        db::Connection connection;
        connection.Open(file);
        EXPECT_THROW(addFill(connection, 999, 0), Error);
    }
}

TEST_F(ConnectionTest, ValuesAreBoundNeverSpliced)
{
    db::Connection connection;
    connection.Open(newDatabase());
    const QString hostile = QStringLiteral("x'); DROP TABLE TFillGroup; --");
    // The name is cut to 30 characters, the defined size of TFillGroup's Name column.
    const int id = addPalette(connection, hostile.left(30));
    // Execute returns the number of rows changed.
    EXPECT_EQ(connection.Execute(QStringLiteral("UPDATE TFillGroup SET Description = ? WHERE ID = ?"), {hostile, id}),
              1);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TFillGroup WHERE ID = ?"), connection, db::LockType::ReadOnly, {id});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Description"].toText(), hostile);
    // A second statement in one call is refused rather than run.
    EXPECT_THROW(connection.Execute(QStringLiteral("DELETE FROM TFillGroup; DELETE FROM TFillGroup")), Error);
    // The update changes exactly one row, so the table still holds its single palette after both
    // the quoted value and the refused call.
    EXPECT_EQ(connection.Execute(QStringLiteral("UPDATE TFillGroup SET Count = 1")), 1);
}

TEST_F(ConnectionTest, RecordsetOfAClosedConnectionAnswersWithAnError)
{
    db::Connection connection;
    connection.Open(newDatabase());
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TFillGroup"), connection, db::LockType::Optimistic);
    connection.Close();
    // AddNew and the field assignment still work once the connection is closed; the error comes
    // only when Update reaches the engine.
    rs.AddNew();
    rs["Name"] = QStringLiteral("Moře");
    try {
        rs.Update();
        ADD_FAILURE() << "updated";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), db::DbErr::ObjectClosed);
    }
    EXPECT_THROW(connection.Execute(QStringLiteral("SELECT 1")), Error);
}

// An engine call that fails (busy, disk full, I/O error) at any point of an insert is a clean
// error: the row is either written completely or not at all, and the recordset keeps its edit.
TEST_F(ConnectionTest, FailingEngineCallsAreCleanErrors)
{
    db::Connection connection;
    connection.Open(newDatabase());
    const int id = addPalette(connection, QStringLiteral("Les"));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TFillGroup"), connection, db::LockType::Optimistic);

    // Counts the engine calls made by one successful insert, then deletes that row so only the
    // first palette remains.
    db::EngineFaults::startCounting();
    rs.AddNew();
    rs["Name"] = QStringLiteral("Pokus");
    rs.Update();
    const int64_t callsOfAnUpdate = db::EngineFaults::calls();
    // Requires more than two calls, so the loop below fails the insert at several different
    // points.
    ASSERT_GT(callsOfAnUpdate, 2);
    rs.Delete();

    // Each code is injected at each call position of an insert. SQLITE_FULL maps to DiskFull,
    // SQLITE_BUSY to Locked, and SQLITE_IOERR to DatabaseError.
    for (const int code : {SQLITE_BUSY, SQLITE_FULL, SQLITE_IOERR}) {
        for (int64_t nth = 1; nth <= callsOfAnUpdate; ++nth) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", call " << nth);
            rs.AddNew();
            rs["Name"] = QStringLiteral("Pokus");
            db::EngineFaults::failCall(nth, code);
            try {
                rs.Update();
                ADD_FAILURE() << "no failure";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(),
                          code == SQLITE_FULL       ? ErrNo::DiskFull
                              : code == SQLITE_BUSY ? db::DbErr::Locked
                                                    : ErrNo::DatabaseError);
                EXPECT_FALSE(e.description().isEmpty());
            }
            // The injection is cleared before checking, so the verifying queries run normally.
            db::EngineFaults::clear();
            // The failed Update keeps the recordset in Add mode; CancelUpdate then drops the edit.
            EXPECT_EQ(rs.editMode(), db::EditMode::Add);
            rs.CancelUpdate();
            db::Recordset check;
            check.Open(QStringLiteral("SELECT * FROM TFillGroup"), connection);
            // Only the palette added before the loop is present, so no failed insert left a row
            // behind.
            EXPECT_EQ(check.RecordCount(), 1);
            EXPECT_EQ(check["ID"].toLong(), id);
        }
    }
    // The connection still works afterwards.
    rs.AddNew();
    rs["Name"] = QStringLiteral("Pokus");
    rs.Update();
    // The count is 2: the original palette plus this insert.
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(ConnectionTest, FailingOpenLeavesTheConnectionClosed)
{
    const QString file = newDatabase();
    const QByteArray before = readFile(file);
    // Each of the first four engine calls of Open is failed in turn, each time on a new
    // connection.
    for (int64_t nth = 1; nth <= 4; ++nth) {
        db::Connection connection;
        db::EngineFaults::failCall(nth, SQLITE_IOERR);
        EXPECT_THROW(connection.Open(file), Error);
        db::EngineFaults::clear();
        EXPECT_EQ(connection.State(), 0);
    }
    // None of the failed opens changed the file.
    EXPECT_EQ(readFile(file), before);
}

}  // namespace
