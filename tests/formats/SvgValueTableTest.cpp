// The drawing's tables of distinct values: a value equal to one stored before gets that
// one's place, whatever came in between; different values keep their own places while the
// table grows.
#include "host/formats/svg/SvgValueTable.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace host;
using namespace host::svg;

namespace {

FillData solid(int32_t rgb)
{
    FillData f;
    f.foreColor = rgb;
    return f;
}

}  // namespace

TEST(SvgValueTable, EqualValuesShareOnePlaceAcrossGrowth)
{
    ValueTable<FillData, FillHash> fills;
    // Interleaved, as a file whose objects cycle through their colours: never a run.
    std::vector<uint32_t> first(1000);
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 1000; ++c) {
            const int32_t rgb = (c * 7919) % 1000 * 4099;
            const uint32_t place = fills.add(solid(rgb));
            if (round == 0)
                first[size_t(c)] = place;
            ASSERT_EQ(place, first[size_t(c)]) << "colour " << c << " round " << round;
            ASSERT_EQ(fills[place].foreColor, rgb);
        }
    EXPECT_EQ(fills.size(), 1000u);
}

TEST(SvgValueTable, SharingFollowsTheValuesEquality)
{
    struct Case {
        const char* name;
        FillData a, b;
        bool shared;
    };
    FillData zero, negativeZero, nan;
    negativeZero.transparency = -0.0f;
    nan.transparency = std::nanf("");
    FillData textureA, textureB, textureC;
    textureA.setUserTextured(std::make_shared<FillImage>(QStringLiteral("wood.png"), true, QImage()));
    textureB.setUserTextured(std::make_shared<FillImage>(QStringLiteral("wood.png"), true, QImage()));
    textureC.setUserTextured(std::make_shared<FillImage>(QStringLiteral("stone.png"), true, QImage()));
    FillData pattern1, pattern2;
    pattern1.setPatterned(1);
    pattern2.setPatterned(2);
    const Case cases[] = {
        {"0 and -0", zero, negativeZero, true},
        {"NaN equals nothing", nan, nan, false},
        {"one file name, two images", textureA, textureB, true},
        {"two file names", textureA, textureC, false},
        {"patterns", pattern1, pattern2, false},
    };
    for (const Case& c : cases) {
        ValueTable<FillData, FillHash> fills;
        const uint32_t a = fills.add(c.a);
        fills.add(solid(0x123456));  // so that the second is not the last value added
        EXPECT_EQ(fills.add(c.b) == a, c.shared) << c.name;
    }
}

TEST(SvgValueTable, TransformsAreEqualOnlyExactly)
{
    ValueTable<ExactTransform, TransformHash> transforms;
    const uint32_t identity = transforms.add({QTransform()});
    const uint32_t moved = transforms.add({QTransform::fromTranslate(1e-12, 0)});
    EXPECT_NE(moved, identity);
    EXPECT_EQ(transforms.add({QTransform()}), identity);
    EXPECT_EQ(transforms.add({QTransform(-0.0 + 1, 0, 0, 1, -0.0, 0)}), identity);
    EXPECT_EQ(transforms.add({QTransform::fromTranslate(1e-12, 0)}), moved);
}
