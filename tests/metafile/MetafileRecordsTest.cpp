// Records beyond plain shapes: arcs to a point, point-typed figures, gradient fills, regions,
// clipping and run-length encoded bitmaps.
#include "MetafileTestFiles.h"

#include <functional>

using namespace metafiletest;
using namespace word;

namespace {

// EMF record types of these fixtures.
constexpr uint32_t EXCLUDECLIPRECT = 29, INTERSECTCLIPRECT = 30, ARCTO = 55, POLYDRAW16 = 92, SELECTCLIPPATH = 67,
                   FILLRGN = 71, EXTSELECTCLIPRGN = 75, GRADIENTFILL = 118;

// Writes a 200 × 200 px EMF with a 4-wide black pen and a red brush selected, then lets the caller
// add records and reads the result. app receives the new application so the caller keeps it
// alongside the document.
std::shared_ptr<host::DocumentModel> readEmf(const std::function<void(EmfWriter&)>& records,
                                             std::shared_ptr<host::HostApplication>& app)
{
    EmfWriter w(QRect(0, 0, 200, 200));  // 1 px = 0.75 pt
    w.pen(1, PS_SOLID, 4, rgb(0, 0, 0)).brush(2, BS_SOLID, rgb(255, 0, 0)).select(1).select(2);
    records(w);
    app = host::HostApplication::create();
    return host::readMetafile(w.bytes(), "records.emf", *app);
}

// Four i32 values in left, top, right, bottom order, the layout used by bounds and clip rectangles
// here.
Bytes rect(int l, int t, int r, int b)
{
    Bytes out;
    out.i32(l).i32(t).i32(r).i32(b);
    return out;
}

// Region data of rectangles.
Bytes regionData(const std::vector<QRect>& rects)
{
    Bytes b;
    // Header of 32 bytes, type 1, the rectangle count and their byte size at 16 each, then a zero
    // bounds rectangle.
    b.u32(32).u32(1).u32(uint32_t(rects.size())).u32(uint32_t(16 * rects.size())).i32(0).i32(0).i32(0).i32(0);
    for (const QRect& r : rects)
        b.i32(r.left()).i32(r.top()).i32(r.left() + r.width()).i32(r.top() + r.height());
    return b;
}

// Returns the group's first child. A wrong child count is recorded as a failure but does not stop
// the test.
const host::ShapeNode& only(const host::DocumentModel& d)
{
    const host::ShapeNode& g = group(d);
    EXPECT_EQ(g.children.size(), 1u);
    return *g.children.front();
}

}  // namespace

TEST(MetafileRecordsTest, ArcToAndPolyDrawContinueFromThePosition)
{
    std::shared_ptr<host::HostApplication> app;
    auto d = readEmf(
        [](EmfWriter& w) {
            // Current position (0, 100) px, which is (0, 75) pt.
            w.record(emf::MOVETOEX, Bytes().i32(0).i32(100).data());
            // In points the ellipse spans 0..150. Its right end is at x = 150, and the end ray
            // toward (100, 0) px meets the ellipse at its top, (75, 0).
            w.record(ARCTO, rect(0, 0, 200, 200).i32(200).i32(100).i32(100).i32(0).data());  // right, then to the top
            w.record(emf::MOVETOEX, Bytes().i32(0).i32(200).data());
            Bytes draw;
            // A zero bounds rectangle and a count of 5, then 5 points as 16-bit pairs, then one
            // type byte per point.
            draw.raw(rect(0, 0, 0, 0).data()).u32(5);
            for (QPoint p : {QPoint(100, 200), QPoint(120, 150), QPoint(140, 150), QPoint(160, 200), QPoint(0, 190)})
                draw.i16(int16_t(p.x())).i16(int16_t(p.y()));
            draw.raw(QByteArray("\x02\x04\x04\x04\x03", 5));  // line, curve, line that closes the figure
            w.record(POLYDRAW16, draw.data());
        },
        app);
    const host::ShapeNode& g = group(*d);
    ASSERT_EQ(g.children.size(), 2u);
    const host::ShapeNode& arc = *g.children[0];
    EXPECT_EQ(arc.geometry, host::Geometry::Line);
    EXPECT_EQ(arc.path.elementAt(0), QPointF(0, 75));  // from the position
    EXPECT_NEAR(arc.path.toPath().currentPosition().x(), 75, 0.01);  // to the end point's ray on the ellipse
    EXPECT_NEAR(arc.path.toPath().currentPosition().y(), 0, 0.01);
    EXPECT_NEAR(arc.bounds().right(), 150, 0.01);  // through the ellipse's right end
    const host::ShapeNode& figure = *g.children[1];
    EXPECT_EQ(figure.path.elementAt(0), QPointF(0, 150));
    EXPECT_EQ(figure.path.elementCount(), 7);  // move, line, curve (3), line, the closing line
    // The closing line returns to the figure's start: (0, 200) px is (0, 150) pt.
    EXPECT_EQ(figure.path.elementAt(6), QPointF(0, 150));
}

