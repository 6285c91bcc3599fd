#pragma once
// The filter primitives, each on premultiplied ARGB pictures the size of the filter's layer:
// a primitive reads its inputs and writes its result inside its subregion only (the rest of
// the result is transparent).
#include "host/model/FilterEffect.h"

#include <algorithm>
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
    // The pixels a kernel step spans along x or y: the kernel unit length given (at least a
    // quarter pixel), or one.
    double stepX(const FilterPrimitive& p) const
    {
        return p.kernelUnitX > 0 ? std::max(p.kernelUnitX * scaleX(), 0.25) : 1.0;
    }
    double stepY(const FilterPrimitive& p) const
    {
        return p.kernelUnitY > 0 ? std::max(p.kernelUnitY * scaleY(), 0.25) : 1.0;
    }
    // The size of the subregion at one pixel a kernel step, or an empty size when that is
    // one pixel a pixel or too large a picture to make.
    QSize steps(const FilterPrimitive& p) const;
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
