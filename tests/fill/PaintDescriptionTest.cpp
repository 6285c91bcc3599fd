// The palette database keeps the descriptions behind the paint keys its rows name.
#include "support/PaletteFiles.h"

#include "common/db/Statement.h"
#include "common/services/PaintLibrary.h"
#include "fill/CFill.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/HostApplication.h"
#include "support/ScriptedMessageBoxes.h"

#include <QCryptographicHash>
#include <QUuid>

namespace {

// A gradient description no other test has seen (the library lives as long as the program).
QString freshDescription()
{
    // Six characters of a random UUID make the colour, so each call gives a description, and thus
    // a key, the process-wide library has not seen.
    const QString colour = QStringLiteral("#%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(6));
    // Three stops, which the paint loaded by the host must have.
    return QStringLiteral(
               "<linearGradient id=\"%ID%\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\"%1\"/>"
               "<stop offset=\"0.5\" stop-color=\"#ffffff\"/><stop offset=\"1\" "
               "stop-color=\"#000000\"/></linearGradient>")
        .arg(colour);
}

// A user-texture set naming the given key or file. All other fields stay at their defaults.
FillParameters paintTexture(const QString& key)
{
    FillParameters p;
    p.Visible = -1;
    p.Type = word::fill::Textured;
    p.TextureType = word::fill::UserDefinedTexture;
    p.TextureName = key;
    return p;
}

class PaintDescriptionTest : public PaletteFiles {
protected:
    void SetUp() override
    {
        connection.Open(newDatabase());
        palette = addPalette(connection, QStringLiteral("Přechody"));
    }
    // Unlike the other palette tests, this save leaves FillPreview unset.
    bool save(CFill& fill)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter"), connection,
                db::LockType::Optimistic);
        rs.AddNew();
        if (!fill.FillToRecordset(rs)) {
            rs.CancelBatch();
            return false;
        }
        rs["GroupID"] = palette;
        rs["OrderNumber"] = 0;
        rs.UpdateBatch();
        return true;
    }
    QString stored(const QString& key)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT Description FROM TPaintDescription WHERE PaintKey = ?"), connection,
                db::LockType::ReadOnly, {key});
        // An empty text when no row holds the key.
        return rs.Eof() ? QString() : rs["Description"].toText();
    }
    void readFirstRow(CFill& fill)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter WHERE GroupID = ?"), connection,
                db::LockType::ReadOnly, {palette});
        fill.FillFromRecordset(rs);
    }

    ScriptedMessageBoxes boxes;
    db::Connection connection;
    int palette = 0;
};

// RememberPaint registers the description. Saving twice must still leave exactly one
// TPaintDescription row.
TEST_F(PaintDescriptionTest, SavingARowOfAPaintStoresItsDescriptionOnce)
{
    const QString description = freshDescription();
    RememberPaint(description);
    const QString key = PaintKey(description);
    CFill fill;
    fill.NewSet() = paintTexture(key);
    ASSERT_TRUE(save(fill));
    ASSERT_TRUE(save(fill));
    EXPECT_EQ(stored(key), description);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS n FROM TPaintDescription"), connection);
    EXPECT_EQ(rs["n"].toLong(), 1);
    // A texture file's name stores nothing.
    fill.NewSet() = paintTexture(QStringLiteral("/tmp/dlaždice.png"));
    ASSERT_TRUE(save(fill));
    // Reruns the count after a save whose texture is a file name.
    rs.Requery();
    EXPECT_EQ(rs["n"].toLong(), 1);
    EXPECT_EQ(boxes.count(), 0);
}

// The description is put only in the database. Reading a row registers it in the library, so a
// host with drawing parts can load the key as a paint with three stops.
TEST_F(PaintDescriptionTest, ReadingARowMakesItsPaintKnownToTheHost)
{
    // A palette written elsewhere: the description is only in the database.
    const QString description = freshDescription();
    const QString key = PaintKey(description);
    connection.Execute(QStringLiteral(
        "CREATE TABLE TPaintDescription (PaintKey TEXT NOT NULL PRIMARY KEY, Description TEXT NOT NULL)"));
    connection.Execute(QStringLiteral("INSERT INTO TPaintDescription VALUES (?, ?)"), {key, description});
    CFill writer;
    writer.NewSet() = paintTexture(key);
    ASSERT_TRUE(save(writer));
    // Saving a row with a key the library does not know does not make that key known.
    ASSERT_TRUE(PaintDescription(key).isEmpty());

    CFill reader;
    readFirstRow(reader);
    EXPECT_EQ(reader.NewSet().TextureName, key);
    EXPECT_EQ(PaintDescription(key), description);
    auto app = host::HostApplication::create(host::WithDrawingParts());
    const auto texture = app->loadTexture(key);
    ASSERT_TRUE(texture && texture->paint);
    EXPECT_EQ(texture->fileName, key);
    EXPECT_EQ(texture->paint->stops.size(), 3);
    EXPECT_EQ(boxes.count(), 0);
}

// Without the table, saving creates none and reading leaves the key unknown. A stored description
// whose key does not match is refused too, and loading the key throws.
TEST_F(PaintDescriptionTest, AnOlderDatabaseOrAWrongDescriptionLeavesTheKeyUnknown)
{
    const QString description = freshDescription();
    const QString key = PaintKey(description);
    CFill writer;
    writer.NewSet() = paintTexture(key);
    ASSERT_TRUE(save(writer));  // nothing known, so no table is made
    CFill reader;
    readFirstRow(reader);
    EXPECT_EQ(reader.NewSet().TextureName, key);
    EXPECT_TRUE(PaintDescription(key).isEmpty());
    // A description that is not what its key says is not taken.
    connection.Execute(QStringLiteral(
        "CREATE TABLE TPaintDescription (PaintKey TEXT NOT NULL PRIMARY KEY, Description TEXT NOT NULL)"));
    // A second fresh description has a different PaintKey, so this row's description does not fit
    // key.
    connection.Execute(QStringLiteral("INSERT INTO TPaintDescription VALUES (?, ?)"), {key, freshDescription()});
    readFirstRow(reader);
    EXPECT_TRUE(PaintDescription(key).isEmpty());
    auto app = host::HostApplication::create(host::WithDrawingParts());
    EXPECT_THROW(app->loadTexture(key), Error);
    EXPECT_EQ(boxes.count(), 0);
}

}  // namespace

// Keys are stored in palette databases: they must stay the first half of the description's
// SHA-256, whatever computes it, for texts of every length a hash pads differently.
TEST(PaintKeyTest, IsTheFirstHalfOfTheDescriptionsSha256)
{
    // A fixed case pins the format: the prefix followed by 32 hex digits, which are 16 digest
    // bytes.
    EXPECT_EQ(PaintKey(QByteArray("abc")), QStringLiteral("paint:ba7816bf8f01cfea414140de5dae2223"));
    // 55, 56 and 63 to 65 lie around SHA-256's 64-byte block and the point where its length
    // padding needs another block. 0 covers the empty text and 8191 a long text spanning many
    // blocks.
    for (const int length : {0, 1, 55, 56, 63, 64, 65, 8191}) {
        QByteArray text(length, 'x');
        for (int i = 0; i < length; ++i)
            text[i] = char('a' + i * 7 % 26);
        const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
        // The first 16 of the 32 digest bytes, as lowercase hex.
        EXPECT_EQ(PaintKey(text), QStringLiteral("paint:") + QString::fromLatin1(digest.left(16).toHex())) << length;
    }
}
