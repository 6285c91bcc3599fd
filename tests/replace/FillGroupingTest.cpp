/*
 * Checks that GroupByFill over fill profiles read once gives the same groups as GroupByFillGreedy
 * over the live fills. The checks run on random drawings in which some fill reads are refused, on
 * a hand-made drawing, and on a NaN transparency. Profiles are always read with ReadFillProfile
 * before grouping, while the greedy scan gets the FillFormat objects themselves.
 */
#include "replace/FillGrouping.h"

#include "common/word/Word.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "select/FillComparison.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <random>

namespace {

namespace wf = word::fill;

// Fourteen member names; a refused read is chosen with pick(14), so that count must match this
// list.
const char* const kMembers[] = {
    "Visible",         "ForeColor",      "BackColor",          "Type",         "GradientStyle", "GradientColorType",
    "GradientVariant", "GradientDegree", "PresetGradientType", "Transparency", "TextureType",   "PresetTexture",
    "TextureName",     "Pattern"};

// A drawing of random shapes from a small stock of fills (so that many are equal), some of
// whose fill members the host refuses to read.
struct RandomDrawing {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder build{app};
    std::vector<std::shared_ptr<word::FillFormat>> fills;

    RandomDrawing(unsigned seed, int shapes, const QString& textureA, const QString& textureB)
    {
        // Seeded, so a failing seed reproduces the same drawing; pick(n) gives 0 to n-1 by taking
        // the remainder.
        std::mt19937 rnd(seed);
        const auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
        const int32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
        for (int i = 0; i < shapes; ++i) {
            host::ShapeBuilder s = build.rect(QStringLiteral("S%1").arg(i));
            const int32_t c = colours[pick(2)];
            // pick(9) gives 0 to 8: cases 0 to 7 are listed and 8 falls to the preset gradient.
            switch (pick(9)) {
            case 0: s.solid(c); break;
            case 1: s.solid(c).transparency(pick(2) ? 0.5f : 0.0f); break;
            case 2: s.patterned(1 + pick(2), c, 0xFFFFFF); break;
            case 3: s.oneColorGradient(wf::Horizontal, 1, pick(2) ? 0.25f : 0.75f, c); break;
            case 4: s.twoColorGradient(wf::Vertical, 1 + pick(2), c, 0xFFFFFF); break;
            case 5: s.presetTexture(1 + pick(2)); break;
            case 6: s.userTexture(pick(2) ? textureA : textureB); break;
            // A solid fill that is then hidden, so its colours are set but it shows nothing.
            case 7: s.solid(c).noFill(); break;
            default: s.presetGradient(wf::Horizontal, 1, 1 + pick(2)); break;
            }
            // About one shape in six refuses one of its members.
            if (pick(6) == 0)
                app->faults().failFill(s.name(), QLatin1String(kMembers[pick(14)]));
            // Taken after the refusal is registered, so reads through this fill meet it.
            fills.push_back(build.shape(s.name())->Fill());
        }
    }
};

TEST(FillGrouping, EqualsTheGreedyScanOnRandomDrawingsWithRefusedReads)
{
    QTemporaryDir dir;
    const QString textureA = dir.filePath(QStringLiteral("a.png"));
    const QString textureB = dir.filePath(QStringLiteral("b.png"));
    // Two separate image files give two distinct names for the user textures.
    QImage(4, 4, QImage::Format_RGB32).save(textureA);
    QImage(4, 4, QImage::Format_RGB32).save(textureB);
    // 150 seeds with 10 + seed % 70 shapes each: seed 1 has 11 shapes, seed 69 has 79 and seed 70
    // wraps back to 10.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        RandomDrawing drawing(seed, 10 + int(seed % 70), textureA, textureB);
        std::vector<FillProfile> profiles;
        for (const auto& fill : drawing.fills)
            profiles.push_back(ReadFillProfile(*fill));
        ASSERT_EQ(GroupByFill(profiles), GroupByFillGreedy(drawing.fills)) << "seed " << seed;
        // The profiles answer exactly as IsSameFill does, both ways round.
        for (size_t a = 0; a < profiles.size(); a += 3)
            for (size_t b = 0; b < profiles.size(); b += 2)
                ASSERT_EQ(SameProfile(profiles[a], profiles[b]), IsSameFill(*drawing.fills[a], *drawing.fills[b]))
                    << "seed " << seed << " shapes " << a << ", " << b;
    }
}

TEST(FillGrouping, RefusedReadsJoinWhatTheScanJoins)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder build(app);
    // B refuses its back colour: it is like every shape with A's visibility and fore colour.
    build.rect(QStringLiteral("A")).solid(0xFF);
    build.rect(QStringLiteral("B")).solid(0xFF);
    build.rect(QStringLiteral("C")).patterned(3, 0xFF, 0xFFFF);
    build.rect(QStringLiteral("D")).solid(0xFF00);
    build.rect(QStringLiteral("E")).solid(0xFF);
    // F cannot even tell its visibility: a group of its own.
    build.rect(QStringLiteral("F")).solid(0xFF);
    app->faults().failFill(QStringLiteral("B"), QStringLiteral("BackColor"));
    app->faults().failFill(QStringLiteral("F"), QStringLiteral("Visible"));
    std::vector<std::shared_ptr<word::FillFormat>> fills;
    std::vector<FillProfile> profiles;
    // B comes first, so it leads the scan's first group. Indices are B 0, A 1, C 2, D 3, F 4 and E
    // 5: A, the patterned C and E join B through fore colour 0xFF, D differs in fore colour, and F
    // stands alone.
    for (const char* name : {"B", "A", "C", "D", "F", "E"}) {
        fills.push_back(build.shape(QLatin1String(name))->Fill());
        profiles.push_back(ReadFillProfile(*fills.back()));
    }
    const std::vector<std::vector<size_t>> expected = {{0, 1, 2, 5}, {3}, {4}};
    EXPECT_EQ(GroupByFillGreedy(fills), expected);
    EXPECT_EQ(GroupByFill(profiles), expected);
}

TEST(FillGrouping, NaNTransparencyIsLikeNothing)
{
    FillProfile p;
    // Only Visible and transparency are set, so the profiles differ in transparency alone.
    p.reached = FillProfile::StepCount;
    p.values[FillProfile::Visible] = word::tri::True;
    p.transparency = std::numeric_limits<float>::quiet_NaN();
    FillProfile zero = p, negativeZero = p;
    zero.transparency = 0.0f;
    negativeZero.transparency = -0.0f;
    EXPECT_FALSE(SameProfile(p, p));
    EXPECT_TRUE(SameProfile(zero, negativeZero));
    // Neither NaN profile equals anything, itself included, so profiles 0 and 2 each get a group
    // of their own, while 0 and -0 compare equal and share one.
    const std::vector<std::vector<size_t>> expected = {{0}, {1, 3}, {2}};
    EXPECT_EQ(GroupByFill({p, zero, p, negativeZero}), expected);
}

}  // namespace
