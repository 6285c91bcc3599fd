#include "host/model/KeptPath.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QTransform>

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
    };
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const auto& c : cases) {
        const host::KeptPath kept(c.path, c.to);
        const QPainterPath want = c.to.map(c.path);
        expectSameElements(kept.toPath(), want, c.what);
        ASSERT_EQ(kept.elementCount(), want.elementCount()) << c.what;
        for (int i = 0; i < want.elementCount(); ++i)
            EXPECT_EQ(QPointF(kept.elementAt(i)), QPointF(want.elementAt(i))) << c.what << " element " << i;
        EXPECT_EQ(kept.fillRule(), want.fillRule()) << c.what;
        EXPECT_EQ(kept.controlPointRect(), want.controlPointRect()) << c.what;
        // The exact bounds, to the last bit (QRectF's == allows a little).
        const QRectF got = kept.boundingRect(), bounds = want.boundingRect();
        EXPECT_TRUE(sameBits(got.x(), bounds.x()) && sameBits(got.y(), bounds.y())
                    && sameBits(got.width(), bounds.width()) && sameBits(got.height(), bounds.height()))
            << c.what;
    }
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
