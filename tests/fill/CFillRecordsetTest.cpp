/*
 * Tests how CFill exchanges fill parameters with rows of the TFillElementParameter palette table.
 * Each fixture opens a new database holding one palette group. save() writes a fill's new set as a
 * new row through FillToRecordset, then fills in the preview, group and order columns itself.
 * openPalette() reads that group's rows back for FillFromRecordset. listen() records every
 * ReadFromRecordset signal along with the Change flag at that moment, so tests can check the
 * signal comes before Change is set. NullColumnTest swaps in an untyped table whose null
 * Transparency makes reading fail part-way, to exercise the Abort/Retry/Ignore answers.
 */
#include "support/PaletteFiles.h"

#include "fill/CFill.h"
#include "fill/mDBMakeFillPreview.h"
#include "support/ScriptedMessageBoxes.h"

namespace {

// Expected start of the message FillFromRecordset shows when a field cannot be read. Tests compare
// only this prefix, because the exception description after it comes from the database layer.
const QString kReadReport = QStringLiteral("Chyba v modulu \"Tintomatique.CFill.FillFromRecordset\"...\r\n\r\n"
                                           "Chyba při čtení údajů z databáze...\r\n\r\nSystémový popis výjimky:\r\n");

// A gradient set whose colour, transparency and gradient fields hold distinct values, so a round
// trip shows each of those columns is written and read. TextureUnknown stays false, so
// FillToRecordset accepts it.
FillParameters gradient()
{
    FillParameters p;
    p.Visible = -1;
    p.ForeColorRGB = 0x00336699;
    p.BackColorRGB = 0x00FFEEDD;
    p.Transparency = 0.5f;
    p.GradientStyle = 2;
    p.GradientColorType = 1;
    p.GradientVariant = 3;
    p.GradientDegree = 0.25f;
    p.PresetGradientType = 0;
    p.Type = 3;
    p.TextureType = 0;
    p.PresetTexture = 0;
    p.Pattern = 0;
    return p;  // both texts empty
}

class CFillRecordsetTest : public PaletteFiles {
protected:
    void SetUp() override
    {
        // palette holds the group id that save() gives every row and openPalette() filters on.
        connection.Open(newDatabase());
        palette = addPalette(connection, QStringLiteral("Duha"));
    }

    // Records every ReadFromRecordset of fill.
    void listen(CFill& fill)
    {
        // The handler reads Change() while the signal is being emitted. That captures the flag
        // before FillFromRecordset sets it.
        QObject::connect(&fill, &CFill::ReadFromRecordset, [this, &fill](Picture& preview) {
            events << preview;
            changeWhenRaised = fill.Change();
        });
    }

    // Writes fill's new set as a new row of the palette, as the save dialog does.
    bool save(CFill& fill, const QVariant& preview = QVariant())
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT TFillElementParameter.* From TFillElementParameter"), connection,
                db::LockType::Optimistic);
        // The fill writes only its parameter columns into the pending row. If it refuses,
        // CancelBatch drops the row, so no half-filled row reaches the table.
        rs.AddNew();
        const bool written = fill.FillToRecordset(rs);
        if (!written) {
            rs.CancelBatch();
            return false;
        }
        // FillToRecordset leaves these three columns alone, so they must be set before UpdateBatch
        // commits the row.
        rs["FillPreview"] = preview;
        rs["GroupID"] = palette;
        rs["OrderNumber"] = 0;
        rs.UpdateBatch();
        return true;
    }

    void openPalette(db::Recordset& rs)
    {
        // Read-only and limited to this fixture's palette. FillFromRecordset then reads the row
        // the cursor stands on.
        rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter WHERE GroupID = ? ORDER BY OrderNumber"),
                connection, db::LockType::ReadOnly, {palette});
    }

    db::Connection connection;
    int palette = 0;
    QList<Picture> events;
    // Starts true, so a false value proves the handler ran while Change was still false.
    bool changeWhenRaised = true;
};

// With no rows in the palette, FillFromRecordset raises no signal, keeps the new set and Change as
// they were, and shows no message.
TEST_F(CFillRecordsetTest, EmptyRecordsetChangesNothing)
{
    ScriptedMessageBoxes boxes;
    CFill fill;
    fill.NewSet() = gradient();
    listen(fill);
    db::Recordset rs;
    openPalette(rs);
    fill.FillFromRecordset(rs);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(fill.Change());
    EXPECT_EQ(fill.NewSet(), gradient());
    // Reopened without AddNew, so there is no pending row. FillToRecordset must then return false
    // and leave the recordset out of edit mode.
    rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter"), connection, db::LockType::Optimistic);
    EXPECT_FALSE(fill.FillToRecordset(rs));
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(CFillRecordsetTest, RowWrittenAndReadBackGivesTheSameFill)
{
    ScriptedMessageBoxes boxes;
    CFill source;
    source.NewSet() = gradient();
    source.NewSet().PictureName = QStringLiteral("obrázek");
    ASSERT_TRUE(save(source));

    CFill target;
    // Primed values in the original set and the flag show that reading a row writes only the new
    // set. Restore later copies the 42 back, proving the read left the original set alone.
    target.OriginalSet().ForeColorRGB = 42;
    target.NewSet().TextureUnknown = true;
    listen(target);
    db::Recordset rs;
    openPalette(rs);
    target.FillFromRecordset(rs);

    FillParameters expected = source.NewSet();
    expected.TextureUnknown = true;  // reading a row leaves the flag alone
    EXPECT_EQ(target.NewSet(), expected);
    // 0.5 and 0.25 are exact binary fractions, so they must come back unchanged through the
    // column, and exact equality is used.
    EXPECT_EQ(target.NewSet().Transparency, 0.5f);
    EXPECT_EQ(target.NewSet().GradientDegree, 0.25f);
    // A null preview: the event still comes, with an empty picture, before Change is set.
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].isNull());
    EXPECT_FALSE(changeWhenRaised);
    EXPECT_TRUE(target.Change());
    EXPECT_EQ(target.OriginalSet().ForeColorRGB, 42);
    target.Restore();
    EXPECT_EQ(target.NewSet().ForeColorRGB, 42);
    EXPECT_EQ(boxes.count(), 0);

    // The row read is written again unchanged, empty texts as empty texts.
    target.NewSet().TextureUnknown = false;
    // The flag is cleared again after the assignment, because expected carries TextureUnknown true
    // and FillToRecordset refuses such a set.
    target.NewSet() = expected;
    target.NewSet().TextureUnknown = false;
    ASSERT_TRUE(save(target));
    openPalette(rs);
    // The source's row plus the one just written; MoveNext moves to the second of them.
    ASSERT_EQ(rs.RecordCount(), 2);
    rs.MoveNext();
    EXPECT_EQ(rs["Transparency"].toSingle(), 0.5f);
    // An empty TextureName is stored as an empty text, not as a null.
    EXPECT_EQ(rs["TextureName"].Value(), QVariant(QString()));
}

