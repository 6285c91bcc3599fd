// Perlin noise as SVG defines feTurbulence: a lattice of random gradients made from the
// seed by a Park-Miller generator, summed over octaves, each channel from its own gradients.
#include "host/render/FilterPrimitives.h"

#include <algorithm>
#include <cmath>

namespace host::render::filter {

namespace {

constexpr int kLattice = 0x100;  // lattice points a row
constexpr int kLatticeMask = 0xff;
constexpr int kOffset = 0x1000;  // keeps lattice coordinates positive

// The minimal standard generator: seed = 16807 * seed mod (2^31 - 1), by Schrage's method.
class Random {
public:
    explicit Random(long seed)
    {
        constexpr long m = 2147483647;
        if (seed <= 0)
            seed = -(seed % (m - 1)) + 1;
        m_seed = std::min(seed, m - 1);
    }
    long next()
    {
        constexpr long m = 2147483647, a = 16807, q = m / a, r = m % a;
        m_seed = a * (m_seed % q) - r * (m_seed / q);
        if (m_seed <= 0)
            m_seed += m;
        return m_seed;
    }

private:
    long m_seed;
};

// Where lattice coordinates wrap round so that the noise repeats across a tile.
struct Stitch {
    long long width = 0, height = 0;  // lattice steps a tile
    long long wrapX = 0, wrapY = 0;  // the first coordinates that wrap
};

class Noise {
public:
    explicit Noise(int seed)
    {
        Random random(seed);
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < kLattice; ++i) {
                m_permutation[i] = i;
                double g[2];
                for (double& v : g)
                    v = double(random.next() % (2 * kLattice) - kLattice) / kLattice;
                const double length = std::sqrt(g[0] * g[0] + g[1] * g[1]);
                m_gradient[k][i][0] = length > 0 ? g[0] / length : 0;
                m_gradient[k][i][1] = length > 0 ? g[1] / length : 0;
            }
        }
        for (int i = kLattice - 1; i > 0; --i) {
            const int j = int(random.next() % kLattice);
            std::swap(m_permutation[i], m_permutation[j]);
        }
        for (int i = 0; i < kLattice + 2; ++i) {
            m_permutation[kLattice + i] = m_permutation[i];
            for (int k = 0; k < 4; ++k) {
                m_gradient[k][kLattice + i][0] = m_gradient[k][i][0];
                m_gradient[k][kLattice + i][1] = m_gradient[k][i][1];
            }
        }
    }

    // The noise of one channel at a point of the lattice's space.
    double at(int channel, double px, double py, const Stitch* stitch) const
    {
        const double tx = px + kOffset, ty = py + kOffset;
        long long x0 = (long long)tx, y0 = (long long)ty;
        long long x1 = x0 + 1, y1 = y0 + 1;
        const double rx0 = tx - double(x0), ry0 = ty - double(y0), rx1 = rx0 - 1, ry1 = ry0 - 1;
        if (stitch) {
            if (x0 >= stitch->wrapX)
                x0 -= stitch->width;
            if (x1 >= stitch->wrapX)
                x1 -= stitch->width;
            if (y0 >= stitch->wrapY)
                y0 -= stitch->height;
            if (y1 >= stitch->wrapY)
                y1 -= stitch->height;
        }
        x0 &= kLatticeMask;
        x1 &= kLatticeMask;
        y0 &= kLatticeMask;
        y1 &= kLatticeMask;
        const int i = m_permutation[x0], j = m_permutation[x1];
        const auto& g = m_gradient[channel];
        auto dot = [&](int corner, double rx, double ry) { return rx * g[corner][0] + ry * g[corner][1]; };
        auto ease = [](double t) { return t * t * (3 - 2 * t); };
        auto mix = [](double t, double a, double b) { return a + t * (b - a); };
        const double sx = ease(rx0), sy = ease(ry0);
        const double top = mix(sx, dot(m_permutation[i + y0], rx0, ry0), dot(m_permutation[j + y0], rx1, ry0));
        const double bottom = mix(sx, dot(m_permutation[i + y1], rx0, ry1), dot(m_permutation[j + y1], rx1, ry1));
        return mix(sy, top, bottom);
    }

private:
    int m_permutation[2 * kLattice + 2];
    double m_gradient[4][2 * kLattice + 2][2];
};

// The frequency nearest to f that fits a whole number of times into the tile's length.
double stitchedFrequency(double f, double length)
{
    if (f == 0 || !(length > 0))
        return f;
    const double low = std::floor(length * f) / length, high = std::ceil(length * f) / length;
    return low > 0 && f / low < high / f ? low : high;
}

}  // namespace

QImage turbulence(QSize size, const P& p, const Frame& frame)
{
    QImage out = blank(size);
    const QRect b = frame.bounds;
    if (b.isEmpty() || !frame.toLayer.isInvertible())
        return out;
    const Noise noise(p.seed);
    const QTransform toPrimitive = frame.toLayer.inverted();
    // The tile is the subregion in primitive units.
    const QRectF tile = toPrimitive.mapRect(QRectF(b));
    double fx = p.frequencyX, fy = p.frequencyY;
    Stitch first;
    if (p.stitchTiles) {
        fx = stitchedFrequency(fx, tile.width());
        fy = stitchedFrequency(fy, tile.height());
        first.width = (long long)(tile.width() * fx + 0.5);
        first.height = (long long)(tile.height() * fy + 0.5);
        first.wrapX = (long long)(tile.x() * fx + kOffset) + first.width;
        first.wrapY = (long long)(tile.y() * fy + kOffset) + first.height;
    }
    const int octaves = std::clamp(p.octaves, 0, 32);
    for (int y = b.top(); y <= b.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x) {
            const QPointF at = toPrimitive.map(QPointF(x, y));
            int c[4];
            for (int channel = 0; channel < 4; ++channel) {
                Stitch stitch = first;
                double sum = 0, px = at.x() * fx, py = at.y() * fy, ratio = 1;
                // Octaves whose lattice steps are far below a pixel add nothing to see.
                for (int o = 0; o < octaves && std::abs(px) < 1e12 && std::abs(py) < 1e12; ++o) {
                    const double n = noise.at(channel, px, py, p.stitchTiles ? &stitch : nullptr);
                    sum += (p.fractalNoise ? n : std::abs(n)) / ratio;
                    px *= 2;
                    py *= 2;
                    ratio *= 2;
                    stitch.width *= 2;
                    stitch.wrapX = 2 * stitch.wrapX - kOffset;
                    stitch.height *= 2;
                    stitch.wrapY = 2 * stitch.wrapY - kOffset;
                }
                const double v = p.fractalNoise ? (sum * 255 + 255) / 2 : sum * 255;
                c[channel] = int(std::clamp(v, 0.0, 255.0) + 0.5);
            }
            row[x] = qPremultiply(qRgba(c[0], c[1], c[2], c[3]));
        }
    }
    return out;
}

}  // namespace host::render::filter
