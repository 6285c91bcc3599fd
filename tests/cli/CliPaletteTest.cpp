// Palettes to and from files: colour formats read back by our importer, the JSON format
// lossless for every fill kind, from one database to another.
#include "CliProcess.h"

#include "common/db/Connection.h"
#include "common/db/Recordset.h"
#include "common/Error.h"
#include "common/services/PaintLibrary.h"
#include "common/word/Word.h"
#include "palette/exchange/PaletteDatabase.h"
#include "palette/exchange/PaletteFormats.h"
#include "support/ScriptedMessageBoxes.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

// A paint description; the fixture remembers it and one fill points to it through PaintKey, so an
// export has to carry the description along, as the JSON test checks in TPaintDescription.
const QString kPaint = QStringLiteral("linear 0 0 1 0 pad; 0 #ff0000 1; 1 #0000ff 1 (palety z příkazové řádky)");

// Starts from a solid 0x336699 and sets the kind and a back colour of 0x00FF80, so every non-solid
// fill has two colours; colours are stored with red in the low byte, so 0x336699 prints as
// #996633.
FillParameters kind(int type)
{
    FillParameters f = SolidFill(0x336699);
    f.Type = type;
    f.BackColorRGB = 0x00FF80;
    return f;
}

// One fill of every kind the fill record holds.
QList<FillParameters> everyKind(const QString& textureFile)
{
    // Ten fills in this order: solid, transparent solid, patterned, three gradients, preset
    // texture, texture from a file, paint key, invisible solid; the colour-format test relies on
    // the invisible one being last.
    QList<FillParameters> fills;
    fills << SolidFill(0x123456);
    FillParameters f = SolidFill(0xABCDEF);
    f.Transparency = 0.37f;
    fills << f;
    f = kind(word::fill::Patterned);
    f.Pattern = 17;
    fills << f;
    f = kind(word::fill::Gradient);
    f.GradientColorType = word::fill::OneColor;
    f.GradientStyle = word::fill::FromCenter;
    f.GradientVariant = 2;
    f.GradientDegree = 0.3f;
    fills << f;
    f = kind(word::fill::Gradient);
    f.GradientColorType = word::fill::TwoColors;
    f.GradientStyle = word::fill::DiagonalUp;
    f.GradientVariant = 4;
    fills << f;
    f = kind(word::fill::Gradient);
    f.GradientColorType = word::fill::PresetColors;
    f.PresetGradientType = 12;
    f.GradientStyle = word::fill::Horizontal;
    f.GradientVariant = 1;
    fills << f;
    f = kind(word::fill::Textured);
    f.TextureType = word::fill::PresetTexture;
    f.PresetTexture = 9;
    fills << f;
    f = kind(word::fill::Textured);
    f.TextureType = word::fill::UserDefinedTexture;
    f.TextureName = textureFile;
    fills << f;
    // Keeps the user-defined texture kind but puts a paint key where the file name was; the JSON
    // test skips the texture-file check for it through IsPaintKey.
    f.TextureName = PaintKey(kPaint);  // an SVG gradient's fill
    fills << f;
    // f is reassigned here, so only this last fill is invisible.
    f = SolidFill(0x445566);
    f.Visible = word::tri::False;
    fills << f;
    return fills;
}

