/*
 * Builds one rectangle with a solid fill and reads its colour back through the active document.
 */
#include "host/model/DocumentBuilder.h"

#include <gtest/gtest.h>

TEST(HostSmoke, BuildsAndReads)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    b.rect("R1").solid(0x0000FF);
    EXPECT_EQ(app->ActiveDocument()->Shapes()->Item(1)->Fill()->ForeColor()->RGB(), 0x0000FF);
}
