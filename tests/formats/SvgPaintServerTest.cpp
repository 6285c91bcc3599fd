// Gradients and patterns are fills named by their content in the object's box.
#include "SvgTestFiles.h"

#include "common/services/PaintLibrary.h"
#include "host/formats/DrawingHost.h"
#include "host/formats/svg/SvgDescriptionTexture.h"
#include "host/formats/svg/SvgPaintDescription.h"
#include "host/render/FillRenderer.h"
#include "support/SvgGradientCopies.h"

#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

using namespace word;

namespace {

// Wraps defs and body into a 400 × 300 SVG document whose root declares both the SVG and the xlink
// namespace, so cases that use xlink:href parse; defs go inside <defs> and body follows it.
QByteArray svgOf(const QByteArray& defs, const QByteArray& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"400\" "
           "height=\"300\">"
           "<defs>"
        + defs + "</defs>" + body + "</svg>";
}

// Twenty rectangles, each with its own gradient element referring to one of two shared stop
// sets, with coordinates of its own, as vector editors write them.
QByteArray editorDrawing(int count)
{
    // Two shared stop sets: stopsA has three stops with a half-opaque middle, and stopsB has two
    // stops. The per-object gradients added below refer to these by href.
    QByteArray defs = "<linearGradient id=\"stopsA\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"0.4\" "
                      "stop-color=\"#0f0\" stop-opacity=\"0.5\"/>"
                      "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
                      "<linearGradient id=\"stopsB\"><stop offset=\"0\" stop-color=\"#ff0\"/><stop offset=\"1\" "
                      "stop-color=\"#0ff\"/></linearGradient>";
    QByteArray body;
    // AppendGradientCopies adds count gradient copies to defs and the rectangles to body. The test
    // below expects the rectangles to be named r0, r1, … and to alternate between the two stop
    // sets.
    AppendGradientCopies(count, defs, body);
    return svgOf(defs, body);
}

}  // namespace

// Twenty per-object gradient elements must collapse to two fills. Each rectangle gets a user
// texture with a paint, every even rectangle equals r0, every odd one equals r1, and only two
// distinct file names, which are paint keys, appear.
TEST(SvgPaintServerTest, PerObjectCopiesOfTwoGradientsGiveTwoFills)
{
    QTemporaryDir dir;
    // WithDrawingParts is used here and in the render test; the equality test further down uses a
    // plain application.
    auto app = host::HostApplication::create(host::WithDrawingParts());
    auto d = host::openSvg(writeFile(dir, QStringLiteral("copies.svg"), editorDrawing(20)), *app);
    QSet<QString> names;
    for (int i = 0; i < 20; ++i) {
        // shapeNamed takes a C string, so the QString name goes through a UTF-8 temporary that
        // lives until the end of this statement.
        const host::FillData& f = shapeNamed(*d, QStringLiteral("r%1").arg(i).toUtf8().constData()).fill;
        // The check short-circuits before dereferencing a null image, and ASSERT leaves the test,
        // so the fileName read below is never reached on a fill without a paint.
        ASSERT_TRUE(f.isUserTexture() && f.image && f.image->paint) << i;
        names.insert(f.image->fileName);
        // Parity picks the expected twin: for example, i = 7 is compared with r1 and i = 12 with
        // r0.
        EXPECT_EQ(f, shapeNamed(*d, i % 2 ? "r1" : "r0").fill) << i;
    }
    // Twenty shapes but only two keys, one per shared stop set.
    EXPECT_EQ(names.size(), 2);
    for (const QString& key : names) {
        EXPECT_TRUE(IsPaintKey(key));
        // A key must fit in at most 255 characters.
        EXPECT_LE(key.size(), 255);
        // The host turns the key back into the fill: a scratch document knows it too.
        EXPECT_EQ(app->loadTexture(key)->fileName, key);
    }
}

