// The command line on drawings (SVG, WMF, EMF): its rows and recolouring are the replacement
// dialog's, its errors are clear and leave no output.
#include "CliProcess.h"

#include "common/services/Settings.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "host/app/DrawingFile.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/FillJson.h"
#include "replace/ColorElement.h"
#include "replace/frmEditGraphic.h"
#include "support/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// The palette database in the build tree; both the command-line runs and the dialog runs read
// palettes from it, so their saved files can be compared byte for byte.
const QString kDefaultPalettes = QStringLiteral(TINTO_BINARY_DIR "/Data/fill.mdb");

// The replacement dialog on a drawing opened as the program opens it, every object selected.
class DialogOnDrawing {
public:
    // Opens the drawing as the desktop program does, makes it the active document, selects every
    // shape, shows the replacement dialog and presses cmdAdd so its rows are built from that
    // selection.
    explicit DialogOnDrawing(const QString& path) : file(desktop::DrawingFile::open(path, *app))
    {
        app->activate(file->document());
        std::vector<host::ShapeNode*> all;
        for (const auto& s : file->document()->shapes())
            all.push_back(s.get());
        file->document()->select(all);
        dialog = &frmEditGraphic::Open();
        dialog->ShowChangeColors(app);
        dialog->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    }
    // The destructor body runs before the members are destroyed, so the dialog is closed and
    // deleted while file and app still exist.
    ~DialogOnDrawing()
    {
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "Načíst..." with the named palette on every row, then "Pře&barvit".
    void recolourWith(const QString& palette)
    {
        dialog->findChild<QCheckBox*>(QStringLiteral("chkSelAll"))->click();
        // cmdFromDatabase opens a modal palette picker and blocks; this zero-delay timer runs
        // inside the picker's loop, makes the palette with exactly that name current and presses
        // OK. If no name matches, value(0) gives null and no item becomes current.
        QTimer::singleShot(0, [palette] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto* list = d->findChild<QListWidget*>(QStringLiteral("lstFillGroup"));
            list->setCurrentItem(list->findItems(palette, Qt::MatchExactly).value(0));
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("cmdFromDatabase"))->click();
        // Runs only after the picker has closed, with every row ticked by chkSelAll.
        dialog->findChild<QPushButton*>(QStringLiteral("cmdRecolour"))->click();
    }

    // Members are built in declaration order, boxes and app before file, so the constructor's
    // initializer for file can dereference app.
    ScriptedMessageBoxes boxes;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts());
    std::unique_ptr<desktop::DrawingFile> file;
    frmEditGraphic* dialog = nullptr;
};

// Parametrised by the extension handed to WriteDrawing, so each test of this suite runs once for
// svg, wmf and emf.
class CliDrawings : public ::testing::TestWithParam<const char*> {
protected:
    // Every run is given this test's own temporary config directory.
    CliRun cli(const QStringList& args) { return RunCli(args, config.path()); }
    QString drawing() { return WriteDrawing(dir, QString::fromLatin1(GetParam())); }
    QString out(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QTemporaryDir config;
};

TEST_P(CliDrawings, FillsRowsAreTheDialogsRows)
{
    const QString path = drawing();
    // fills --json prints an object whose rows array is compared entry by entry with the dialog:
    // JSON row k-1 against element k, since the dialog counts from 1.
    const CliRun run = cli({QStringLiteral("fills"), QStringLiteral("--json"), path});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("rows")).toArray();

    DialogOnDrawing on(path);
    ASSERT_EQ(on.dialog->ElementCount(), rows.size());
    // At least two rows, so the order and uniqueness checks compare more than one.
    ASSERT_GT(rows.size(), 1);
    QStringList keys;
    for (int k = 1; k <= on.dialog->ElementCount(); ++k) {
        const QJsonObject row = rows[k - 1].toObject();
        SCOPED_TRACE(k);
        // A row's objects count is the size of the element's group, and its fill, read back from
        // JSON, must equal the element's original fill set.
        EXPECT_EQ(row.value(QStringLiteral("objects")).toInt(), on.dialog->Element(k)->ElementsGroup().size());
        EXPECT_TRUE(FillFromJson(row.value(QStringLiteral("fill")).toObject())
                    == on.dialog->FillObject(k).OriginalSet());
        keys.append(row.value(QStringLiteral("key")).toString());
    }
    // If dropping duplicates leaves the count unchanged, every key is distinct.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), rows.size());
    // The keys are stable: a second run gives the same.
    EXPECT_EQ(cli({QStringLiteral("fills"), QStringLiteral("--json"), path}).out, run.out);
}

