#pragma once
// Applies a filter's primitives to the picture of what it filters.
#include "host/model/FilterEffect.h"

#include <QImage>

namespace host::render {

// The filter's result for a source picture (premultiplied ARGB) whose pixels are
// pixelsPerPointX by pixelsPerPointY document points each way; the same size as the source.
QImage applyFilter(const FilterEffect& filter, const QImage& source, double pixelsPerPointX, double pixelsPerPointY);

}  // namespace host::render