// Each test gets a 4×4 texture file and a source database holding one palette, "Všechny druhy",
// made of every fill kind with a two-line description.
class CliPalettes : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage texture(4, 4, QImage::Format_RGB32);
        texture.fill(QColor(10, 200, 30));
        ASSERT_TRUE(texture.save(textureFile));
        auto database = PaletteDatabase::create(source);
        PaletteFile palette;
        palette.name = QStringLiteral("Všechny druhy");
        palette.description = QStringLiteral("Každý druh výplně\nna dvou řádcích");
        // Remembered before the palette is added; the JSON test later expects exactly this
        // description in the target database.
        RememberPaint(kPaint);
        for (const FillParameters& f : everyKind(textureFile))
            palette.entries.append({f, {}, {}, {}, {}});
        int n = 0;
        try {
            // The preview callback numbers its calls, giving "preview 1", "preview 2" and so on,
            // so each fill has a distinct preview and the tests can check that previews stay with
            // their fills.
            database->add(palette,
                          [&n](const FillParameters&) { return QByteArray("preview ") + QByteArray::number(++n); });
        } catch (const Error& e) {
            // The failure message adds the text of the last scripted message box, if one was
            // shown, to the error's description.
            FAIL() << e.description().toStdString() << " "
                   << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        }
        // Adding the palette must not raise any message box.
        EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    }
    CliRun cli(const QStringList& args) { return RunCli(args, config.path()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    QTemporaryDir config;
    QString textureFile = dir.filePath(QStringLiteral("cloth.png"));
    // Like textureFile, initialised from dir, which is declared above and therefore already
    // exists.
    QString source = dir.filePath(QStringLiteral("source.mdb"));
};

TEST_F(CliPalettes, JsonMovesAPaletteToAnotherDatabaseWithoutLoss)
{
    const QString json = path(QStringLiteral("all.json"));
    const QString target = path(QStringLiteral("target.mdb"));
    ASSERT_EQ(cli({QStringLiteral("palette"), QStringLiteral("export"), QStringLiteral("Všechny druhy"),
                   QStringLiteral("--db"), source, QStringLiteral("-o"), json})
                  .status,
              0);
    // Another machine: the texture file is not there, its content comes with the palette.
    const QByteArray textureBytes = readFile(textureFile);
    // Removed after the export, so the import can get the texture only from the bytes inside the
    // JSON.
    QFile::remove(textureFile);
    const CliRun run = cli({QStringLiteral("palette"), QStringLiteral("import"), json, QStringLiteral("--db"), target});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    // Source and target are read back through PaletteDatabase and compared entry by entry.
    PaletteDatabase from(source), to(target);
    const PaletteFile a = from.read(from.find(QStringLiteral("Všechny druhy")));
    const PaletteFile b = to.read(to.find(QStringLiteral("Všechny druhy")));
    EXPECT_EQ(b.description, a.description);
    ASSERT_EQ(b.entries.size(), a.entries.size());
    for (qsizetype i = 0; i < a.entries.size(); ++i) {
        SCOPED_TRACE(i);
        FillParameters expected = a.entries[i].fill;
        // A file texture comes back under a new name inside the target's texture folder; once its
        // bytes match, the expected name is replaced so that the remaining fields can be compared
        // with ==.
        if (expected.TextureType == word::fill::UserDefinedTexture && expected.Type == word::fill::Textured
            && !IsPaintKey(expected.TextureName)) {
            EXPECT_TRUE(b.entries[i].fill.TextureName.startsWith(to.textureFolder()));
            EXPECT_EQ(readFile(b.entries[i].fill.TextureName), textureBytes);
            expected.TextureName = b.entries[i].fill.TextureName;
        }
        EXPECT_TRUE(b.entries[i].fill == expected);
        // The stored previews, "preview 1" and the others, must come across unchanged rather than
        // be made again.
        EXPECT_EQ(b.entries[i].preview, a.entries[i].preview);
    }

    // The paint's description went along into the other database.
    db::Connection stored;
    stored.Open(target);
    db::Recordset rs;
    // Exactly one paint description row is expected in the target, and it must be kPaint.
    rs.Open(QStringLiteral("SELECT Description FROM TPaintDescription"), stored, db::LockType::ReadOnly);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Description"].toText(), kPaint);
    // Closed before the next import opens the same file.
    stored.Close();

    // The same palette again is refused (the name is taken), and the database keeps one.
    const CliRun again =
        cli({QStringLiteral("palette"), QStringLiteral("import"), json, QStringLiteral("--db"), target});
    // Importing the same palette again is refused with status 1 because its name is taken, and the
    // target still holds one palette.
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("již je"))) << again.err.toStdString();
    EXPECT_EQ(to.palettes().size(), 1);
}

