// Fill semantics of the host: placeholders of members that do not apply, failing reads,
// methods that change the kind and keep the colours, ranges and groups.
#include "host/objectmodel/DocumentBuilder.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace word;

namespace {

// Each test gets a fresh host application and a builder on it; fill(name) asks the builder for the
// named shape again on every call and returns that shape's fill object, so a read after a write
// goes through a new lookup.
struct Fixture : ::testing::Test {
    std::shared_ptr<host::HostApplication> app = host::HostApplication::create();
    host::DocumentBuilder b{app};
    std::shared_ptr<FillFormat> fill(const QString& name) { return b.shape(name)->Fill(); }
};

// The value each fill getter is expected to return for one built shape, in the order the loop
// below checks them; tri::Mixed marks a member that does not apply to that kind of fill.
struct Reads {
    int type, gradientColorType, gradientStyle, gradientVariant, presetGradient, textureType, presetTexture, pattern;
};

}  // namespace

using FillFormatTest = Fixture;

// Builds one shape of each fill kind and checks that every member outside that kind reads as Mixed
// instead of throwing, while Visible and Transparency always read the builder's defaults.
TEST_F(FillFormatTest, MembersThatDoNotApplyReadAsMixed)
{
    b.rect("solid").solid(0x0000FF);
    b.rect("pattern").patterned(7, 0x00FF00, 0xFFFFFF);
    b.rect("one").oneColorGradient(fill::Vertical, 2, 0.25f, 0xFF0000);
    b.rect("two").twoColorGradient(fill::FromCorner, 3, 0x00FFFF, 0x000080);
    b.rect("preset").presetGradient(fill::FromCenter, 1, 12);
    b.rect("texture").presetTexture(5);
    b.rect("embedded").embeddedTexture(QImage(4, 4, QImage::Format_RGB32));
    b.rect("background").background();
    b.rect("picture").pictureFill(QImage(4, 4, QImage::Format_RGB32));
    // Shortens the table below; only the members that belong to each kind hold real values.
    const int M = tri::Mixed;
    // Worked row: "one" is built with variant 2 and degree 0.25, so it expects Type 3,
    // GradientColorType 1 and GradientVariant 2; "two" is built with variant 3 and expects
    // GradientVariant 3 with GradientColorType 2.
    const std::pair<const char*, Reads> cases[] = {
        {"solid", {1, M, M, M, M, M, M, M}},    {"pattern", {2, M, M, M, M, M, M, 7}},
        {"one", {3, 1, 2, 2, M, M, M, M}},      {"two", {3, 2, 5, 3, M, M, M, M}},
        {"preset", {3, 3, 7, 1, 12, M, M, M}},  {"texture", {4, M, M, M, M, 1, 5, M}},
        {"embedded", {4, M, M, M, M, 2, M, M}}, {"background", {5, M, M, M, M, M, M, M}},
        {"picture", {6, M, M, M, M, M, M, M}},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        auto f = fill(QString::fromLatin1(name));
        EXPECT_EQ(f->Type(), want.type);
        EXPECT_EQ(f->GradientColorType(), want.gradientColorType);
        EXPECT_EQ(f->GradientStyle(), want.gradientStyle);
        EXPECT_EQ(f->GradientVariant(), want.gradientVariant);
        EXPECT_EQ(f->PresetGradientType(), want.presetGradient);
        EXPECT_EQ(f->TextureType(), want.textureType);
        EXPECT_EQ(f->PresetTexture(), want.presetTexture);
        EXPECT_EQ(f->Pattern(), want.pattern);
        EXPECT_EQ(f->Visible(), tri::True);
        EXPECT_FLOAT_EQ(f->Transparency(), 0.0f);
        // GradientDegree is the one float member: it reads 0.25 from the builder only on a
        // one-colour gradient, and on every other kind it throws Error instead of reading Mixed.
        if (want.gradientColorType == fill::OneColor)
            EXPECT_FLOAT_EQ(f->GradientDegree(), 0.25f);
        else
            EXPECT_THROW(f->GradientDegree(), Error);
        // An embedded texture has no file behind it, so TextureName throws; every other kind,
        // preset texture included, reads an empty string.
        if (QLatin1String(name) == QLatin1String("embedded"))
            EXPECT_THROW(f->TextureName(), Error);
        else
            EXPECT_EQ(f->TextureName(), QString());
    }
}

