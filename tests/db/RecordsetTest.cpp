/*
 * Tests db::Recordset on a fresh palette database. The fixture adds three palettes, Zima, Jaro and
 * Léto, and stores their ids in insertion order. openGroups selects TFillGroup ordered by Name, so
 * rows come as Jaro, Léto, Zima. The tests cover navigation over the static snapshot, field
 * metadata, null conversion, Find criteria, edits through AddNew, Update, CancelUpdate, Delete and
 * Requery, the WillChangeField signal, type checks on assignment, read-only refusals, batch
 * updates and a failed reopen.
 */
#include "support/PaletteFiles.h"

#include "common/db/Engine.h"

namespace {

class RecordsetTest : public PaletteFiles {
protected:
    void SetUp() override
    {
        connection.Open(newDatabase());
        // Zima gets a description, Jaro none (null) and Léto an empty one; the null test relies on
        // this difference.
        ids[0] = addPalette(connection, QStringLiteral("Zima"), QStringLiteral("studené"));
        ids[1] = addPalette(connection, QStringLiteral("Jaro"));
        ids[2] = addPalette(connection, QStringLiteral("Léto"), QStringLiteral(""));
    }

    // The default Optimistic lock allows edits; the tests that must refuse changes pass ReadOnly.
    void openGroups(db::LockType lock = db::LockType::Optimistic)
    {
        rs.Open(QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name"), connection, lock);
    }

    // Declared before rs, so the recordset is destroyed before its connection.
    db::Connection connection;
    db::Recordset rs;
    // ids[0] is Zima, ids[1] Jaro and ids[2] Léto: insertion order, not query order.
    int ids[3] = {};
};

TEST_F(RecordsetTest, StaticSnapshotWalksInQueryOrder)
{
    openGroups(db::LockType::ReadOnly);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    QStringList names;
    while (!rs.Eof()) {
        names << rs["Name"].toText();
        rs.MoveNext();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Jaro"), QStringLiteral("Léto"), QStringLiteral("Zima")}));
    // Both moving on and reading a field fail once the cursor is at EOF.
    EXPECT_THROW(rs.MoveNext(), Error);
    EXPECT_THROW(rs["Name"].Value(), Error);  // no current row at EOF
    // The snapshot does not see rows added behind its back until Requery.
    addPalette(connection, QStringLiteral("Podzim"));
    EXPECT_EQ(rs.RecordCount(), 3);
    // Requery reloads the rows and returns to the first one, Jaro.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Jaro"));
}

TEST_F(RecordsetTest, EmptyRecordsetIsBofAndEofAndMoveFirstFails)
{
    // Zima has no fill rows, so the recordset is empty.
    rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter WHERE GroupID = ?"), connection, db::LockType::ReadOnly,
            {ids[0]});
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveFirst(), Error);
    // The fields are known even without rows.
    EXPECT_EQ(rs.FieldCount(), 19);
}

TEST_F(RecordsetTest, FieldsByNameAndPositionWithTypes)
{
    openGroups();
    // Field names are looked up without regard to case: "id" finds ID.
    EXPECT_EQ(rs.Fields(0).Name(), QStringLiteral("ID"));
    EXPECT_EQ(rs.Fields(0).Value(), rs.Fields(QStringLiteral("id")).Value());
    // Field 1 is Name: 30 wide and not nullable, while Description is 255 wide and nullable.
    EXPECT_EQ(rs.Fields(1).Type(), db::FieldType::VarWChar);
    EXPECT_EQ(rs.Fields(1).DefinedSize(), 30);
    EXPECT_FALSE(rs.Fields(1).Nullable());
    EXPECT_EQ(rs["Description"].DefinedSize(), 255);
    EXPECT_TRUE(rs["Description"].Nullable());
    EXPECT_EQ(rs["Count"].Type(), db::FieldType::Integer);
    EXPECT_EQ(rs["ID"].Value().typeId(), QMetaType::Int);
    // TFillGroup has four fields, so index 4 is out of range.
    EXPECT_THROW(rs.Fields(4), Error);
    try {
        rs.Fields(QStringLiteral("Barva"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), db::DbErr::ItemNotFound);
    }
}

TEST_F(RecordsetTest, NullRaisesOnConversionToNumberOrText)
{
    openGroups();  // Jaro: no description, no count
    EXPECT_TRUE(rs["Description"].isNull());
    // The unary plus turns each captureless lambda into a function pointer, so both share one type
    // in the initializer list.
    for (auto read : {+[](db::Field f) { f.toText(); }, +[](db::Field f) { f.toLong(); }}) {
        try {
            read(rs["Description"]);
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrNo::InvalidUseOfNull);
        }
    }
    // A null Count fails on conversion to a single-precision number as well.
    EXPECT_THROW(rs["Count"].toSingle(), Error);
    rs.MoveNext();  // Léto: an empty description is a text, not null
    EXPECT_EQ(rs["Description"].toText(), QString());
    EXPECT_FALSE(rs["Description"].isNull());
}

