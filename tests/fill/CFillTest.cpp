/*
 * Tests CFill against a scripted host document model. SaveOriginalFormat and SaveNewFormat capture
 * a shape's fill into the original or the new parameter set, SetFormat rebuilds a shape's fill
 * from the new set, and Restore and ApplyChange copy values between the two sets. The fixture
 * builds named rectangles with DocumentBuilder, fetches their FillFormat wrappers through fill()
 * and inspects the resulting host FillData through data(). app->faults() makes chosen host calls
 * fail, so error boxes answered by ScriptedMessageBoxes and partly finished work can be checked.
 * Parametrized suites run each fill kind through a capture and through a capture-rebuild-capture
 * round trip.
 */
#include "fill/CFill.h"

#include "common/word/Word.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <functional>

namespace {

namespace wf = word::fill;
using host::FaultMode;
using host::ShapeBuilder;

// Module names that the capture error messages must quote.
const QString kSaveOriginalSource = QStringLiteral("Tintomatique.CFill.SaveOriginalFormat");
const QString kSaveNewSource = QStringLiteral("Tintomatique.CFill.SaveNewFormat");
// Host calls that set a whole fill kind. Failing all of them makes any such call throw, so a
// SetFormat that returns normally made none of them.
const QStringList kKindCalls = {
    QStringLiteral("Solid"),
    QStringLiteral("Patterned"),
    QStringLiteral("OneColorGradient"),
    QStringLiteral("TwoColorGradient"),
    QStringLiteral("PresetGradient"),
    QStringLiteral("PresetTextured"),
    QStringLiteral("UserTextured"),
};

class CFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two files with the same image. The sample textures use texturePath and primeNewSet uses
        // primePath, so the stored name tells which capture wrote it.
        texturePath = dir.filePath(QStringLiteral("cloth.png"));
        primePath = dir.filePath(QStringLiteral("prime.png"));
        QImage texture(8, 8, QImage::Format_RGB32);
        texture.fill(Qt::darkCyan);
        ASSERT_TRUE(texture.save(texturePath));
        ASSERT_TRUE(texture.save(primePath));
    }

    word::FillFormat& fill(const QString& name)
    {
        // Kept in fills so the wrapper outlives the returned reference for the whole test.
        fills.push_back(build.shape(name)->Fill());
        return *fills.back();
    }
    host::FillData& data(const QString& name) { return build.model()->find(name)->fill; }

    // A record whose new set holds a one-colour gradient's degree and a user texture's name,
    // so that later captures show which of them they leave alone.
    void primeNewSet(CFill& record)
    {
        // The texture capture comes second, so the degree assert shows a user-texture capture
        // keeps a degree written earlier.
        build.rect(QStringLiteral("PrimeGradient")).oneColorGradient(wf::Horizontal, 1, 0.25f, 0x0000FF);
        build.rect(QStringLiteral("PrimeTexture")).userTexture(primePath);
        record.SaveNewFormat(fill(QStringLiteral("PrimeGradient")));
        record.SaveNewFormat(fill(QStringLiteral("PrimeTexture")));
        ASSERT_FLOAT_EQ(record.NewSet().GradientDegree, 0.25f);
        ASSERT_EQ(record.NewSet().TextureName, primePath);
    }

    QTemporaryDir dir;
    QString texturePath;
    QString primePath;
    ScriptedMessageBoxes boxes;
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder build{app};
    std::vector<std::shared_ptr<word::FillFormat>> fills;
};

// A default-built record has equal, default sets, no Change and a null preview.
TEST_F(CFillTest, FreshRecordIsAllZero)
{
    CFill record;
    EXPECT_FALSE(record.Change());
    EXPECT_EQ(record.NewVisible(), 0);
    EXPECT_EQ(record.NewTransparency(), 0.0f);
    EXPECT_EQ(record.OriginalSet(), FillParameters{});
    EXPECT_EQ(record.NewSet(), FillParameters{});
    EXPECT_TRUE(record.FillPreview().isNull());
}

