// Small drawings through filters, one a kind of primitive or a way of placing them, look in
// our renderer as in rsvg-convert: the share of inked pixels on which both agree.
#include "SvgLooks.h"

#include "host/render/PageImage.h"

namespace {

const LookCase kLooks[] = {
    // Component transfers: table, discrete, linear and gamma functions over a gradient.
    {"component transfer",
     "<linearGradient id='g'><stop offset='0' stop-color='#102030'/><stop offset='1' stop-color='#f0e0a0'/>"
     "</linearGradient><filter id='t'><feComponentTransfer><feFuncR type='table' tableValues='1 0 1'/>"
     "<feFuncG type='discrete' tableValues='0 0.5 1'/><feFuncB type='linear' slope='0.5' intercept='0.3'/>"
     "</feComponentTransfer></filter><filter id='c' color-interpolation-filters='sRGB'><feComponentTransfer>"
     "<feFuncR type='gamma' amplitude='2' exponent='3'/><feFuncA type='table' tableValues='0 1 0.5'/>"
     "</feComponentTransfer></filter>"
     "<rect x='5' y='5' width='90' height='40' fill='url(#g)' filter='url(#t)'/>"
     "<rect x='5' y='55' width='90' height='40' fill='url(#g)' fill-opacity='0.8' filter='url(#c)'/>",
     0.97},
    // Convolutions: an emboss with a bias, a blur by a divisor keeping opacity, and edges
    // wrapped round.
    {"convolution",
     "<filter id='e'><feConvolveMatrix kernelMatrix='-2 -1 0 -1 1 1 0 1 2' bias='0.2'/></filter>"
     "<filter id='b'><feConvolveMatrix order='3 1' kernelMatrix='1 1 1' divisor='3' preserveAlpha='true'/>"
     "</filter><filter id='w' x='0' y='0' width='1' height='1'><feConvolveMatrix order='3' "
     "kernelMatrix='0 0 0 0 0 0 0 0 4' divisor='4' targetX='0' targetY='0' edgeMode='wrap'/></filter>"
     "<circle cx='25' cy='25' r='18' fill='#4080c0' filter='url(#e)'/>"
     "<rect x='55' y='10' width='35' height='30' fill='#c04040' stroke='black' filter='url(#b)'/>"
     "<g filter='url(#w)'><rect x='10' y='55' width='80' height='40' fill='#208020'/>"
     "<rect x='10' y='55' width='20' height='10' fill='yellow'/></g>",
     0.95},
    // Lighting: diffuse under a point light, specular under a spot light with a cone and a
    // distant light, in the colour the element inherits.
    {"lighting",
     "<filter id='d'><feGaussianBlur in='SourceAlpha' stdDeviation='3'/><feDiffuseLighting surfaceScale='5' "
     "diffuseConstant='1.2' lighting-color='yellow'><fePointLight x='20' y='10' z='30'/></feDiffuseLighting>"
     "<feComposite in2='SourceAlpha' operator='in'/></filter>"
     "<filter id='s'><feGaussianBlur in='SourceAlpha' stdDeviation='2'/><feSpecularLighting surfaceScale='4' "
     "specularConstant='1' specularExponent='12'><feSpotLight x='60' y='0' z='40' pointsAtX='75' pointsAtY='30' "
     "pointsAtZ='0' specularExponent='2' limitingConeAngle='40'/></feSpecularLighting></filter>"
     "<filter id='c' color='#00ffff'><feDiffuseLighting surfaceScale='8' lighting-color='currentColor'>"
     "<feDistantLight azimuth='45' elevation='40'/></feDiffuseLighting></filter>"
     "<circle cx='25' cy='25' r='18' fill='gray' filter='url(#d)'/>"
     "<rect x='55' y='5' width='40' height='40' rx='8' fill='black' filter='url(#s)'/>"
     "<circle cx='50' cy='72' r='20' fill='black' filter='url(#c)'/>",
     0.95},
    // Turbulence in user units and fractal noise in the box's.
    {"turbulence",
     "<filter id='t' x='0' y='0' width='1' height='1'><feTurbulence baseFrequency='0.05' numOctaves='3' "
     "seed='4'/></filter><filter id='f' x='0' y='0' width='1' height='1' primitiveUnits='objectBoundingBox'>"
     "<feTurbulence type='fractalNoise' baseFrequency='3 6' numOctaves='2'/></filter>"
     "<rect x='5' y='5' width='90' height='40' filter='url(#t)'/>"
     "<rect x='5' y='55' width='90' height='40' filter='url(#f)'/>",
     0.97},
    // Erosion and dilation, a tiled flood, and a displacement by noise.
    {"morphology, tile and displacement",
     "<filter id='e'><feMorphology operator='erode' radius='2 1'/></filter>"
     "<filter id='d'><feMorphology operator='dilate' radius='2'/></filter>"
     "<filter id='t' filterUnits='userSpaceOnUse' x='50' y='50' width='45' height='45'>"
     "<feFlood flood-color='teal' x='50' y='50' width='12' height='9'/><feOffset dx='2' dy='2' x='50' y='50' "
     "width='15' height='15'/><feTile/></filter>"
     "<filter id='m'><feTurbulence baseFrequency='0.1' result='n'/><feDisplacementMap in='SourceGraphic' "
     "in2='n' scale='8' xChannelSelector='R' yChannelSelector='G'/></filter>"
     "<g fill='none' stroke='#802080' stroke-width='5'><circle cx='25' cy='25' r='15' filter='url(#e)'/>"
     "<circle cx='75' cy='25' r='15' filter='url(#d)'/></g>"
     "<rect x='55' y='55' width='20' height='20' fill='orange' filter='url(#t)'/>"
     "<rect x='10' y='55' width='30' height='35' fill='#2050a0' filter='url(#m)'/>",
     0.94},
    // Images: a picture laid by its aspect ratio into the region, and an element of the
    // drawing shown offset inside a subregion.
    {"images",
     "<filter id='p' x='0' y='0' width='1' height='1'><feImage preserveAspectRatio='xMaxYMid meet' "
     "xlink:href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAIAAAD8GO2jAAAAMUlEQVR42u3NMQ0AMAwDsPBHMThj"
     "1WLIWcmSf2eSSl5JIBAIBCeCtpifikAgEAhOBAul4mU9wuLi3QAAAABJRU5ErkJggg=='/></filter>"
     "<circle id='dot' cx='20' cy='70' r='12' fill='purple'/>"
     "<filter id='r' filterUnits='userSpaceOnUse' x='0' y='50' width='100' height='50'><feImage xlink:href='#dot' "
     "x='30' y='50' width='40' height='30' result='i'/><feOffset in='i' dx='30' dy='5'/></filter>"
     "<rect x='5' y='5' width='90' height='40' fill='none' stroke='black' filter='url(#p)'/>"
     "<rect x='60' y='55' width='30' height='35' fill='#e0e0e0' filter='url(#r)'/>",
     0.92},
    // Primitive subregions in the box's units, defaults taken from the inputs', an
    // arithmetic composite, the object's paints and what lies beneath it as inputs, and an
    // object's opacity applied to the filter's result.
    {"regions and inputs",
     "<filter id='s' primitiveUnits='objectBoundingBox'><feFlood flood-color='gold' x='0.1' y='0.1' "
     "width='0.5' height='0.5' result='a'/><feOffset in='a' dx='0.2' dy='0.2' result='b'/>"
     "<feComposite in='a' in2='b' operator='arithmetic' k1='0.5' k2='0.6' k3='0.6' k4='0.05'/></filter>"
     "<filter id='p'><feGaussianBlur in='FillPaint' stdDeviation='2' result='f'/>"
     "<feComposite in='StrokePaint' in2='SourceAlpha' operator='in'/><feMerge><feMergeNode in='f'/>"
     "<feMergeNode/></feMerge></filter>"
     "<filter id='g'><feOffset in='BackgroundImage' dx='0' dy='12'/></filter>"
     "<rect x='5' y='5' width='40' height='40' filter='url(#s)'/>"
     "<rect x='55' y='10' width='35' height='30' fill='#80c0ff' stroke='#a02020' stroke-width='3' "
     "filter='url(#p)'/>"
     "<rect x='10' y='55' width='30' height='10' fill='#208040'/>"
     "<rect x='10' y='55' width='30' height='30' fill='none' stroke='black' filter='url(#g)'/>"
     "<rect x='55' y='55' width='35' height='35' fill='blue' opacity='0.5' filter='url(#s)'/>",
     0.95},
};

}  // namespace