// Applies each kind-setting method to a shape that starts as a preset gradient with its own
// colours, then checks the new kind, that both colours survive, and that no gradient data is left
// behind.
TEST_F(FillFormatTest, EveryMethodSetsItsKindKeepsColoursAndLeavesNothingStale)
{
    QTemporaryDir dir;
    const QString textureFile = dir.filePath(QStringLiteral("t.png"));
    // A real 8x8 picture on disk, so UserTextured has a file it can load; the temporary directory
    // is removed when the test ends.
    QImage(8, 8, QImage::Format_RGB32).save(textureFile);
    struct Case {
        const char* method;
        std::function<void(FillFormat&)> call;
        // Expected Type, GradientColorType and TextureType after the call; Mixed where the member
        // does not apply to the new kind.
        int type, colorType, textureType;
    };
    const Case cases[] = {
        {"Solid", [](FillFormat& f) { f.Solid(); }, 1, tri::Mixed, tri::Mixed},
        {"Patterned", [](FillFormat& f) { f.Patterned(48); }, 2, tri::Mixed, tri::Mixed},
        {"OneColorGradient", [](FillFormat& f) { f.OneColorGradient(1, 4, 0.75f); }, 3, 1, tri::Mixed},
        {"TwoColorGradient", [](FillFormat& f) { f.TwoColorGradient(7, 2); }, 3, 2, tri::Mixed},
        {"PresetGradient", [](FillFormat& f) { f.PresetGradient(3, 1, 24); }, 3, 3, tri::Mixed},
        {"PresetTextured", [](FillFormat& f) { f.PresetTextured(24); }, 4, tri::Mixed, 1},
        {"UserTextured", [&](FillFormat& f) { f.UserTextured(textureFile); }, 4, tri::Mixed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Start from a fill of another kind so leftovers would show.
        auto f = fill(b.rect().presetGradient(2, 2, 3).fore(0x123456).back(0x654321).name());
        c.call(*f);
        EXPECT_EQ(f->Type(), c.type);
        EXPECT_EQ(f->GradientColorType(), c.colorType);
        EXPECT_EQ(f->TextureType(), c.textureType);
        EXPECT_EQ(f->ForeColor()->RGB(), 0x123456);
        EXPECT_EQ(f->BackColor()->RGB(), 0x654321);
        // Gradient kinds all read Type 3 and are skipped here, so the Mixed check covers only the
        // kinds that must clear the preset gradient.
        if (c.type != 3) {
            EXPECT_EQ(f->PresetGradientType(), tri::Mixed);
        }
    }
    // A fresh shape, so TextureName reads back exactly the path handed to UserTextured.
    auto f = fill(b.rect().name());
    f->UserTextured(textureFile);
    EXPECT_EQ(f->TextureName(), textureFile);
}

// Fore and back colour are separate objects: writing back leaves fore alone, and a value above
// 0xFFFFFF is refused with Error.
TEST_F(FillFormatTest, ForeAndBackAreSeparateColourObjects)
{
    auto f = fill(b.rect("R").twoColorGradient(1, 1, 0x0000FF, 0x00FF00).name());
    auto fore = f->ForeColor();
    auto back = f->BackColor();
    EXPECT_EQ(fore->RGB(), 0x0000FF);
    EXPECT_EQ(back->RGB(), 0x00FF00);
    back->setRGB(0x111111);
    EXPECT_EQ(fore->RGB(), 0x0000FF);
    EXPECT_EQ(f->BackColor()->RGB(), 0x111111);
    EXPECT_THROW(fore->setRGB(0x1000000), Error);
}

// Two shapes that start as different kinds get the same colours and then Solid; their raw model
// data must then compare equal, which holds only if Solid drops every texture and gradient
// setting.
TEST_F(FillFormatTest, TwoSolidRedFillsCompareEqualWhateverTheyWereBefore)
{
    auto a = fill(b.rect("A").presetTexture(3).name());
    auto c = fill(b.rect("C").oneColorGradient(4, 1, 0.1f, 0).name());
    for (auto& f : {a, c}) {
        f->ForeColor()->setRGB(0x0000FF);
        f->BackColor()->setRGB(0xFFFFFF);
        f->Solid();
    }
    EXPECT_EQ(b.model()->find(QStringLiteral("A"))->fill, b.model()->find(QStringLiteral("C"))->fill);
}

// Every refused argument throws Error and leaves the solid fill with fore colour 0xFF as it was,
// which the last two checks confirm.
TEST_F(FillFormatTest, WrongArgumentsAndFilesFailAndChangeNothing)
{
    auto f = fill(b.rect("R").solid(0xFF).name());
    EXPECT_THROW(f->Patterned(49), Error);
    EXPECT_THROW(f->OneColorGradient(7, 3, 0.5f), Error);  // from centre has two variants
    EXPECT_THROW(f->TwoColorGradient(8, 1), Error);
    EXPECT_THROW(f->PresetGradient(1, 1, 25), Error);
    EXPECT_THROW(f->PresetTextured(0), Error);
    EXPECT_THROW(f->setTransparency(1.5f), Error);
    EXPECT_THROW(f->setVisible(tri::Mixed), Error);
    // A missing file must fail with FileNotFound and name the file; FAIL() is reached only if no
    // exception was thrown.
    try {
        f->UserTextured(QStringLiteral("/nonexistent/texture.png"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
        EXPECT_TRUE(e.description().contains(QStringLiteral("texture.png")));
    }
    // A file that exists but holds no picture takes another path than a missing one and must also
    // be refused.
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_THROW(f->UserTextured(junk), Error);
    EXPECT_EQ(f->Type(), fill::Solid);
    EXPECT_EQ(f->ForeColor()->RGB(), 0xFF);
}

// A and B share style 1 and fore colour 0xFF but differ in variant (1 and 2) and back colour (0x00
// and 0x10), so the range reads those two as Mixed; writes through the range reach both shapes.
TEST_F(FillFormatTest, RangeReadsCommonValuesAndWritesEveryShape)
{
    b.rect("A").twoColorGradient(1, 1, 0xFF, 0x00);
    b.rect("B").twoColorGradient(1, 2, 0xFF, 0x10);
    auto range = b.document()->Shapes()->Range({QStringLiteral("A"), QStringLiteral("B")});
    auto f = range->Fill();
    EXPECT_EQ(f->Type(), fill::Gradient);
    EXPECT_EQ(f->GradientStyle(), 1);
    EXPECT_EQ(f->GradientVariant(), tri::Mixed);
    EXPECT_EQ(f->ForeColor()->RGB(), 0xFF);
    EXPECT_EQ(f->BackColor()->RGB(), tri::Mixed);
    f->BackColor()->setRGB(0x00FF00);
    f->Patterned(3);
    f->setTransparency(0.5f);
    for (const char* name : {"A", "B"}) {
        auto one = fill(QString::fromLatin1(name));
        EXPECT_EQ(one->Pattern(), 3);
        EXPECT_EQ(one->BackColor()->RGB(), 0x00FF00);
        EXPECT_FLOAT_EQ(one->Transparency(), 0.5f);
    }
    // One undo step for the whole range.
    b.model()->undoStack().undo();
    EXPECT_FLOAT_EQ(fill(QStringLiteral("B"))->Transparency(), 0.0f);
    EXPECT_EQ(fill(QStringLiteral("B"))->Pattern(), 3);
}

// Group items are counted from 1: Item(1) of Outer is Inner and Item(2) of Inner is B. Outer's
// fore colour is Mixed because C (0xFF00) differs from A and B (0xFF), while Inner's members
// agree; a write on Outer reaches A inside the nested group.
TEST_F(FillFormatTest, GroupFillIsTheFillOfItsMembersAtEveryDepth)
{
    auto inner = b.group("Inner", {b.rect("A").solid(0xFF), b.rect("B").solid(0xFF)});
    b.group("Outer", {inner, b.rect("C").solid(0xFF00)});
    auto outer = b.shape(QStringLiteral("Outer"));
    EXPECT_EQ(outer->Type(), shape::Group);
    EXPECT_EQ(outer->GroupItems()->Count(), 2);
    EXPECT_EQ(outer->GroupItems()->Item(1)->GroupItems()->Item(2)->Name(), QStringLiteral("B"));
    EXPECT_EQ(outer->Fill()->ForeColor()->RGB(), tri::Mixed);
    EXPECT_EQ(b.shape(QStringLiteral("Inner"))->Fill()->ForeColor()->RGB(), 0xFF);
    outer->Fill()->setVisible(tri::False);
    EXPECT_EQ(fill(QStringLiteral("C"))->Visible(), tri::False);
    EXPECT_EQ(fill(QStringLiteral("A"))->Visible(), tri::False);
    EXPECT_THROW(b.shape(QStringLiteral("A"))->GroupItems(), Error);
}

// A Once fault fails the first read only; a fault armed without a mode fails every read until
// clear(). Faults are keyed by shape name and member, and fill and line faults are separate.
TEST_F(FillFormatTest, InjectedFaultsFailOnceOrAlwaysWithAClearError)
{
    b.rect("R").solid(0xFF);
    b.rect("S").solid(0xFF);
    auto f = fill(QStringLiteral("R"));
    app->faults().failFill(QStringLiteral("R"), QStringLiteral("GradientStyle"), host::FaultMode::Once);
    app->faults().failFill(QStringLiteral("R"), QStringLiteral("ForeColor"));
    try {
        f->GradientStyle();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::HostMemberFailed);
        EXPECT_TRUE(e.description().contains(QStringLiteral("GradientStyle")));
    }
    // The fault is used up, so the read goes through and a solid fill reads GradientStyle as
    // Mixed.
    EXPECT_EQ(f->GradientStyle(), tri::Mixed);  // once only
    EXPECT_THROW(f->ForeColor(), Error);
    EXPECT_THROW(f->ForeColor(), Error);
    EXPECT_EQ(fill(QStringLiteral("S"))->ForeColor()->RGB(), 0xFF);  // other shapes unaffected
    app->faults().failLine(QStringLiteral("S"), QStringLiteral("Visible"));
    EXPECT_THROW(b.shape(QStringLiteral("S"))->Line()->Visible(), Error);
    EXPECT_EQ(b.shape(QStringLiteral("R"))->Line()->Visible(), tri::True);
    app->faults().clear();
    EXPECT_EQ(f->ForeColor()->RGB(), 0xFF);
}

TEST_F(FillFormatTest, LineFormatReadsAndWrites)
{
    // The builder's line(colour, weight, dash style) sets all three at once; the getters below
    // read them back.
    auto line = b.shape(b.rect("R").line(0x00FF00, 2.0f, 4).name())->Line();
    EXPECT_EQ(line->ForeColor()->RGB(), 0x00FF00);
    EXPECT_FLOAT_EQ(line->Weight(), 2.0f);
    EXPECT_EQ(line->DashStyle(), 4);
    line->setVisible(tri::False);
    EXPECT_EQ(line->Visible(), tri::False);
    // Dash style 13 is refused with Error.
    EXPECT_THROW(line->setDashStyle(13), Error);
}

// PickUp on one shape and Apply on another must copy both fill and line, compared as raw model
// data rather than through getters.
TEST_F(FillFormatTest, PickUpAndApplyKeepTheWholeFormatInsideTheHost)
{
    b.rect("From").presetTexture(9).transparency(0.25f).line(0xFF0000, 3.0f);
    b.rect("To").solid(0);
    b.shape(QStringLiteral("From"))->PickUp();
    b.shape(QStringLiteral("To"))->Apply();
    const auto* from = b.model()->find(QStringLiteral("From"));
    const auto* to = b.model()->find(QStringLiteral("To"));
    EXPECT_EQ(to->fill, from->fill);
    EXPECT_EQ(to->line, from->line);
}

namespace {

// Four shapes of different kinds, named R1 to R4.
void buildMixed(host::DocumentBuilder& b)
{
    // One shape of each sort: R1 solid, R2 two-colour gradient, R3 pattern with transparency 0.5,
    // R4 solid whose fill is then turned off. Each test case builds this twice so both write paths
    // start alike.
    b.rect("R1").solid(0x0000FF);
    b.rect("R2").twoColorGradient(fill::Vertical, 2, 0xFF, 0xFF00);
    b.rect("R3").patterned(7, 0xFF, 0xFF00).transparency(0.5f);
    b.rect("R4").solid(0x123456).noFill();
}

std::shared_ptr<FillFormat> mixedRange(host::DocumentBuilder& b)
{
    // A range over all four shapes of this builder's document, asked for anew on each call.
    return b.document()->Shapes()->Range({"R1", "R2", "R3", "R4"})->Fill();
}

// What FillWrite stands for: the single calls, in order.
void callOneByOne(FillFormat& f, const FillWrite& w)
{
    using Kind = FillWrite::Kind;
    // Order matters: colours, then kind, then transparency and visibility; a throw stops the
    // remaining calls, so writes made before it stay, and Write must end in the same state.
    f.ForeColor()->setRGB(w.foreColor);
    f.BackColor()->setRGB(w.backColor);
    switch (w.kind) {
    // Keep leaves the kind unchanged; only colours, transparency and visibility are written.
    case Kind::Keep: break;
    case Kind::Solid: f.Solid(); break;
    case Kind::Patterned: f.Patterned(w.pattern); break;
    case Kind::OneColorGradient: f.OneColorGradient(w.gradientStyle, w.gradientVariant, w.gradientDegree); break;
    case Kind::TwoColorGradient: f.TwoColorGradient(w.gradientStyle, w.gradientVariant); break;
    case Kind::PresetGradient: f.PresetGradient(w.gradientStyle, w.gradientVariant, w.presetGradientType); break;
    case Kind::PresetTextured: f.PresetTextured(w.presetTexture); break;
    case Kind::UserTextured: f.UserTextured(w.textureFile); break;
    }
    f.setTransparency(w.transparency);
    f.setVisible(w.visible);
}

// One case for the test below; a non-null failingMember is armed as a Once fault on R3 before each
// of the two runs.
struct WriteCase {
    const char* name;
    FillWrite write;
    const char* failingMember = nullptr;  // armed once on R3
};

}  // namespace

// A whole fill written at once gives every shape of a range what the single calls give, fails
// where they fail with the calls before written, and is one undo step.
TEST_F(FillFormatTest, WriteGivesWhatTheSingleCallsGiveInOnePass)
{
    using Kind = FillWrite::Kind;
    QTemporaryDir dir;
    const QString texture = dir.filePath(QStringLiteral("texture.png"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(0x336699);
    ASSERT_TRUE(picture.save(texture));
    // Every case shares fore 0x102030, back 0x405060 and transparency 0.25; the fold expression
    // then applies each setter lambda to the FillWrite in the order given.
    const auto write = [](Kind kind, auto... set) {
        FillWrite w;
        w.foreColor = 0x102030;
        w.backColor = 0x405060;
        w.kind = kind;
        w.transparency = 0.25f;
        (set(w), ...);
        return w;
    };
    const QList<WriteCase> cases{
        {"keep", write(Kind::Keep)},
        {"solid", write(Kind::Solid)},
        {"patterned", write(Kind::Patterned, [](FillWrite& w) { w.pattern = 5; })},
        {"one colour gradient",
         write(Kind::OneColorGradient,
               [](FillWrite& w) {
                   w.gradientStyle = fill::Horizontal;
                   w.gradientVariant = 2;
                   w.gradientDegree = 0.3f;
               })},
        {"two colour gradient", write(Kind::TwoColorGradient, [](FillWrite& w) { w.gradientStyle = 3; })},
        {"preset gradient", write(Kind::PresetGradient, [](FillWrite& w) { w.presetGradientType = 4; })},
        {"preset texture", write(Kind::PresetTextured, [](FillWrite& w) { w.presetTexture = 3; })},
        {"user texture", write(Kind::UserTextured, [&](FillWrite& w) { w.textureFile = texture; })},
        {"invisible", write(Kind::Solid, [](FillWrite& w) { w.visible = tri::False; })},
        // Failures: a member refused for one shape, or a value the host refuses.
        {"back colour refused", write(Kind::Solid), "BackColor"},
        {"kind refused", write(Kind::Patterned, [](FillWrite& w) { w.pattern = 5; }), "Patterned"},
        {"visibility refused", write(Kind::Solid), "Visible"},
        {"bad pattern", write(Kind::Patterned, [](FillWrite& w) { w.pattern = 49; })},
        {"bad transparency", write(Kind::Solid, [](FillWrite& w) { w.transparency = 1.5f; })},
        {"bad visibility", write(Kind::Solid, [](FillWrite& w) { w.visible = tri::Mixed; })},
        {"missing texture", write(Kind::UserTextured, [](FillWrite& w) { w.textureFile = "/nonexistent.png"; })},
    };
    // Each case builds two identical documents on the same app, writes one with Write and the
    // other with single calls, then requires the same success and the same FillData on every
    // shape.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::DocumentBuilder once(app), calls(app);
        buildMixed(once);
        buildMixed(calls);
        const auto run = [&](const std::function<void()>& act) {
            // Re-armed before each run because a Once fault left from the first run may already be
            // used up.
            if (c.failingMember)
                app->faults().failFill(QStringLiteral("R3"), QLatin1String(c.failingMember), host::FaultMode::Once);
            try {
                act();
                return true;
            } catch (const Error&) {
                return false;
            }
        };
        const bool wrote = run([&] { mixedRange(once)->Write(c.write); });
        const bool called = run([&] { callOneByOne(*mixedRange(calls), c.write); });
        EXPECT_EQ(wrote, called);
        for (const char* name : {"R1", "R2", "R3", "R4"})
            EXPECT_TRUE(once.model()->find(QLatin1String(name))->fill == calls.model()->find(QLatin1String(name))->fill)
                << name;
    }

    // One undo step, which gives every shape its fill back.
    buildMixed(b);
    // Snapshot of every shape's fill; b holds only the four shapes just built, since the fixture
    // starts empty.
    std::vector<host::FillData> before;
    for (const auto& s : b.model()->shapes())
        before.push_back(s->fill);
    // cases[2] is the "patterned" case with pattern 5.
    mixedRange(b)->Write(cases[2].write);
    EXPECT_EQ(b.model()->undoStack().undoText(), QStringLiteral("Výplň"));
    b.model()->undoStack().undo();
    // The test expects a single Write to be the only step on the stack, so one undo empties it and
    // every shape's fill matches the snapshot.
    EXPECT_FALSE(b.model()->undoStack().canUndo());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(b.model()->shapes()[i]->fill == before[i]) << i;
}
