#pragma once
// Device-independent bitmaps stored in metafile records (brush patterns and pictures).
#include "host/formats/metafile/MetafileRecord.h"
#include "host/model/FillData.h"

#include <QImage>

namespace host::metafile {

// Largest bitmap we decode, in pixels; a larger one is a fault of the file.
constexpr int64_t kMaxDibPixels = int64_t(1) << 25;

// Decodes the bitmap whose header starts at infoAt and whose pixels start at bitsAt (both in
// the record); bitsAt < 0 means "right after the header and its colour table", as WMF stores
// them. paletteIndices: the colour table holds palette indices (shown as greys). Faults with
// the record's offset when a part lies outside the record; compressions we do not draw give
// a null image.
QImage decodeDib(const MetafileRecord& r, size_t infoAt, int64_t bitsAt, bool paletteIndices);

// A bitmap brush's image as a user texture named by the key of its pixels, so equal
// brushes make equal fills wherever they are in the file.
std::shared_ptr<const FillImage> brushTexture(QImage image);

}  // namespace host::metafile
