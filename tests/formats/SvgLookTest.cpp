// Small drawings, each showing one thing a renderer must get right, look in our renderer as
// in rsvg-convert: the share of inked pixels on which both agree.
#include "SvgLooks.h"

#include "host/render/PageImage.h"

namespace {

const LookCase kLooks[] = {
    // Lines thinner than a pixel cover each pixel by their share, and a path crossing itself
    // many times is one stroke, not a pile of blended segments.
    {"hairlines",
     "<path fill='none' stroke='black' stroke-width='0.1' d='M50 10 L89 40 L74 86 L26 86 L11 40 Z "
     "M50 12 L87 41 L73 84 L27 84 L13 41 Z M50 14 L85 42 L72 82 L28 82 L15 42 Z'/>"
     "<circle cx='50' cy='50' r='30' fill='none' stroke='#204080' stroke-width='0.3'/>",
     0.97},
    // Thin lines round upright rectangles, with each join.
    {"hairline rectangles",
     "<g fill='none' stroke='black' stroke-width='0.6'><rect x='10' y='10' width='30' height='20'/>"
     "<rect x='50' y='10' width='30' height='20' stroke-linejoin='round'/>"
     "<rect x='10' y='50' width='30.3' height='20.2' stroke-linejoin='bevel'/>"
     "<rect x='50.2' y='50.2' width='0.4' height='30'/></g><rect x='60' y='60' width='30' height='30' fill='none' "
     "stroke='black' stroke-width='0.2'/>",
     0.97},
    // Where a thin line retraces itself or crosses itself, a pixel is covered once.
    {"overlapping hairlines",
     "<path fill='none' stroke='black' stroke-width='0.1' d='M10 50 L90 50 M10 50 L90 50 M10 20 L90 80 L10 80 L90 "
     "20'/><path fill='none' stroke='black' stroke-width='0.5' d='M10 30 C 30 -10 70 70 90 30'/>",
     0.95},
    // A clip in the units of the shape's box is laid on that box.
    {"clip in box units",
     "<clipPath id='c' clipPathUnits='objectBoundingBox'><circle cx='0.5' cy='0.5' r='0.5'/></clipPath>"
     "<rect x='10' y='20' width='80' height='60' fill='#3050a0' clip-path='url(#c)'/>"
     "<path d='M10 90 L50 90 L50 99 Z' fill='#a03050' clip-path='url(#c)' transform='rotate(5 30 95)'/>",
     0.97},
    // A gradient fading out keeps the colour of the stop it fades to.
    {"gradient fading out",
     "<linearGradient id='g'><stop offset='0' stop-color='white'/><stop offset='1' stop-color='#d96767' "
     "stop-opacity='0'/></linearGradient><rect width='100' height='100' fill='#202020'/>"
     "<rect x='10' y='10' width='80' height='80' fill='url(#g)'/>",
     0.99},
    // A gradient stroke is drawn with its gradient, a dashed one with its dashes.
    {"gradient strokes",
     "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' x2='90'><stop offset='0' stop-color='red'/>"
     "<stop offset='1' stop-color='blue'/></linearGradient>"
     "<circle cx='50' cy='40' r='25' fill='none' stroke='url(#g)' stroke-width='8'/>"
     "<path d='M10 85 H90' stroke='url(#g)' stroke-width='5' stroke-dasharray='10 5'/>",
     0.97},
    // An object's opacity applies to its fill and stroke as one: the fill does not show
    // through the stroke.
    {"object opacity",
     "<rect x='10' y='10' width='80' height='50' fill='#3060c0' stroke='#c03030' stroke-width='12' opacity='0.5'/>"
     "<g opacity='0.6'><circle cx='50' cy='75' r='15' fill='yellow' stroke='green' stroke-width='6' "
     "opacity='0.5'/></g>",
     0.99},
    // Markers on a path's start, middle vertices and end, turned with the path where they
    // ask to be, in stroke widths or user units; wide lines on curves.
    {"markers",
     "<marker id='arrow' viewBox='0 0 10 10' refX='5' refY='5' markerWidth='4' markerHeight='4' orient='auto'>"
     "<path d='M0 0 L10 5 L0 10 z' fill='#c03030'/></marker><marker id='dot' markerWidth='6' markerHeight='6' "
     "refX='3' refY='3' markerUnits='userSpaceOnUse'><circle cx='3' cy='3' r='3' fill='navy'/></marker>"
     "<path d='M10 80 L40 30 Q60 10 90 40' fill='none' stroke='black' stroke-width='2' marker-start='url(#dot)' "
     "marker-mid='url(#dot)' marker-end='url(#arrow)'/><polyline points='10,90 50,95 90,85' fill='none' "
     "stroke='green' style='marker-end:url(#arrow)'/>",
     0.96},
    // Text drawn as its glyphs' outlines, not hinted to the pixel grid.
    {"text",
     "<text x='5' y='30' font-family='DejaVu Sans' font-size='13'>Žluťoučký kůň</text>"
     "<text x='50' y='60' font-family='DejaVu Serif' font-size='9' font-weight='bold' text-anchor='middle' "
     "transform='rotate(-10 50 60)'>úpěl ďábelské ódy</text>",
     0.97},
    // Fonts from the shorthand and from the first family of a list that is there; chunks
    // aligned by their anchors, glyphs shifted off the baseline, hidden tspans keeping their
    // place, links inside text.
    {"text fonts, anchors and shifts",
     "<text x='5' y='20' style='font: bold 14px sans-serif'>Bold sans</text>"
     "<text x='95' y='42' font-family='No Such Family, serif' font-size='12' text-anchor='end'>Serif "
     "<tspan fill='#c03030' baseline-shift='super'>up</tspan></text>"
     "<text x='50' y='62' font-size='10' text-anchor='middle'>one<tspan x='50' y='76' text-anchor='start'>two"
     "</tspan> <tspan visibility='hidden'>gone</tspan>.</text>"
     "<text x='5' y='94' font-size='10'><a xlink:href='#x'>link</a> after</text>",
     0.88},  // small serif glyphs: their edges differ by parts of a pixel (the default font: 0.64)
    // Text stroked under or over its fill, filled with a gradient laid out on its box, and
    // drawn into a layer by its opacity.
    {"text strokes and paint order",
     "<linearGradient id='g'><stop offset='0' stop-color='navy'/><stop offset='1' stop-color='orange'/>"
     "</linearGradient><g font-family='DejaVu Sans' font-weight='bold' font-size='36'>"
     "<text x='5' y='40' fill='yellow' stroke='#204080' stroke-width='5' paint-order='stroke'>Ab</text>"
     "<text x='5' y='88' fill='url(#g)' stroke='black' stroke-width='2' opacity='0.6'>Cd</text></g>",
     0.95},
    // Hidden shapes are not drawn, unless they are visible again below a hidden group; a line
    // painted before its fill shows only outside it.
    {"hidden shapes and paint order",
     "<rect x='10' y='10' width='40' height='40' fill='green'/><rect x='10' y='10' width='40' height='40' "
     "fill='red' visibility='hidden'/><g visibility='hidden'><circle cx='75' cy='25' r='10' fill='red'/>"
     "<circle cx='60' cy='70' r='20' fill='#3060c0' stroke='#c03030' stroke-width='12' paint-order='stroke' "
     "visibility='visible'/></g>",
     0.98},
    // Filters: a blurred, offset, tinted drop shadow merged under its object, and a glow
    // blended over a desaturated group, in linear light.
    {"filters",
     "<filter id='shadow' x='-20%' y='-20%' width='160%' height='160%'><feGaussianBlur in='SourceAlpha' "
     "stdDeviation='3'/><feOffset dx='4' dy='4' result='b'/><feFlood flood-color='#004080' flood-opacity='0.7'/>"
     "<feComposite in2='b' operator='in'/><feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge>"
     "</filter><filter id='glow'><feColorMatrix type='saturate' values='0.2'/><feGaussianBlur stdDeviation='2' "
     "result='g'/><feBlend in='SourceGraphic' in2='g' mode='screen'/></filter>"
     "<rect x='10' y='10' width='40' height='30' fill='orange' filter='url(#shadow)'/>"
     "<g style='filter:url(#glow)'><circle cx='70' cy='70' r='15' fill='#c03030'/>"
     "<rect x='20' y='60' width='25' height='25' fill='green'/></g>",
     0.98},
    // Gradients turn and mirror with their objects.
    {"turned and mirrored gradients",
     "<linearGradient id='g'><stop offset='0' stop-color='navy'/><stop offset='1' stop-color='white'/>"
     "</linearGradient><rect transform='matrix(-1 0 0 1 100 0)' x='5' y='5' width='40' height='40' fill='url(#g)' "
     "stroke='url(#g)' stroke-width='4'/><rect transform='rotate(90 70 70)' x='50' y='55' width='40' "
     "height='30' fill='url(#g)'/>",
     0.97},
    // Luminance masks: a gradient fading an object out, a group seen through a grey circle in
    // its box's units, and a turned mask's region cutting off what its content lets through.
    {"masks",
     "<linearGradient id='fade'><stop offset='0' stop-color='white'/><stop offset='1' stop-color='black'/>"
     "</linearGradient><mask id='a'><rect width='100' height='100' fill='url(#fade)'/></mask>"
     "<mask id='b' maskContentUnits='objectBoundingBox'><circle cx='0.5' cy='0.5' r='0.4' fill='#808080'/>"
     "<circle cx='0.5' cy='0.5' r='0.2' fill='white' fill-opacity='0.5'/></mask>"
     "<mask id='c' maskUnits='userSpaceOnUse' x='60' y='10' width='20' height='80'><rect width='100' "
     "height='100' fill='yellow'/></mask>"
     "<rect x='5' y='5' width='50' height='40' fill='#3060c0' stroke='black' stroke-width='4' mask='url(#a)'/>"
     "<g style='mask:url(#b)'><rect x='10' y='55' width='40' height='40' "
     "fill='red'/><rect x='25' y='70' width='25' height='25' fill='green'/></g>"
     "<circle cx='75' cy='50' r='22' fill='#c03030' mask='url(#c)' "
     "transform='rotate(20 75 50)'/>",
     0.97},
};

}  // namespace

