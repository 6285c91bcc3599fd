// render's pages: each page to a file of its own (numbered before the extension when there are
// several) or the one --page names, drawn with the pages beneath it.
#include "CliProcess.h"

#include "cli/PagePictures.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"

#include <QImage>

namespace {

// With one page the target is kept. With several, "-N" goes before the last suffix of the file
// name only, so "a.b/shot.x.png" page 1 gives "a.b/shot.x-1.png". A name without a suffix gets
// "-N" appended, and ".png" counts as a name without a suffix.
TEST(RenderPages, AFileAPageNumberedBeforeTheExtensionWhenThereAreSeveral)
{
    struct Case {
        QString target;
        size_t pages, number;
        QString file;
    };
    const QList<Case> cases{
        {QStringLiteral("out/shot.png"), 1, 1, QStringLiteral("out/shot.png")},
        {QStringLiteral("out/shot.png"), 3, 2, QStringLiteral("out/shot-2.png")},
        {QStringLiteral("a.b/shot.x.png"), 2, 1, QStringLiteral("a.b/shot.x-1.png")},
        {QStringLiteral("a.b/shot"), 2, 2, QStringLiteral("a.b/shot-2")},
        {QStringLiteral(".png"), 2, 2, QStringLiteral(".png-2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::PageFile(c.target, c.pages, c.number), c.file) << c.target.toStdString();
}

// The pages are, in order, the master, the first slide and the second slide; the list given to the
// first slide's page() puts page 0, the master, beneath it.
class RenderModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A master (red band), a slide over it (blue square), a smaller slide of its own.
        b.model()->setPage(QRectF(0, 0, 200, 100));
        // Colours are 0xBBGGRR: 0x0000FF is red and 0xFF0000 is blue, as the pixel checks below
        // show.
        b.rect(QStringLiteral("M"), QRectF(0, 80, 200, 20)).solid(0x0000FF).noLine();
        b.page(QStringLiteral("Snímek 1"), QRectF(0, 0, 200, 100), {0});
        b.rect(QStringLiteral("A"), QRectF(10, 10, 30, 30)).solid(0xFF0000).noLine();
        b.page(QStringLiteral("Snímek 2"), QRectF(0, 0, 100, 50));
        b.rect(QStringLiteral("B"), QRectF(0, 0, 100, 50)).solid(0x00FF00).noLine();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create(host::WithDrawingParts({}));
    host::DocumentBuilder b{app, false};
};

TEST_F(RenderModel, EveryPageGoesToItsOwnFile)
{
    // With 0 as the third argument, each picture is 4/3 of its page in each direction: 200 × 100
    // gives 267 × 133 (266.7 rounded) and 100 × 50 gives 133 × 67.
    const QStringList lines = cli::WritePagePictures(*b.model(), file("p.png"), 0, std::nullopt);
    EXPECT_EQ(
        lines,
        (QStringList{QStringLiteral("267 × 133\t") + file("p-1.png"), QStringLiteral("267 × 133\t") + file("p-2.png"),
                     QStringLiteral("133 × 67\t") + file("p-3.png")}));
    // With several pages only the numbered files exist.
    EXPECT_FALSE(QFile::exists(file("p.png")));
    const QImage slide(file("p-2.png"));
    // Square A at 10–40 points lies at about 13–53 pixels, so (30, 30) falls inside it. The band
    // at 80–100 points lies at about 107–133 pixels, so (130, 120) falls in the master's red, and
    // (130, 50) is in neither.
    EXPECT_EQ(slide.pixelColor(30, 30), QColor(0, 0, 255));
    EXPECT_EQ(slide.pixelColor(130, 120), QColor(255, 0, 0));  // the master beneath it
    EXPECT_EQ(slide.pixelColor(130, 50), QColor(Qt::white));
    EXPECT_EQ(QImage(file("p-3.png")).pixelColor(60, 30), QColor(0, 255, 0));
}

TEST_F(RenderModel, PageNamesOneFileAndAMissingPageIsAFailure)
{
    // A width of 50 scales the 100 × 50 third page to 50 × 25; (25, 12) is its middle, inside B.
    const QStringList lines = cli::WritePagePictures(*b.model(), file("one.png"), 50, 3);
    EXPECT_EQ(lines, QStringList{QStringLiteral("50 × 25\t") + file("one.png")});
    EXPECT_EQ(QImage(file("one.png")).pixelColor(25, 12), QColor(0, 255, 0));
    // Pages are numbered from 1, so 0 and 4 are both outside a model of 3 pages; the error gives
    // the count, and no file is written.
    for (size_t page : {size_t(0), size_t(4)}) {
        try {
            cli::WritePagePictures(*b.model(), file("none.png"), 0, page);
            // Reached only when no error was thrown.
            ADD_FAILURE() << page;
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("(má jich 3)"))) << e.description().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(file("none.png")));
}

// A drawing file has a single page: page 2 is a well-formed request the file cannot meet (status
// 1), while 0 is a malformed --page value (status 2).
TEST(RenderPagesCli, ADrawingFileHasOnePage)
{
    QTemporaryDir dir, config;
    const QString drawing = WriteDrawing(dir, QStringLiteral("wmf"));
    const QString png = dir.filePath(QStringLiteral("page.png"));
    const auto render = [&](const QString& page) {
        return RunCli({QStringLiteral("render"), drawing, QStringLiteral("-o"), png, QStringLiteral("--page"), page},
                      config.path());
    };
    CliRun run = render(QStringLiteral("1"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\t") + png + QStringLiteral("\n"))) << run.out.toStdString();
    // Removing the picture lets the final existence check cover only the failing runs.
    QFile::remove(png);
    run = render(QStringLiteral("2"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("nemá stránku 2"))) << run.err.toStdString();
    run = render(QStringLiteral("0"));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--page"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(png));
    run = RunCli({QStringLiteral("--help")}, config.path());
    // The usage text is accepted on either stream.
    EXPECT_TRUE(run.out.contains(QStringLiteral("[--page N]")) || run.err.contains(QStringLiteral("[--page N]")));
}

}  // namespace