TEST_F(CliPalettes, ColourFormatsAreReadBackAndSaySoWhatWasSimplified)
{
    // Each colour format is exported from the source and then imported into a fresh database of
    // its own.
    for (const char* suffix : {"gpl", "ase", "soc"}) {
        SCOPED_TRACE(suffix);
        const QString file = path(QStringLiteral("colours.") + QLatin1String(suffix));
        const CliRun run = cli({QStringLiteral("palette"), QStringLiteral("export"), QStringLiteral("Všechny druhy"),
                                QStringLiteral("--db"), source, QStringLiteral("-o"), file});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Fill 3 is the patterned fill, with foreground 0x336699; red sits in the low byte, giving
        // #996633.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Výplň 3 (vzorek) zjednodušena na barvu #996633.")));
        // Fill 2 has a transparency of 0.37f, reported as 37 %.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Výplň 2: průhlednost 37 % vynechána.")));
        // Fill 10, the invisible one, is left out of the file.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Výplň 10 je neviditelná: vynechána.")));

        const QString target = path(QStringLiteral("colours-") + QLatin1String(suffix) + QStringLiteral(".mdb"));
        ASSERT_EQ(cli({QStringLiteral("palette"), QStringLiteral("import"), file, QStringLiteral("--db"), target,
                       QStringLiteral("--name"), QStringLiteral("Barvy")})
                      .status,
                  0);
        PaletteDatabase database(target);
        const PaletteFile read = database.read(database.find(QStringLiteral("Barvy")));
        const QList<FillParameters> all = everyKind(textureFile);
        // One entry fewer, since the invisible fill is dropped; because it is the last, indices 0
        // to 8 still line up with everyKind.
        ASSERT_EQ(read.entries.size(), all.size() - 1);
        for (qsizetype i = 0; i < read.entries.size(); ++i) {
            // Every fill comes back as a solid of its foreground colour: pattern, gradient,
            // texture and transparency are all dropped by these formats.
            EXPECT_TRUE(read.entries[i].fill == SolidFill(all[i].ForeColorRGB)) << i;
            EXPECT_FALSE(read.entries[i].preview.isEmpty());  // made by the host's sample
        }
    }
}

TEST(PaletteFormats, ForeignFilesAreReadOrRefusedClearly)
{
    // An ASE file of another program: a gray and a CMYK swatch without a group.
    QByteArray ase("ASEF\0\1\0\0\0\0\0\2", 12);
    // Builds one swatch block: fixed bytes, a four-character colour model and each value as a
    // 32-bit float, then two fixed bytes; the block is then added after two fixed bytes and the
    // body length as a 32-bit big-endian number.
    const auto entry = [&ase](const char* model, std::initializer_list<float> values) {
        QByteArray body("\0\2\0A\0\0", 6);
        body.append(model, 4);
        for (float v : values) {
            // The float's IEEE-754 bits are written high byte first; 0.5f, for example, is
            // 0x3F000000 and gives the bytes 3F 00 00 00.
            const uint32_t bits = std::bit_cast<uint32_t>(v);
            for (int s : {24, 16, 8, 0})
                body.append(char(bits >> s));
        }
        body.append("\0\2", 2);
        ase.append("\0\1", 2);
        for (int s : {24, 16, 8, 0})
            ase.append(char(uint32_t(body.size()) >> s));
        ase.append(body);
    };
    // Gray 0.5 scales to 127.5 of 255 and rounds to 128, which is 0x80 in each channel, giving
    // 0x808080.
    entry("Gray", {0.5f});
    // C=0, M=1, Y=1, K=0 is pure red, which red-in-the-low-byte storage holds as 0x0000FF.
    entry("CMYK", {0, 1, 1, 0});
    // The palette takes its name from the file name without the suffix, since this file carries no
    // group name.
    const PaletteFile read = ParsePalette(ase, PaletteFormat::Ase, QStringLiteral("swatches.ase"));
    EXPECT_EQ(read.name, QStringLiteral("swatches"));
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[0].fill.ForeColorRGB, 0x808080);
    EXPECT_EQ(read.entries[1].fill.ForeColorRGB, 0x0000FF);  // red
    EXPECT_EQ(read.entries[1].name, QStringLiteral("A"));

    // Each row must make ParsePalette throw an Error whose description contains the fragment: a
    // truncated block, a colour line with two numbers, a value of 300, a foreign header, a colour
    // given by name, a bad or unknown JSON key, and files that yield no colour.
    const struct {
        QByteArray bytes;
        PaletteFormat format;
        const char* message;
    } refused[] = {
        {ase.left(ase.size() - 3), PaletteFormat::Ase, "končí uprostřed bloku"},
        {"GIMP Palette\nName: X\n1 2\n", PaletteFormat::Gpl, "řádek 3 není barva"},
        {"GIMP Palette\n300 0 0 too red\n", PaletteFormat::Gpl, "řádek 2 není barva"},
        {"JASC-PAL\n", PaletteFormat::Gpl, "GIMP Palette"},
        {"<color-table xmlns:draw='urn:oasis:names:tc:opendocument:xmlns:drawing:1.0'><draw:color draw:color='red'/>",
         PaletteFormat::Soc, "není ve tvaru #rrggbb"},
        {"{\"format\": \"tintomatique-palette\", \"version\": 1, \"fills\": [{\"fill\": {\"Type\": \"solid\"}}]}",
         PaletteFormat::Json, "Type"},
        {"{\"format\": \"tintomatique-palette\", \"version\": 1, \"fills\": [{\"fill\": {\"Colour\": 1}}]}",
         PaletteFormat::Json, "\"Colour\""},
        // Files that give no colour.
        {"GIMP Palette\nName: X\n", PaletteFormat::Gpl, "žádnou barvu"},
        {QByteArray("ASEF\0\1\0\0\0\0\0\0", 12), PaletteFormat::Ase, "žádnou barvu"},
        {"<color-table xmlns:draw='http://example.org/drawing'><draw:color draw:name='a' draw:color='#ff0000'/>"
         "</color-table>",
         PaletteFormat::Soc, "žádnou barvu"},
        {"{\"format\": \"tintomatique-palette\", \"version\": 1, \"fills\": []}", PaletteFormat::Json, "žádnou barvu"},
    };
    // A parse that succeeds is reported as a failure; otherwise only the message fragment is
    // checked.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        try {
            ParsePalette(c.bytes, c.format, QStringLiteral("p"));
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message))) << e.description().toStdString();
        }
    }
}