// setFillPreview neither marks a change nor raises ReadFromRecordset. The new-set setters always
// mark one, even when the value is the same.
TEST_F(CFillTest, DesPropertiesWriteTheNewSetAndMarkAChange)
{
    CFill record;
    int raised = 0;
    QObject::connect(&record, &CFill::ReadFromRecordset, [&](Picture&) { ++raised; });
    QImage preview(4, 4, QImage::Format_RGB32);
    record.setFillPreview(preview);
    EXPECT_FALSE(record.Change());
    EXPECT_EQ(raised, 0);

    record.setNewTransparency(0.0f);  // the value it already has
    EXPECT_TRUE(record.Change());
    // Clears Change, so the true seen next comes from setNewVisible alone.
    record.Restore();
    record.setNewVisible(7);  // stored unchanged, no range check
    EXPECT_TRUE(record.Change());
    EXPECT_EQ(record.NewSet().Visible, 7);
    EXPECT_EQ(record.OriginalSet().Visible, 0);
    EXPECT_EQ(record.FillPreview(), preview);
}

// Capturing each kind of fill: the fields every capture reads, and the two conditional fields
// (degree, texture name) written only for their own kind.
struct CaptureCase {
    const char* name;
    std::function<void(ShapeBuilder&, const QString& texture)> make;
    // The Type the capture must store for this kind.
    int type;
    // True only where the capture must overwrite GradientDegree, the one-colour gradient.
    bool writesDegree;
    // True only where the capture must overwrite TextureName, the user texture.
    bool writesTextureName;
};