TEST(MetafileRecordsTest, GradientFillsAndRegions)
{
    std::shared_ptr<host::HostApplication> app;
    auto d = readEmf(
        [](EmfWriter& w) {
            Bytes g;
            g.raw(rect(0, 0, 0, 0).data()).u32(2).u32(1).u32(0);  // two vertices, one rectangle, along x
            // Each colour channel is 16 bits wide. 0xFF00 has 255 in its high byte, so this vertex
            // is full red.
            g.i32(10).i32(10).u16(0xFF00).u16(0).u16(0).u16(0);
            g.i32(110).i32(60).u16(0).u16(0).u16(0xFF00).u16(0);
            g.u32(0).u32(1);
            w.record(GRADIENTFILL, g.data());
            Bytes t;
            t.raw(rect(0, 0, 0, 0).data()).u32(3).u32(1).u32(2);  // a triangle
            t.i32(0).i32(100).u16(0xFF00).u16(0).u16(0).u16(0);
            t.i32(90).i32(100).u16(0).u16(0xFF00).u16(0).u16(0);
            t.i32(0).i32(190).u16(0).u16(0).u16(0xFF00).u16(0);
            t.u32(0).u32(1).u32(2);
            w.record(GRADIENTFILL, t.data());
            const Bytes region = regionData({QRect(120, 120, 20, 20), QRect(150, 150, 20, 20)});
            w.record(FILLRGN,
                     rect(0, 0, 0, 0)
                         .u32(uint32_t(region.size()))
                         .u32(0x80000004)
                         .raw(region.data())
                         .data());  // BLACK_BRUSH
        },
        app);
    const host::ShapeNode& g = group(*d);
    ASSERT_EQ(g.children.size(), 3u);
    const host::FillData& gradient = g.children[0]->fill;
    EXPECT_EQ(gradient.type, fill::Gradient);
    EXPECT_EQ(gradient.readGradientStyle(), fill::Vertical);  // colours change along x
    EXPECT_EQ(gradient.foreColor, rgb(255, 0, 0));
    EXPECT_EQ(gradient.backColor, rgb(0, 0, 255));
    // 10..110 × 10..60 px times 0.75 gives x and y of 7.5 and a size of 75 × 37.5 pt.
    EXPECT_EQ(g.children[0]->bounds(), QRectF(7.5, 7.5, 75, 37.5));
    EXPECT_EQ(g.children[0]->line.visible, tri::False);
    // Each channel of the three corners is averaged: (255 + 0 + 0) / 3 = 85.
    EXPECT_EQ(g.children[1]->fill.foreColor, rgb(85, 85, 85));  // the corners' mean
    EXPECT_EQ(g.children[1]->line.visible, tri::False);
    const host::ShapeNode& region = *g.children[2];
    EXPECT_EQ(region.fill.foreColor, rgb(0, 0, 0));
    EXPECT_EQ(region.line.visible, tri::False);
    // The squares together span 120..170 px, which is 90..127.5 pt, so each side of the bounds is
    // 37.5 pt.
    EXPECT_EQ(region.bounds(), QRectF(90, 90, 37.5, 37.5));
    EXPECT_FALSE(region.path.toPath().contains(QPointF(120, 100)));  // between the two squares
    // The brush of the region record does not stay selected.
    auto after = readEmf(
        [](EmfWriter& w) {
            const Bytes region = regionData({QRect(0, 0, 10, 10)});
            w.record(FILLRGN, rect(0, 0, 0, 0).u32(uint32_t(region.size())).u32(0x80000004).raw(region.data()).data());
            w.rectangle(20, 20, 30, 30);
        },
        app);
    // Child 1 is the rectangle drawn after the region. It still has the red brush selected in
    // readEmf.
    EXPECT_EQ(group(*after).children.at(1)->fill.foreColor, rgb(255, 0, 0));
}