TEST_F(CFillRecordsetTest, StoredPreviewIsPassedByTheEvent)
{
    ScriptedMessageBoxes boxes;
    Picture picture(60, 19, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CFill source;
    source.NewSet() = gradient();
    // WritePictureToRS turns the 60x19 picture into the FillPreview value. The event must hand
    // back a picture of the same size.
    ASSERT_TRUE(save(source, WritePictureToRS(picture)));
    CFill target;
    listen(target);
    db::Recordset rs;
    openPalette(rs);
    target.FillFromRecordset(rs);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].size(), picture.size());
}

// A set with TextureUnknown is refused with a single exclamation box. The WillChangeField counter
// staying 0 and Visible staying null show the refusal comes before any field of the added row is
// touched.
TEST_F(CFillRecordsetTest, UnknownTextureIsRefusedWithNothingWritten)
{
    ScriptedMessageBoxes boxes;
    CFill fill;
    fill.NewSet() = gradient();
    fill.NewSet().TextureUnknown = true;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TFillElementParameter"), connection, db::LockType::Optimistic);
    int notified = 0;
    QObject::connect(&rs, &db::Recordset::WillChangeField, [&] { ++notified; });
    rs.AddNew();
    EXPECT_FALSE(fill.FillToRecordset(rs));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Výplň nemůže být uložena!\r\nObjekt jehož výplň chcete uložit do "
                             "databáze používá neznámou texturu."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Záznam neuložen"));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::OKOnly);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(rs["Visible"].isNull());
}

// A row of a table that allows nulls, so that a number column can hold one.
class NullColumnTest : public CFillRecordsetTest {
protected:
    // A fresh file with an untyped table so Transparency can hold NULL. In the inserted row
    // ForeColorRGB is 255, Transparency NULL, GradientStyle 7 and Pattern 5.
    void SetUp() override
    {
        const QString file = path(QStringLiteral("loose.mdb"));
        connection.Create(file);
        connection.Execute(QStringLiteral(
            "CREATE TABLE Loose (Visible, ForeColorRGB, BackColorRGB, Transparency, GradientStyle, GradientColorType, "
            "GradientVariant, GradientDegree, PresetGradientType, Type, TextureType, PresetTexture, TextureName, "
            "Pattern, PictureName, FillPreview)"));
        // Transparency is read after ForeColorRGB and before GradientStyle and Pattern. The two
        // tests below rely on that order to tell which fields were read before the failure and
        // which after.
        connection.Execute(
            QStringLiteral("INSERT INTO Loose VALUES (-1, 255, 0, NULL, 7, 0, 0, 0.0, 0, 1, 0, 0, '', 5, '', NULL)"));
        rs.Open(QStringLiteral("SELECT * FROM Loose"), connection);
    }
    db::Recordset rs;
};

// Retry reads the null field again and fails again, so a second box is needed, which Ignore
// answers. Ignore skips Transparency (0.75 stays) and goes on with the later fields, then raises
// the event once and sets Change.
TEST_F(NullColumnTest, RetryAsksAgainAndIgnoreGoesOn)
{
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Retry, vb::Ignore});
    CFill fill;
    fill.NewSet().Transparency = 0.75f;
    listen(fill);
    fill.FillFromRecordset(rs);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 94"));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
    EXPECT_TRUE(boxes.last().text.startsWith(kReadReport)) << boxes.last().text.toStdString();
    EXPECT_EQ(fill.NewSet().Transparency, 0.75f);  // the failed field keeps its value
    EXPECT_EQ(fill.NewSet().GradientStyle, 7);  // the later ones are read
    EXPECT_EQ(fill.NewSet().Pattern, 5);
    EXPECT_EQ(events.size(), 1);
    EXPECT_TRUE(fill.Change());
}

// Abort stops at the failing field. ForeColorRGB, read earlier, is kept; GradientStyle keeps the
// default 0; no event is raised and Change stays false.
TEST_F(NullColumnTest, AbortKeepsWhatWasReadAndRaisesNothing)
{
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Abort});
    CFill fill;
    listen(fill);
    fill.FillFromRecordset(rs);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(fill.NewSet().ForeColorRGB, 255);  // read before the failure
    EXPECT_EQ(fill.NewSet().GradientStyle, 0);  // not read after it
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(fill.Change());
}

}  // namespace