// Lets gtest print the case by name in failure output.
void PrintTo(const CaptureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fill kinds both capturing and rebuilding are tested on, with one more of each's own.
std::vector<CaptureCase> fillKinds(CaptureCase extra)
{
    // Each make builds one kind on a ShapeBuilder. Only UserTexture uses the texture path
    // argument.
    std::vector<CaptureCase> kinds = {
        CaptureCase{"Solid", [](ShapeBuilder& s, const QString&) { s.solid(0x123456).transparency(0.5f); }, wf::Solid,
                    false, false},
        CaptureCase{"Patterned", [](ShapeBuilder& s, const QString&) { s.patterned(12, 0x00FF00, 0x0000FF); },
                    wf::Patterned, false, false},
        CaptureCase{"OneColorGradient",
                    [](ShapeBuilder& s, const QString&) { s.oneColorGradient(wf::Vertical, 2, 0.75f, 0xFF0000); },
                    wf::Gradient, true, false},
        CaptureCase{"TwoColorGradient",
                    [](ShapeBuilder& s, const QString&) { s.twoColorGradient(wf::FromCenter, 1, 0xFF, 0xFF00); },
                    wf::Gradient, false, false},
        CaptureCase{"PresetGradient", [](ShapeBuilder& s, const QString&) { s.presetGradient(wf::DiagonalUp, 3, 7); },
                    wf::Gradient, false, false},
        CaptureCase{"PresetTexture", [](ShapeBuilder& s, const QString&) { s.presetTexture(5); }, wf::Textured, false,
                    false},
        CaptureCase{"UserTexture", [](ShapeBuilder& s, const QString& t) { s.userTexture(t); }, wf::Textured, false,
                    true},
    };
    // Each suite adds its own case: Background for capturing, NoFill for rebuilding.
    kinds.push_back(std::move(extra));
    return kinds;
}

std::string kindName(const ::testing::TestParamInfo<CaptureCase>& info)
{
    // Gives each instantiated test its case name as suffix.
    return info.param.name;
}

class CaptureKinds : public CFillTest, public ::testing::WithParamInterface<CaptureCase> { };

TEST_P(CaptureKinds, ConditionalFieldsSurviveOtherKinds)
{
    const CaptureCase& c = GetParam();
    CFill record;
    // Primes the new set with degree 0.25 and primePath, so conditional fields the capture skips
    // can be told from ones it writes.
    primeNewSet(record);
    auto shape = build.rect(QStringLiteral("Sample"));
    c.make(shape, texturePath);
    word::FillFormat& f = fill(QStringLiteral("Sample"));

    record.SaveNewFormat(f);

    const FillParameters& p = record.NewSet();
    EXPECT_EQ(p.Type, c.type);
    EXPECT_EQ(p.Visible, f.Visible());
    EXPECT_EQ(p.ForeColorRGB, f.ForeColor()->RGB());
    EXPECT_EQ(p.BackColorRGB, f.BackColor()->RGB());
    EXPECT_EQ(p.GradientStyle, f.GradientStyle());
    EXPECT_EQ(p.GradientColorType, f.GradientColorType());
    EXPECT_EQ(p.GradientVariant, f.GradientVariant());
    EXPECT_EQ(p.PresetGradientType, f.PresetGradientType());
    EXPECT_EQ(p.Transparency, f.Transparency());
    EXPECT_EQ(p.TextureType, f.TextureType());
    EXPECT_EQ(p.PresetTexture, f.PresetTexture());
    EXPECT_EQ(p.Pattern, f.Pattern());
    // Only the one-colour gradient replaces the primed 0.25 with its own 0.75.
    EXPECT_FLOAT_EQ(p.GradientDegree, c.writesDegree ? 0.75f : 0.25f);
    // Only the user texture replaces primePath with texturePath.
    EXPECT_EQ(p.TextureName, c.writesTextureName ? texturePath : primePath);
    EXPECT_FALSE(p.TextureUnknown);
    EXPECT_TRUE(record.Change());
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CaptureKinds,
                         ::testing::ValuesIn(fillKinds(CaptureCase{
                             "Background", [](ShapeBuilder& s, const QString&) { s.background(); }, wf::Background,
                             false, false})),
                         kindName);

// An embedded texture has no file name to record. The capture sets TextureUnknown in both sets,
// empties both texture names, shows no message and leaves Change false.
TEST_F(CFillTest, UnknownTextureIsRememberedWithoutAMessage)
{
    QImage embedded(4, 4, QImage::Format_RGB32);
    embedded.fill(Qt::yellow);
    build.rect(QStringLiteral("Embedded")).embeddedTexture(embedded).fore(0x00AA00).transparency(0.25f);
    build.rect(QStringLiteral("Solid")).solid(0x0000FF);
    build.rect(QStringLiteral("Target")).patterned(3, 0x111111, 0x222222);

    CFill record;
    primeNewSet(record);
    // A non-empty name beforehand shows the capture clears it instead of keeping it.
    record.OriginalSet().TextureName = QStringLiteral("before.png");
    record.SaveOriginalFormat(fill(QStringLiteral("Embedded")));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(record.OriginalSet().TextureUnknown);
    EXPECT_TRUE(record.NewSet().TextureUnknown);
    EXPECT_EQ(record.OriginalSet().TextureName, QString());
    EXPECT_EQ(record.NewSet().TextureName, QString());
    EXPECT_FALSE(record.Change());

    // No texture call at all: every kind call of the target would fail.
    for (const QString& call : kKindCalls)
        app->faults().failFill(QStringLiteral("Target"), call);
    // No kind call may be made, because all of them would throw. Colours, transparency and
    // visibility still reach the target, which keeps its patterned type.
    record.SetFormat(fill(QStringLiteral("Target")));
    const host::FillData& target = data(QStringLiteral("Target"));
    EXPECT_EQ(target.type, wf::Patterned);
    EXPECT_EQ(target.foreColor, 0x00AA00);
    EXPECT_FLOAT_EQ(target.transparency, 0.25f);
    EXPECT_EQ(target.visible, word::tri::True);
    app->faults().clear();

    // A later read from Word never clears the flag, and committing does not carry it back.
    record.SaveNewFormat(fill(QStringLiteral("Solid")));
    EXPECT_TRUE(record.NewSet().TextureUnknown);
    record.NewSet().TextureUnknown = false;
    // ApplyChange keeps the original's true flag even though the new set's flag is false.
    record.ApplyChange();
    EXPECT_TRUE(record.OriginalSet().TextureUnknown);
    record.Restore();
    // Restore does carry the flag forward from the original set to the new set.
    EXPECT_TRUE(record.NewSet().TextureUnknown);
    record.OriginalSet().TextureUnknown = false;
    record.NewSet().TextureUnknown = true;
    // With the flags swapped, ApplyChange still keeps the original's value, here false.
    record.ApplyChange();
    EXPECT_FALSE(record.OriginalSet().TextureUnknown);
}

// SetFormat rebuilds each kind: the fill read back from the target equals the captured one.
class RebuildKinds : public CFillTest, public ::testing::WithParamInterface<CaptureCase> { };

TEST_P(RebuildKinds, RoundTrip)
{
    auto source = build.rect(QStringLiteral("Source"));
    GetParam().make(source, texturePath);
    // The target starts as a different solid with 0.9 transparency, so any value SetFormat fails
    // to set would show up in the comparison.
    build.rect(QStringLiteral("Target")).solid(0xABCDEF).transparency(0.9f);
    CFill record;
    record.SaveOriginalFormat(fill(QStringLiteral("Source")));
    record.SetFormat(fill(QStringLiteral("Target")));
    CFill readBack;
    readBack.SaveOriginalFormat(fill(QStringLiteral("Target")));
    EXPECT_EQ(readBack.NewSet(), record.NewSet());
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RebuildKinds,
                         ::testing::ValuesIn(fillKinds(CaptureCase{
                             "NoFill", [](ShapeBuilder& s, const QString&) { s.solid(0x00FFFF).noFill(); }, wf::Solid,
                             false, false})),
                         kindName);

// Sets whose kind cannot be rebuilt: no kind call, but colours, transparency and visibility.
struct NoKindCallCase {
    // Test name printed by PrintTo and used as suffix.
    const char* name;
    // Type given to the new set.
    int type;
    // Gradient colour type given alongside it, which decides the gradient cases.
    int gradientColorType;
};

void PrintTo(const NoKindCallCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetFormatWithoutKindCall : public CFillTest, public ::testing::WithParamInterface<NoKindCallCase> { };

// The target is a pattern 9 fill with every kind call failing. SetFormat must still return, keep
// the pattern and type, and apply the set's colours, transparency and hidden visibility.
TEST_P(SetFormatWithoutKindCall, SetsColoursTransparencyAndVisibility)
{
    build.rect(QStringLiteral("Target")).patterned(9, 0x111111, 0x222222);
    for (const QString& call : kKindCalls)
        app->faults().failFill(QStringLiteral("Target"), call);
    CFill record;
    FillParameters& p = record.NewSet();
    p.Type = GetParam().type;
    p.GradientColorType = GetParam().gradientColorType;
    p.GradientStyle = wf::Horizontal;
    p.GradientVariant = 1;
    p.TextureType = wf::PresetTexture;
    p.PresetTexture = 4;
    p.ForeColorRGB = 0x0000FF;
    p.BackColorRGB = 0x00FF00;
    p.Transparency = 0.5f;
    p.Visible = word::tri::False;

    record.SetFormat(fill(QStringLiteral("Target")));

    const host::FillData& target = data(QStringLiteral("Target"));
    EXPECT_EQ(target.type, wf::Patterned);
    EXPECT_EQ(target.pattern, 9);
    EXPECT_EQ(target.foreColor, 0x0000FF);
    EXPECT_EQ(target.backColor, 0x00FF00);
    EXPECT_FLOAT_EQ(target.transparency, 0.5f);
    EXPECT_EQ(target.visible, word::tri::False);
}

// Background, Picture and type 0 make no kind call. A gradient does not either when its colour
// type is 0 or Mixed.
INSTANTIATE_TEST_SUITE_P(Kinds, SetFormatWithoutKindCall,
                         ::testing::Values(NoKindCallCase{"Background", wf::Background, 0},
                                           NoKindCallCase{"Picture", wf::Picture, 0}, NoKindCallCase{"NoType", 0, 0},
                                           NoKindCallCase{"GradientColorType0", wf::Gradient, 0},
                                           NoKindCallCase{"GradientColorTypeMixed", wf::Gradient, word::tri::Mixed}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Solid kind call fails, and SetFormat lets the Error through without a box. The fore colour
// was already set before the kind call; transparency, set after it, keeps the target's 0.
TEST_F(CFillTest, SetFormatLetsAFailurePassWithEarlierStepsDone)
{
    build.rect(QStringLiteral("Target")).patterned(9, 0x111111, 0x222222);
    app->faults().failFill(QStringLiteral("Target"), QStringLiteral("Solid"));
    CFill record;
    record.NewSet().Type = wf::Solid;
    record.NewSet().ForeColorRGB = 0x0000FF;
    record.NewSet().Transparency = 0.5f;
    EXPECT_THROW(record.SetFormat(fill(QStringLiteral("Target"))), Error);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(data(QStringLiteral("Target")).foreColor, 0x0000FF);
    EXPECT_FLOAT_EQ(data(QStringLiteral("Target")).transparency, 0.0f);
}

TEST_F(CFillTest, ChangeFlagAfterEachOperation)
{
    build.rect(QStringLiteral("R")).solid(0x0000FF);
    CFill record;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"SaveNewFormat", [&] { record.SaveNewFormat(fill(QStringLiteral("R"))); }},
        {"SetFormat keeps it", [&] { record.SetFormat(fill(QStringLiteral("R"))); }},
        {"Restore", [&] { record.Restore(); }},
        {"NewVisible", [&] { record.setNewVisible(word::tri::True); }},
        {"ApplyChange", [&] { record.ApplyChange(); }},
        {"NewTransparency", [&] { record.setNewTransparency(0.5f); }},
        {"SaveOriginalFormat", [&] { record.SaveOriginalFormat(fill(QStringLiteral("R"))); }},
        {"SetFormat keeps it too", [&] { record.SetFormat(fill(QStringLiteral("R"))); }},
    };
    // expected[i] is Change after steps[i]. The two SetFormat steps follow a true and a false, so
    // they show it keeps either value.
    const bool expected[] = {true, true, false, true, false, true, false, false};
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].second();
        EXPECT_EQ(record.Change(), expected[i]) << steps[i].first;
    }
}

