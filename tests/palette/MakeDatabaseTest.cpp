/*
 * Checks the database that MakeDatabase creates: each table's columns in physical order with their
 * declared types and NOT NULL flags, the indexes, the named foreign key and AUTOINCREMENT, and how
 * the schema treats rows written through an updatable recordset. The last three tests call
 * MakeDatabase and answer its error box through ScriptedMessageBoxes. EngineFaults fails the nth
 * engine call to show that an existing file is left alone, that Abort deletes a half-made file and
 * that Retry reruns the failed step.
 */
#include "support/PaletteFiles.h"

#include "common/db/Engine.h"
#include "support/EngineFaults.h"
#include "support/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

using MakeDatabaseTest = PaletteFiles;

// The fixed start of the text in MakeDatabase's error box. Only this prefix is compared, because
// the system's description of the exception comes after it.
const QString kMessage = QStringLiteral("Chyba v modulu \"Tintomatique.mMakeDatabase.MakeDatabase\"...\r\n\r\n"
                                        "Při vytváření databáze vznikla chyba...\r\n\r\nSystémový popis výjimky:\r\n");

TEST_F(MakeDatabaseTest, ColumnsInTheirPhysicalOrderWithTypesAndNullRules)
{
    db::Connection connection;
    connection.Open(newDatabase());
    struct Expected {
        const char* table;
        QStringList columns;
    };
    const Expected tables[] = {
        {"TFillGroup", {"ID:INTEGER:1", "Name:VARCHAR(30):1", "Description:VARCHAR(255):0", "Count:INT32:0"}},
        {"TFillElementParameter",
         {"ID:INTEGER:1", "GroupID:INT32:1", "OrderNumber:INT32:1", "Visible:INT32:1", "ForeColorRGB:INT32:1",
          "BackColorRGB:INT32:1", "Transparency:FLOAT32:1", "GradientStyle:INT32:1", "GradientColorType:INT32:1",
          "GradientVariant:INT32:1", "GradientDegree:FLOAT32:1", "PresetGradientType:INT32:1", "TextureType:INT32:1",
          "Type:INT32:1", "PresetTexture:INT32:1", "TextureName:VARCHAR(255):0", "Pattern:INT32:1",
          "PictureName:VARCHAR(255):0", "FillPreview:BLOB:0"}},
    };
    for (const Expected& t : tables) {
        db::Recordset info;
        info.Open(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"), connection,
                  db::LockType::ReadOnly, {QLatin1String(t.table)});
        QStringList columns;
        // The first arg() fills %1 and %2 with the name and type texts, and the second fills %3
        // with the integer notnull flag.
        for (; !info.Eof(); info.MoveNext())
            columns << QStringLiteral("%1:%2:%3")
                           .arg(info.Fields(0).toText(), info.Fields(1).toText())
                           .arg(info.Fields(2).toLong());
        EXPECT_EQ(columns, t.columns) << t.table;
    }
    db::Recordset schema;
    // group_concat joins the CREATE text of every schema object into one string. contains() can
    // then find the index names, the named REFERENCES clause and AUTOINCREMENT without knowing
    // which statement holds each one.
    schema.Open(QStringLiteral("SELECT group_concat(sql) FROM sqlite_master"), connection);
    const QString sql = schema.Fields(0).toText();
    for (const char* name :
         {"PIXTFillGroup", "PIXTFillElementParameter", "CONSTRAINT Relace REFERENCES TFillGroup (ID)", "AUTOINCREMENT"})
        EXPECT_TRUE(sql.contains(QLatin1String(name))) << name;
}

