#include "host/model/KeptPath.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <QTransform>
#include <random>

namespace {

QPainterPath curved()
{
    QPainterPath p(QPointF(1, 2));
    p.lineTo(10, 2);
    p.cubicTo(12, 4, 12, 8, 10, 10);
    p.closeSubpath();
    p.moveTo(20, 20);  // a second figure
    p.lineTo(25, 20);
    p.setFillRule(Qt::WindingFill);
    return p;
}

void expectSameElements(const QPainterPath& got, const QPainterPath& want, const char* what)
{
    ASSERT_EQ(got.elementCount(), want.elementCount()) << what;
    for (int i = 0; i < want.elementCount(); ++i) {
        EXPECT_EQ(got.elementAt(i).type, want.elementAt(i).type) << what << " element " << i;
        EXPECT_EQ(got.elementAt(i).x, want.elementAt(i).x) << what << " element " << i;
        EXPECT_EQ(got.elementAt(i).y, want.elementAt(i).y) << what << " element " << i;
    }
    EXPECT_EQ(got.fillRule(), want.fillRule()) << what;
}

// A kept path, mapped or not, gives back exactly the elements QTransform::map() would give,
// including those QPainterPath's building calls would drop or merge.
TEST(KeptPathTest, GivesBackTheMappedElementsExactly)
{
    QPainterPath twoMoves(QPointF(0, 0));
    twoMoves.addPath(QPainterPath(QPointF(3, 3)));  // a move after a move
    QPainterPath rect;
    rect.addRect(0, 0, 5, 0);  // a flat rectangle: lines back to where they are
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(0, 0, 8, 4));
    QPainterPath lineOnly(QPointF(0, 0));
    lineOnly.lineTo(1, 1);
    QPainterPath moveOnly(QPointF(4, 4));
    QPainterPath waves(QPointF(0, 0));  // curves turning back along y, and along x
    waves.cubicTo(10, -10, 20, 10, 30, 0);
    waves.cubicTo(45, 5, 45, 15, 30, 20);
    waves.quadTo(15, 40, 0, 20);
    QPainterPath arcs;
    arcs.arcTo(QRectF(-5, -5, 10, 7), 20, 250);
    arcs.lineTo(1e6, 1e-6);
    QPainterPath vertical(QPointF(3, 0));  // every x alike
    vertical.lineTo(3, 10);
    vertical.lineTo(3, -10);
    QPainterPath signs(QPointF(-0.0, 5e-320));  // negative zero, a subnormal, both signs
    signs.lineTo(0.0, -5e-320);
    signs.cubicTo(-1e100, 1e-100, 1e100, -1e100, 0.5, 2);
    QPainterPath across(QPointF(1023.5, -1e-300));  // across powers of two, and zero
    across.lineTo(1024.5, 1e-300);
    across.cubicTo(1023.75, 2e-300, 1025, -3e-300, 1022, 0);
    QPainterPath close(QPointF(1000.125, 700.5));  // sharing their high bytes
    close.cubicTo(1000.25, 700.75, 1001.5, 699.875, 1003, 701);
    close.lineTo(1000.125, 700.5);
    // Control points inside the box of the curve's ends: in order along both axes (the box is
    // the ends'), and swapped, so that the curve turns back along x at its middle, where the
    // rounded point lies a little off the flat y.
    QPainterPath inOrder(QPointF(0, 0.01));
    inOrder.cubicTo(0, 0.01, 40, 0.02, 79, 0.03);
    inOrder.cubicTo(79, 0.03, 79, 0.03, 80, 0.03);
    inOrder.cubicTo(std::nextafter(80.0, 90.0), 0.02, 85, 0.01, 90, 0.01);
    QPainterPath swapped(QPointF(0, 0.01));
    swapped.cubicTo(79, 0.01, 0, 0.01, 79, 0.01);
    QTransform projective;
    projective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    const struct {
        const char* what;
        QPainterPath path;
        QTransform to;
    } cases[] = {
        {"curves and figures", curved(), QTransform()},
        {"translated", curved(), QTransform::fromTranslate(0.1, -7)},
        {"turned", curved(), QTransform().rotate(30)},
        {"squashed flat", curved(), QTransform::fromScale(0, 1)},  // a line becomes a point
        {"to a point", lineOnly, QTransform::fromScale(0, 0)},
        {"too far out", lineOnly, QTransform::fromScale(1e130, 1)},
        {"a move after a move", twoMoves, QTransform()},
        {"a flat rectangle", rect, QTransform()},
        {"an ellipse", ellipse, QTransform::fromScale(0.75, 0.75)},
        {"a lone move", moveOnly, QTransform()},
        {"no elements", QPainterPath(), QTransform()},
        {"projective", curved(), projective},
        {"waves", waves, QTransform(0.352778, 0, 0, -0.352778, 12.5, 800.25)},
        {"waves turned", waves, QTransform().translate(10, 20).rotate(30)},
        {"arcs", arcs, QTransform(1, 0.2, -0.3, 1.1, 5, 6)},
        {"a vertical line", vertical, QTransform()},
        {"signs and zeros", signs, QTransform()},
        {"across powers of two", across, QTransform()},
        {"close together", close, QTransform::fromScale(0.75, 0.75)},
        {"close together, turned", close, QTransform().rotate(1)},
        {"controls in order", inOrder, QTransform()},
        {"controls in order, mirrored", inOrder, QTransform::fromScale(-1, -3)},
        {"controls swapped", swapped, QTransform()},
    };
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto sameRect = [&](const QRectF& a, const QRectF& b) {
        return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y()) && sameBits(a.width(), b.width())
            && sameBits(a.height(), b.height());
    };
    for (const auto& c : cases) {
        QRectF onTheWay;
        const host::KeptPath kept(c.path, c.to, &onTheWay);
        const QPainterPath want = c.to.map(c.path);
        expectSameElements(kept.toPath(), want, c.what);
        ASSERT_EQ(kept.elementCount(), want.elementCount()) << c.what;
        for (int i = 0; i < want.elementCount(); ++i)
            EXPECT_EQ(QPointF(kept.elementAt(i)), QPointF(want.elementAt(i))) << c.what << " element " << i;
        EXPECT_EQ(kept.fillRule(), want.fillRule()) << c.what;
        EXPECT_EQ(kept.controlPointRect(), want.controlPointRect()) << c.what;
        // The exact bounds, to the last bit (QRectF's == allows a little).
        EXPECT_TRUE(sameRect(kept.boundingRect(), want.boundingRect())) << c.what;
        EXPECT_TRUE(sameRect(onTheWay, want.boundingRect())) << c.what;
    }
}

