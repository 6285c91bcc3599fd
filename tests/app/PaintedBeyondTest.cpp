// What an object paints beyond its outline (a blur's fall-off, a flood over its filter's
// region, a marker past a line's end) is drawn whole across the edges of the 256-pixel tiles.
#include "host/app/DrawingPicture.h"
#include "host/app/ShapeIndex.h"
#include "host/app/TileCache.h"
#include "host/formats/svg/SvgDrawing.h"
#include "host/objectmodel/DocumentBuilder.h"
#include "host/objectmodel/HostApplication.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

struct Case {
    const char* what;
    const char* content;  // drawn on a 600 × 100 px page (one pixel a unit)
    QPoint pixel;  // right of the first tile edge, painted only beyond the object's outline
    QRgb colour;
};

TEST(PaintedBeyond, IsWholeAcrossTileEdges)
{
    static_assert(desktop::TileCache::kTile == 256);
    const Case cases[] = {
        {"blur",
         "<filter id='f'><feGaussianBlur stdDeviation='8'/></filter>"
         "<rect x='150' y='20' width='104' height='60' fill='#000000' filter='url(#f)'/>",
         QPoint(260, 50), 0},
        {"marker",
         "<marker id='m' markerUnits='userSpaceOnUse' markerWidth='40' markerHeight='40' refX='0' refY='20' "
         "overflow='visible'><rect width='40' height='40' fill='#ff0000'/></marker>"
         "<line x1='100' y1='50' x2='240' y2='50' stroke='#000000' stroke-width='2' marker-end='url(#m)'/>",
         QPoint(270, 50), qRgb(255, 0, 0)},
        {"flood",
         "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='600' height='100'>"
         "<feFlood flood-color='#0000ff'/></filter>"
         "<rect x='10' y='10' width='40' height='40' fill='#000000' filter='url(#f)'/>",
         QPoint(400, 50), qRgb(0, 0, 255)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray svg =
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='600' height='100'>") + c.content + "</svg>";
        auto app = host::HostApplication::create();
        auto d = host::openSvg(writeFile(dir, QStringLiteral("beyond.svg"), svg), *app);
        const QImage picture = desktop::DrawingPicture(*d->document());
        ASSERT_EQ(picture.width(), 600);
        const QRgb got = picture.pixel(c.pixel);
        if (c.colour == 0)  // blur: some grey of the fall-off, not the white page
            EXPECT_LT(qGray(got), 250) << qGray(got);
        else
            EXPECT_EQ(got, c.colour | 0xff000000u);
    }
}

// A query reaching far past the objects, more grid cells away than an int counts, still
// finds the objects in its part of the grid.
TEST(ShapeIndexQuery, FindsObjectsForAreasFarBeyondTheDrawing)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    for (int i = 0; i < 100; ++i)
        b.rect(QString::number(i), QRectF(i * 10, i * 10, 2, 2));
    desktop::ShapeIndex index;
    index.rebuild(*b.model());
    std::vector<uint32_t> found;
    for (double far : {1e6, 1e12, 2e20, 4.8e21}) {
        SCOPED_TRACE(far);
        index.query(QRectF(QPointF(496, 496), QPointF(far, far)), found);
        EXPECT_EQ(found.size(), 50u);
    }
}

}  // namespace
