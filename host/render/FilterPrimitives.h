#pragma once
// The filter primitives, each on premultiplied ARGB pictures the size of the filter's layer:
// a primitive reads its inputs and writes its result inside its subregion only (the rest of
// the result is transparent).
#include "host/model/FilterEffect.h"

#include <array>
#include <cmath>
#include <QImage>
#include <QRect>
#include <QTransform>

namespace host::render::filter {

using P = FilterPrimitive;

// Where a primitive works: its subregion in the layer's pixels, and its primitive units
// mapped onto those pixels.
struct Frame {
    QRect bounds;
    QTransform toLayer;
    double scaleX() const { return std::hypot(toLayer.m11(), toLayer.m12()); }
    double scaleY() const { return std::hypot(toLayer.m21(), toLayer.m22()); }
};

QImage blank(QSize size);
// Makes everything outside the rectangle transparent.
void clipTo(QImage& image, const QRect& keep);
// Every pixel's colour inside area through a table of 256 levels, its opacity kept.
void convertColors(QImage& image, const QRect& area, const std::array<uchar, 256>& table);
const std::array<uchar, 256>& linearFromSrgb();
const std::array<uchar, 256>& srgbFromLinear();

// Colour (FilterColor.cpp).
QImage colorMatrix(const QImage& in, const P& p, const QRect& bounds);
QImage componentTransfer(const QImage& in, const P& p, const QRect& bounds);

// Neighbourhoods (FilterConvolve.cpp).
QImage convolve(const QImage& in, const P& p, const Frame& frame);
QImage morphology(const QImage& in, const P& p, const Frame& frame);

// Light on the input's opacity as a surface (FilterLighting.cpp).
QImage lighting(const QImage& in, const P& p, const Frame& frame);

// Perlin turbulence or fractal noise (FilterTurbulence.cpp).
QImage turbulence(QSize size, const P& p, const Frame& frame);

// Moving pixels (FilterPlacement.cpp): the input's subregion repeated over the frame, the
// input displaced by a map's channels, a picture or objects drawn into the frame.
QImage tile(const QImage& in, const QRect& tileArea, const QRect& bounds);
QImage displacement(const QImage& in, const QImage& map, const P& p, const Frame& frame);
QImage image(QSize size, const P& p, const Frame& frame, const QTransform& documentToLayer);

}  // namespace host::render::filter