// Curves whose control points run past their ends along x, y or both (so that the bounds take
// in the points where they turn back, worked out for both axes at once), at several scales,
// with coordinates repeated so that the turning points fall at the ends and roots touch: the
// bounds are Qt's to the last bit, before and after mapping.
TEST(KeptPathTest, BoundsOfCurvesThatTurnBackAreQtsToTheBit)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    const QTransform transforms[] = {QTransform(), QTransform(0.352778, 0, 0, -0.352778, 12.5, 800.25),
                                     QTransform().rotate(30)};
    auto sameBits = [](const QRectF& a, const QRectF& b) {
        const double x[] = {a.x(), a.y(), a.width(), a.height()}, y[] = {b.x(), b.y(), b.width(), b.height()};
        return std::memcmp(x, y, sizeof x) == 0;
    };
    for (int n = 0; n < 3000; ++n) {
        const double scale = std::pow(10.0, int(random() % 9) - 4);
        double v[8];
        for (double& c : v)
            c = random() % 4 ? unit(random) * scale : 0.5 * scale;  // some alike
        QPainterPath path(QPointF(v[0], v[1]));
        path.cubicTo(v[2], v[3], v[4], v[5], v[6], v[7]);
        for (const QTransform& to : transforms) {
            QRectF onTheWay;
            const host::KeptPath kept(path, to, &onTheWay);
            const QRectF want = to.map(path).boundingRect();
            ASSERT_TRUE(sameBits(kept.boundingRect(), want)) << n;
            ASSERT_TRUE(sameBits(onTheWay, want)) << n;
        }
    }
}

// Points close together keep fewer bytes than points far apart, the kinds two bits each.
TEST(KeptPathTest, KeepsOnlyTheBytesInWhichPointsDiffer)
{
    QPainterPath near(QPointF(1000.125, 700.5)), far(QPointF(0, 700.5));
    for (QPainterPath* p : {&near, &far}) {
        p->lineTo(1000.25, 700.75);
        p->lineTo(1001.5, 699.875);
    }
    // Across a power of two the high bytes differ, but the distances are small.
    QPainterPath across(QPointF(1023.5, 3));
    across.lineTo(1024.5, 3);
    across.lineTo(1023.75, 3);
    const size_t header = 12, firstPoint = 16, kinds = 1;
    // The x of 0 shares no high byte with the others; the y are within one binade.
    EXPECT_EQ(host::KeptPath(far).heapBytes(), header + firstPoint + 2 * (8 + 6) + kinds);
    EXPECT_EQ(host::KeptPath(near).heapBytes(), header + firstPoint + 2 * (6 + 6) + kinds);
    // Every y alike: one byte each.
    EXPECT_EQ(host::KeptPath(across).heapBytes(), header + firstPoint + 2 * (6 + 1) + kinds);
    expectSameElements(host::KeptPath(across).toPath(), across, "across");
}

TEST(KeptPathTest, CopiesShareOneBlockThatOutlivesTheOriginal)
{
    auto original = std::make_unique<host::KeptPath>(curved());
    const host::KeptPath copy = *original;
    host::KeptPath assigned;
    EXPECT_FALSE(assigned);
    assigned = copy;
    original.reset();
    expectSameElements(copy.toPath(), curved(), "copy");
    expectSameElements(assigned.toPath(), curved(), "assigned");
    host::KeptPath moved = std::move(assigned);
    EXPECT_FALSE(assigned);  // NOLINT(bugprone-use-after-move): a moved-from path is empty
    EXPECT_TRUE(moved);
    EXPECT_EQ(moved.heapBytes(), copy.heapBytes());
}

}  // namespace