TEST(SvgLookTest, SmallDrawingsLookAsInRsvg)
{
    expectLooksAsRsvg(kLooks);
}

TEST(SvgLookTest, MarkersAreDrawnOnlyAndLeaveTheObjectsAfterThemInPlace)
{
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, QStringLiteral("markers.svg"),
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n"
        "<marker id='m' markerWidth='4' markerHeight='4'><rect id='inside' width='4' height='4' fill='red'/></marker>\n"
        "<path id='p' d='M10 10 L90 10 L90 50' stroke='black' marker-mid='url(#m)' marker-end='url(#m)'/>\n"
        "<rect id='r' x='10' y='60' width='30' height='30' fill='blue'/>\n</svg>\n");
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    EXPECT_EQ(d->document()->shapes().size(), 2u);
    EXPECT_EQ(d->document()->find(QStringLiteral("inside")), nullptr);
    host::FillData f = shapeNamed(*d->document(), "r").fill;
    f.foreColor = rgb(0, 255, 0);
    d->document()->setFill(shapeNamed(*d->document(), "r"), f);
    const QString saved = dir.filePath(QStringLiteral("saved.svg"));
    host::saveSvg(*d, saved);
    const QByteArray bytes = readFile(saved);
    EXPECT_TRUE(bytes.contains("<rect id='inside' width='4' height='4' fill='red'/>"));
    EXPECT_TRUE(bytes.contains("id='r' x='10' y='60' width='30' height='30' fill=\"#00ff00\"")
                || bytes.contains("id='r' x='10' y='60' width='30' height='30' fill='#00ff00'"))
        << bytes.constData();
}

