#pragma once
// Applies a filter's primitives to the picture of what it filters.
#include "host/model/FilterEffect.h"

#include <QImage>
#include <QTransform>

namespace host::render {

// The filter's result for a source picture (premultiplied ARGB) onto whose pixels
// documentToLayer maps document points; the same size as the source. background, the same
// size when given, is what lies beneath (else nothing does).
QImage applyFilter(const FilterEffect& filter, const QImage& source, const QTransform& documentToLayer,
                   const QImage& background = {});

// What the filter's result (a list of filters: any of their results) may cover, in document
// points.
QRectF filterRegion(const FilterEffect& filter);

// How many device pixels beyond what is shown the filter may fetch its source picture from
// (blurs, offsets, displacements), when documentToDevice maps document points to the device.
double filterReach(const FilterEffect& filter, const QTransform& documentToDevice);

}  // namespace host::render
