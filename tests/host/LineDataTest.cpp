// A line's dash pattern is a value: copies change on their own, and a pattern emptied again
// is no pattern.
#include "host/model/FillData.h"

#include <gtest/gtest.h>

TEST(LineDataTest, DashPatternsAreValues)
{
    host::LineData dashed;
    dashed.dashes.push_back(3.0f);
    dashed.dashes.push_back(1.0f);

    // The renderer scales a copy's lengths in place.
    host::LineData scaled = dashed;
    for (float& length : scaled.dashes)
        length *= 2.0f;
    EXPECT_EQ(dashed.dashes, (std::vector<float>{3.0f, 1.0f}));
    EXPECT_EQ(scaled.dashes, (std::vector<float>{6.0f, 2.0f}));
    EXPECT_FALSE(scaled == dashed);
    scaled = dashed;
    EXPECT_TRUE(scaled == dashed);

    host::LineData emptied;
    emptied.dashes.push_back(1.0f);
    EXPECT_FALSE(emptied == host::LineData());
    emptied.dashes.clear();
    EXPECT_TRUE(emptied == host::LineData());
    dashed = emptied;
    EXPECT_TRUE(dashed.dashes.empty());
    EXPECT_EQ(host::DashPattern({2.0f, 2.0f}).size(), 2u);
}
