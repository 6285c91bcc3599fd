#pragma once
// Helpers of the metafile tests: record and style numbers of the fixtures, the metafile's group.
#include "support/MetafileWriter.h"

#include "host/formats/metafile/MetafileDrawing.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"
#include "support/Shapes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace metafiletest {

// GDI record and style numbers the fixtures use.
namespace wmf {
constexpr uint16_t SAVEDC = 0x001E, RESTOREDC = 0x0127, SETBKCOLOR = 0x0201, SETMAPMODE = 0x0103, SETWINDOWORG = 0x020B,
                   SETWINDOWEXT = 0x020C, SETVIEWPORTEXT = 0x020E, SETPOLYFILLMODE = 0x0106, POLYLINE = 0x0325,
                   STRETCHDIB = 0x0F43, DIBCREATEPATTERNBRUSH = 0x0142, LINETO = 0x0213, MOVETO = 0x0214, PIE = 0x081A,
                   ROUNDRECT = 0x061C;
}
namespace emf {
constexpr uint32_t MOVETOEX = 27, LINETO = 54, BEGINPATH = 59, ENDPATH = 60, CLOSEFIGURE = 61, FILLPATH = 62,
                   STROKEANDFILLPATH = 63, STROKEPATH = 64, STRETCHDIBITS = 81, EXTTEXTOUTW = 84,
                   CREATEDIBPATTERNBRUSHPT = 94, SAVEDC = 33, RESTOREDC = 34, SETMAPMODE = 17, HEADER = 1,
                   MODIFYWORLDTRANSFORM = 36, DELETEOBJECT = 40, SETMITERLIMIT = 58;
}
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_NULL = 5, PS_USERSTYLE = 7;
constexpr int PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000,
              PS_GEOMETRIC = 0x10000;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr int HS_CROSS = 4, HS_FDIAGONAL = 2;

// The metafile's group (the document's only top-level shape).
inline const host::ShapeNode& group(const host::DocumentModel& d)
{
    EXPECT_EQ(d.count(), 1u);
    return *d.shapes().front();
}

}  // namespace metafiletest
