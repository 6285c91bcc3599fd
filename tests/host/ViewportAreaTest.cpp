// A viewport's area answers whether a rectangle lies within it exactly as its path does, for
// areas along the axes (answered without the path) and others, and for rectangles that touch
// its sides, reach out, have no area or are not numbers.
#include "host/model/ViewportArea.h"

#include <gtest/gtest.h>
#include <limits>
#include <QTransform>

TEST(ViewportArea, AnswersAsItsPathDoes)
{
    const auto mapped = [](const QRectF& box, const QTransform& t) {
        QPainterPath rect;
        rect.addRect(box);
        return t.map(rect);
    };
    const QRectF box(10, 20, 100, 50);
    QPainterPath winding = mapped(box, {});
    winding.setFillRule(Qt::WindingFill);
    const struct {
        const char* what;
        QPainterPath area;
    } areas[] = {
        {"as added", mapped(box, {})},
        {"scaled and moved", mapped(box, QTransform::fromScale(0.75, 2) * QTransform::fromTranslate(-3.3, 7.1))},
        {"mirrored", mapped(box, QTransform::fromScale(-1, -1))},
        {"quarter turn", mapped(box, QTransform().rotate(90))},
        {"turned", mapped(box, QTransform().rotate(30))},
        {"winding", winding},
        {"thin far out", mapped(QRectF(0, 1e9, 100, 5e-4), {})},
        {"no area", mapped(QRectF(10, 20, 0, 50), {})},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& a : areas) {
        SCOPED_TRACE(a.what);
        const QRectF b = a.area.boundingRect();
        const QRectF rects[] = {
            b.adjusted(1, 1, -1, -1),  // well inside
            QRectF(b.x() + b.width() / 4, b.y() + b.height() / 4, b.width() / 2, b.height() / 2),
            b,  // the area itself
            b.adjusted(0, 1, -1, -1),  // touching one side
            b.adjusted(1, 1, -1, 0),
            b.adjusted(1e-9, 1e-9, -1e-9, -1e-9),  // barely inside
            b.adjusted(-1, 1, -1, -1),  // reaching out
            b.adjusted(1, 1, 1, -1),
            QRectF(b.center(), QSizeF(0, 1)),  // no width
            QRectF(b.center(), QSizeF(1e-12, 1e-12)),
            QRectF(b.center(), QSizeF(-1, -1)),  // negative size
            QRectF(b.center().x(), b.center().y(), 1e-300, 1),
            QRectF(nan, b.center().y(), 1, 1),
            QRectF(b.center().x(), b.center().y(), inf, 1),
            QRectF(b.center() + QPointF(1e3, 0), QSizeF(1, 1)),  // outside
        };
        const host::ViewportArea viewport(a.area);
        for (const QRectF& r : rects)
            EXPECT_EQ(viewport.contains(r), a.area.contains(r))
                << r.x() << " " << r.y() << " " << r.width() << " " << r.height();
    }
}
