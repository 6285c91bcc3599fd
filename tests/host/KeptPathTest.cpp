#include "host/model/KeptPath.h"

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
    };
    for (const auto& c : cases) {
        const host::KeptPath kept(c.path, c.to);
        const QPainterPath want = c.to.map(c.path);
        expectSameElements(kept.toPath(), want, c.what);
        ASSERT_EQ(kept.elementCount(), want.elementCount()) << c.what;
        for (int i = 0; i < want.elementCount(); ++i)
            EXPECT_EQ(QPointF(kept.elementAt(i)), QPointF(want.elementAt(i))) << c.what << " element " << i;
        EXPECT_EQ(kept.fillRule(), want.fillRule()) << c.what;
        EXPECT_EQ(kept.controlPointRect(), want.controlPointRect()) << c.what;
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