// Two rectangles a and b whose paints are said differently: equal look, equal fill.
TEST(SvgPaintServerTest, EqualLookEqualKeyWhateverUnitsTransformsOrPlacement)
{
    // name labels the failure through SCOPED_TRACE, defs declares the paints pa and pb used by
    // rectangles a and b, and same is the expected result of comparing their fills.
    struct Case {
        const char* name;
        QByteArray defs;
        bool same;
    };
    // Three uneven stops with a part-transparent end, shared by most cases so that only the
    // geometry differs.
    const QByteArray stops =
        "<stop offset=\"0\" stop-color=\"#123456\"/><stop offset=\"0.3\" stop-color=\"#abcdef\"/><stop offset=\"1\" "
        "stop-color=\"#fedcba\" stop-opacity=\"0.25\"/>";
    // One dot inside a 4 × 4 tile, used by the pattern cases.
    const QByteArray dots = "<circle cx=\"2\" cy=\"2\" r=\"1.5\" fill=\"#c00\"/>";
    // Worked example for the first case: a spans x 100..160, so box units 0.25..1 give user x
    // 115..160, that is, 15..60 into its box. b spans 200..260, and user x 215..260 is also 15..60
    // into its box, so the fills are equal. In the second case the same diagonal vector (60, 40)
    // is stretched in box units but not in user units. Because 60 ≠ 40, the colour lines lie at
    // different angles.
    const Case cases[] = {
        {"box units against user units on the box",
         "<linearGradient id=\"pa\" x1=\"0.25\" x2=\"1\">" + stops
             + "</linearGradient>"
               "<linearGradient id=\"pb\" gradientUnits=\"userSpaceOnUse\" x1=\"215\" y1=\"7\" x2=\"260\" y2=\"7\">"
             + stops + "</linearGradient>",
         true},
        {"box units are not user units across a box that is no square",
         "<linearGradient id=\"pa\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">" + stops
             + "</linearGradient>"
               "<linearGradient id=\"pb\" gradientUnits=\"userSpaceOnUse\" x1=\"200\" y1=\"100\" x2=\"260\" y2=\"140\">"
             + stops + "</linearGradient>",
         false},
        {"an axis and a turned axis",
         "<linearGradient id=\"pa\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" + stops
             + "</linearGradient>"
               "<linearGradient id=\"pb\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" gradientTransform=\"matrix(0 1 1 0 0 "
               "0)\">"
             + stops + "</linearGradient>",
         true},
        {"a turned circle is the same circle",
         "<radialGradient id=\"pa\" r=\"0.4\">" + stops
             + "</radialGradient>"
               "<radialGradient id=\"pb\" r=\"0.4\" gradientTransform=\"rotate(90 0.5 0.5)\">"
             + stops + "</radialGradient>",
         true},
        {"a focus off the centre counts",
         "<radialGradient id=\"pa\" r=\"0.4\">" + stops
             + "</radialGradient>"
               "<radialGradient id=\"pb\" r=\"0.4\" fx=\"0.4\">"
             + stops + "</radialGradient>",
         false},
        {"the spread counts",
         "<linearGradient id=\"pa\" x2=\"0.5\">" + stops
             + "</linearGradient>"
               "<linearGradient id=\"pb\" x2=\"0.5\" spreadMethod=\"reflect\">"
             + stops + "</linearGradient>",
         false},
        {"a stop's opacity counts",
         "<linearGradient id=\"pa\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\" "
         "stop-opacity=\"0.5\"/></linearGradient>"
         "<linearGradient id=\"pb\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\" "
         "stop-opacity=\"0.6\"/></linearGradient>",
         false},
        {"a stop's colour counts",
         "<linearGradient id=\"pa\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" "
         "stop-color=\"#fffffe\" stop-opacity=\"0.5\"/></linearGradient>"
         "<linearGradient id=\"pb\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" "
         "stop-color=\"#ffffff\" stop-opacity=\"0.5\"/></linearGradient>",
         false},
        {"a stop's offset counts",
         "<linearGradient id=\"pa\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"0.5\" "
         "stop-color=\"#fff\" stop-opacity=\"0.5\"/></linearGradient>"
         "<linearGradient id=\"pb\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"0.5000001\" "
         "stop-color=\"#fff\" stop-opacity=\"0.5\"/></linearGradient>",
         false},
        {"the same stops held here and through href",
         "<linearGradient id=\"pa\" x2=\"0.5\">" + stops
             + "</linearGradient>"
               "<linearGradient id=\"held\">"
             + stops
             + "</linearGradient>"
               "<linearGradient id=\"pb\" x2=\"0.5\" xlink:href=\"#held\"/>",
         true},
        {"a pattern moved by whole tiles",
         "<pattern id=\"pa\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">" + dots
             + "</pattern>"
               "<pattern id=\"pb\" patternUnits=\"userSpaceOnUse\" x=\"8\" y=\"-4\" width=\"4\" height=\"4\">"
             + dots + "</pattern>",
         true},
        {"a pattern moved by half a tile",
         "<pattern id=\"pa\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">" + dots
             + "</pattern>"
               "<pattern id=\"pb\" patternUnits=\"userSpaceOnUse\" x=\"2\" width=\"4\" height=\"4\">"
             + dots + "</pattern>",
         false},
        {"a pattern through href with its own id",
         "<pattern id=\"pa\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">" + dots
             + "</pattern>"
               "<pattern id=\"base\" width=\"4\" height=\"4\"><circle id=\"dot\" cx=\"2\" cy=\"2\" r=\"1.5\" "
               "fill=\"#c00\"/></pattern>"
               "<pattern id=\"pb\" xlink:href=\"#base\" patternUnits=\"userSpaceOnUse\"/>",
         true},
    };
    // The temporary directory and every file written into it are removed when the test ends.
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    for (const Case& c : cases) {
        // Each case writes the same case.svg, so the trace is what tells failures apart.
        SCOPED_TRACE(c.name);
        // a: 60 × 40 at (100, 100); b: the same size at (200, 100), one whole tile further.
        auto d = host::openSvg(
            writeFile(dir, QStringLiteral("case.svg"),
                      svgOf(c.defs,
                            "<rect id=\"a\" x=\"100\" y=\"100\" width=\"60\" height=\"40\" fill=\"url(#pa)\"/>"
                            "<rect id=\"b\" x=\"200\" y=\"100\" width=\"60\" height=\"40\" fill=\"url(#pb)\"/>")),
            *app);
        const host::FillData& a = shapeNamed(*d, "a").fill;
        const host::FillData& b = shapeNamed(*d, "b").fill;
        ASSERT_TRUE(a.image && a.image->paint && b.image && b.image->paint);
        // On a mismatch, both descriptions are printed so the differing part can be read.
        EXPECT_EQ(a == b, c.same) << a.image->paint->description.toStdString() << "\n"
                                  << b.image->paint->description.toStdString();
        // The description read again says itself.
        for (const host::FillData* f : {&a, &b}) {
            // Round trip: the description is parsed back into a texture and described again, and
            // the result must reproduce the same text.
            const std::shared_ptr<const host::FillImage> again =
                host::svg::paintTextureOf(QString::fromUtf8(f->image->paint->description));
            ASSERT_TRUE(again && again->paint);
            host::PaintFill described = *again->paint;
            host::svg::describePaint(described);
            EXPECT_EQ(described.description, f->image->paint->description);
        }
        // Each case's document is closed before the next case opens a new one from case.svg.
        app->closeDocument(*d->document());
    }
}

