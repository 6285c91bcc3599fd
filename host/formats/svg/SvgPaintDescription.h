#pragma once
// The canonical description of a paint server: the paint laid out in the object's box (the
// unit square), written as an SVG paint server with id="%ID%" and numbers rounded alike, so
// that paints which look the same on their objects have the same text, whatever their ids,
// units, transforms or href chains. Its key (PaintKey) is the fill's texture name.
#include "host/model/FillData.h"

#include <memory>
#include <QString>

namespace host::svg {

// A number of a description: seven significant digits as QString::number(value, 'g', 7)
// writes them, "0" for anything within 1e-9 of zero (so no "-0") and for infinities and NaN.
QString descriptionNumber(double value);
// The same text written into out (at most kDescriptionNumberMax bytes); returns its length.
constexpr size_t kDescriptionNumberMax = 32;
size_t writeDescriptionNumber(double value, char* out);

// Fills in paint.description and paint.key from the paint's geometry (for a pattern, from
// tile, toBox and content with the tile at the origin).
void describePaint(PaintFill& paint);

// The user texture of a paint: named by its key, its description kept in the paint library,
// with a small picture of it for previews drawn when first asked for. Equal keys give one
// shared image per reader.
std::shared_ptr<FillImage> paintTexture(std::shared_ptr<const PaintFill> paint);

// The user texture of a picture tiled at its own size from the box's corner (metafile
// pattern and bitmap brushes), named by the key of its pixels' description.
std::shared_ptr<const FillImage> imageTexture(const QImage& tile);

// A pattern's base (tile and content, without placement) and the placement of it on an
// object whose box, in the element's user units, is box: what a file needs to draw it.
QString patternBase(const PaintFill& paint);
QString placedPattern(const PaintFill& paint, const QString& baseId, const QRectF& box);

}  // namespace host::svg
