#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "fill/CFill.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <QFile>

// The database the build puts beside the module: palettes whose stored Count matches their
// fill rows, every row readable as a fill, and the file left unchanged by reading it.
TEST(DefaultPalettes, EveryPaletteLoads)
{
    const QString file = QStringLiteral(TINTO_BINARY_DIR "/Data/fill.mdb");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    ScriptedMessageBoxes boxes;
    {
        db::Connection connection;
        connection.Open(file);
        db::Recordset groups;
        groups.Open(QStringLiteral("SELECT TFillGroup.* From TFillGroup ORDER BY Name"), connection);
        EXPECT_GE(groups.RecordCount(), 3);
        for (; !groups.Eof(); groups.MoveNext()) {
            SCOPED_TRACE(groups["Name"].toText().toStdString());
            db::Recordset fills;
            fills.Open(QStringLiteral("SELECT * FROM TFillElementParameter WHERE GroupID = ? ORDER BY OrderNumber"),
                       connection, db::LockType::ReadOnly, {groups["ID"].Value()});
            EXPECT_EQ(fills.RecordCount(), groups["Count"].toLong());
            for (; !fills.Eof(); fills.MoveNext()) {
                CFill fill;
                fill.FillFromRecordset(fills);
                EXPECT_TRUE(fill.Change());
                EXPECT_EQ(fill.NewSet().Visible, -1);
            }
        }
    }
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
