// Filter primitives get their directions right: where a kernel, a displacement or a light
// comes from, and which levels a transfer table maps to which. Each runs on a small picture
// in stored colours (sRGB), one document point a pixel.
#include "host/render/FilterRenderer.h"

#include <gtest/gtest.h>
#include <QPainter>

using host::FilterEffect;
using host::FilterPrimitive;
using P = FilterPrimitive;

namespace {

constexpr int kSize = 9;

QImage transparent()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The picture through one primitive covering all of it.
QImage through(P p, const QImage& source)
{
    FilterEffect filter;
    filter.region = QRectF(0, 0, kSize, kSize);
    p.subregion = filter.region;
    p.linearRgb = false;
    filter.primitives.push_back(std::move(p));
    return host::render::applyFilter(filter, source, QTransform());
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

}  // namespace

// The kernel is laid turned half round: its first value weighs the pixel below and right of
// the target, so a lone pixel moves up and left.
TEST(FilterRendererTest, AConvolutionKernelIsTurnedHalfRound)
{
    QImage dot = transparent();
    dot.setPixel(4, 4, qRgba(0, 0, 0, 255));
    P p;
    p.kind = P::Kind::ConvolveMatrix;
    p.kernel = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    p.divisor = 1;
    const QImage out = through(p, dot);
    EXPECT_EQ(alphaAt(out, 3, 3), 255);
    EXPECT_EQ(alphaAt(out, 5, 5), 0);
    EXPECT_EQ(alphaAt(out, 4, 4), 0);
}

// A map whose red is full moves each pixel by half the scale: the pixel shown at x comes from
// x + scale / 2.
TEST(FilterRendererTest, ADisplacementFetchesFromWhereTheMapPoints)
{
    QImage column = transparent();
    for (int y = 0; y < kSize; ++y)
        column.setPixel(6, y, qRgba(0, 0, 0, 255));
    FilterEffect filter;
    filter.region = QRectF(0, 0, kSize, kSize);
    P flood;
    flood.kind = P::Kind::Flood;
    flood.flood = QColor(255, 128, 0);
    flood.result = QStringLiteral("map");
    P move;
    move.kind = P::Kind::DisplacementMap;
    move.in = QStringLiteral("SourceGraphic");
    move.in2 = QStringLiteral("map");
    move.scale = 4;
    move.xChannel = 0;
    move.yChannel = 1;  // green at half: no vertical move
    for (P* p : {&flood, &move}) {
        p->subregion = filter.region;
        p->linearRgb = false;
        filter.primitives.push_back(*p);
    }
    const QImage out = host::render::applyFilter(filter, column, QTransform());
    EXPECT_EQ(alphaAt(out, 4, 4), 255);
    EXPECT_EQ(alphaAt(out, 6, 4), 0);
}

// Light from the side a slope faces lights it more than light from behind it.
TEST(FilterRendererTest, ASlopeFacingTheLightIsLitMore)
{
    QImage ramp = transparent();  // rises to the right: its slope faces left
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ramp.setPixel(x, y, qRgba(0, 0, 0, x * 30));
    P p;
    p.kind = P::Kind::DiffuseLighting;
    p.flood = Qt::white;
    p.surfaceScale = 5;
    p.light.elevation = 30;
    p.light.azimuth = 180;  // from the left
    const int fromLeft = qRed(through(p, ramp).pixel(4, 4));
    p.light.azimuth = 0;
    const int fromRight = qRed(through(p, ramp).pixel(4, 4));
    EXPECT_GT(fromLeft, fromRight + 50);
}

// Table and discrete transfers split the levels evenly among their values.
TEST(FilterRendererTest, TransferTablesMapLevelsAsTheyAreSplit)
{
    struct Case {
        host::TransferFunction::Type type;
        int level, expected;
    };
    using T = host::TransferFunction::Type;
    const Case cases[] = {
        {T::Discrete, 84, 0}, {T::Discrete, 86, 128},         {T::Discrete, 255, 255}, {T::Table, 64, 64},
        {T::Table, 191, 191}, {T::Linear, 100, 100 / 2 + 64}, {T::Gamma, 255, 128},    {T::Identity, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SCOPED_TRACE(c.level);
        QImage grey = transparent();
        grey.fill(QColor(c.level, c.level, c.level));
        P p;
        p.kind = P::Kind::ComponentTransfer;
        p.transfer[0].type = c.type;
        p.transfer[0].table = {0, 0.5, 1};
        p.transfer[0].slope = 0.5;
        p.transfer[0].intercept = 0.25;
        p.transfer[0].amplitude = 0.5;
        p.transfer[0].exponent = 2;
        EXPECT_NEAR(qRed(through(p, grey).pixel(4, 4)), c.expected, 1);
    }
}

// Each primitive writes inside its subregion only.
TEST(FilterRendererTest, APrimitiveCoversItsSubregionOnly)
{
    FilterEffect filter;
    filter.region = QRectF(0, 0, kSize, kSize);
    P p;
    p.kind = P::Kind::Flood;
    p.flood = Qt::red;
    p.subregion = QRectF(2, 2, 3, 3);
    filter.primitives.push_back(p);
    const QImage out = host::render::applyFilter(filter, transparent(), QTransform());
    EXPECT_EQ(alphaAt(out, 3, 3), 255);
    EXPECT_EQ(alphaAt(out, 1, 3), 0);
    EXPECT_EQ(alphaAt(out, 5, 3), 0);
}