TEST_F(CFillTest, CopyRulesOfRestoreAndApplyChange)
{
    CFill record;
    FillParameters& o = record.OriginalSet();
    FillParameters& n = record.NewSet();
    // Brace order follows the struct: Visible, colours, transparency, gradient fields, type,
    // texture fields, TextureName, TextureUnknown, Pattern, PictureName. The sets differ in every
    // field so any copied field shows.
    o = {word::tri::True,
         1,
         2,
         0.5f,
         3,
         wf::TwoColors,
         4,
         0.1f,
         5,
         wf::Textured,
         wf::PresetTexture,
         6,
         QStringLiteral("orig.png"),
         true,
         7,
         QStringLiteral("orig picture")};
    n = {word::tri::False,
         11,
         12,
         0.25f,
         13,
         wf::OneColor,
         14,
         0.9f,
         15,
         wf::Textured,
         wf::UserDefinedTexture,
         16,
         QStringLiteral("new.png"),
         false,
         17,
         QStringLiteral("new picture")};

    // n holds a one-colour gradient and a user texture, so its degree and texture name are copied
    // too.
    record.ApplyChange();
    FillParameters expectOriginal = n;
    expectOriginal.TextureUnknown = true;  // not carried back
    expectOriginal.PictureName = QStringLiteral("orig picture");  // never copied
    EXPECT_EQ(record.OriginalSet(), expectOriginal);

    // From a source without a one-colour gradient or a user texture, the target keeps its
    // degree and texture name.
    o.GradientColorType = wf::TwoColors;
    o.TextureType = wf::PresetTexture;
    o.GradientDegree = 0.3f;
    o.TextureName = QStringLiteral("kept?.png");
    // Sets Change, so the false checked afterwards shows that Restore clears it.
    record.setNewVisible(word::tri::True);
    record.Restore();
    // The original set holds a two-colour gradient and a preset texture, so Restore keeps the new
    // set's 0.9 and new.png. It also leaves PictureName alone.
    FillParameters expectNew = record.OriginalSet();
    expectNew.GradientDegree = 0.9f;
    expectNew.TextureName = QStringLiteral("new.png");
    expectNew.PictureName = QStringLiteral("new picture");
    EXPECT_EQ(record.NewSet(), expectNew);
    EXPECT_FALSE(record.Change());

    // Restore right after ApplyChange changes no copied field.
    record.setNewTransparency(0.75f);
    record.ApplyChange();
    const FillParameters before = record.NewSet();
    record.Restore();
    EXPECT_EQ(record.NewSet(), before);
    EXPECT_EQ(boxes.count(), 0);
}