TEST_P(CliDrawings, RecolourWithAPaletteSavesWhatTheDialogSaves)
{
    const QString path = drawing();
    const CliRun run = cli({QStringLiteral("recolour"), path, QStringLiteral("--palette"), QStringLiteral("Moře"),
                            QStringLiteral("--db"), kDefaultPalettes, QStringLiteral("--all"), QStringLiteral("-o"),
                            out(QStringLiteral("cli.svg"))});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    // The dialog takes its palette database from this setting, so it is pointed at the same file
    // given to the command line as --db.
    SaveSetting(QStringLiteral("Database"), QStringLiteral("FileName"), kDefaultPalettes);
    DialogOnDrawing on(path);
    on.recolourWith(QStringLiteral("Moře"));
    on.file->save(out(QStringLiteral("dialog.svg")));
    const QByteArray dialogBytes = readFile(out(QStringLiteral("dialog.svg")));
    EXPECT_FALSE(dialogBytes.isEmpty());
    // Both paths must save the same bytes, and those bytes must differ from the input, so the
    // recolouring changed something.
    EXPECT_EQ(readFile(out(QStringLiteral("cli.svg"))), dialogBytes);
    EXPECT_NE(dialogBytes, readFile(path));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CliDrawings, ::testing::Values("svg", "wmf", "emf"));

using Cli = CliSession;

TEST_F(Cli, MapGivesColoursNoneJsonAndOtherFillsToTheRowsOfKeys)
{
    const QString path = WriteDrawing(dir, QStringLiteral("wmf"));
    const QList<QStringList> before = fills(path);
    ASSERT_EQ(before.size(), 3);  // red ×3, blue, hatched green
    // Row columns as read here: key, object count, fill description; the first row holds the three
    // red objects.
    ASSERT_EQ(before[0][1], QStringLiteral("3"));
    const QString target = out(QStringLiteral("mapped.svg"));
    // The three --map values show the three accepted forms: a #rrggbb colour, none, and a JSON
    // fill object.
    const CliRun run =
        cli({QStringLiteral("recolour"), path, QStringLiteral("--map"), before[0][0] + QStringLiteral("=#123456"),
             QStringLiteral("--map"), before[1][0] + QStringLiteral("=none"), QStringLiteral("--map"),
             before[2][0] + QStringLiteral("={\"Type\": 1, \"ForeColor\": \"#abcdef\", \"Transparency\": 0.5}"),
             QStringLiteral("-o"), target});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Standard output is one tab-separated line: input path, 3/3, output path.
    EXPECT_EQ(run.out.trimmed(), path + QStringLiteral("\t3/3\t") + target);
    QStringList after;
    for (const QStringList& row : fills(target))
        after.append(row[1] + QLatin1Char(' ') + row[2]);
    EXPECT_EQ(after,
              (QStringList{QStringLiteral("3 plná #123456"), QStringLiteral("1 bez výplně"),
                           QStringLiteral("1 plná #abcdef, průhlednost 50 %")}));

    // Another row's fill by its key, in place.
    const QList<QStringList> mapped = fills(target);
    // Mapping the third row to the first row's key gives it that row's fill, so the two rows
    // merge: two rows remain and the first counts 3 + 1 = 4 objects.
    ASSERT_EQ(cli({QStringLiteral("recolour"), target, QStringLiteral("--map"),
                   mapped[2][0] + QLatin1Char('=') + mapped[0][0], QStringLiteral("--in-place")})
                  .status,
              0);
    const QList<QStringList> merged = fills(target);
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0][1], QStringLiteral("4"));
}