TEST_F(RecordsetTest, FindSearchesForwardFromTheCurrentRow)
{
    openGroups();
    // Find starts at the current row, which is included in the search.
    rs.MoveFirst();
    rs.Find(QStringLiteral("ID=%1").arg(ids[0]));
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Zima"));
    // Forward only: Jaro lies behind the cursor now.
    rs.Find(QStringLiteral("ID=%1").arg(ids[1]));
    // No later row matches, so the cursor ends at EOF.
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    // Text comparison ignores case, so 'léto' matches Léto.
    rs.Find(QStringLiteral("Name = 'léto'"));
    EXPECT_EQ(rs["ID"].toLong(), ids[2]);
    // With 1 as the second argument, the search starts at the next row.
    rs.Find(QStringLiteral("Name = 'léto'"), 1);  // skipping the current row
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    // Starting at Jaro, the first row whose name differs is Léto.
    rs.Find(QStringLiteral("Name <> 'Jaro'"));
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Léto"));
    rs.MoveFirst();
    // From Jaro, the first row whose ID is greater than Jaro's is Léto, added last.
    rs.Find(QStringLiteral("ID > %1").arg(ids[1]));
    EXPECT_EQ(rs["ID"].toLong(), ids[2]);
    // A criterion is read, never handed to the engine.
    for (const char* bad : {"ID=1 OR 1=1", "ID=", "Name = 'x' ; DROP TABLE TFillGroup", "ID==1"})
        EXPECT_THROW(rs.Find(QLatin1String(bad)), Error) << bad;
    // A column the recordset does not have is an error.
    EXPECT_THROW(rs.Find(QStringLiteral("Barva=1")), Error);
}

TEST_F(RecordsetTest, AddNewUpdateGivesTheNewId)
{
    openGroups();
    rs.MoveNext();
    rs.AddNew();
    EXPECT_EQ(rs.editMode(), db::EditMode::Add);
    EXPECT_FALSE(rs.Eof());
    // The new row's ID stays null until Update writes it.
    EXPECT_TRUE(rs["ID"].isNull());
    rs["Name"] = QStringLiteral("Podzim");
    rs["Count"] = 7;
    rs.Update();
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    // The new ID is greater than the largest of the three earlier ids.
    EXPECT_GT(rs["ID"].toLong(), ids[2]);
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Podzim"));
    EXPECT_EQ(rs.RecordCount(), 4);
    // Appended at the end of the snapshot until the next requery.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(RecordsetTest, EditModeCancelUpdateAndRowsThatGoBackToTheirPlace)
{
    openGroups();
    rs.MoveNext();  // Léto
    // Assigning a field starts an InProgress edit, and the field reads back its new value straight
    // away.
    rs["Name"] = QStringLiteral("Babí léto");
    EXPECT_EQ(rs.editMode(), db::EditMode::InProgress);
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Babí léto"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Léto"));
    rs.AddNew();
    rs.CancelUpdate();
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Léto"));  // back on the row current before AddNew
    // Cancelling the added row leaves the count at three.
    EXPECT_EQ(rs.RecordCount(), 3);
    // A pending edit is written when the cursor moves.
    rs["Description"] = QStringLiteral("teplé");
    // Moving the cursor writes the pending edit; a separate recordset reads Léto's row to confirm
    // it.
    rs.MoveNext();
    db::Recordset check;
    check.Open(QStringLiteral("SELECT Description FROM TFillGroup WHERE ID = ?"), connection, db::LockType::ReadOnly,
               {ids[2]});
    EXPECT_EQ(check["Description"].toText(), QStringLiteral("teplé"));
}

TEST_F(RecordsetTest, WillChangeFieldComesOnceBeforeTheFirstChangeOfARow)
{
    openGroups();
    QList<int> notified;
    QString nameWhenNotified;
    // The signal gives the field index. The handler reads Name to see whether the value has
    // already changed at that moment.
    QObject::connect(&rs, &db::Recordset::WillChangeField, [&](int field) {
        notified << field;
        nameWhenNotified = rs["Name"].Value().toString();
    });
    rs["Description"] = QStringLiteral("a");
    rs["Name"] = QStringLiteral("Jaro 2");
    // Two changes to the same row give one notification, carrying index 2 (Description), the first
    // field changed.
    EXPECT_EQ(notified, QList<int>{2});
    EXPECT_EQ(nameWhenNotified, QStringLiteral("Jaro"));  // before the change
    rs.Update();
    rs["Name"] = QStringLiteral("Jaro 3");
    // After Update, a new change to the row notifies again.
    EXPECT_EQ(notified.size(), 2);
    rs.CancelUpdate();
    rs.AddNew();
    rs["Name"] = QStringLiteral("Nová");
    rs["Description"] = QStringLiteral("b");
    // A new row from AddNew notifies once, even though two fields are set.
    EXPECT_EQ(notified.size(), 3);
    // A value the column cannot take is refused before any notification.
    rs.CancelUpdate();
    // A text that does not convert to a number is refused without raising the signal.
    EXPECT_THROW(rs["Count"] = QStringLiteral("mnoho"), Error);
    EXPECT_EQ(notified.size(), 3);
}

