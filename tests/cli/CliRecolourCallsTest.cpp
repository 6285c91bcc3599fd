// Calls of recolour and render that would change nothing or lose work are refused with a
// message naming what was wrong, before any output is written; what they mean is taken.
#include "CliProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Adds to the session a way to place the drawing fixture in a subfolder of its own, so two
// drawings of one call can share a file name, as the in-place and clash cases need.
class CliCalls : public CliSession {
protected:
    // The WMF fixture (red ×3, blue, hatched green) in a folder of its own, under name.
    QString drawingIn(const QString& folder, const QString& name = QStringLiteral("drawing.wmf"))
    {
        // mkpath creates the subfolder and any missing parents under the session folder;
        // QFile::copy creates no folders, so without this the copy would fail.
        QDir(dir.path()).mkpath(folder);
        const QString path = out(folder + QLatin1Char('/') + name);
        // The fixture is first written into a throwaway folder that is removed when this function
        // returns, so only the copy at path remains.
        QTemporaryDir made;
        // The suffix of name picks the format WriteDrawing writes, e.g. "drawing.wmf" gives "wmf".
        // QFile::copy does not overwrite, so each folder and name pair can be used once per test.
        QFile::copy(WriteDrawing(made, QFileInfo(name).suffix()), path);
        // The copy gets owner read and write only, whatever mode the fixture had, so in-place runs
        // can rewrite it and the read-only test starts from a known mode.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
};

// In the table, status 2 goes with calls whose arguments are malformed or contradict each other,
// and status 1 with well-formed calls that the drawing cannot satisfy (a missing key or row).
TEST_F(CliCalls, WhatWouldChangeNothingOrLoseAResultIsRefused)
{
    const QString wmf = drawingIn(QStringLiteral("a"));
    const QString svg = drawingIn(QStringLiteral("b"), QStringLiteral("drawing.svg"));
    // fills() yields one list per row with the key first; value() gives an empty string when there
    // is no row, which the assertion catches before any case relies on the key.
    const QString key = fills(wmf).value(0).value(0);
    ASSERT_FALSE(key.isEmpty());
    const QString target = out(QStringLiteral("result.svg"));
    // The out folder is the target of the two-drawing cases, and it must still be empty after
    // every case.
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const QString folder = out(QStringLiteral("out"));
    const QString palette = QStringLiteral(TINTO_BINARY_DIR "/Data/fill.mdb");
    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    const QString recolour = QStringLiteral("recolour"), map = QStringLiteral("--map"), o = QStringLiteral("-o");
    // In the rows case, row 2 exists but row 999 does not, so the whole call is refused and
    // nothing is written; the message gives the drawing's 3 rows.
    const QList<Case> cases{
        // A key the drawing does not have.
        {{recolour, wmf, map, QStringLiteral("f000000000000=#000000"), o, target},
         1,
         QStringLiteral("Řádek s klíčem f000000000000 v kresbě není.")},
        {{recolour, wmf, map, QStringLiteral("red=#000000"), o, target}, 2, QStringLiteral("\"red\" není klíč výplně")},
        // A misspelt member of a JSON fill.
        {{recolour, wmf, map, key + QStringLiteral("={\"Colour\": \"#000000\"}"), o, target},
         2,
         QStringLiteral("Výplň nemá člen \"Colour\"")},
        {{recolour, wmf, map, key + QStringLiteral("=reddish"), o, target},
         2,
         QStringLiteral("Výplni \"reddish\" nerozumím")},
        {{recolour, wmf, map, key + QStringLiteral("=transparent"), o, target},
         2,
         QStringLiteral("Výplni \"transparent\" nerozumím")},
        // Rows the drawing does not have; rows that a map would leave as they are.
        {{recolour, wmf, QStringLiteral("--palette"), QStringLiteral("Jaro"), QStringLiteral("--db"), palette,
          QStringLiteral("--rows"), QStringLiteral("2,999"), o, target},
         1,
         QStringLiteral("Kresba nemá řádek 999 (má jich 3).")},
        {{recolour, wmf, map, key + QStringLiteral("=none"), QStringLiteral("--rows"), QStringLiteral("1"), o, target},
         2,
         QStringLiteral("--rows a --all patří k --palette")},
        // The output's extension decides its format.
        {{recolour, wmf, map, key + QStringLiteral("=none"), o, out(QStringLiteral("result.wmf"))},
         2,
         QStringLiteral("musí mít příponu .svg")},
        {{QStringLiteral("render"), wmf, o, out(QStringLiteral("result.tiff-not"))},
         2,
         QStringLiteral("přípona musí určit formát")},
        // Two drawings of one call to one output: the metafile is written as drawing.svg too.
        {{recolour, wmf, svg, map, key + QStringLiteral("=none"), o, folder},
         2,
         QStringLiteral("Kresby %1 a %2 by se obě zapsaly do").arg(wmf, svg)},
        {{recolour, svg, svg, map, key + QStringLiteral("=none"), o, folder}, 2, QStringLiteral("by se obě zapsaly")},
    };
    // The output checks run after every case against files that persist, so a case that wrote
    // result.svg would also fail every later case, and the trace shows which case came first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status);
        // Only a fragment of the error is checked, so the message may carry more text around it;
        // the full stderr is printed on failure.
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
        // result.wmf is the target that the extension case names, so it is checked as well as the
        // .svg target.
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("result.wmf"))));
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