TEST(SvgFilterLookTest, FilteredDrawingsLookAsInRsvg)
{
    expectLooksAsRsvg(kLooks);
}

// A filter without primitives leaves its object undrawn.
TEST(SvgFilterLookTest, AnEmptyFilterLeavesItsObjectUndrawn)
{
    QTemporaryDir dir;
    const QString svg = writeFile(dir, QStringLiteral("empty.svg"),
                                  "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><filter id='f'/>"
                                  "<rect width='20' height='20' fill='red' filter='url(#f)'/></svg>");
    auto app = host::HostApplication::create();
    auto d = host::openSvg(svg, *app);
    const QImage page = host::render::renderPage(*d->document(), QSize(20, 20));
    EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::white));
    app->closeDocument(*d->document());
}

// A group with nothing in it shows what its filter makes in user units, as an object of the
// document; one that is not drawn (display: none, a failed condition) makes none.
TEST(SvgFilterLookTest, AnEmptyGroupShowsItsFilterOnlyWhenDrawn)
{
    const struct {
        const char* name;
        const char* group;
        size_t objects;
        QColor centre;
    } cases[] = {
        {"drawn", "<g filter='url(#f)'/>", 1, QColor(0, 0, 255)},
        {"display none", "<g filter='url(#f)' style='display:none'/>", 0, QColor(Qt::white)},
        {"failed condition", "<g filter='url(#f)' requiredExtensions='http://example.org/none'/>", 0,
         QColor(Qt::white)},
    };
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString svg =
            writeFile(dir, QStringLiteral("group.svg"),
                      QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                                 "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='20' height='20'>"
                                 "<feFlood flood-color='blue'/></filter>")
                          + c.group + "</svg>");
        auto d = host::openSvg(svg, *app);
        EXPECT_EQ(d->document()->shapes().size(), c.objects);
        EXPECT_EQ(host::render::renderPage(*d->document(), QSize(20, 20)).pixelColor(10, 10), c.centre);
        app->closeDocument(*d->document());
    }
}
