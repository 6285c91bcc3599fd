// A fill's preview picture in the palette database: written and read back, bitmaps, empty
// pictures and bytes that are no picture.
#include "support/PaletteFiles.h"

#include "fill/mDBMakeFillPreview.h"
#include "support/ScriptedMessageBoxes.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

namespace {

// SetUp gives each test a fresh database with one palette and one fill. storedPreview writes a
// value into the FillPreview column and reads it back, so every read in these tests starts from
// what the database returned.
class StoredPreviewTest : public PaletteFiles {
protected:
    void SetUp() override
    {
        // The connection must be open before addPalette and addFill, which both write through it.
        connection.Open(newDatabase());
        palette = addPalette(connection, QStringLiteral("Náhledy"));
        addFill(connection, palette, 0);
    }

    // The preview column of the one fill row, holding value.
    db::Field storedPreview(const QVariant& value)
    {
        // The value goes through Update and then Requery, so the field that is returned holds what
        // the database kept, not just what was assigned to the recordset.
        rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter"), connection, db::LockType::Optimistic);
        rs["FillPreview"] = value;
        rs.Update();
        rs.Requery();
        return rs["FillPreview"];
    }

    // Blue 81×25 with a yellow 30×10 block at (10,5). A pixel that is lost or moved in the round
    // trip changes the comparison, and each call gives the same picture.
    static Picture sample()
    {
        Picture picture(81, 25, QImage::Format_RGB32);
        picture.fill(QColor(20, 120, 200));
        QPainter painter(&picture);
        painter.fillRect(10, 5, 30, 10, Qt::yellow);
        return picture;
    }

    db::Connection connection;
    db::Recordset rs;
    int palette = 0;
};

TEST_F(StoredPreviewTest, PictureWrittenAndReadBackIsTheSame)
{
    ScriptedMessageBoxes boxes;
    const Picture picture = sample();
    // WritePictureToRS gives the value to store. For a real picture this must be PNG bytes in a
    // QByteArray, not a file.
    const QVariant value = WritePictureToRS(picture);
    ASSERT_EQ(value.typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(value.toByteArray().startsWith("\x89PNG"));
    const Picture back = ReadPictureFromRS(storedPreview(value));
    EXPECT_EQ(back.size(), picture.size());
    // The read picture is compared after conversion to RGB32, since its format need not be the
    // sample's.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
    // A good round trip must not raise any message box.
    EXPECT_EQ(boxes.count(), 0);
    // Nothing was written beside the database.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("fill.mdb")});
}

TEST_F(StoredPreviewTest, BitmapPreviewsAreRead)
{
    // The sample is encoded as BMP in memory and stored directly, without WritePictureToRS, so
    // reading must accept a format that writing never produces.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(sample().save(&buffer, "BMP"));
    const Picture back = ReadPictureFromRS(storedPreview(bmp));
    // sample() is called again; it is deterministic, so it equals the picture that was stored.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), sample());
}

TEST_F(StoredPreviewTest, EmptyPictureIsNullAndNullIsAnEmptyPicture)
{
    ScriptedMessageBoxes boxes;
    // An empty picture writes as an invalid QVariant. Stored, that becomes the column's null, and
    // reading the null gives an empty picture with no message.
    const QVariant value = WritePictureToRS(Picture());
    EXPECT_FALSE(value.isValid());
    EXPECT_TRUE(ReadPictureFromRS(storedPreview(value)).isNull());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(StoredPreviewTest, BytesThatAreNoPictureAreReported)
{
    ScriptedMessageBoxes boxes;
    // The single box is answered with Abort. The read then gives back an empty picture, and
    // exactly one box must have been shown.
    boxes.answer({vb::Abort});
    const Picture back = ReadPictureFromRS(storedPreview(QByteArray("žádný obrázek")));
    EXPECT_TRUE(back.isNull());
    ASSERT_EQ(boxes.count(), 1);
    // Only the opening of the text is fixed: the module and procedure line, then the description,
    // each followed by two CR LF pairs.
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Chyba v modulu \"Tintomatique.mDBMakeFillPreview.ReadPictureFromRS\"...\r\n\r\n"
                       "Chyba při načítání náhledu výplně z databáze.\r\n\r\n")));
}

}  // namespace