TEST_F(RecordsetTest, ValuesAreCheckedAgainstTheColumnType)
{
    openGroups();
    struct Case {
        const char* field;
        QVariant value;
        int32_t number;  // 0: accepted
    };
    // 1 << 31 is 2147483648, one past the 32-bit range, while -2147483648 fits exactly. "12"
    // converts, 2.5 becomes 2, byte arrays are refused, and ID cannot be written.
    const Case cases[] = {
        {"Count", QVariant(qlonglong(1) << 31), ErrNo::Overflow},
        {"Count", QVariant(-2147483648LL), 0},
        {"Count", QVariant(QStringLiteral("12")), 0},
        {"Count", QVariant(2.5), 0},  // rounds to 2, ties to even
        {"Count", QVariant(QByteArray("x")), ErrNo::TypeMismatch},
        {"Name", QVariant(QByteArray("x")), ErrNo::TypeMismatch},
        {"ID", QVariant(5), db::DbErr::ReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            rs[QLatin1String(c.field)] = c.value;
            EXPECT_EQ(c.number, 0);
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    // Count holds 2, the last value accepted.
    EXPECT_EQ(rs["Count"].toLong(), 2);
    rs.CancelUpdate();
}

TEST_F(RecordsetTest, ReadOnlyRecordsetRefusesChanges)
{
    openGroups(db::LockType::ReadOnly);
    EXPECT_THROW(rs["Name"] = QStringLiteral("x"), Error);
    EXPECT_THROW(rs.AddNew(), Error);
    EXPECT_THROW(rs.Delete(), Error);
    // The refused calls leave no edit pending.
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
}

TEST_F(RecordsetTest, DeleteAndRequery)
{
    openGroups();
    rs.MoveNext();  // Léto
    // After the delete, the cursor moves on to the next row, Zima.
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Zima"));
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 2);
    // After Requery, the cursor is back on the first row, Jaro.
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Jaro"));
    // Requery discards a pending edit and starts from the first row.
    rs.MoveNext();
    rs["Name"] = QStringLiteral("Mráz");
    rs.Requery();
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    // Zima keeps its name, so the pending rename to Mráz was never written.
    rs.Find(QStringLiteral("ID=%1").arg(ids[0]));
    EXPECT_EQ(rs["Name"].toText(), QStringLiteral("Zima"));
}

TEST_F(RecordsetTest, UpdateBatchWritesAndCancelBatchDiscards)
{
    db::Recordset fills;
    fills.Open(QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter"), connection,
               db::LockType::Optimistic);
    // Each new row gets all of these columns: eleven integer columns set to 1, two fractional
    // ones, Zima's GroupID and the given OrderNumber.
    auto fillRow = [&](int order) {
        fills.AddNew();
        for (const char* name :
             {"Visible", "ForeColorRGB", "BackColorRGB", "GradientStyle", "GradientColorType", "GradientVariant",
              "PresetGradientType", "TextureType", "Type", "PresetTexture", "Pattern"})
            fills[QLatin1String(name)] = 1;
        fills["Transparency"] = 0.5f;
        fills["GradientDegree"] = 0.25f;
        fills["GroupID"] = ids[0];
        fills["OrderNumber"] = order;
    };
    fillRow(0);
    fills.UpdateBatch();
    fillRow(1);
    // The first row is written by UpdateBatch and the second dropped by CancelBatch, so Requery
    // finds one row.
    fills.CancelBatch();
    EXPECT_EQ(fills.editMode(), db::EditMode::None);
    fills.Requery();
    EXPECT_EQ(fills.RecordCount(), 1);
    // A failed update keeps the edit so that the caller can cancel it.
    fillRow(2);
    // A GroupID of 99999 makes UpdateBatch fail, yet the row stays in Add mode so that CancelBatch
    // can drop it.
    fills["GroupID"] = 99999;
    EXPECT_THROW(fills.UpdateBatch(), Error);
    EXPECT_EQ(fills.editMode(), db::EditMode::Add);
    fills.CancelBatch();
    fills.Requery();
    EXPECT_EQ(fills.RecordCount(), 1);
}

TEST_F(RecordsetTest, FailedOpenKeepsTheRecordsetClosed)
{
    openGroups();
    // Reopening an open recordset with a failing query leaves it closed rather than on its old
    // rows, so RecordCount then throws.
    EXPECT_THROW(rs.Open(QStringLiteral("SELECT * FROM Nic"), connection), Error);
    EXPECT_EQ(rs.State(), 0);
    EXPECT_THROW(rs.RecordCount(), Error);
}

}  // namespace