// A mask's content is drawn only: no object of the document, and the file saves as it was.
TEST(SvgLookTest, AMasksContentIsNoObjectOfTheDocument)
{
    QTemporaryDir dir;
    const QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n"
                            "<mask id='m'><rect id='inside' width='100' height='50' fill='white'/>"
                            "<circle id='dot' cx='50' cy='75' r='10' fill='white'/></mask>\n"
                            "<g id='g' mask='url(#m)'><rect id='r' x='10' y='10' width='80' height='80' fill='blue'/>"
                            "<rect id='s' x='20' y='20' width='10' height='10' fill='red'/></g>\n</svg>\n";
    const QString path = writeFile(dir, QStringLiteral("mask.svg"), text);
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    EXPECT_EQ(d->document()->find(QStringLiteral("inside")), nullptr);
    EXPECT_EQ(d->document()->find(QStringLiteral("dot")), nullptr);
    EXPECT_NE(d->document()->find(QStringLiteral("r")), nullptr);
    const QString saved = dir.filePath(QStringLiteral("saved.svg"));
    host::saveSvg(*d, saved);
    EXPECT_EQ(readFile(saved), text);
}

// A stroke a gradient paints is drawn while the line is as the file gave it; a line the user
// then hides or recolours is drawn as the user left it.
TEST(SvgLookTest, AGradientStrokeGivesWayToALineTheUserChanged)
{
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, QStringLiteral("stroke.svg"),
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n"
        "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
        "</linearGradient>\n<path id='p' d='M10 50 H90' stroke='url(#g) green' stroke-width='20'/>\n</svg>\n");
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    host::ShapeNode& line = shapeNamed(*d->document(), "p");
    const auto middle = [&] { return host::render::renderPage(*d->document(), QSize(100, 100)).pixelColor(50, 50); };
    EXPECT_NE(middle(), QColor(Qt::white));
    EXPECT_NE(middle().green(), 128) << "the gradient, not the fallback colour, is drawn";

    host::LineData hidden = line.line;
    hidden.visible = word::tri::False;
    d->document()->setLine(line, hidden);
    EXPECT_EQ(middle(), QColor(Qt::white));

    host::LineData recoloured = line.line;
    recoloured.visible = word::tri::True;
    recoloured.foreColor = rgb(0, 0, 0);
    d->document()->setLine(line, recoloured);
    EXPECT_EQ(middle(), QColor(Qt::black));
}
