// The table of where a drawing's objects came from finds a shape through the number it gave
// the shape, and only the shapes it recorded itself.
#include "host/formats/svg/SvgShapeSources.h"

#include <gtest/gtest.h>

TEST(SvgShapeSourcesTest, FindsOnlyTheShapesItRecorded)
{
    host::ShapeNode first, second, made;
    host::svg::ShapeSources<int> drawing, other;
    drawing.add(first, 10);
    other.add(second, 20);  // numbered 0 too, by another table

    ASSERT_NE(drawing.find(&first), nullptr);
    EXPECT_EQ(*drawing.find(&first), 10);
    EXPECT_EQ(drawing.find(&second), nullptr);
    EXPECT_EQ(drawing.find(&made), nullptr);
    EXPECT_EQ(other.find(&first), nullptr);

    *drawing.find(&first) = 11;
    for (const auto& [shape, source] : drawing) {
        EXPECT_EQ(shape, &first);
        EXPECT_EQ(source, 11);
    }
}
