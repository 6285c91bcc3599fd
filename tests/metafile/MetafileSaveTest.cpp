// A metafile document saved as SVG opens again with the same shapes, names and fills.
#include "MetafileTestFiles.h"

#include "host/formats/svg/SvgDrawing.h"

using namespace metafiletest;
using namespace word;

// Draws four shapes with different pens and brushes, recolours one in the model, saves as SVG and
// reopens. Shapes are matched by name, not by order, so the comparison does not depend on the
// order the SVG reader gives back.
TEST(MetafileSaveTest, SavedSvgGivesTheFillsAndLinesBack)
{
    WmfWriter w(QRect(0, 0, 200, 200), 72);
    w.pen(PS_SOLID, 3, rgb(255, 0, 0)).brush(BS_SOLID, rgb(0, 128, 0)).select(0).select(1);
    w.rectangle(10, 10, 50, 30);
    // The ellipse gets a hatched brush and a background colour record before its select, so its
    // fill has a pattern that the round trip must keep.
    w.brush(BS_HATCHED, rgb(0, 0, 255), HS_FDIAGONAL).record(wmf::SETBKCOLOR, {0xFFFF, 0}).select(2);
    w.ellipse(60, 10, 100, 50);
    // The polygon after this is drawn with the null pen, which gives a shape whose line is not
    // visible.
    w.pen(PS_NULL, 0, 0).select(3);
    w.polygon(QPolygon({QPoint(0, 100), QPoint(50, 60), QPoint(100, 100)}));
    w.brush(BS_NULL, 0).select(4).pen(PS_DASH, 1, rgb(1, 2, 3)).select(5);
    w.polygon(QPolygon({QPoint(0, 150), QPoint(50, 120), QPoint(100, 150)}), wmf::POLYLINE);

    QTemporaryDir files;
    auto app = host::HostApplication::create();
    auto d = host::openMetafile(writeFile(files, "in.wmf", w.bytes()), *app);
    // The user recolours one shape before saving.
    host::FillData red = shapeNamed(*d, "Freeform 4").fill;
    // The edited fill is written back through setFill, so the comparison below checks that the
    // saved file carries the model's edited fill and not the fill read from the metafile.
    red.foreColor = rgb(200, 0, 0);
    d->setFill(*d->find("Freeform 4"), red);

    const QString svgPath = files.filePath("out.svg");
    host::saveMetafileAsSvg(*d, svgPath);
    auto back = host::openSvg(svgPath, *app);
    for (const QString name : {"Rectangle 2", "Oval 3", "Freeform 4", "Freeform 5"}) {
        const host::ShapeNode& before = shapeNamed(*d, name);
        const host::ShapeNode& after = shapeNamed(*back->document(), name);
        EXPECT_TRUE(after.fill == before.fill) << name.toStdString();
        EXPECT_EQ(after.line.visible, before.line.visible) << name.toStdString();
        // Colour and weight are compared only for visible lines; a hidden line's other fields are
        // not required to survive the SVG.
        if (before.line.visible == tri::True) {
            EXPECT_EQ(after.line.foreColor, before.line.foreColor) << name.toStdString();
            EXPECT_FLOAT_EQ(after.line.weight, before.line.weight) << name.toStdString();
        }
        // Only the left edge and the width are compared; top and height are not checked here.
        EXPECT_NEAR(after.bounds().left(), before.bounds().left(), 1e-6) << name.toStdString();
        EXPECT_NEAR(after.bounds().width(), before.bounds().width(), 1e-6) << name.toStdString();
    }
    // Beyond equality with the model, the ellipse's hatched fill must come back with this exact
    // pattern number.
    EXPECT_EQ(shapeNamed(*back->document(), "Oval 3").fill.pattern, 23);
    EXPECT_TRUE(shapeNamed(*back->document(), "Group 1").isGroup());
}
