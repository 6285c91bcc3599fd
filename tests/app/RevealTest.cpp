// Selection.ScrollIntoView: the canvas shows the selected objects, zooming out only when they
// do not fit at the present zoom.
#include "host/app/Canvas.h"
#include "host/objectmodel/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

// At scale 2 from the origin, the 400 × 300 canvas shows units 0 to 200 by 0 to 150, so Far at
// (2000, 1500) starts out of view.
TEST(Reveal, TheCanvasScrollsToTheSelectionAndZoomsOutOnlyWhenItMust)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    b.rect(QStringLiteral("NearOrigin"), QRectF(0, 0, 10, 10));
    b.rect(QStringLiteral("Far"), QRectF(2000, 1500, 10, 10));
    b.rect(QStringLiteral("Wide"), QRectF(0, 800, 4000, 10));
    desktop::Canvas canvas;
    canvas.resize(400, 300);
    canvas.setDocument(b.model());
    canvas.setScale(2.0, QPointF(0, 0));
    const QRectF view(0, 0, 400, 300);
    // The object's bounds are mapped to widget pixels corner by corner, and the object counts as
    // seen only if the whole box lies inside the canvas.
    const auto seen = [&](const QString& name) {
        const QRectF box = b.model()->find(name)->bounds();
        return view.contains(QRectF(canvas.toWidget(box.topLeft()), canvas.toWidget(box.bottomRight())));
    };
    ASSERT_FALSE(seen(QStringLiteral("Far")));

    b.select({QStringLiteral("Far")});
    app->Selection()->ScrollIntoView();
    EXPECT_TRUE(seen(QStringLiteral("Far")));
    // Far fits at the present zoom, so revealing it only scrolls.
    EXPECT_DOUBLE_EQ(canvas.scale(), 2.0);

    // Already in view: nothing moves.
    const QPoint offset = canvas.offset();
    app->Selection()->ScrollIntoView();
    EXPECT_EQ(canvas.offset(), offset);

    b.select({QStringLiteral("Wide")});
    app->Selection()->ScrollIntoView();
    EXPECT_TRUE(seen(QStringLiteral("Wide")));
    // Wide is 4000 units across, which is 8000 px at scale 2. It fits the 400 px width only below
    // scale 0.1, so revealing it must zoom out.
    EXPECT_LT(canvas.scale(), 2.0);
}

}  // namespace
