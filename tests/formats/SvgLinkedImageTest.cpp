// The files a drawing names follow one rule: a linked picture (and a style sheet it imports)
// is read only from the drawing's folder or below, links resolved, and only from a regular
// file of bounded size; files outside are left out, and listed, unless the open allows them.
// Devices, FIFOs and the network are never read, and opening never waits.
#include "SvgTestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray drawingLinking(const QString& href)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
           "<defs><pattern id=\"p\" patternContentUnits=\"objectBoundingBox\" width=\"1\" height=\"1\">"
           "<image width=\"1\" height=\"1\" preserveAspectRatio=\"none\" href=\""
        + href.toHtmlEscaped().toUtf8()
        + "\"/></pattern></defs>"
          "<rect id=\"tex\" width=\"30\" height=\"30\" fill=\"url(#p)\"/></svg>";
}

void link(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// The drawing in folder "drawing", a picture in it, one below it and one beside the folder.
class LinkedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("drawing/pictures")));
        QImage tile(3, 2, QImage::Format_RGB32);
        tile.fill(Qt::red);
        for (const char* name : {"drawing/tile.png", "drawing/pictures/below.png", "outside.png"})
            ASSERT_TRUE(tile.save(dir.filePath(QLatin1String(name))));
        link(QStringLiteral("tile.png"), in(QStringLiteral("link-in.png")));
        link(dir.filePath(QStringLiteral("outside.png")), in(QStringLiteral("link-out.png")));
        link(QStringLiteral("/dev/zero"), in(QStringLiteral("zero.png")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(in(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        QDir(dir.path()).mkpath(QStringLiteral("drawing/folder.png"));
        // A sparse file past the size limit, with a valid picture at its start.
        QFile huge(in(QStringLiteral("huge.png")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(readFile(in(QStringLiteral("tile.png"))));
        ASSERT_TRUE(huge.resize(65ll * 1024 * 1024));
    }
    QString in(const QString& name) const { return dir.filePath(QStringLiteral("drawing/") + name); }
    std::shared_ptr<host::SvgDrawing> open(const QByteArray& svg, bool allowFilesOutside)
    {
        host::svg::SvgLimits options;
        options.allowFilesOutside = allowFilesOutside;
        return host::openSvg(writeFile(dir, QStringLiteral("drawing/d.svg"), svg), *app, options);
    }

    QTemporaryDir dir;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
};

}  // namespace

TEST_F(LinkedFiles, APictureIsReadFromTheDrawingsFolderOrWhereTheUserAllowed)
{
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    enum Read { Never, Inside, WhenAllowed };
    const struct {
        QString href;
        Read read;
        QString name;  // the file name the picture keeps (relative to the drawing's folder)
    } cases[] = {
        {QStringLiteral("tile.png"), Inside, QStringLiteral("tile.png")},
        {QStringLiteral("./pictures/below.png"), Inside, QStringLiteral("pictures/below.png")},
        {QStringLiteral("pictures/../tile.png"), Inside, QStringLiteral("tile.png")},
        {QStringLiteral("pictures/be%6Cow.png"), Inside, QStringLiteral("pictures/below.png")},
        {QStringLiteral("link-in.png"), Inside, QStringLiteral("link-in.png")},
        {in(QStringLiteral("tile.png")), Inside, QStringLiteral("tile.png")},
        {QUrl::fromLocalFile(in(QStringLiteral("tile.png"))).toString(), Inside, QStringLiteral("tile.png")},
        {outside, WhenAllowed, QStringLiteral("../outside.png")},
        {QUrl::fromLocalFile(outside).toString(), WhenAllowed, QStringLiteral("../outside.png")},
        {QStringLiteral("../outside.png"), WhenAllowed, QStringLiteral("../outside.png")},
        {QStringLiteral("pictures/../../outside.png"), WhenAllowed, QStringLiteral("../outside.png")},
        {QStringLiteral("link-out.png"), WhenAllowed, QStringLiteral("link-out.png")},
        {QStringLiteral("fifo.png"), Never, {}},
        {QStringLiteral("zero.png"), Never, {}},
        {QStringLiteral("/dev/zero"), Never, {}},
        {QStringLiteral("folder.png"), Never, {}},
        {QStringLiteral("huge.png"), Never, {}},
        {QStringLiteral("missing.png"), Never, {}},
        {QStringLiteral("http://127.0.0.1:9/tile.png"), Never, {}},
        {QStringLiteral("https://example.org/tile.png"), Never, {}},
    };
    for (const auto& c : cases) {
        for (const bool allowed : {false, true}) {
            SCOPED_TRACE(c.href.toStdString() + (allowed ? " (files outside allowed)" : ""));
            auto d = open(drawingLinking(c.href), allowed);
            const host::FillData& fill = shapeNamed(*d->document(), "tex").fill;
            const bool read = c.read == Inside || (c.read == WhenAllowed && allowed);
            if (read) {
                ASSERT_TRUE(fill.image);
                EXPECT_TRUE(fill.image->nameKnown);
                EXPECT_EQ(QDir::cleanPath(fill.image->fileName), QDir::cleanPath(in(c.name)));
                EXPECT_EQ(fill.image->picture().size(), QSize(3, 2));
            } else {
                // The pattern is kept as drawn from its shapes (none), not as the linked picture.
                EXPECT_FALSE(fill.image && fill.image->fileName.endsWith(QFileInfo(c.href).fileName()));
            }
            // Only files that loading would bring in are told as left out.
            const bool leftOut = c.read == WhenAllowed && !allowed;
            EXPECT_EQ(d->filesLeftOut(), leftOut ? QStringList{c.href} : QStringList());
            app->closeDocument(*d->document());
        }
    }
}

// Style sheets and texts follow the same rule and the same switch; a file named twice (by
// different addresses) is told once.
TEST_F(LinkedFiles, StyleSheetsAndTextsOutsideFollowTheSameSwitch)
{
    writeFile(dir, QStringLiteral("outside.css"), "#r{fill:#090909}");
    writeFile(dir, QStringLiteral("outside.txt"), "venku");
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                           "<style>@import '../outside.css'; @import '../drawing/..//outside.css';</style>"
                           "<rect id=\"r\" fill=\"#aabbcc\" width=\"5\" height=\"5\"/>"
                           "<text id=\"t\" y=\"20\"><xi:include href=\"../outside.txt\" parse=\"text\"/></text></svg>";
    {
        auto d = open(svg, false);
        EXPECT_EQ(shapeNamed(*d->document(), "r").fill.foreColor, rgb(0xAA, 0xBB, 0xCC));
        const host::ShapeNode* t = d->document()->find(QStringLiteral("t"));
        EXPECT_EQ(t ? t->text() : QString(), QString());
        EXPECT_EQ(d->filesLeftOut(), (QStringList{QStringLiteral("../outside.css"), QStringLiteral("../outside.txt")}));
        app->closeDocument(*d->document());
    }
    auto d = open(svg, true);
    EXPECT_EQ(shapeNamed(*d->document(), "r").fill.foreColor, rgb(9, 9, 9));
    EXPECT_EQ(shapeNamed(*d->document(), "t").text(), QStringLiteral("venku"));
    EXPECT_TRUE(d->filesLeftOut().isEmpty());
}
