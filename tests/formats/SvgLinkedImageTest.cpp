// A picture a drawing links to by file name is read only from a regular file of bounded size:
// a FIFO, a folder or a huge file gives no picture, and opening never waits.
#include "SvgTestFiles.h"

#include <QImage>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray drawingLinking(const QString& href)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
           "<defs><pattern id=\"p\" patternContentUnits=\"objectBoundingBox\" width=\"1\" height=\"1\">"
           "<image width=\"1\" height=\"1\" preserveAspectRatio=\"none\" href=\""
        + href.toUtf8()
        + "\"/></pattern></defs>"
          "<rect id=\"tex\" width=\"30\" height=\"30\" fill=\"url(#p)\"/></svg>";
}

}  // namespace

TEST(SvgLinkedImage, OnlyARegularFileOfBoundedSizeIsRead)
{
    QTemporaryDir dir;
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(Qt::red);
    ASSERT_TRUE(tile.save(dir.filePath(QStringLiteral("tile.png"))));
    ASSERT_EQ(::symlink("tile.png", QFile::encodeName(dir.filePath(QStringLiteral("link.png"))).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    QDir(dir.path()).mkpath(QStringLiteral("folder.png"));
    {
        // A sparse file past the size limit, with a valid picture at its start.
        QFile huge(dir.filePath(QStringLiteral("huge.png")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(readFile(dir.filePath(QStringLiteral("tile.png"))));
        ASSERT_TRUE(huge.resize(65ll * 1024 * 1024));
    }
    const struct {
        const char* href;
        bool read;
    } cases[] = {
        {"tile.png", true},    {"link.png", true},  {"fifo.png", false},
        {"folder.png", false}, {"huge.png", false}, {"missing.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        const QString path = writeFile(dir, QStringLiteral("d.svg"), drawingLinking(QString::fromLatin1(c.href)));
        auto app = host::HostApplication::create();
        auto d = host::openSvg(path, *app);
        const host::FillData& fill = shapeNamed(*d->document(), "tex").fill;
        if (c.read) {
            ASSERT_TRUE(fill.image);
            EXPECT_TRUE(fill.image->nameKnown);
            EXPECT_EQ(fill.image->fileName, dir.filePath(QString::fromLatin1(c.href)));
            EXPECT_EQ(fill.image->picture().size(), QSize(3, 2));
        } else {
            // The pattern is kept as drawn from its shapes (none), not as the linked picture.
            EXPECT_FALSE(fill.image && fill.image->fileName.endsWith(QString::fromLatin1(c.href)));
        }
    }
}
