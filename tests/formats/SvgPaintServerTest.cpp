// Gradients and patterns are fills named by their content in the object's box.
#include "SvgTestFiles.h"

#include "common/services/PaintLibrary.h"
#include "host/formats/SvgPaintDescription.h"

#include <QSet>

using namespace word;

namespace {

QByteArray svgOf(const QByteArray& defs, const QByteArray& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"400\" height=\"300\">"
           "<defs>" + defs + "</defs>" + body + "</svg>";
}

// Twenty rectangles, each with its own gradient element referring to one of two shared stop
// sets, with coordinates of its own, as vector editors write them.
QByteArray editorDrawing(int count)
{
    QByteArray defs =
        "<linearGradient id=\"stopsA\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"0.4\" stop-color=\"#0f0\" stop-opacity=\"0.5\"/>"
        "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
        "<linearGradient id=\"stopsB\"><stop offset=\"0\" stop-color=\"#ff0\"/><stop offset=\"1\" stop-color=\"#0ff\"/></linearGradient>";
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        const int x = 10 + 18 * (i % 10), y = 10 + 40 * (i / 10), w = 16, h = 30;
        if (i % 2 == 0)
            defs += QStringLiteral("<linearGradient id=\"copy%1\" xlink:href=\"#stopsA\" gradientUnits=\"userSpaceOnUse\" "
                                   "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\"/>")
                        .arg(i).arg(x).arg(y).arg(x + w).arg(y + h).toUtf8();
        else
            defs += QStringLiteral("<radialGradient id=\"copy%1\" xlink:href=\"#stopsB\" gradientUnits=\"userSpaceOnUse\" "
                                   "cx=\"%2\" cy=\"%3\" fx=\"%4\" fy=\"%3\" r=\"%5\"/>")
                        .arg(i).arg(x + w / 2.0).arg(y + h / 2.0).arg(x + w / 4.0).arg(w / 2.0).toUtf8();
        body += QStringLiteral("<rect id=\"r%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" fill=\"url(#copy%1)\"/>")
                    .arg(i).arg(x).arg(y).arg(w).arg(h).toUtf8();
    }
    return svgOf(defs, body);
}

}  // namespace

TEST(SvgPaintServerTest, PerObjectCopiesOfTwoGradientsGiveTwoFills)
{
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    auto d = host::openSvg(writeFile(dir, QStringLiteral("copies.svg"), editorDrawing(20)), *app);
    QSet<QString> names;
    for (int i = 0; i < 20; ++i) {
        const host::FillData& f = shapeNamed(*d, QStringLiteral("r%1").arg(i).toUtf8().constData()).fill;
        ASSERT_TRUE(f.isUserTexture() && f.image && f.image->paint) << i;
        names.insert(f.image->fileName);
        EXPECT_EQ(f, shapeNamed(*d, i % 2 ? "r1" : "r0").fill) << i;
    }
    EXPECT_EQ(names.size(), 2);
    for (const QString& key : names) {
        EXPECT_TRUE(IsPaintKey(key));
        EXPECT_LE(key.size(), 255);
        // The host turns the key back into the fill: a scratch document knows it too.
        EXPECT_EQ(app->loadTexture(key)->fileName, key);
    }
}

