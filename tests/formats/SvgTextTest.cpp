// Text is laid out as SVG lays it out: its characters with white space collapsed or kept,
// placed by position lists, in chunks aligned by their anchor and direction; <tref> and
// included text bring characters from elsewhere, only from beside the drawing.
#include "support/QtPrint.h"
#include "SvgTestFiles.h"

#include <functional>
#include <QDir>

namespace {

using Runs = std::vector<host::TextRun>;

const Runs& runsOf(host::SvgDrawing& d, const char* name)
{
    const host::ShapeNode& text = shapeNamed(*d.document(), name);
    if (!text.look)
        throw std::runtime_error("a text without runs");
    return text.look->textRuns();
}

double advanceOf(const host::TextRun& run)
{
    return QFontMetricsF(run.font).horizontalAdvance(run.text) * run.scale;
}

}  // namespace

TEST(SvgTextTest, CharactersArePlacedByListsChunksAndDirection)
{
    struct Case {
        const char* text;  // the element <text id='t' ...>
        std::function<void(const Runs&)> check;
    };
    const Case cases[] = {
        // One x for each character while the list lasts; the rest follow on.
        {"<text id='t' x='10 20 30' y='50'>abcd</text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 3u);
             EXPECT_EQ(r[0].text, QStringLiteral("a"));
             EXPECT_EQ(r[0].origin, QPointF(10, 50));
             EXPECT_EQ(r[1].origin, QPointF(20, 50));
             EXPECT_EQ(r[2].text, QStringLiteral("cd"));
             EXPECT_EQ(r[2].origin, QPointF(30, 50));
         }},
        // A tspan's list replaces its text's for its own characters only.
        {"<text id='t' x='10 20 30' y='50'>a<tspan x='100'>bc</tspan>d</text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 4u);
             EXPECT_EQ(r[1].origin.x(), 100);
             EXPECT_EQ(r[2].text, QStringLiteral("c"));
             EXPECT_EQ(r[2].origin.x(), 30);
             EXPECT_DOUBLE_EQ(r[3].origin.x(), 30 + advanceOf(r[2]));
         }},
        // dy moves the pen for the characters after it; the last angle turns the rest.
        {"<text id='t' x='10' y='50' dy='0 5' rotate='0 45'>abc</text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 3u);
             EXPECT_EQ(r[0].rotate, 0);
             EXPECT_EQ(r[1].origin.y(), 55);
             EXPECT_EQ(r[1].rotate, 45);
             EXPECT_EQ(r[2].origin.y(), 55);
             EXPECT_EQ(r[2].rotate, 45);
         }},
        // White space: none at the start or the end, runs of it one space, also between tags
        // (that space is the text's own).
        {"<text id='t' x='0' y='10'>\n  a \t\n  <tspan>b</tspan>\n  <tspan>c</tspan>  \n</text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 4u);
             EXPECT_EQ(r[0].text, QStringLiteral("a "));
             EXPECT_EQ(r[1].text, QStringLiteral("b"));
             EXPECT_EQ(r[2].text, QStringLiteral(" "));
             EXPECT_EQ(r[3].text, QStringLiteral("c"));
         }},
        // The same after a start tag that ends right after its name.
        {"<text id='t' x='0' y='10'>a<tspan>\n <tspan>b</tspan></tspan></text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 3u);
             EXPECT_EQ(r[1].text, QStringLiteral(" "));
             EXPECT_EQ(r[2].text, QStringLiteral("b"));
         }},
        // Kept as written, new lines and tabs as spaces; a collapsed space after it is dropped.
        {"<text id='t' y='10'><tspan xml:space='preserve'> a\t b </tspan> c </text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 2u);
             EXPECT_EQ(r[0].text, QStringLiteral(" a  b "));
             EXPECT_EQ(r[1].text, QStringLiteral("c"));
         }},
        // Each chunk is aligned by the anchor of its first character.
        {"<text id='t' x='100' y='10' text-anchor='end'>ab<tspan x='100' y='20' text-anchor='start'>cd</tspan>"
         "<tspan x='100' y='30' text-anchor='middle'>ef</tspan></text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 3u);
             EXPECT_NEAR(r[0].origin.x() + advanceOf(r[0]), 100, 1e-9);
             EXPECT_EQ(r[1].origin.x(), 100);
             EXPECT_NEAR(r[2].origin.x() + advanceOf(r[2]) / 2, 100, 1e-9);
         }},
        // Right to left, the runs go leftwards from the start, and an end anchor puts the
        // chunk's left edge there.
        {"<text id='t' x='100' y='10' direction='rtl'>ab<tspan>cd</tspan>"
         "<tspan x='100' y='20' text-anchor='end'>ef</tspan></text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 3u);
             EXPECT_NEAR(r[0].origin.x() + advanceOf(r[0]), 100, 1e-9);
             EXPECT_NEAR(r[1].origin.x() + advanceOf(r[1]), r[0].origin.x(), 1e-9);
             EXPECT_EQ(r[2].origin.x(), 100);
         }},
        // A baseline shift moves its glyphs, not the pen; a hidden tspan still takes its place.
        {"<text id='t' y='50' font-size='10'>a<tspan baseline-shift='super'>b</tspan>"
         "<tspan visibility='hidden' baseline-shift='-3'>c</tspan>d</text>",
         [](const Runs& r) {
             ASSERT_EQ(r.size(), 4u);
             EXPECT_EQ(r[1].origin.y(), 46);
             EXPECT_EQ(r[2].origin.y(), 53);
             EXPECT_FALSE(r[2].color.isValid());
             EXPECT_EQ(r[3].origin.y(), 50);
             EXPECT_NEAR(r[3].origin.x(), advanceOf(r[0]) + advanceOf(r[1]) + advanceOf(r[2]), 1e-9);
         }},
    };
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray svg =
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>") + c.text + "</svg>";
        auto d = host::openSvg(writeFile(dir, QStringLiteral("text.svg"), svg), *app);
        c.check(runsOf(*d, "t"));
        app->closeDocument(*d->document());
    }
}