TEST(MetafileRecordsTest, ClippingCutsFillsAndDropsWhatLiesOutside)
{
    // Only left, right and bottom of bounds are compared below.
    struct Case {
        const char* name;
        std::function<void(EmfWriter&)> clip;
        QRectF bounds;  // of the rectangle drawn at 20..120 px, in points; empty: dropped
    };
    // Intersecting with 0..60 px, or excluding 60..200, cuts the rectangle's 20..120 px to 20..60
    // px, which is 15..45 pt. Restoring the saved state, or copying an empty region, removes the
    // clip and leaves 15..90 pt.
    const std::vector<Case> cases = {
        {"intersect", [](EmfWriter& w) { w.record(INTERSECTCLIPRECT, rect(0, 0, 60, 200).data()); },
         QRectF(15, 15, 30, 75)},
        {"outside", [](EmfWriter& w) { w.record(INTERSECTCLIPRECT, rect(150, 150, 200, 200).data()); }, QRectF()},
        {"exclude", [](EmfWriter& w) { w.record(EXCLUDECLIPRECT, rect(60, 0, 200, 200).data()); },
         QRectF(15, 15, 30, 75)},
        {"saved and restored",
         [](EmfWriter& w) {
             w.record(emf::SAVEDC, {});
             w.record(INTERSECTCLIPRECT, rect(0, 0, 60, 200).data());
             w.record(emf::RESTOREDC, Bytes().i32(-1).data());
         },
         QRectF(15, 15, 75, 75)},
        {"path",
         [](EmfWriter& w) {
             w.record(emf::BEGINPATH, {});
             w.rectangle(0, 0, 60, 200);
             w.record(emf::ENDPATH, {});
             // Mode 5 replaces the clip with the path just ended.
             w.record(SELECTCLIPPATH, Bytes().u32(5).data());
         },
         QRectF(15, 15, 30, 75)},
        {"region in device units",
         [](EmfWriter& w) {
             const Bytes region = regionData({QRect(0, 0, 60, 200)});
             w.record(EXTSELECTCLIPRGN, Bytes().u32(uint32_t(region.size())).u32(5).raw(region.data()).data());
         },
         QRectF(15, 15, 30, 75)},
        {"empty region copied: no clip",
         [](EmfWriter& w) {
             w.record(INTERSECTCLIPRECT, rect(0, 0, 60, 200).data());
             // Size 0 with mode 5 copies an empty region. This removes the earlier intersect clip,
             // so the rectangle comes out whole.
             w.record(EXTSELECTCLIPRGN, Bytes().u32(0).u32(5).data());
         },
         QRectF(15, 15, 75, 75)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<host::HostApplication> app;
        auto d = readEmf(
            [&](EmfWriter& w) {
                c.clip(w);
                w.rectangle(20, 20, 120, 120);
            },
            app);
        const host::ShapeNode& g = group(*d);
        // An expected box left null marks a case where clipping removes the shape entirely.
        if (c.bounds.isNull()) {
            EXPECT_TRUE(g.children.empty());
            continue;
        }
        ASSERT_EQ(g.children.size(), 1u);
        EXPECT_NEAR(g.children[0]->bounds().left(), c.bounds.left(), 1e-6);
        EXPECT_NEAR(g.children[0]->bounds().right(), c.bounds.right(), 1e-6);
        EXPECT_NEAR(g.children[0]->bounds().bottom(), c.bounds.bottom(), 1e-6);
    }
    // WMF clip rectangles.
    WmfWriter w(QRect(0, 0, 200, 200), 72);
    w.brush(BS_SOLID, rgb(0, 0, 255)).select(0);
    // With 72 given for the file, the clip's right edge of 60 is expected to come out as a right
    // edge of 60 pt.
    w.record(0x0416, {200, 60, 0, 0});  // intersect: bottom, right, top, left
    w.rectangle(20, 20, 120, 120);
    auto app = host::HostApplication::create();
    auto d = host::readMetafile(w.bytes(), "clip.wmf", *app);
    EXPECT_NEAR(only(*d).bounds().right(), 60, 1e-6);
}

TEST(MetafileRecordsTest, RunLengthEncodedBitmaps)
{
    // 4 × 2 pixels, bottom row first: RLE8 runs and a literal stretch; RLE4 nibble runs.
    const auto bitmap = [](uint32_t compression, int bpp, const QByteArray& data) {
        Bytes b;
        b.u32(40).i32(4).i32(2).u16(1).u16(uint16_t(bpp)).u32(compression).u32(uint32_t(data.size()));
        b.i32(0).i32(0).u32(2).u32(0);
        b.u32(0x0000FF).u32(0x00FF00);  // colour 0 blue, colour 1 green
        return b.raw(data);
    };
    const QByteArray rle8("\x04\x00\x00\x00\x00\x04\x01\x00\x01\x00\x00\x01", 12);  // 4 × 0; literal 1 0 1 0; end
    const QByteArray rle4("\x04\x01\x00\x00\x04\x10\x00\x01", 8);  // 0 1 0 1; 1 0 1 0; end
    // RLE8: the bottom row is a run of 4 × 0, all blue. RLE4: nibbles 0 1 0 1 give blue, green,
    // blue, green. Both top rows are 1 0 1 0: green, blue, green, blue.
    for (const auto& named : {std::pair{"RLE8", bitmap(1, 8, rle8)}, std::pair{"RLE4", bitmap(2, 4, rle4)}}) {
        SCOPED_TRACE(named.first);
        const auto& bmp = named.second;  // a plain name the lambda below can capture (clang 14)
        std::shared_ptr<host::HostApplication> app;
        auto d = readEmf(
            [&](EmfWriter& w) {
                // The record's own fields take 80 bytes. The info header and colour table take 48
                // bytes (40 + 2 × 4) from there, so the bits start at 128.
                w.record(emf::STRETCHDIBITS,
                         Bytes()
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(4)
                             .i32(2)
                             .u32(80)
                             .u32(48)
                             .u32(128)
                             .u32(uint32_t(bmp.size() - 48))
                             .u32(0)
                             .u32(0xCC0020)
                             .i32(40)
                             .i32(20)
                             .raw(bmp.data())
                             .data());
            },
            app);
        const host::ShapeNode& picture = only(*d);
        // The bitmap record must produce a picture shape, not a vector one.
        ASSERT_TRUE(picture.picture());
        const QImage& image = *picture.picture();
        // The image keeps the source's 4 × 2 pixels, not the 40 × 20 destination size.
        ASSERT_EQ(image.size(), QSize(4, 2));
        const QRgb blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
        const bool eight = QByteArray(named.first) == "RLE8";
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(image.pixel(x, 1), eight ? blue : (x % 2 ? green : blue)) << x;  // the bottom row
            EXPECT_EQ(image.pixel(x, 0), x % 2 ? blue : green) << x;
        }
    }
}