// Two rectangles a and b whose paints are said differently: equal look, equal fill.
TEST(SvgPaintServerTest, EqualLookEqualKeyWhateverUnitsTransformsOrPlacement)
{
    struct Case {
        const char* name;
        QByteArray defs;
        bool same;
    };
    const QByteArray stops = "<stop offset=\"0\" stop-color=\"#123456\"/><stop offset=\"0.3\" stop-color=\"#abcdef\"/><stop offset=\"1\" stop-color=\"#fedcba\" stop-opacity=\"0.25\"/>";
    const QByteArray dots = "<circle cx=\"2\" cy=\"2\" r=\"1.5\" fill=\"#c00\"/>";
    const Case cases[] = {
        {"box units against user units on the box",
         "<linearGradient id=\"pa\" x1=\"0.25\" x2=\"1\">" + stops + "</linearGradient>"
         "<linearGradient id=\"pb\" gradientUnits=\"userSpaceOnUse\" x1=\"215\" y1=\"7\" x2=\"260\" y2=\"7\">" + stops + "</linearGradient>", true},
        {"box units are not user units across a box that is no square",
         "<linearGradient id=\"pa\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">" + stops + "</linearGradient>"
         "<linearGradient id=\"pb\" gradientUnits=\"userSpaceOnUse\" x1=\"200\" y1=\"100\" x2=\"260\" y2=\"140\">" + stops + "</linearGradient>", false},
        {"an axis and a turned axis",
         "<linearGradient id=\"pa\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" + stops + "</linearGradient>"
         "<linearGradient id=\"pb\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" gradientTransform=\"matrix(0 1 1 0 0 0)\">" + stops + "</linearGradient>", true},
        {"a turned circle is the same circle",
         "<radialGradient id=\"pa\" r=\"0.4\">" + stops + "</radialGradient>"
         "<radialGradient id=\"pb\" r=\"0.4\" gradientTransform=\"rotate(90 0.5 0.5)\">" + stops + "</radialGradient>", true},
        {"a focus off the centre counts",
         "<radialGradient id=\"pa\" r=\"0.4\">" + stops + "</radialGradient>"
         "<radialGradient id=\"pb\" r=\"0.4\" fx=\"0.4\">" + stops + "</radialGradient>", false},
        {"the spread counts",
         "<linearGradient id=\"pa\" x2=\"0.5\">" + stops + "</linearGradient>"
         "<linearGradient id=\"pb\" x2=\"0.5\" spreadMethod=\"reflect\">" + stops + "</linearGradient>", false},
        {"a stop's opacity counts",
         "<linearGradient id=\"pa\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0.5\"/></linearGradient>"
         "<linearGradient id=\"pb\"><stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0.6\"/></linearGradient>", false},
        {"a pattern moved by whole tiles",
         "<pattern id=\"pa\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">" + dots + "</pattern>"
         "<pattern id=\"pb\" patternUnits=\"userSpaceOnUse\" x=\"8\" y=\"-4\" width=\"4\" height=\"4\">" + dots + "</pattern>", true},
        {"a pattern moved by half a tile",
         "<pattern id=\"pa\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">" + dots + "</pattern>"
         "<pattern id=\"pb\" patternUnits=\"userSpaceOnUse\" x=\"2\" width=\"4\" height=\"4\">" + dots + "</pattern>", false},
        {"a pattern through href with its own id",
         "<pattern id=\"pa\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">" + dots + "</pattern>"
         "<pattern id=\"base\" width=\"4\" height=\"4\"><circle id=\"dot\" cx=\"2\" cy=\"2\" r=\"1.5\" fill=\"#c00\"/></pattern>"
         "<pattern id=\"pb\" xlink:href=\"#base\" patternUnits=\"userSpaceOnUse\"/>", true},
    };
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a: 60 × 40 at (100, 100); b: the same size at (200, 100), one whole tile further.
        auto d = host::openSvg(writeFile(dir, QStringLiteral("case.svg"),
                                         svgOf(c.defs, "<rect id=\"a\" x=\"100\" y=\"100\" width=\"60\" height=\"40\" fill=\"url(#pa)\"/>"
                                                       "<rect id=\"b\" x=\"200\" y=\"100\" width=\"60\" height=\"40\" fill=\"url(#pb)\"/>")),
                               *app);
        const host::FillData& a = shapeNamed(*d, "a").fill;
        const host::FillData& b = shapeNamed(*d, "b").fill;
        ASSERT_TRUE(a.image && a.image->paint && b.image && b.image->paint);
        EXPECT_EQ(a == b, c.same) << a.image->paint->description.toStdString() << "\n" << b.image->paint->description.toStdString();
        // The description read again says itself.
        for (const host::FillData* f : {&a, &b}) {
            const std::shared_ptr<const host::FillImage> again = host::svg::paintTextureOf(f->image->paint->description);
            ASSERT_TRUE(again && again->paint);
            host::PaintFill described = *again->paint;
            host::svg::describePaint(described);
            EXPECT_EQ(described.description, f->image->paint->description);
        }
        app->closeDocument(*d->document());
    }
}
