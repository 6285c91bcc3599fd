// A fill's picture given as a drawing is drawn once, when first asked for, whichever thread
// or copy asks; a paint server's sample so drawn is the paint itself; an encoded picture is
// decoded when first drawn, its size known from its header before.
#include "host/formats/PictureDecoding.h"
#include "host/formats/SvgPaintDescription.h"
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