// Colour tables written in the older office namespace must be read just like those in the current
// drawing namespace.
TEST(PaletteFormats, LibreOfficesOwnPalettesAreReadInTheirOlderNamespace)
{
    // As LibreOffice's standard.soc writes its colours.
    const QByteArray soc =
        "<?xml version='1.0' encoding='UTF-8'?>\n"
        "<ooo:color-table xmlns:office='http://openoffice.org/2000/office' "
        "xmlns:draw='http://openoffice.org/2000/drawing' xmlns:ooo='http://openoffice.org/2004/office'>"
        "<draw:color draw:name='Dark Red 2' draw:color='#a51d2d'/>"
        "<draw:color draw:name='Light Blue 1' draw:color='#99c1f1'/></ooo:color-table>";
    const PaletteFile read = ParsePalette(soc, PaletteFormat::Soc, QStringLiteral("standard.soc"));
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[0].name, QStringLiteral("Dark Red 2"));
    EXPECT_TRUE(read.entries[0].fill == SolidFill(0x2D1DA5));  // #a51d2d, red in the low byte
    EXPECT_EQ(read.entries[1].name, QStringLiteral("Light Blue 1"));
}

TEST(PaletteFormats, AnExportedColourTableNamesEveryColourApart)
{
    // LibreOffice keeps one colour per name: unnamed repeats (named by their value on the way)
    // and a repeated name must all come back, without taking a name another colour has.
    PaletteFile palette;
    // In this storage 0x0000FF is #ff0000; the three unnamed ones are named by value, with
    // "#ff0000 (2)" skipped because the green entry already has that name, so they become
    // "#ff0000", "#ff0000 (3)" and "#ff0000 (4)", and the second "Modrá" becomes "Modrá (2)".
    const std::pair<int32_t, const char*> colours[] = {{0x0000FF, ""}, {0x0000FF, ""},      {0x00FF00, "#ff0000 (2)"},
                                                       {0x0000FF, ""}, {0xFF0000, "Modrá"}, {0x880000, "Modrá"}};
    for (const auto& [rgb, name] : colours) {
        PaletteEntry entry;
        entry.fill = SolidFill(rgb);
        entry.name = QString::fromUtf8(name);
        palette.entries.append(entry);
    }
    QStringList simplified;
    // A round trip through the colour-table writer and reader, so the names checked below are the
    // ones the written file carries.
    const PaletteFile read =
        ParsePalette(FormatPalette(palette, PaletteFormat::Soc, simplified), PaletteFormat::Soc, QStringLiteral("p"));
    QStringList names;
    for (const PaletteEntry& e : read.entries)
        names.append(e.name);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("#ff0000"), QStringLiteral("#ff0000 (3)"), QStringLiteral("#ff0000 (2)"),
                           QStringLiteral("#ff0000 (4)"), QStringLiteral("Modrá"), QStringLiteral("Modrá (2)")}));
}

}  // namespace
