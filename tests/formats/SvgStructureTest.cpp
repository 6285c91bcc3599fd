// The structure of a drawing as other SVG viewers draw it: nested viewports, symbols,
// switches and conditions, shapes' automatic radii and zero-length subpaths, paint servers
// inherited and falling back, markers' clips and style-sheet properties, stretched strokes
// and clips in a group's box. Small drawings are compared with rsvg-convert's pictures; what
// is not drawn (conditions, element places) is checked on the model.
#include "SvgLooks.h"

#include "host/formats/svg/SvgStructure.h"
#include "tests/formats/XmlTreeLoad.h"

#include <QBuffer>

namespace {

const LookCase kLooks[] = {
    // A nested <svg>: its own viewport for percentages, its viewBox fitted as
    // preserveAspectRatio says, and its viewport clipping what overflows it.
    {"nested viewports",
     "<svg x='10' y='10' width='40%' height='30' viewBox='0 0 10 10' preserveAspectRatio='xMaxYMid meet'>"
     "<rect width='100%' height='100%' fill='#3050a0'/><circle cx='10' cy='5' r='4' fill='orange'/></svg>"
     "<svg x='10' y='50' width='80' height='40'><rect x='50%' width='60' height='50%' fill='green'/></svg>"
     "<svg x='60' y='5' width='30' height='30' viewBox='0 0 10 20' preserveAspectRatio='xMinYMin slice' "
     "overflow='visible'><rect width='10' height='20' fill='#a03050'/></svg>",
     0.97},
    // A <symbol> shown by <use>: the use's size, else 100 %, with the symbol's viewBox. (A
    // symbol clips what overflows it, as an inner <svg> does; rsvg-convert leaves it unclipped.)
    {"symbols",
     "<symbol id='s' viewBox='0 0 20 20' preserveAspectRatio='none'><rect width='20' height='20' fill='navy'/>"
     "<circle cx='12' cy='10' r='6' fill='gold'/></symbol><symbol id='p' viewBox='0 0 10 20'><rect width='10' "
     "height='20' fill='teal'/></symbol><use href='#s' x='10' y='10' width='40' height='20'/><use href='#s' x='60' "
     "y='10' width='30' height='60'/><use href='#p' x='10' y='50' width='40' height='40'/>",
     0.97},
    // A switch draws its first child whose conditions hold. (Outside a switch an element whose
    // conditions fail is not drawn either, which rsvg-convert does not follow: see
    // ASwitchKeepsTheElementsAfterItInPlace.)
    {"switch",
     "<switch><rect width='40' height='40' fill='red' requiredExtensions='http://example.org/x'/>"
     "<rect width='40' height='40' fill='red' requiredFeatures='http://www.w3.org/TR/SVG11/feature#SVGDOM'/>"
     "<rect width='40' height='40' fill='green' requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape'/>"
     "<rect width='40' height='40' fill='red'/></switch>",
     0.99},
    // An ellipse given one radius is a circle; a zero-length subpath shows its caps.
    {"automatic radii and zero-length subpaths",
     "<ellipse cx='25' cy='25' rx='15' fill='teal'/><ellipse cx='75' cy='25' ry='10' rx='auto' fill='teal'/>"
     "<path d='M20 70 l0 0 M50 70 z' stroke='black' stroke-width='14' stroke-linecap='square'/>"
     "<path d='M80 70 h0' stroke='navy' stroke-width='16' stroke-linecap='round'/>",
     0.97},
    // A pattern whose tile has no extent gives way to the paint's fallback; a pattern's
    // content may be painted by a gradient; gradient stops inherit where the gradient stands.
    {"paint servers",
     "<pattern id='none' width='0' height='10'><rect width='5' height='5' fill='red'/></pattern>"
     "<linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='red'/><stop offset='1' "
     "stop-color='orange'/></linearGradient><pattern id='p' width='0.5' height='0.5'>"
     "<rect width='25' height='25' fill='skyblue'/><rect width='12' height='12' fill='url(#g)'/></pattern>"
     "<g stop-color='purple' color='gold'><linearGradient id='i'><stop offset='0' stop-color='inherit'/>"
     "<stop offset='1' stop-color='currentColor'/></linearGradient></g>"
     "<rect width='40' height='40' fill='url(#none) lime'/><rect x='50' width='50' height='50' fill='url(#p)'/>"
     "<rect y='60' width='100' height='40' fill='url(#i)'/>",
     0.97},
    // Markers set in a style sheet and clipped by their viewport unless their overflow shows.
    {"marker clips and style-sheet markers",
     "<style>.m { marker-start: url(#big); marker-end: url(#open) }</style>"
     "<marker id='big' markerWidth='10' markerHeight='10' markerUnits='userSpaceOnUse'>"
     "<rect width='30' height='30' fill='green'/></marker><marker id='open' markerWidth='10' markerHeight='10' "
     "refX='5' refY='5' overflow='visible' markerUnits='userSpaceOnUse'><circle cx='5' cy='5' r='10' "
     "fill='navy'/></marker><path class='m' d='M20 20 L70 60' stroke='black'/>",
     0.95},  // a clip's edge falls on whole pixels here
    // A page that stretches the user space one way stretches the line's width with it.
    {"stretched strokes",
     "<g transform='scale(6 1.5)'><path d='M2 20 H14' stroke='black' stroke-width='4'/>"
     "<circle cx='8' cy='45' r='4' fill='none' stroke='#a03050' stroke-width='1.5'/></g>",
     0.97},
    // A clip in the units of the box of a group and of a <use> is laid on that box.
    {"clips in a group's box",
     "<clipPath id='c' clipPathUnits='objectBoundingBox'><circle cx='0.5' cy='0.5' r='0.5'/></clipPath>"
     "<g clip-path='url(#c)'><rect x='10' y='10' width='40' height='40' fill='#3050a0'/>"
     "<rect x='30' y='30' width='40' height='40' fill='#a03050'/></g>"
     "<rect id='r' x='60' y='60' width='30' height='30' fill='green'/><use href='#r' x='-50' clip-path='url(#c)'/>",
     0.97},
};

}  // namespace