// The GradientStyle read fails and the box is answered Abort. Capture stops there, keeping values
// read before the failure and leaving later ones as they were.
TEST_F(CFillTest, AbortInSaveOriginalFormatSkipsRestore)
{
    build.rect(QStringLiteral("R")).solid(0x0000FF).transparency(0.5f);
    app->faults().failFill(QStringLiteral("R"), QStringLiteral("GradientStyle"));
    CFill record;
    // Sets Visible to 5 and marks Change. Both must survive, since Abort skips the Restore that
    // normally ends the capture.
    record.setNewVisible(5);
    record.OriginalSet().GradientStyle = 42;
    record.OriginalSet().Transparency = 0.9f;
    boxes.answer({vb::Abort});

    record.SaveOriginalFormat(fill(QStringLiteral("R")));

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. %1").arg(ErrNo::HostMemberFailed));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Chyba v modulu \"") + kSaveOriginalSource
                                             + QStringLiteral("\"...\r\n\r\nPři pokusu získat aktuální výplň "
                                                              "vznikla chyba...\r\n\r\nSystémový popis výjimky:\r\n")));
    EXPECT_EQ(boxes.last().style, vb::Exclamation | vb::AbortRetryIgnore);
    // Stored before the failing step: kept; after it: unchanged.
    EXPECT_EQ(record.OriginalSet().Visible, word::tri::True);
    EXPECT_EQ(record.OriginalSet().ForeColorRGB, 0x0000FF);
    EXPECT_EQ(record.OriginalSet().Type, wf::Solid);
    EXPECT_EQ(record.OriginalSet().GradientStyle, 42);
    EXPECT_FLOAT_EQ(record.OriginalSet().Transparency, 0.9f);
    // No Restore: the new set and the flag are as they were.
    EXPECT_EQ(record.NewSet().Visible, 5);
    EXPECT_TRUE(record.Change());
}