// <tref> takes the characters of an element of this drawing or of one beside it; an
// XInclude the text of a file beside it, else its fallback. Nothing comes from elsewhere.
TEST(SvgTextTest, ReferencedAndIncludedCharactersComeOnlyFromTheDrawingsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("drawing/texts")));
    writeFile(dir, QStringLiteral("drawing/texts/words.txt"), "included words");
    writeFile(dir, QStringLiteral("drawing/other.svg"),
              "<svg xmlns='http://www.w3.org/2000/svg'><text id='far'>from beside</text></svg>");
    writeFile(dir, QStringLiteral("secret.txt"), "secret");
    writeFile(dir, QStringLiteral("secret.svg"),
              "<svg xmlns='http://www.w3.org/2000/svg'><text id='s'>secret</text></svg>");
    const struct {
        const char* content;
        const char* text;
    } cases[] = {
        {"<tref xlink:href='#near'/>", "near by flattened"},
        {"<tref xlink:href='other.svg#far'/>", "from beside"},
        {"<tref xlink:href='other.svg#missing'/>", ""},
        {"<tref xlink:href='../secret.svg#s'/>", ""},
        {"<xi:include href='texts/words.txt' parse='text'/>", "included words"},
        {"<xi:include href='missing.txt' parse='text'><xi:fallback>fall <tspan>back</tspan></xi:fallback>"
         "</xi:include>",
         "fall back"},
        {"<xi:include href='../secret.txt' parse='text'/>", ""},
    };
    auto app = host::HostApplication::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                                          "xmlns:xlink='http://www.w3.org/1999/xlink' "
                                          "xmlns:xi='http://www.w3.org/2001/XInclude'>"
                                          "<defs><text id='near'>near <tspan>by</tspan> flattened</text></defs>"
                                          "<text id='t' y='20'>")
            + c.content + "</text></svg>";
        auto d = host::openSvg(writeFile(dir, QStringLiteral("drawing/text.svg"), svg), *app);
        const host::ShapeNode* t = d->document()->find(QStringLiteral("t"));
        EXPECT_EQ(t ? t->text() : QString(), QString::fromUtf8(c.text));
        app->closeDocument(*d->document());
    }
}

// A text is laid out when first drawn or measured (its fonts are found then), as it would have
// been at once; one filled by a gradient is laid out at once, the gradient taking its box.
TEST(SvgTextTest, ATextIsLaidOutWhenFirstUsed)
{
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                           "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
                           "<stop offset='1' stop-color='blue'/></linearGradient></defs>"
                           "<text id='later' x='10' y='50' font-size='12'>Later <tspan dx='3'>text</tspan></text>"
                           "<text id='now' x='10' y='80' font-size='12' fill='url(#g)'>Gradient</text></svg>";
    auto d = host::openSvg(writeFile(dir, QStringLiteral("texts.svg"), svg), *app);
    const host::ShapeNode& later = shapeNamed(*d->document(), "later");
    ASSERT_TRUE(later.look && later.look->laterText);
    EXPECT_TRUE(later.look->runs.empty());
    EXPECT_EQ(later.text(), QStringLiteral("Later text"));
    const host::LaterText::Layout& laid = later.look->laterText->layout();
    ASSERT_EQ(laid.runs.size(), 2u);
    EXPECT_EQ(later.look->textRuns().size(), 2u);
    EXPECT_EQ(later.bounds(), later.look->textTransform.mapRect(laid.box));
    EXPECT_NEAR(laid.runs[1].origin.x(), 10 + advanceOf(laid.runs[0]) + 3, 1e-9);

    const host::ShapeNode& now = shapeNamed(*d->document(), "now");
    ASSERT_TRUE(now.look);
    EXPECT_FALSE(now.look->laterText);
    ASSERT_EQ(now.look->runs.size(), 1u);
    EXPECT_TRUE(now.look->runs[0].paint);
    app->closeDocument(*d->document());
}
