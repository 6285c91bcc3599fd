/*
 * Runs colour-changing filter primitives pixel by pixel. colorMatrix builds a 4 by 5 matrix with
 * matrixOf, and componentTransfer tabulates transferred for each channel. Both pass their
 * per-channel work to perPixel, which unpremultiplies each pixel inside the bounds, hands its four
 * channels (0..1) to the callback, then clamps, rounds and premultiplies the result. Pixels
 * outside the bounds stay as blank made them.
 */
#include "host/render/FilterPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace host::render::filter {

namespace {

// The colour matrix's 4 by 5 rows for the primitive.
std::vector<double> matrixOf(const P& f)
{
    // Rows are red, green, blue and opacity, each with five entries: weights of the four inputs,
    // then a constant.
    switch (f.matrix) {
    // At s = 1 the rows reduce to the identity; at s = 0 every colour row becomes 0.213, 0.715,
    // 0.072, a grey of the pixel's luminance.
    case P::Matrix::Saturate: {
        const double s = f.values[0];
        return {0.213 + 0.787 * s,
                0.715 - 0.715 * s,
                0.072 - 0.072 * s,
                0,
                0,
                0.213 - 0.213 * s,
                0.715 + 0.285 * s,
                0.072 - 0.072 * s,
                0,
                0,
                0.213 - 0.213 * s,
                0.715 - 0.715 * s,
                0.072 + 0.928 * s,
                0,
                0,
                0,
                0,
                0,
                1,
                0};
    }
    case P::Matrix::HueRotate: {
        // Degrees to radians. At 0 degrees, c = 1 and s = 0, so the matrix is the identity.
        const double a = f.values[0] * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        return {0.213 + c * 0.787 - s * 0.213,
                0.715 - c * 0.715 - s * 0.715,
                0.072 - c * 0.072 + s * 0.928,
                0,
                0,
                0.213 - c * 0.213 + s * 0.143,
                0.715 + c * 0.285 + s * 0.140,
                0.072 - c * 0.072 - s * 0.283,
                0,
                0,
                0.213 - c * 0.213 - s * 0.787,
                0.715 - c * 0.715 + s * 0.715,
                0.072 + c * 0.928 + s * 0.072,
                0,
                0,
                0,
                0,
                0,
                1,
                0};
    }
    case P::Matrix::LuminanceToAlpha:
        // Only the opacity row is non-zero, so colour channels become 0 and opacity becomes the
        // luminance.
        return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2125, 0.7154, 0.0721, 0, 0};
    // The values are taken as the matrix itself, so colorMatrix's indexing expects them to hold 20
    // entries.
    default: return f.values;
    }
}

// Each pixel inside bounds, its colour unpremultiplied, through f (values 0..1: red, green,
// blue, opacity in and out), premultiplied again.
template <class F> QImage perPixel(const QImage& source, const QRect& bounds, F&& f)
{
    QImage result = blank(source.size());
    const QRect b = bounds.intersected(source.rect());
    for (int y = b.top(); y <= b.bottom(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x) {
            // Unpremultiplied first, so that the callback works on the straight colour.
            const QRgb p = qUnpremultiply(in[x]);
            double c[4] = {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, qAlpha(p) / 255.0};
            f(c);
            int v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = int(std::lround(std::clamp(c[i], 0.0, 1.0) * 255));
            out[x] = qPremultiply(qRgba(v[0], v[1], v[2], v[3]));
        }
    }
    return result;
}

double transferred(const TransferFunction& f, double c)
{
    using T = TransferFunction::Type;
    const size_t n = f.table.size();
    switch (f.type) {
    case T::Table: {
        // A single entry is a constant output.
        if (n == 1)
            return f.table[0];
        const double at = std::clamp(c, 0.0, 1.0) * double(n - 1);
        // Example: table {0, 1, 0} and c = 0.75 give at = 1.5 and k = 1, so the result is 1 + 0.5
        // × (0 − 1) = 0.5. At c = 1, k is held at n − 2, so k + 1 stays in range and the result is
        // the last entry.
        const size_t k = std::min(size_t(at), n - 2);
        return f.table[k] + (at - double(k)) * (f.table[k + 1] - f.table[k]);
    }
    // With n = 4, c = 0.5 picks entry 2, and c = 1 gives 4, which is held to entry 3.
    case T::Discrete: return f.table[std::min(size_t(std::clamp(c, 0.0, 1.0) * double(n)), n - 1)];
    case T::Linear: return f.slope * c + f.intercept;
    case T::Gamma: return f.amplitude * std::pow(c, f.exponent) + f.offset;
    case T::Identity: break;
    }
    return c;
}

}  // namespace

QImage colorMatrix(const QImage& in, const P& p, const QRect& bounds)
{
    const std::vector<double> m = matrixOf(p);
    return perPixel(in, bounds, [&](double* c) {
        double out[4];
        for (size_t r = 0; r < 4; ++r) {
            const size_t k = r * 5;  // the matrix row of this channel
            out[r] = m[k] * c[0] + m[k + 1] * c[1] + m[k + 2] * c[2] + m[k + 3] * c[3] + m[k + 4];
        }
        std::copy(out, out + 4, c);
    });
}

QImage componentTransfer(const QImage& in, const P& p, const QRect& bounds)
{
    // Each channel takes 256 levels only: its function as a table of them.
    std::array<std::array<double, 256>, 4> tables;
    for (size_t i = 0; i < 4; ++i)
        for (size_t level = 0; level < 256; ++level)
            tables[i][level] = transferred(p.transfer[i], double(level) / 255.0);
    return perPixel(in, bounds, [&](double* c) {
        for (size_t i = 0; i < 4; ++i)
            c[i] = tables[i][size_t(std::lround(c[i] * 255))];
    });
}

}  // namespace host::render::filter
