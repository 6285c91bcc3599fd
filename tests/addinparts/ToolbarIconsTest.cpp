// The add-in's own pieces tested without the host loading the module.
#include "addin/mOtherFunctions.h"
#include "common/Error.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

TEST(ToolbarIcons, AreSixteenColourPicturesInTheTopLeftCorner)
{
    // Each icon must be 32 by 32, transparent outside the top-left 16 by 16, and hold 1 to 16
    // distinct opaque colours there.
    for (int16_t id : {101, 102, 103}) {
        const Picture icon = LoadResIcon(id);
        ASSERT_EQ(icon.size(), QSize(32, 32)) << id;
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = icon.pixel(x, y);
                if (x >= 16 || y >= 16)
                    EXPECT_EQ(qAlpha(p), 0) << id << " at " << x << "," << y;
                else if (qAlpha(p) != 0)
                    colours.insert(p);
            }
        EXPECT_GE(colours.size(), 1) << id;
        EXPECT_LE(colours.size(), 16) << id;
    }
    // There is no icon 104, so loading it throws Error.
    EXPECT_THROW(LoadResIcon(104), Error);
    SetButtonFace(nullptr, 101);  // no button: nothing at all
}

}  // namespace
