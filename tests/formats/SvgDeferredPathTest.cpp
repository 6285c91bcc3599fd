// A drawing opens without reading the numbers of its paths: each is made from where its text
// lies in the file when first used. What is made is what reading it at once makes (the same
// elements and bounds, bit for bit), data that draws nothing makes no object, a group bounds
// its members, and a path not yet made is made right after the file was saved over.
#include "KeptPathBits.h"
#include "SvgTestFiles.h"

#include "host/formats/svg/SvgPath.h"
#include "host/model/UnitedBox.h"

#include <gtest/gtest.h>
#include <QTransform>

namespace {

const QTransform kPixels = QTransform::fromScale(0.75, 0.75);  // 1 px = 0.75 pt

const char kDrawing[] = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                        "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/>"
                        "<stop offset='1' stop-color='blue'/></linearGradient></defs>"
                        "<g id='both'><path id='plain' d='M0 0L40 0L40 40C30 50 10 50 0 40Z'/>"
                        "<path id='lines' d='M0 0&#10;L40 5&#9;L40 40 Z' fill-rule='evenodd'/></g>"
                        "<path id='reference' d='M1 1&#32;L40 5 L40 40Z'/>"
                        "<path id='raw' d='M1 1\n\tL40 5\nL40 40Z'/><path id='joined' d='M1 1\r\nL40 5Z'/>"
                        "<polygon id='polygon' points='0,0 9,0 9,9'/>"
                        "<polyline id='polyline' points='0,0 9,0 9,9' fill='none' stroke='black'/>"
                        "<path id='turned' transform='rotate(30)' d='m5 5 c1 2 3 4 5 6'/>"
                        "<path id='painted' fill='url(#g)' d='M0 0H10V10Z'/>"
                        "<path id='point' d='M10 10'/><path id='fault' d='M 10'/><path id='nothing' d=''/>"
                        "<path id='still' d='M5 5 L5 5'/><path id='dot' d='M5 5 Z'/></svg>";

struct Case {
    const char* id;
    const char* data;  // as the path data reads, character references resolved
    bool polygon = false, polyline = false;
    QTransform to = kPixels;
    Qt::FillRule rule = Qt::WindingFill;
    bool later = true;  // made when first used
};

host::KeptPath expected(const Case& c)
{
    QPainterPath made = c.polygon || c.polyline ? host::svg::parsePoints(std::string_view(c.data), c.polygon)
                                                : host::svg::parsePathData(std::string_view(c.data));
    made.setFillRule(c.rule);
    return host::KeptPath(made, c.to);
}

}  // namespace

TEST(SvgDeferredPath, PathsAreMadeWhenFirstUsedAsReadingThemAtOnceMakesThem)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("paths.svg"), kDrawing);
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);

    const Case cases[] = {
        {"plain", "M0 0L40 0L40 40C30 50 10 50 0 40Z"},
        // Line ends and tabs read as spaces: the file's own text is read later.
        {"raw", "M1 1  L40 5 L40 40Z"},
        // Text the value does not hold as the file does (references, a line end of two
        // characters): read at once, from the value.
        {"lines", "M0 0 L40 5 L40 40 Z", false, false, kPixels, Qt::OddEvenFill, false},
        {"reference", "M1 1 L40 5 L40 40Z", false, false, kPixels, Qt::WindingFill, false},
        {"joined", "M1 1 L40 5Z", false, false, kPixels, Qt::WindingFill, false},
        {"polygon", "0,0 9,0 9,9", true},
        {"polyline", "0,0 9,0 9,9", false, true},
        {"turned", "m5 5 c1 2 3 4 5 6", false, false, QTransform().rotate(30) * kPixels},
        // A gradient is laid out on the path's box, read for it; the path is made later.
        {"painted", "M0 0H10V10Z"},
        // A subpath that goes nowhere still shows its line's caps.
        {"dot", "M5 5 Z"},
        {"still", "M5 5 L5 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const host::ShapeNode& shape = shapeNamed(*d->document(), c.id);
        EXPECT_EQ(shape.path.isDeferred(), c.later);
        const host::KeptPath want = expected(c);
        EXPECT_EQ(bitsOf(shape.bounds()), bitsOf(want.boundingRect()));
        EXPECT_EQ(bitsOf(shape.path), bitsOf(want));
    }
    // Data that draws nothing makes no object, as when it was read at once.
    for (const char* id : {"point", "fault", "nothing"})
        EXPECT_EQ(d->document()->find(QString::fromUtf8(id)), nullptr) << id;
    // A group is bounded by its members.
    const host::ShapeNode& both = shapeNamed(*d->document(), "both");
    EXPECT_EQ(bitsOf(both.bounds()),
              bitsOf(host::unitedBox(shapeNamed(*d->document(), "plain").bounds(),
                                     shapeNamed(*d->document(), "lines").bounds())));
    app->closeDocument(*d->document());
}

TEST(SvgDeferredPath, APathNotYetMadeIsMadeRightAfterTheFileWasSavedOver)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("paths.svg"), kDrawing);
    auto app = host::HostApplication::create();
    auto d = host::openSvg(path, *app);
    // Recoloured and saved: the file's text is now another.
    host::ShapeNode& recoloured = shapeNamed(*d->document(), "polygon");
    host::FillData fill = recoloured.fill;
    fill.foreColor = 0x00FF00;
    d->document()->setFill(recoloured, fill, host::DocumentModel::Record::No);
    host::saveSvg(*d);
    ASSERT_NE(readFile(path), QByteArray(kDrawing));

    const host::ShapeNode& turned = shapeNamed(*d->document(), "turned");
    ASSERT_TRUE(turned.path.isDeferred());
    const Case c{"turned", "m5 5 c1 2 3 4 5 6", false, false, QTransform().rotate(30) * kPixels};
    EXPECT_EQ(bitsOf(turned.path), bitsOf(expected(c)));
    EXPECT_EQ(bitsOf(turned.bounds()), bitsOf(expected(c).boundingRect()));
    app->closeDocument(*d->document());
}