namespace {

// Renders with rsvg-convert on a white background into a PNG beside the SVG. Converting to RGB32
// means the pixel comparisons only see opaque colours.
QImage rsvgPicture(const QString& rsvg, const QString& svg)
{
    const QString png = svg + QStringLiteral(".png");
    QProcess::execute(rsvg, {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg});
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Share of the pixels of a region whose colour differs by more than a few levels.
double differing(const QImage& a, const QImage& b, const QRect& region)
{
    // The loops use QRect's inclusive right and bottom, so they visit exactly width × height
    // pixels, matching the divisor. A pixel counts when its largest channel difference exceeds 12:
    // for example, (100, 100, 100) against (110, 115, 100) differs by 15 and counts.
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))})
                > 12)
                ++count;
        }
    return double(count) / (region.width() * region.height());
}

// Counts the occurrences of what in text; the save checks use it to count written elements.
int count(const QByteArray& text, const QByteArray& what)
{
    return int(text.count(what));
}

}  // namespace

// Fills taken from drawing A by key and applied to B's plain rectangles must be written once per
// paint. They must read back as the same keys, render like A in rsvg and in the host renderer, and
// also look right on copies moved by 200.
TEST(SvgPaintServerTest, FillsAppliedToAnotherDrawingAreWrittenOncePerPaintAndLookTheSame)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    // The test skips rather than fails when rsvg-convert cannot be found on the path.
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin); ./test installs it.";
    QTemporaryDir dir;
    auto app = host::HostApplication::create(host::WithDrawingParts());
    // A: a multi-stop radial gradient with its focus off centre, and a pattern, both in user units.
    const QByteArray a = svgOf(
        "<radialGradient id=\"glow\" gradientUnits=\"userSpaceOnUse\" cx=\"70\" cy=\"60\" r=\"50\" fx=\"50\" fy=\"50\">"
        "<stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"0.3\" stop-color=\"#fc0\"/><stop offset=\"0.7\" "
        "stop-color=\"#c30\"/>"
        "<stop offset=\"1\" stop-color=\"#300\"/></radialGradient>"
        "<pattern id=\"checks\" patternUnits=\"userSpaceOnUse\" x=\"20\" y=\"130\" width=\"20\" height=\"20\">"
        "<rect width=\"10\" height=\"10\" fill=\"#06c\"/><rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" "
        "fill=\"#6c0\"/></pattern>",
        "<rect id=\"g\" x=\"20\" y=\"20\" width=\"100\" height=\"80\" fill=\"url(#glow)\"/>"
        "<rect id=\"p\" x=\"20\" y=\"130\" width=\"100\" height=\"80\" fill=\"url(#checks)\"/>");
    const QString pathA = writeFile(dir, QStringLiteral("a.svg"), a);
    auto drawingA = host::openSvg(pathA, *app);
    // The file names of A's two fills are the keys that B's shapes are given below.
    const QString glow = shapeNamed(*drawingA, "g").fill.image->fileName;
    const QString checks = shapeNamed(*drawingA, "p").fill.image->fileName;

    // B: the same places, plain fills, two objects per place (all four recoloured).
    const QString pathB =
        writeFile(dir, QStringLiteral("b.svg"),
                  svgOf("",
                        "<rect id=\"g1\" x=\"20\" y=\"20\" width=\"100\" height=\"80\" fill=\"#888\"/>"
                        "<rect id=\"g2\" x=\"20\" y=\"20\" width=\"100\" height=\"80\" fill=\"#999\" "
                        "transform=\"translate(200 0)\"/>"
                        "<rect id=\"p1\" x=\"20\" y=\"130\" width=\"100\" height=\"80\" fill=\"#777\"/>"
                        "<rect id=\"p2\" x=\"220\" y=\"130\" width=\"100\" height=\"80\" fill=\"#666\"/>"));
    auto drawingB = host::openSvg(pathB, *app);
    for (const char* name : {"g1", "g2", "p1", "p2"})
        app->shape(QString::fromLatin1(name))->Fill()->UserTextured(name[0] == 'g' ? glow : checks);
    host::saveSvg(*drawingB);
    const QByteArray saved = readAll(pathB);
    // On a mismatch, the whole saved file is printed.
    EXPECT_EQ(count(saved, "<radialGradient"), 1) << saved.toStdString();
    EXPECT_EQ(count(saved, "<pattern"), 3);  // the tile once, placed on each of the two boxes
    EXPECT_EQ(count(saved, "<rect width=\"10\""), 1);

    // Reading B again gives the same fills.
    auto again = host::openSvg(pathB, *app);
    // The moved copies must read back as A's keys, so the move did not change what the fill is.
    EXPECT_EQ(shapeNamed(*again, "g2").fill.image->fileName, glow);
    EXPECT_EQ(shapeNamed(*again, "p2").fill.image->fileName, checks);

    // The sizes must match before pixels are compared at the same coordinates.
    const QImage pictureA = rsvgPicture(rsvg, pathA), pictureB = rsvgPicture(rsvg, pathB);
    ASSERT_EQ(pictureA.size(), pictureB.size());
    // Our own renderer draws A's paints as rsvg does.
    QImage ours(pictureA.size(), QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        QPainter p(&ours);
        p.setRenderHint(QPainter::Antialiasing);
        // The 96/72 scale puts the shapes on the same pixels as rsvg's picture, which the regions
        // below address in SVG coordinates.
        p.scale(96.0 / 72.0, 96.0 / 72.0);
        for (const auto& shape : drawingA->document()->shapes())
            host::render::paintShape(p, *shape);
    }
    // Each region is inset by two pixels from its 100 × 80 box, so the antialiased rectangle edges
    // are left out.
    EXPECT_LT(differing(pictureA, ours, QRect(22, 22, 96, 76)), 0.02);
    EXPECT_LT(differing(pictureA, ours, QRect(22, 132, 96, 76)), 0.02);
    // A and B rendered by rsvg must agree within 1% over each box.
    EXPECT_LT(differing(pictureA, pictureB, QRect(20, 20, 100, 80)), 0.01);
    EXPECT_LT(differing(pictureA, pictureB, QRect(20, 130, 100, 80)), 0.01);
    // The copies moved by 200 look like the originals.
    const QImage moved = pictureB.copy(220, 0, 180, 300);
    const QImage left = pictureA.copy(20, 0, 180, 300);
    EXPECT_LT(differing(left, moved, QRect(0, 20, 100, 80)), 0.01);
    EXPECT_LT(differing(left, moved, QRect(0, 130, 100, 80)), 0.01);
}
