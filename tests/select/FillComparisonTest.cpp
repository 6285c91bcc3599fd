/*
 * Tests IsSameFill and CopyFill on fills built through the host document builder. Each test makes
 * rectangles with chosen fills and may make single fill property reads fail through
 * `app->faults()`. It then compares fills or copies one onto another. IsSameFill is driven by a
 * table of candidate/reference pairs, and CopyFill by a table of source kinds followed by cases
 * with a missing or embedded texture. Message boxes are recorded so that tests can check that
 * neither function shows one.
 */
#include "select/FillComparison.h"

#include "common/word/Word.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

namespace wf = word::fill;
using host::ShapeBuilder;

// Public members: the case tables below build their shapes through the fixture.
class FillComparison : public ::testing::Test {
public:
    // Every texture file is written into this temporary directory, so a failed directory stops the
    // test early.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes an 8 × 8 image of one colour under the given name and returns its path; textures
    // differ only by name unless a colour is given.
    QString texture(const QString& fileName, QColor colour = Qt::darkCyan)
    {
        QString path = dir.filePath(fileName);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The fill format of the named shape as the host currently reports it.
    std::shared_ptr<word::FillFormat> fill(const QString& name) { return build.shape(name)->Fill(); }
    // The argument order matters: several cases treat the candidate and the reference differently.
    bool same(const QString& candidate, const QString& reference)
    {
        return IsSameFill(*fill(candidate), *fill(reference));
    }

    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    // Members are initialised in declaration order, so `app` exists before the builder that is
    // given it.
    host::DocumentBuilder build{app};
};

// One comparison case: its name, a step that fills the two shapes (and may inject failures), and
// the expected result.
struct PairCase {
    const char* name;
    std::function<void(ShapeBuilder& candidate, ShapeBuilder& reference, FillComparison& t)> make;
    bool same;
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.name;
}

class IsSameFillCases : public FillComparison, public ::testing::WithParamInterface<PairCase> { };

// Creates candidate C and reference R, lets the case fill them, then checks the result and that no
// box appeared.
TEST_P(IsSameFillCases, Compare)
{
    auto candidate = build.rect(QStringLiteral("C"));
    auto reference = build.rect(QStringLiteral("R"));
    GetParam().make(candidate, reference, *this);
    EXPECT_EQ(same(QStringLiteral("C"), QStringLiteral("R")), GetParam().same);
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, IsSameFillCases,
    ::testing::Values(PairCase{"EqualSolids",
                               [](auto& c, auto& r, auto&) {
                                   c.solid(0xFF);
                                   r.solid(0xFF);
                               },
                               true},
                      PairCase{"SolidsOfOtherColour",
                               [](auto& c, auto& r, auto&) {
                                   c.solid(0xFF);
                                   r.solid(0xFE);
                               },
                               false},
                      PairCase{"HiddenFillsOfOtherColours",
                               [](auto& c, auto& r, auto&) {
                                   // Both fills are hidden, so their different kinds and colours
                                   // are ignored.
                                   c.solid(0xFF).noFill();
                                   r.patterned(3, 1, 2).noFill();
                               },
                               true},
                      PairCase{"HiddenCandidate",
                               [](auto& c, auto& r, auto&) {
                                   // A hidden fill never matches a visible one, in either argument
                                   // order.
                                   c.solid(0xFF).noFill();
                                   r.solid(0xFF);
                               },
                               false},
                      PairCase{"HiddenReference",
                               [](auto& c, auto& r, auto&) {
                                   c.solid(0xFF);
                                   r.solid(0xFF).noFill();
                               },
                               false},
                      PairCase{"TransparencyBarelyDifferent",
                               [](auto& c, auto& r, auto&) {
                                   // Transparency is compared without tolerance: 0.5000001f is a
                                   // distinct float from 0.5f.
                                   c.solid(0xFF).transparency(0.5f);
                                   r.solid(0xFF).transparency(0.5000001f);
                               },
                               false},
                      PairCase{"OneColorGradientsOfOtherDegree",
                               [](auto& c, auto& r, auto&) {
                                   c.oneColorGradient(wf::Horizontal, 1, 0.25f, 0xFF);
                                   r.oneColorGradient(wf::Horizontal, 1, 0.5f, 0xFF);
                               },
                               false},
                      PairCase{"EqualTwoColorGradients",
                               [](auto& c, auto& r, auto&) {
                                   c.twoColorGradient(wf::Vertical, 2, 0xFF, 0xFF00);
                                   r.twoColorGradient(wf::Vertical, 2, 0xFF, 0xFF00);
                               },
                               true},
                      PairCase{"GradientsOfOtherVariant",
                               [](auto& c, auto& r, auto&) {
                                   c.twoColorGradient(wf::Vertical, 2, 0xFF, 0xFF00);
                                   // Same style and colours, but gradient variant 2 against 3.
                                   r.twoColorGradient(wf::Vertical, 3, 0xFF, 0xFF00);
                               },
                               false},
                      PairCase{"UserTexturesDifferingInLetterCase",
                               [](auto& c, auto& r, auto& t) {
                                   // The names differ only in letter case, and texture names are
                                   // compared with case counting.
                                   c.userTexture(t.texture(QStringLiteral("Cloth.png")));
                                   r.userTexture(t.texture(QStringLiteral("cloth.png")));
                               },
                               false},
                      PairCase{"SameUserTexture",
                               [](auto& c, auto& r, auto& t) {
                                   const QString path = t.texture(QStringLiteral("cloth.png"));
                                   c.userTexture(path);
                                   r.userTexture(path);
                               },
                               true},
                      PairCase{"PresetTexturesNeverReadTheName",
                               [](auto& c, auto& r, auto& t) {
                                   c.presetTexture(4);
                                   r.presetTexture(4);
                                   // Reading the texture name fails on both shapes, yet the result
                                   // is equal, so the name is not read for preset textures.
                                   t.app->faults().failFill(QStringLiteral("C"), QStringLiteral("TextureName"));
                                   t.app->faults().failFill(QStringLiteral("R"), QStringLiteral("TextureName"));
                               },
                               true},
                      PairCase{"PatternsDiffer",
                               [](auto& c, auto& r, auto&) {
                                   c.patterned(3, 1, 2);
                                   r.patterned(4, 1, 2);
                               },
                               false},
                      // The fourth property (Type) cannot be read: the first three held.
                      PairCase{"FourthReadFailsAfterThreeEqual",
                               [](auto& c, auto& r, auto& t) {
                                   // Patterns 3 and 9 differ, yet the result is true: the failing
                                   // Type read ends the comparison before any later property is
                                   // checked.
                                   c.patterned(3, 0xFF, 0xFF00);
                                   r.patterned(9, 0xFF, 0xFF00);
                                   t.app->faults().failFill(QStringLiteral("C"), QStringLiteral("Type"));
                               },
                               true},
                      PairCase{"FourthReadFailsAfterADifference",
                               [](auto& c, auto& r, auto& t) {
                                   // The back colours differ among the first three properties, so
                                   // the failed fourth read leaves the result false.
                                   c.patterned(3, 0xFF, 0xFF00);
                                   r.patterned(3, 0xFF, 0x00FF);
                                   t.app->faults().failFill(QStringLiteral("C"), QStringLiteral("Type"));
                               },
                               false},
                      PairCase{"FirstReadFails",
                               [](auto& c, auto& r, auto& t) {
                                   c.solid(0xFF);
                                   r.solid(0xFF);
                                   // The very first read fails, when nothing has been shown equal
                                   // yet, so the result is false.
                                   t.app->faults().failFill(QStringLiteral("C"), QStringLiteral("Visible"));
                               },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillComparison, CandidateDecidesTheDegreeRead)
{
    // The degree of a one-colour gradient candidate is read from both fills; a reference that
    // cannot give one ends the comparison with what held before.
    build.rect(QStringLiteral("C")).oneColorGradient(wf::Horizontal, 1, 0.25f, 0xFF);
    build.rect(QStringLiteral("R")).oneColorGradient(wf::Horizontal, 1, 0.5f, 0xFF);
    // The reference's degree read fails, and the earlier equal properties decide the result.
    app->faults().failFill(QStringLiteral("R"), QStringLiteral("GradientDegree"));
    EXPECT_TRUE(same(QStringLiteral("C"), QStringLiteral("R")));
}

// CopyFill gives the target the source's look for each kind.
struct CopyCase {
    const char* name;
    std::function<void(ShapeBuilder& source, FillComparison& t)> make;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyFillCases : public FillComparison, public ::testing::WithParamInterface<CopyCase> { };

// The target starts as pattern 30 at 0.75 transparency, so every property the source has must be
// overwritten for the shapes to compare equal.
TEST_P(CopyFillCases, TargetMatchesSource)
{
    auto source = build.rect(QStringLiteral("S"));
    GetParam().make(source, *this);
    build.rect(QStringLiteral("T")).patterned(30, 0x123456, 0x654321).transparency(0.75f);
    CopyFill(*fill(QStringLiteral("S")), *fill(QStringLiteral("T")));
    EXPECT_TRUE(same(QStringLiteral("T"), QStringLiteral("S")));
    // Transparency is checked directly as well, exactly equal to the source's.
    EXPECT_EQ(fill(QStringLiteral("T"))->Transparency(), fill(QStringLiteral("S"))->Transparency());
}

// Covers each fill kind, including a hidden fill, as a copy source.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CopyFillCases,
    ::testing::Values(
        CopyCase{"Solid", [](auto& s, auto&) { s.solid(0xFF).transparency(0.3f); }},
        CopyCase{"Patterned", [](auto& s, auto&) { s.patterned(7, 0xFF, 0xFF00); }},
        CopyCase{"OneColorGradient", [](auto& s, auto&) { s.oneColorGradient(wf::FromCorner, 2, 0.4f, 0xFF); }},
        CopyCase{"TwoColorGradient", [](auto& s, auto&) { s.twoColorGradient(wf::Vertical, 1, 0xFF, 0xFF00); }},
        CopyCase{"PresetGradient", [](auto& s, auto&) { s.presetGradient(wf::Horizontal, 2, 11); }},
        CopyCase{"PresetTexture", [](auto& s, auto&) { s.presetTexture(12).transparency(0.2f); }},
        CopyCase{"UserTexture", [](auto& s, auto& t) { s.userTexture(t.texture(QStringLiteral("a.png"))); }},
        CopyCase{"NoFill", [](auto& s, auto&) { s.solid(0xFF).noFill(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// When the source's texture file no longer exists, CopyFill copies the whole object format
// instead, which also brings the line colour, width and style across.
TEST_F(FillComparison, CopyFillOfAMissingTextureFallsBackToTheObjectFormat)
{
    const QString path = texture(QStringLiteral("gone.png"), Qt::magenta);
    build.rect(QStringLiteral("S")).userTexture(path).transparency(0.4f).line(0x00FF00, 3.0f, 4);
    build.rect(QStringLiteral("T")).solid(0x0000FF).line(0x000000);
    // The file is deleted only after the source shape has taken the texture.
    ASSERT_TRUE(QFile::remove(path));

    CopyFill(*fill(QStringLiteral("S")), *fill(QStringLiteral("T")));

    EXPECT_TRUE(same(QStringLiteral("T"), QStringLiteral("S")));
    EXPECT_EQ(fill(QStringLiteral("T"))->Transparency(), 0.4f);
    // The whole object format came along, the line included.
    EXPECT_EQ(build.model()->find(QStringLiteral("T"))->line, build.model()->find(QStringLiteral("S"))->line);
    EXPECT_EQ(boxes.count(), 0);
}

// An embedded texture has no file to load, so its image reaches the target through the same
// object-format fallback.
TEST_F(FillComparison, CopyFillOfAnEmbeddedTextureFallsBackToo)
{
    QImage embedded(4, 4, QImage::Format_RGB32);
    embedded.fill(Qt::yellow);
    build.rect(QStringLiteral("S")).embeddedTexture(embedded);
    build.rect(QStringLiteral("T")).solid(0x0000FF);
    CopyFill(*fill(QStringLiteral("S")), *fill(QStringLiteral("T")));
    EXPECT_EQ(build.model()->find(QStringLiteral("T"))->fill.image,
              build.model()->find(QStringLiteral("S"))->fill.image);
}

// If applying the fallback object format fails, CopyFill throws Error to its caller without
// showing a message box.
TEST_F(FillComparison, CopyFillPassesAFailingFallbackToTheCaller)
{
    const QString path = texture(QStringLiteral("gone.png"));
    build.rect(QStringLiteral("S")).userTexture(path);
    build.rect(QStringLiteral("T")).solid(0x0000FF);
    ASSERT_TRUE(QFile::remove(path));
    app->faults().failCall("Apply");
    EXPECT_THROW(CopyFill(*fill(QStringLiteral("S")), *fill(QStringLiteral("T"))), Error);
    EXPECT_EQ(boxes.count(), 0);
}

}  // namespace