// Two copies of one fixture under one name in separate folders: the read-only copy is refused with
// status 1 while the batch still rewrites the other.
TEST_F(CliCalls, InPlaceLeavesAReadOnlyDrawingAlone)
{
    const QString svg = drawingIn(QStringLiteral("a"), QStringLiteral("drawing.svg"));
    const QString writable = drawingIn(QStringLiteral("b"), QStringLiteral("drawing.svg"));
    // Without a read-only file the test would prove nothing, so a failed permission change stops
    // it.
    ASSERT_TRUE(QFile::setPermissions(svg, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = readFile(svg);
    const CliRun run =
        cli({QStringLiteral("recolour"), svg, writable, QStringLiteral("--palette"), QStringLiteral("Jaro"),
             QStringLiteral("--db"), QStringLiteral(TINTO_BINARY_DIR "/Data/fill.mdb"), QStringLiteral("--in-place")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(svg + QStringLiteral(": Soubor je jen pro čtení; --in-place ho nepřepíše")))
        << run.err.toStdString();
    EXPECT_EQ(readFile(svg), before);
    // The mask keeps Qt's owner, group and other bits and drops its user bits, which describe the
    // current user's access rather than the file's mode. This shows the tool did not make the file
    // writable.
    EXPECT_EQ(QFile::permissions(svg) & 0x7077,  // owner, group, others
              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Both copies started from the same bytes, so any difference from before means the writable
    // one was recoloured.
    EXPECT_NE(readFile(writable), before);  // the batch went on
}

// Keys match whatever their case, and colour names resolve as SVG names do: navy gives #000080 and
// Gold gives #ffd700.
TEST_F(CliCalls, MapTakesSeveralPairsKeysInAnyCaseAndColourNames)
{
    const QString wmf = drawingIn(QStringLiteral("a"));
    const QList<QStringList> before = fills(wmf);
    // The indexing below needs three rows.
    ASSERT_EQ(before.size(), 3);
    const QString target = out(QStringLiteral("mapped.svg"));
    const CliRun run =
        cli({QStringLiteral("recolour"), wmf, QStringLiteral("--map"), before[0][0].toUpper() + QStringLiteral("=navy"),
             before[1][0] + QStringLiteral("=Gold"), QStringLiteral("-o"), target});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The report line is input, tab, rows changed out of the drawing's rows (two pairs over 3 rows
    // give 2/3), tab, output.
    EXPECT_EQ(run.out.trimmed(), wmf + QStringLiteral("\t2/3\t") + target);
    const QList<QStringList> after = fills(target);
    ASSERT_EQ(after.size(), 3);
    // The third column of a row is the fill as text.
    EXPECT_EQ(after[0][2], QStringLiteral("plná #000080"));
    EXPECT_EQ(after[1][2], QStringLiteral("plná #ffd700"));
}

// A key found in only one drawing of a batch is reported for the other drawing but still exits 0,
// and both outputs are written; a key found in no drawing fails the call with status 1.
TEST_F(CliCalls, InABatchAKeyMissingFromSomeDrawingsIsToldAndOneInNoneFails)
{
    const QString wmf = drawingIn(QStringLiteral("a"));
    // Naming the second file other.svg gives the two outputs different names in the one out
    // folder.
    const QString svg = drawingIn(QStringLiteral("b"), QStringLiteral("other.svg"));
    const QString wmfKey = fills(wmf).value(0).value(0), svgKey = fills(svg).value(0).value(0);
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    CliRun run =
        cli({QStringLiteral("recolour"), wmf, svg, QStringLiteral("--map"), wmfKey + QStringLiteral("=#123456"),
             svgKey + QStringLiteral("=#654321"), QStringLiteral("-o"), out(QStringLiteral("out"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(svg + QStringLiteral(": Řádek s klíčem ") + wmfKey + QStringLiteral(" v kresbě není.")))
        << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(wmf + QStringLiteral(": Řádek s klíčem ") + svgKey + QStringLiteral(" v kresbě není.")))
        << run.err.toStdString();
    // The metafile is written under its base name with the .svg extension.
    EXPECT_EQ(fills(out(QStringLiteral("out/drawing.svg")))[0][2], QStringLiteral("plná #123456"));
    EXPECT_EQ(fills(out(QStringLiteral("out/other.svg")))[0][2], QStringLiteral("plná #654321"));

    // This key is in neither drawing, so the call exits with status 1.
    run = cli({QStringLiteral("recolour"), wmf, svg, QStringLiteral("--map"), QStringLiteral("f000000000000=#123456"),
               QStringLiteral("--in-place")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Řádek s klíčem f000000000000 nemá žádná z kreseb.")))
        << run.err.toStdString();
}

// For each extension, the tool must write that format.
TEST_F(CliCalls, RenderWritesTheFormatTheExtensionNames)
{
    const QString wmf = drawingIn(QStringLiteral("a"));
    for (const char* format : {"png", "jpg", "bmp"}) {
        SCOPED_TRACE(format);
        const QString picture = out(QStringLiteral("picture.") + QLatin1String(format));
        ASSERT_EQ(cli({QStringLiteral("render"), wmf, QStringLiteral("-o"), picture}).status, 0);
        QImageReader reader(picture);
        // Deciding the format from the content reads the file's header rather than trusting the
        // extension, so this checks what was actually written.
        reader.setDecideFormatFromContent(true);
        // Qt reports JPEG files as "jpeg", not "jpg".
        const QByteArray expected = QByteArray(format) == "jpg" ? QByteArray("jpeg") : QByteArray(format);
        EXPECT_EQ(reader.format(), expected);
    }
}

}  // namespace
