// Which elements are shapes, and the boxes of rectangles, circles and ellipses as their
// attributes give them, and the outlines of lines, point lists and paths.
#include "host/formats/svg/SvgShapes.h"

#include "tests/formats/XmlTreeLoad.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace host::svg;

namespace {

// Each case is an empty element whose tag is the only input shapeKind sees. Only whole lowercase
// names match: "rec", "rects" and "Rect" are not shapes, while the prefixed "svg:path" is still a
// Path.
TEST(SvgShapes, KindsAreToldByTheWholeName)
{
    const struct {
        const char* name;
        ShapeKind kind;
    } cases[] = {{"rect", ShapeKind::Rect},          {"circle", ShapeKind::Circle},     {"ellipse", ShapeKind::Ellipse},
                 {"line", ShapeKind::Line},          {"polyline", ShapeKind::Polyline}, {"polygon", ShapeKind::Polygon},
                 {"path", ShapeKind::Path},          {"svg:path", ShapeKind::Path},     {"rec", ShapeKind::NotAShape},
                 {"rects", ShapeKind::NotAShape},    {"pat", ShapeKind::NotAShape},     {"paths", ShapeKind::NotAShape},
                 {"p", ShapeKind::NotAShape},        {"poly", ShapeKind::NotAShape},    {"polyl", ShapeKind::NotAShape},
                 {"polygons", ShapeKind::NotAShape}, {"lines", ShapeKind::NotAShape},   {"g", ShapeKind::NotAShape},
                 {"Rect", ShapeKind::NotAShape}};
    for (const auto& c : cases) {
        host::xml::xml_document doc;
        ASSERT_TRUE(loadXml(doc, std::string("<") + c.name + "/>"));
        EXPECT_EQ(shapeKind(doc.first_child()), c.kind) << c.name;
    }
}

// The expected boxes trace the percentage rule. For example, x='10%' with width='50%' and
// height='50%' gives x 20 and width 100 (of 200), and height 50 (of 100). On an ellipse, rx='10%'
// and ry='10%' follow the x and y axes, giving 20 and 10, so the box is {-20, -10, 40, 20}.
TEST(SvgShapes, BoxesTakeTheirSizeAndCornersFromTheAttributes)
{
    // Viewport 200 x 100: percentages of x lengths are of 200, of y lengths of 100, of r of
    // the diagonal over the square root of two.
    const struct {
        const char* element;
        // This is what shapeBox must return: false for a zero or negative size, or for an ellipse
        // with no radius.
        bool draws;
        QRectF rect;
        bool rounded;
        // For rx='8' ry='30' on a 10 by 20 rect, the radii are capped at half of each side, giving
        // 5 and 10. With rx='0' ry='3', the zero stays and rounded is false.
        double rx, ry;
    } cases[] = {
        {"<rect x='1' y='2' width='3' height='4'/>", true, {1, 2, 3, 4}, false, 0, 0},
        {"<rect x='10%' width='50%' height='50%'/>", true, {20, 0, 100, 50}, false, 0, 0},
        {"<rect width='3' height='0'/>", false, {}, false, 0, 0},
        {"<rect width='-3' height='4'/>", false, {}, false, 0, 0},
        // A corner radius left out or "auto" takes the other one; both are at most half the side.
        {"<rect width='10' height='20' rx='2'/>", true, {0, 0, 10, 20}, true, 2, 2},
        {"<rect width='10' height='20' ry='3' rx='auto'/>", true, {0, 0, 10, 20}, true, 3, 3},
        {"<rect width='10' height='20' rx='8' ry='30'/>", true, {0, 0, 10, 20}, true, 5, 10},
        {"<rect width='10' height='20' rx='0' ry='3'/>", true, {0, 0, 10, 20}, false, 0, 3},
        {"<rect width='10' height='20' rx='auto' ry='auto'/>", true, {0, 0, 10, 20}, false, 0, 0},
        {"<rect width='10' height='20' x='1' x='5'/>", true, {1, 0, 10, 20}, false, 0, 0},
        // Whole numbers are read apart from other lengths: up to 15 digits, then as any length.
        {"<rect x='007' width='123456789012345' height='1e1'/>", true, {7, 0, 123456789012345, 10}, false, 0, 0},
        {"<rect y='0.' width='1234567890123456' height='+4'/>", true, {0, 0, 1234567890123456, 4}, false, 0, 0},
        {"<rect x='-3' width='5px' height='2.5'/>", true, {-3, 0, 5, 2.5}, false, 0, 0},
        {"<rect width='5 ' height='4'/>", true, {0, 0, 5, 4}, false, 0, 0},
        {"<circle cx='5' cy='6' r='2'/>", true, {3, 4, 4, 4}, true, 0, 0},
        {"<circle r='0'/>", false, {}, false, 0, 0},
        {"<ellipse cx='5' cy='6' rx='2' ry='1'/>", true, {3, 5, 4, 2}, true, 0, 0},
        {"<ellipse rx='2'/>", true, {-2, -2, 4, 4}, true, 0, 0},
        {"<ellipse rx='auto' ry='3'/>", true, {-3, -3, 6, 6}, true, 0, 0},
        {"<ellipse rx='10%' ry='10%'/>", true, {-20, -10, 40, 20}, true, 0, 0},
        {"<ellipse/>", false, {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        host::xml::xml_document doc;
        ASSERT_TRUE(loadXml(doc, c.element)) << c.element;
        const host::xml::xml_node el = doc.first_child();
        ShapeBox box;
        // The box is filled in only when shapeBox reports that the element draws.
        ASSERT_EQ(shapeBox(el, shapeKind(el), QSizeF(200, 100), box), c.draws) << c.element;
        // No box is expected for an element that does not draw, so its fields go unchecked.
        if (!c.draws)
            continue;
        EXPECT_EQ(box.rect, c.rect) << c.element;
        EXPECT_EQ(box.rounded, c.rounded) << c.element;
        // Only rectangles are checked for radii. Circles and ellipses report rounded, but their rx
        // and ry are not compared.
        if (shapeKind(el) == ShapeKind::Rect) {
            EXPECT_EQ(box.rx, c.rx) << c.element;
            EXPECT_EQ(box.ry, c.ry) << c.element;
        }
    }
}

// The transforms cover the identity, moves, scales, mirroring, rotation, shear and a projective
// matrix. Each is applied to boxes with negative sizes and to an empty box.
TEST(SvgShapes, MappedBoxesAreQtsToTheBit)
{
    const QTransform transforms[] = {
        QTransform(),
        QTransform::fromTranslate(0.1, -7.3),
        QTransform::fromTranslate(1e-13, 0),  // a move too small to count: none
        QTransform::fromScale(0.75, 0.75) * QTransform::fromTranslate(3.3, 0.7),
        QTransform::fromScale(-1.3, 2.9) * QTransform::fromTranslate(10, 20),  // mirrored
        QTransform::fromScale(0.7, -0.1),
        QTransform::fromScale(1 + 1e-14, 1),  // a scale too small to count: a move
        QTransform().rotate(30),
        QTransform(1, 0.5, 0, 1, 3, 4),
        QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1),  // projective
    };
    // The second and fourth boxes have negative or zero extents, which Qt still maps.
    const QRectF boxes[] = {{0.1, 0.2, 0.3, 0.7}, {-5, 3, -2, 4}, {1e6, -1e-6, 3, -0.25}, {0, 0, 0, 0}};
    for (const QTransform& t : transforms)
        for (const QRectF& r : boxes) {
            // QTransform::mapRect is the reference that mappedBox must reproduce.
            const QRectF mine = mappedBox(t, r), qts = t.mapRect(r);
            const double a[] = {mine.x(), mine.y(), mine.width(), mine.height()};
            const double b[] = {qts.x(), qts.y(), qts.width(), qts.height()};
            // memcmp compares the raw bits, so 0 against -0, or any difference in the last bit,
            // fails where EXPECT_EQ on doubles would pass.
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << t.type() << " " << r.x() << " " << r.width();
        }
}

// A duplicate attribute keeps its first value: x1='5' x1='7' gives 5. A polygon repeats its first
// point to close. A path takes only d and ignores x and points.
TEST(SvgShapes, OutlinesTakeTheirPointsFromTheAttributes)
{
    // The points of each outline in order, x then y; a percentage of x is of 200, of y of 100.
    const struct {
        const char* element;
        std::vector<double> points;
    } cases[] = {
        {"<line x1='1' y1='2' x2='3' y2='4'/>", {1, 2, 3, 4}},
        {"<line x2='10%' y2='10%' x1='5' x1='7'/>", {5, 0, 20, 10}},
        {"<polyline points='1,2 3,4 5,6'/>", {1, 2, 3, 4, 5, 6}},
        {"<polygon points='1 2 3 4 5 6'/>", {1, 2, 3, 4, 5, 6, 1, 2}},
        {"<path d='M1 2L3 4' x='9' points='7 7 8 8'/>", {1, 2, 3, 4}},
        {"<path/>", {}},
    };
    for (const auto& c : cases) {
        host::xml::xml_document doc;
        ASSERT_TRUE(loadXml(doc, c.element)) << c.element;
        const host::xml::xml_node el = doc.first_child();
        QPainterPath outline;
        // addOutline appends to the path it is given, which starts empty here.
        addOutline(el, shapeKind(el), QSizeF(200, 100), outline);
        std::vector<double> points;
        // QPainterPath::isEmpty is also true for a path holding a single move, so an outline like
        // that contributes no points. This is how "<path/>" expects an empty list.
        for (int i = 0; i < outline.elementCount() && !outline.isEmpty(); ++i)
            points.insert(points.end(), {outline.elementAt(i).x, outline.elementAt(i).y});
        EXPECT_EQ(points, c.points) << c.element;
    }
}

}  // namespace