TEST_F(Cli, AGradientOfOneDrawingIsGivenToAnotherThroughItsJson)
{
    const QString from = writeFile(
        dir, QStringLiteral("from.svg"),
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'><defs>"
        "<linearGradient id='sky'><stop offset='0' stop-color='#ff8800'/><stop offset='0.5' stop-color='#ffffff'/>"
        "<stop offset='1' stop-color='#0044ff'/>"
        "</linearGradient></defs><rect width='40' height='40' fill='url(#sky)'/>"
        "<rect x='50' width='40' height='40' fill='#00ff00'/></svg>");
    const QString to = writeFile(
        dir, QStringLiteral("to.svg"),
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
        "<rect width='40' height='40' fill='#ff0000'/><rect x='50' width='40' height='40' fill='#0000ff'/></svg>");
    // Returns a file's rows from fills --json; a failed run is reported, and its output parses to
    // an empty array.
    const auto rowsOf = [this](const QString& path) {
        const CliRun run = cli({QStringLiteral("fills"), QStringLiteral("--json"), path});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("rows")).toArray();
    };
    const QJsonObject gradient = rowsOf(from)[0].toObject();
    // The gradient rectangle is the first row of from.svg; its fill carries a Paint entry, unlike
    // a plain colour.
    ASSERT_TRUE(gradient.value(QStringLiteral("fill")).toObject().contains(QStringLiteral("Paint")));
    // Compact JSON keeps the whole fill object inside a single --map argument after the equals
    // sign.
    const QString fill = QString::fromUtf8(
        QJsonDocument(gradient.value(QStringLiteral("fill")).toObject()).toJson(QJsonDocument::Compact));
    const QString target = out(QStringLiteral("given.svg"));
    const CliRun run = cli({QStringLiteral("recolour"), to, QStringLiteral("--map"),
                            rowsOf(to)[1].toObject().value(QStringLiteral("key")).toString() + QLatin1Char('=') + fill,
                            QStringLiteral("-o"), target});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray after = rowsOf(target);
    ASSERT_EQ(after.size(), 2);
    // The second row of to.svg now has the gradient row's key, so the key follows the fill and not
    // the file; the written SVG defines a linearGradient.
    EXPECT_EQ(after[1].toObject().value(QStringLiteral("key")), gradient.value(QStringLiteral("key")));
    EXPECT_TRUE(readFile(target).contains("<linearGradient"));
}

TEST_F(Cli, InPlaceKeepsTheDrawingsPermissionsAndLinks)
{
    const QString drawing = WriteDrawing(dir, QStringLiteral("svg"));
    // Owner read/write and group read only; after an in-place write through the symbolic link, the
    // target keeps these bits and the link is still a link.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(drawing, mode));
    const QString link = out(QStringLiteral("link.svg"));
    ASSERT_TRUE(QFile::link(drawing, link));
    const QByteArray before = readFile(drawing);
    const CliRun run = cli({QStringLiteral("recolour"), link, QStringLiteral("--palette"), QStringLiteral("Jaro"),
                            QStringLiteral("--db"), kDefaultPalettes, QStringLiteral("--in-place")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_NE(readFile(drawing), before);
    EXPECT_EQ(QFile::permissions(drawing) & 0x7077, mode & 0x7077);  // owner, group, others
}

TEST_F(Cli, RowsChooseWhichRowsThePaletteGoesTo)
{
    const QString path = WriteDrawing(dir, QStringLiteral("emf"));
    const QString target = out(QStringLiteral("rows.svg"));
    // --rows 2 gives the palette to the second row only; the first row is compared whole and must
    // be unchanged.
    ASSERT_EQ(cli({QStringLiteral("recolour"), path, QStringLiteral("--palette"), QStringLiteral("Jaro"),
                   QStringLiteral("--db"), kDefaultPalettes, QStringLiteral("--rows"), QStringLiteral("2"),
                   QStringLiteral("-o"), target})
                  .status,
              0);
    const QList<QStringList> before = fills(path), after = fills(target);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1][2], QStringLiteral("plná #c6e58e"));  // Jaro's first fill
}