TEST_F(CFillTest, RetryAndIgnoreInACaptureWhoseReadFailsOnce)
{
    build.rect(QStringLiteral("R")).patterned(20, 0x0000FF, 0x00FF00).transparency(0.5f);
    for (const int answer : {vb::Retry, vb::Ignore}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        // A one-time fault, so the retried read succeeds and the reading goes on.
        app->faults().failFill(QStringLiteral("R"), QStringLiteral("Transparency"), FaultMode::Once);
        boxes.answer({answer});
        CFill record;
        record.NewSet().Transparency = 0.125f;
        record.SaveNewFormat(fill(QStringLiteral("R")));

        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("\"") + kSaveNewSource + QStringLiteral("\"...")));
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Chyba při dočasném uchovávání nových vlastností...")));
        // Retry reads the shape's 0.5; Ignore skips the field and keeps the primed 0.125.
        EXPECT_FLOAT_EQ(record.NewSet().Transparency, answer == vb::Retry ? 0.5f : 0.125f);
        // The steps after the failing one ran in both cases.
        EXPECT_EQ(record.NewSet().Pattern, 20);
        // The host reports Mixed for the texture type of a patterned fill.
        EXPECT_EQ(record.NewSet().TextureType, word::tri::Mixed);
        EXPECT_TRUE(record.Change());
    }
}

}  // namespace