TEST(SvgStructureTest, SmallDrawingsLookAsInRsvg)
{
    expectLooksAsRsvg(kLooks);
}

TEST(SvgStructureTest, ConditionsHoldAsTheElementAsks)
{
    struct Case {
        const char* attributes;
        QStringList languages;
        bool holds;
    };
    const QStringList czech{QStringLiteral("cs-CZ"), QStringLiteral("cs")};
    const Case cases[] = {
        {"", {}, true},
        {"requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape http://www.w3.org/TR/SVG11/feature#Marker'",
         {},
         true},
        {"requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape http://www.w3.org/TR/SVG11/feature#SVGDOM'",
         {},
         false},
        {"requiredFeatures=''", {}, false},
        {"requiredExtensions='http://example.org/x'", {}, false},
        {"requiredExtensions=''", {}, false},
        {"systemLanguage='en, cs'", czech, true},
        {"systemLanguage='cs-CZ'", {QStringLiteral("cs")}, true},
        {"systemLanguage='cs'", {QStringLiteral("cs-CZ")}, true},
        {"systemLanguage='csb'", czech, false},
        {"systemLanguage='de'", czech, false},
        {"systemLanguage='en'", {}, false},
        {"systemLanguage=''", czech, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        host::xml::xml_document doc;
        ASSERT_TRUE(loadXml(doc, std::string("<rect ") + c.attributes + "/>"));
        EXPECT_EQ(host::svg::conditionsHold(doc.first_child(), c.languages), c.holds);
    }
}

TEST(SvgStructureTest, OverflowShowsWhenVisibleOrAuto)
{
    const struct {
        const char* attributes;
        bool visible;
    } cases[] = {
        {"", false},
        {"overflow='visible'", true},
        {"overflow=' auto&#10;'", true},
        {"overflow='hidden'", false},
        {"overflow='Visible'", false},
        {"style='overflow:visible'", true},
        {"style='fill:red; overflow : auto ;stroke:none'", true},
        {"overflow='visible' style='overflow:hidden'", false},  // the style comes last
        {"overflow='hidden' style='overflow:hidden;overflow:visible'", true},
        {"overflow='visible' style='text-overflow:clip'", true},
        {"style='overflow'", false},
        {"style=':overflow;overflow:'", false},
        {"overflow='\xc2\xa0visible\xe2\x80\x83'", true},  // spaces outside ASCII
        {"style='overflow:\xc2\xa0"
         "auto'",
         true},
        {"style='overflow:vis\xc3\xad"
         "ble'",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        host::xml::xml_document doc;
        ASSERT_TRUE(loadXml(doc, std::string("<svg ") + c.attributes + "/>"));
        EXPECT_EQ(host::svg::overflowVisible(doc.first_child()), c.visible);
    }
}

// The children a switch leaves out, and elements elsewhere whose conditions fail, are no
// objects; the objects after them keep their elements: a change to one is saved on its own
// element.
TEST(SvgStructureTest, ASwitchKeepsTheElementsAfterItInPlace)
{
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, QStringLiteral("switch.svg"),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n"
                  "<switch><g id='no' requiredExtensions='x'><rect id='a' width='9' height='9' fill='red'/></g>"
                  "<rect id='yes' width='10' height='10' fill='blue'/><rect id='later' width='10' height='10'/>"
                  "</switch>\n<g requiredFeatures=''><rect id='off' width='10' height='10'/></g>\n"
                  "<rect id='after' x='50' width='10' height='10' fill='red'/>\n</svg>\n");
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    EXPECT_EQ(d->document()->find(QStringLiteral("a")), nullptr);
    EXPECT_EQ(d->document()->find(QStringLiteral("later")), nullptr);
    EXPECT_EQ(d->document()->find(QStringLiteral("off")), nullptr);
    EXPECT_NE(d->document()->find(QStringLiteral("yes")), nullptr);
    host::FillData f = shapeNamed(*d->document(), "after").fill;
    f.foreColor = rgb(0, 255, 0);
    d->document()->setFill(shapeNamed(*d->document(), "after"), f);
    const QString saved = dir.filePath(QStringLiteral("saved.svg"));
    host::saveSvg(*d, saved);
    const QByteArray bytes = readFile(saved);
    EXPECT_TRUE(bytes.contains("<rect id='a' width='9' height='9' fill='red'/>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("id='after' x='50' width='10' height='10' fill='#00ff00'")
                || bytes.contains("id='after' x='50' width='10' height='10' fill=\"#00ff00\""))
        << bytes.constData();
}

// A picture keeps its proportions in its viewport as preserveAspectRatio says.
TEST(SvgStructureTest, APictureKeepsItsProportions)
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray href = "data:image/png;base64," + png.toBase64();
    struct Case {
        const char* par;
        QRectF bounds;  // in pixels of the drawing
    };
    const Case cases[] = {
        {"", {10, 20, 40, 20}},
        {"xMinYMax meet", {10, 30, 40, 20}},
        {"none", {10, 10, 40, 40}},
        {"xMidYMid slice", {-10, 10, 80, 40}},
    };
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par);
        const QString path =
            writeFile(dir, QStringLiteral("picture.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><image id='i' x='10' y='10' "
                      "width='40' height='40' preserveAspectRatio='"
                          + QByteArray(c.par) + "' href='" + href + "'/></svg>");
        auto d = host::openSvg(path, *app);
        const QRectF bounds = shapeNamed(*d->document(), "i").bounds();
        const QRectF pixels(bounds.x() / 0.75, bounds.y() / 0.75, bounds.width() / 0.75, bounds.height() / 0.75);
        EXPECT_NEAR(pixels.x(), c.bounds.x(), 1e-6);
        EXPECT_NEAR(pixels.y(), c.bounds.y(), 1e-6);
        EXPECT_NEAR(pixels.width(), c.bounds.width(), 1e-6);
        EXPECT_NEAR(pixels.height(), c.bounds.height(), 1e-6);
        app->closeDocument(*d->document());
    }
}