// Each rule of the schema, on rows written through a recordset as the dialogs write them.
TEST_F(MakeDatabaseTest, SchemaRules)
{
    db::Connection connection;
    connection.Open(newDatabase());
    db::Recordset groups;
    // An optimistic lock gives an updatable recordset, so AddNew and Update write rows the way the
    // dialogs do.
    groups.Open(QStringLiteral("SELECT * FROM TFillGroup"), connection, db::LockType::Optimistic);

    struct GroupCase {
        const char* what;
        QVariant name;
        QVariant description;
        bool accepted;
    };
    // A name is required, must not be empty and may be at most 30 characters. The accepted
    // 30-character case uses a non-ASCII letter, which takes 60 bytes in UTF-8, so the limit
    // counts characters. A description may be empty but not 256 characters long.
    const GroupCase groupCases[] = {
        {"no name", QVariant(), QVariant(), false},
        {"empty name", QVariant(QString()), QVariant(), false},
        {"31 characters", QVariant(QString(31, QLatin1Char('x'))), QVariant(), false},
        {"30 characters", QVariant(QString(30, QChar(0x0159))), QVariant(), true},
        {"empty description", QVariant(QStringLiteral("Moře")), QVariant(QString()), true},
        {"256-character description", QVariant(QStringLiteral("Hory")), QVariant(QString(256, QLatin1Char('d'))),
         false},
    };
    for (const GroupCase& c : groupCases) {
        SCOPED_TRACE(c.what);
        groups.AddNew();
        // For "no name" the Name field is never assigned, so the NOT NULL rule is tested apart
        // from the empty-string rule.
        if (c.name.isValid())
            groups["Name"] = c.name;
        groups["Description"] = c.description;
        if (c.accepted) {
            EXPECT_NO_THROW(groups.Update());
        } else {
            EXPECT_THROW(groups.Update(), Error);
            // Cancelling the refused row lets the next case begin from its own AddNew.
            groups.CancelUpdate();
        }
    }
    groups.Requery();
    groups.Find(QStringLiteral("Name='Moře'"));
    ASSERT_FALSE(groups.Eof());
    EXPECT_EQ(groups["Description"].Value(), QVariant(QString()));
    // The empty description comes back as an empty string, not as NULL.
    EXPECT_FALSE(groups["Description"].isNull());
    // The ID of the Moře group. It is the GroupID of the fills below, and because this row was
    // inserted last it also holds the largest ID.
    const int palette = groups["ID"].toLong();

    // Fill rows: an orphan is refused; exact halves and quarters survive; empty texts stay
    // empty; no preview is null.
    db::Recordset fills;
    fills.Open(QStringLiteral("SELECT * FROM TFillElementParameter"), connection, db::LockType::Optimistic);
    // Sets every required integer to -1 and the floats to 0.5 and 0.25, which a single-precision
    // float holds exactly, so the compare after Requery can be exact. One field can then be
    // changed afterwards to test one rule.
    auto newFill = [&](const QVariant& group) {
        fills.AddNew();
        fills["GroupID"] = group;
        for (const char* name :
             {"OrderNumber", "Visible", "ForeColorRGB", "BackColorRGB", "GradientStyle", "GradientColorType",
              "GradientVariant", "PresetGradientType", "TextureType", "Type", "PresetTexture", "Pattern"})
            fills[QLatin1String(name)] = -1;
        fills["Transparency"] = 0.5f;
        fills["GradientDegree"] = 0.25f;
        fills["TextureName"] = QString();
        fills["PictureName"] = QStringLiteral("");
    };
    // palette + 100 names no group, so the foreign key refuses the row.
    newFill(palette + 100);
    EXPECT_THROW(fills.Update(), Error);
    fills.CancelUpdate();
    newFill(palette);
    fills["FillPreview"] = QVariant();
    fills.Update();
    newFill(palette);
    fills["ForeColorRGB"] = QVariant();
    EXPECT_THROW(fills.Update(), Error);  // a required number
    fills.CancelUpdate();

    fills.Requery();
    // Only one fill is stored: the orphan and the row without ForeColorRGB were both cancelled.
    ASSERT_EQ(fills.RecordCount(), 1);
    EXPECT_EQ(fills["Transparency"].toSingle(), 0.5f);
    EXPECT_EQ(fills["GradientDegree"].toSingle(), 0.25f);
    EXPECT_EQ(fills["TextureName"].toText(), QString());
    EXPECT_FALSE(fills["PictureName"].isNull());
    EXPECT_TRUE(fills["FillPreview"].isNull());

    // The palette cannot go while it has fills; after its fills it can.
    EXPECT_THROW(groups.Delete(), Error);
    // After Find the current row is still Moře. The refused delete leaves both accepted groups,
    // the 30-character one and Moře.
    EXPECT_EQ(groups.RecordCount(), 2);
    // With the referring fills removed first, the foreign key no longer blocks deleting the group.
    connection.Execute(QStringLiteral("DELETE FROM TFillElementParameter WHERE (GroupID = ?)"), {palette});
    groups.Delete();
    groups.Requery();
    EXPECT_EQ(groups.RecordCount(), 1);
    // Keys are not reused.
    groups.AddNew();
    groups["Name"] = QStringLiteral("Nová");
    groups.Update();
    // palette was the largest ID, so without AUTOINCREMENT SQLite would give max(rowid) + 1, which
    // equals palette, to the new row. A larger ID shows the key is not handed out again.
    EXPECT_GT(groups["ID"].toLong(), palette);
}

TEST_F(MakeDatabaseTest, ExistingPathIsReportedAndLeftUntouched)
{
    const QByteArray content("Toto je důležitý soubor.");
    // The path already holds a file, so MakeDatabase must refuse to create over it.
    const QString file = writeFile(m_dir, QStringLiteral("fill.mdb"), content);
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Abort});
    EXPECT_FALSE(MakeDatabase(file));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 58"));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
    EXPECT_TRUE(boxes.last().text.startsWith(kMessage)) << boxes.last().text.toStdString();
    // The bytes are unchanged, so the refusal came before anything was written to the file.
    EXPECT_EQ(readFile(file), content);
}

TEST_F(MakeDatabaseTest, AbortAfterAFailedStepRemovesTheHalfMadeFile)
{
    const QString file = path(QStringLiteral("half.mdb"));
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Abort});
    // The file is created and opened by the first 5 engine calls; the 7th is the step of the
    // first table (prepare, step).
    db::EngineFaults::failCall(7, SQLITE_FULL);
    EXPECT_FALSE(MakeDatabase(file));
    // Clearing the fault right after the call keeps it away from later engine use in this test.
    db::EngineFaults::clear();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 61"));
    EXPECT_FALSE(QFileInfo::exists(file));
    // Checking the whole directory catches any other file left beside the database, not only the
    // database path.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(MakeDatabaseTest, RetryRepeatsTheFailedStep)
{
    const QString file = path(QStringLiteral("retry.mdb"));
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Retry});
    // Retry is the only answer queued, so the one box must be enough: the rerun of the failed step
    // has to succeed.
    db::EngineFaults::failCall(9, SQLITE_BUSY);  // during the second table
    EXPECT_TRUE(MakeDatabase(file));
    db::EngineFaults::clear();
    EXPECT_EQ(boxes.count(), 1);
    db::Connection connection;
    connection.Open(file);
    db::Recordset rs;
    // Opening TFillElementParameter shows that the table whose creation failed once exists after
    // the retry.
    EXPECT_NO_THROW(rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter"), connection));
}

}  // namespace