TEST_F(Cli, RenderDrawsTheDrawingAtTheWidthAsked)
{
    const QString path = WriteDrawing(dir, QStringLiteral("wmf"));
    const QString png = out(QStringLiteral("picture.png"));
    // The height follows the page's proportions: 250 × 1000 / 1000 gives 250 pixels.
    const CliRun run = cli(
        {QStringLiteral("render"), path, QStringLiteral("-o"), png, QStringLiteral("--width"), QStringLiteral("250")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage picture(png);
    ASSERT_EQ(picture.width(), 250);
    // The metafile's frame is its page: 1000 × 1000 units.
    EXPECT_EQ(picture.height(), 250);
    EXPECT_EQ(picture.pixelColor(12, 12), QColor(255, 0, 0));  // the first rectangle's red brush
    EXPECT_EQ(picture.pixelColor(200, 200), QColor(Qt::white));  // the page without objects
}

TEST_F(Cli, BadInputGivesAClearMessageAStatusAndNoOutput)
{
    const QString good = WriteDrawing(dir, QStringLiteral("svg"));
    const QString damaged =
        writeFile(dir, QStringLiteral("damaged.svg"), "<svg xmlns='http://www.w3.org/2000/svg'><rect");
    // An SVG copied under a .mdb name, so --db is given a file that is not a palette database.
    const QString foreign = writeFile(dir, QStringLiteral("foreign.mdb"),
                                      readFile(QStringLiteral(TINTO_SOURCE_DIR "/examples/village.svg")));
    const QString target = out(QStringLiteral("result.svg"));
    const QString missing = out(QStringLiteral("missing.svg"));
    // Arguments, expected exit status and text that stderr must contain. Here status 1 comes with
    // unreadable inputs, missing palettes or a bad database, and status 2 with malformed
    // arguments: a short colour, no --palette or --map, two inputs with a file output, an unknown
    // option or command.
    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    const QList<Case> cases{
        {{QStringLiteral("recolour"), missing, QStringLiteral("--map"), QStringLiteral("f000000000001=#000000"),
          QStringLiteral("-o"), target},
         1,
         missing},
        {{QStringLiteral("recolour"), damaged, QStringLiteral("--map"), QStringLiteral("f000000000001=#000000"),
          QStringLiteral("-o"), target},
         1,
         damaged},
        {{QStringLiteral("recolour"), good, QStringLiteral("--palette"), QStringLiteral("Žádná"),
          QStringLiteral("--db"), kDefaultPalettes, QStringLiteral("-o"), target},
         1,
         QStringLiteral("Paleta \"Žádná\" v databázi")},
        {{QStringLiteral("recolour"), good, QStringLiteral("--palette"), QStringLiteral("Jaro"), QStringLiteral("--db"),
          foreign, QStringLiteral("-o"), target},
         1,
         foreign},
        {{QStringLiteral("render"), damaged, QStringLiteral("-o"), out(QStringLiteral("result.png"))}, 1, damaged},
        {{QStringLiteral("recolour"), good, QStringLiteral("--map"), QStringLiteral("f000000000001=#12"),
          QStringLiteral("-o"), target},
         2,
         QStringLiteral("#rrggbb")},
        {{QStringLiteral("recolour"), good, QStringLiteral("-o"), target}, 2, QStringLiteral("--palette")},
        {{QStringLiteral("recolour"), good, good, QStringLiteral("--map"), QStringLiteral("f000000000001=none"),
          QStringLiteral("-o"), target},
         2,
         QStringLiteral("složku")},
        {{QStringLiteral("fills"), good, QStringLiteral("--bogus")}, 2, QStringLiteral("--bogus")},
        {{QStringLiteral("explode")}, 2, QStringLiteral("explode")},
    };
    // Every case also checks that result.svg was never created, so a failing run leaves no partial
    // output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(Cli, ABatchGoesOnPastAFailedFile)
{
    const QString good = WriteDrawing(dir, QStringLiteral("wmf"));
    const QString missing = out(QStringLiteral("missing.wmf"));
    // With two inputs, -o names a directory; the good drawing is written there as drawing.svg.
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const CliRun run =
        cli({QStringLiteral("recolour"), missing, good, QStringLiteral("--palette"), QStringLiteral("Jaro"),
             QStringLiteral("--db"), kDefaultPalettes, QStringLiteral("-o"), out(QStringLiteral("out"))});
    // The missing first file makes the status 1, yet the second is still done: its output exists
    // and stdout has its one line, while stderr marks the failure with its place, [1/2].
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("[1/2] ") + missing));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Selhalo 1 z 2 souborů.")));
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("out/drawing.svg"))));
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1);
}

// Memory running out for one drawing of a batch (the address sanitizer refusing any block over
// 24 MB: the 40 MB drawing's text) fails that drawing with a message; the others are done.
TEST_F(Cli, MemoryRunningOutFailsOnlyThatDrawing)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocation limit is the address sanitizer's";
#endif
    const QString good = WriteDrawing(dir, QStringLiteral("wmf"));
    // 40 << 20 bytes is 40 MiB of spaces inside an XML comment, more than the 24 MB allocation cap
    // passed below.
    const QByteArray padding(40 << 20, ' ');
    const QString big = writeFile(dir, QStringLiteral("big.svg"),
                                  "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><!--" + padding
                                      + "--><rect width='5' height='5' fill='red'/></svg>");
    // The third argument goes to the address sanitizer: allocations over 24 MB return null instead
    // of aborting, and the program reports the shortage for that drawing.
    const CliRun run = RunCli({QStringLiteral("fills"), good, big, good}, config.path(),
                              QStringLiteral("allocator_may_return_null=1:max_allocation_size_mb=24"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(big + QStringLiteral(": Na kresbu nestačí paměť."))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Selhalo 1 z 3 souborů.")));
    // Stdout must equal a run over the two good files alone, so the failed drawing adds nothing to
    // it.
    EXPECT_EQ(run.out, cli({QStringLiteral("fills"), good, good}).out);
}

}  // namespace
