// A fill's picture given as a drawing is drawn once, when first asked for, whichever thread
// or copy asks; a paint server's sample so drawn is the paint itself; an encoded picture is
// decoded when first drawn, its size known from its header before.
#include "host/formats/io/PictureDecoding.h"
#include "host/formats/svg/SvgDescriptionTexture.h"
#include "host/model/FillData.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QBuffer>
#include <thread>
#include <vector>

namespace {

TEST(FillImageTest, DrawnOnceOnFirstUseByWhoeverAsksFirst)
{
    std::atomic<int> draws = 0;
    host::FillImage image;
    image.setPictureDrawing([&draws] {
        ++draws;
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return picture;
    });
    const host::FillImage copy = image;  // before drawing: the copy shares what will be drawn
    EXPECT_EQ(draws, 0);

    std::vector<const QImage*> seen(8);
    std::vector<std::thread> readers;
    for (size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] { seen[i] = &(i % 2 ? copy : image).picture(); });
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(draws, 1);
    for (const QImage* picture : seen)
        EXPECT_EQ(picture, seen[0]);
    EXPECT_EQ(seen[0]->size(), QSize(3, 2));
    EXPECT_EQ(seen[0]->pixel(0, 0), qRgb(255, 0, 0));

    // A picture given ready, or none at all.
    EXPECT_EQ(host::FillImage(QString(), false, *seen[0]).picture(), *seen[0]);
    EXPECT_TRUE(host::FillImage().picture().isNull());
}

TEST(FillImageTest, PaintServerSampleShowsThePaint)
{
    const std::shared_ptr<const host::FillImage> texture = host::svg::paintTextureOf(QStringLiteral(
        "<linearGradient id=\"%ID%\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\"#ff0000\"/>"
        "<stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>"));
    ASSERT_TRUE(texture && texture->paint);
    const QImage& sample = texture->picture();
    ASSERT_EQ(sample.size(), QSize(64, 64));
    const QColor left = sample.pixelColor(1, 32), right = sample.pixelColor(62, 32);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
}

TEST(FillImageTest, EncodedPictureSizedByItsHeaderDecodedWhenFirstDrawn)
{
    QImage original(5, 3, QImage::Format_ARGB32);
    original.fill(QColor(10, 200, 30, 128));
    original.setPixel(4, 2, qRgba(255, 0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(original.save(&buffer, "PNG"));

    struct Case {
        const char* what;
        QByteArray bytes, format;
        QSize size;  // invalid: no picture at all
        bool drawn;  // decoding gives the picture
    };
    const Case cases[] = {
        {"png", png, {}, QSize(5, 3), true},
        {"png named by its suffix", png, "png", QSize(5, 3), true},
        {"png cut after its header", png.left(40), {}, QSize(), false},
        {"no picture", QByteArray("not a picture at all"), {}, QSize(), false},
        {"empty", QByteArray(), {}, QSize(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::LazyPicture picture = host::decodePicture(c.bytes, c.format);
        EXPECT_EQ(bool(picture), c.size.isValid());
        if (!picture)
            continue;
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(picture->isNull(), !c.drawn);
        if (c.drawn) {
            EXPECT_EQ(*picture, QImage::fromData(png));
        }
    }
}

}  // namespace

namespace {

QByteArray encoded(const QImage& image, const char* format, const QString& comment = {})
{
    QImage copy = image;
    if (!comment.isEmpty())
        copy.setText(QStringLiteral("Comment"), comment);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(copy.save(&buffer, format));
    return bytes;
}

// Base64 text broken into lines, as files often hold it.
QByteArray lines(const QByteArray& bytes)
{
    QByteArray text = bytes.toBase64();
    for (qsizetype at = 76; at < text.size(); at += 77)
        text.insert(at, '\n');
    return text;
}

}  // namespace

TEST(FillImageTest, Base64PictureComesOutAsItsDecodedBytesDo)
{
    // Picture text sized from its start only where that is sure to give what the whole does:
    // a header longer than the first try, text with other characters in, damaged pictures.
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    const QString longComment(3000, QLatin1Char('c'));
    const QByteArray png = encoded(noise, "PNG");
    const QByteArray pngCommented = encoded(noise, "PNG", longComment);
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"small png", encoded(QImage(5, 3, QImage::Format_RGB32), "PNG").toBase64()},
        {"png in lines", lines(png)},
        {"png with a stray character", lines(png).insert(100, "\xe9 *")},
        {"png whose header is long", pngCommented.toBase64()},
        {"png cut in its pixels", png.left(png.size() - 200).toBase64()},
        {"png cut in its header", pngCommented.left(2000).toBase64()},
        {"jpeg", lines(encoded(noise, "JPEG"))},
        {"jpeg whose header is long", encoded(noise, "JPEG", longComment).toBase64()},
        {"jpeg cut in its header", encoded(noise, "JPEG", longComment).left(2500).toBase64()},
        {"no picture", QByteArray(3000, 'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const host::LazyPicture expected = host::decodePicture(QByteArray::fromBase64(c.text));
        const host::LazyPicture picture = host::decodeBase64Picture(c.text);
        ASSERT_EQ(bool(picture), bool(expected));
        if (!picture)
            continue;
        EXPECT_EQ(picture.size(), expected.size());
        EXPECT_EQ(*picture, *expected);
    }
}
