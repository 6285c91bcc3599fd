/*
 * Builds the fill designs from code: 8×8 one-bit patterns from per-pattern pixel predicates,
 * evenly spaced gradient stops from fixed colour lists, and 64×64 textures painted from periodic
 * value noise shaped by a look and blended between two colours. patternBits evaluates design's
 * predicate over the cell, patternTile colours those bits, and presetTextureTile draws each
 * texture once and keeps it in a mutex-guarded cache. Numbers outside the valid ranges give empty
 * rows, no stops or a null image instead of failing.
 */
#include "host/render/FillDesigns.h"

#include <cmath>
#include <functional>
#include <map>
#include <QMutex>
#include <QPainter>

namespace host::render {
namespace {

using Bit = std::function<bool(int x, int y)>;

// The classic ordered-dither matrix: thresholds 0..63.
int bayer(int x, int y)
{
    // Interleaves the bits of x^y and y, taking bit 0 of the coordinates as the most significant,
    // so every (x, y) in 0..7 gets a different value. Worked: (0,0) gives 0, (1,0) 32, (0,1) 48,
    // (1,1) 16, spreading low thresholds evenly.
    int v = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
        v |= ((xb ^ yb) << (2 * (2 - bit) + 1)) | (yb << (2 * (2 - bit)));
    }
    return v;
}

Bit design(int p)
{
    // Level t lights exactly the t of 64 cells whose threshold is below it: pattern 1 lights 3
    // pixels, pattern 7 lights 32, half the cell. p is 1..48 here because patternBits rejects
    // other numbers first.
    if (p <= 12) {  // densities from light to dark
        static const int level[12] = {3, 6, 10, 16, 20, 24, 32, 40, 44, 48, 54, 60};
        const int t = level[p - 1];
        return [t](int x, int y) { return bayer(x, y) < t; };
    }
    switch (p) {
    case 13: return [](int, int y) { return y % 4 == 0; };  // light horizontal
    case 14: return [](int, int y) { return y % 4 < 2; };  // dark horizontal
    case 15: return [](int x, int) { return x % 4 == 0; };  // light vertical
    case 16: return [](int x, int) { return x % 4 < 2; };  // dark vertical
    // Adding 8 keeps x − y non-negative for coordinates 0..7, so % never yields a negative
    // remainder.
    case 17: return [](int x, int y) { return (x - y + 8) % 4 == 0; };  // light downward diagonal
    case 18: return [](int x, int y) { return (x - y + 8) % 4 < 2; };  // dark downward diagonal
    case 19: return [](int x, int y) { return (x + y) % 4 == 0; };  // light upward diagonal
    case 20: return [](int x, int y) { return (x + y) % 4 < 2; };  // dark upward diagonal
    case 21: return [](int, int y) { return y % 8 == 0; };  // narrow horizontal
    case 22: return [](int x, int) { return x % 8 == 0; };  // narrow vertical
    case 23: return [](int x, int y) { return (x - y + 8) % 8 == 0; };  // wide downward diagonal
    case 24: return [](int x, int y) { return (x + y) % 8 == 0; };  // wide upward diagonal
    case 25: return [](int x, int y) { return y % 4 == 0 && x % 4 < 2; };  // dashed horizontal
    case 26: return [](int x, int y) { return x % 4 == 0 && y % 4 < 2; };  // dashed vertical
    case 27: return [](int x, int y) { return (x - y + 8) % 4 == 0 && y % 4 < 2; };  // dashed downward
    case 28: return [](int x, int y) { return (x + y) % 4 == 0 && y % 4 < 2; };  // dashed upward
    case 29: return [](int x, int y) { return x % 4 == 0 || y % 4 == 0; };  // small grid
    case 30: return [](int x, int y) { return x % 8 == 0 || y % 8 == 0; };  // large grid
    case 31: return [](int x, int y) { return ((x / 2) + (y / 2)) % 2 == 0; };  // small checker
    case 32: return [](int x, int y) { return ((x / 4) + (y / 4)) % 2 == 0; };  // large checker
    case 33: return [](int x, int y) { return (x + y) % 4 == 0 || (x - y + 8) % 4 == 0; };  // small trellis lines
    case 34: return [](int x, int y) { return (x + y) % 8 == 0 || (x - y + 8) % 8 == 0; };  // diagonal grid
    case 35: return [](int x, int y) { return std::abs(x - 3.5) + std::abs(y - 3.5) <= 2.5; };  // solid diamond
    case 36:
        return
            [](int x, int y) { return std::abs(std::abs(x - 3.5) + std::abs(y - 3.5) - 3) < 0.6; };  // outlined diamond
    case 37:
        return [](int x, int y) {
            return y == (x < 4 ? x : 7 - x) * 1 % 8 || y == ((x < 4 ? x : 7 - x) + 4) % 8;
        };  // zig-zag
    case 38: return [](int x, int y) { return y == int(std::lround(3.5 + 2.5 * std::sin(x * M_PI / 4))); };  // wave
    case 39: return [](int x, int y) { return y % 4 == 3 || (y < 4 ? x == 0 : x == 4); };  // horizontal brick
    case 40:
        return [](int x, int y) {
            return (x + y) % 8 == 0 || ((x - y + 8) % 8 == 4 && ((x + y) % 8) < 4);
        };  // diagonal brick
    case 41: return [](int x, int y) { return (x < 4) == (y < 4) ? y % 2 == 0 : x % 2 == 0; };  // weave
    case 42: return [](int x, int y) { return x < 2 || y < 2 || ((x + y) % 2 == 0 && (x < 4 || y < 4)); };  // plaid
    case 43:
        return [](int x, int y) {
            return (x == 1 && y == 1) || (x == 2 && y == 2) || (x == 5 && y == 5) || (x == 6 && y == 4);
        };  // divot
    case 44:
        return [](int x, int y) {
            return y == 7 || (y >= 4 && x == 7 - (y - 4) * 2) || (y < 4 && x == 3 - y);
        };  // shingle
    case 45:
        return [](int x, int y) {
            const double d = std::hypot(x - 3.5, y - 3.5);
            return d < 3.2 && !(x < 3 && y < 3 && d < 2.5 && d > 1.2);
        };  // sphere
    case 46: return [](int x, int y) { return std::hypot(x - 3.5, y - 3.5) < 2.2; };  // large dots
    case 47: return [](int x, int y) { return (x % 4 == 1 && y % 4 == 1) || (x % 4 == 3 && y % 4 == 3); };  // confetti
    // The default handles 48, the only number above 47 that patternBits lets through.
    default: return [](int x, int y) { return (x == 3 || x == 4) != (y == 3 || y == 4); };  // 48: cross
    }
}

QColor mix(QColor a, QColor b, double t)
{
    // Linear blend per channel: t 0 gives a, 1 gives b, 0.5 the midpoint; the alpha of both is
    // ignored and the result is opaque.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Periodic value noise on a 64-pixel tile.
struct Noise {
    explicit Noise(uint32_t seed)
    {
        // The seed is scrambled and then stepped with a linear congruential update; the top 24
        // bits of each state, divided by 2^24, give lattice values in [0, 1).
        uint32_t s = seed * 2654435761u + 1;
        for (double& v : lattice) {
            s = s * 1664525u + 1013904223u;
            v = (s >> 8) / double(1 << 24);
        }
    }
    double at(double x, double y, int period) const
    {
        // The 64-pixel tile spans period lattice cells, and lattice indices wrap modulo period, so
        // column 64 reads the same values as column 0 and the tile joins seamlessly. Worked:
        // period 4 and x 40 give fx 2.5, between cells 2 and 3 at tx 0.5.
        const double fx = x / 64.0 * period, fy = y / 64.0 * period;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const double tx = fx - x0, ty = fy - y0;
        auto v = [&](int i, int j) {
            // The double modulo keeps negative indices wrapping correctly; the final % 289 keeps
            // i·17+j inside the lattice, which only period 32 needs.
            return lattice[size_t(((i % period + period) % period) * 17 + (j % period + period) % period) % 289];
        };
        // Smoothstep weights flatten the blend at lattice points, so neighbouring cells join
        // without creases.
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
        const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
        return a + (b - a) * sy;
    }
    // The weights sum to 1, so the three octaves together stay in [0, 1).
    double fractal(double x, double y) const { return 0.5 * at(x, y, 4) + 0.3 * at(x, y, 8) + 0.2 * at(x, y, 16); }
    double lattice[289];
};

enum class Look { Grain, Wood, Marble, Weave, Stripes, Drops, Blotches };

// dark is the colour at t 0 and light the colour at t 1 in drawTexture.
struct TextureDesign {
    Look look;
    QRgb dark, light;
};

// Our 24 textures: a look and two colours each.
const TextureDesign kTextures[24] = {
    {Look::Grain, 0xffd9cfb8, 0xfff7f1e3},  // 1 paper
    {Look::Weave, 0xffb9a98a, 0xffe8dcc0},  // 2 canvas
    {Look::Weave, 0xff2e4a78, 0xff6d8cbf},  // 3 denim
    {Look::Wood, 0xff7a4a22, 0xffc08a55},  // 4 oak
    {Look::Wood, 0xff4a2612, 0xff8a5030},  // 5 walnut
    {Look::Wood, 0xffc09a6a, 0xffeed3a6},  // 6 pine
    {Look::Marble, 0xff8a8a90, 0xfff2f2f4},  // 7 white marble
    {Look::Marble, 0xff1e2a22, 0xff5e8a70},  // 8 green marble
    {Look::Marble, 0xff5a2a2a, 0xffd9a0a0},  // 9 rose marble
    {Look::Grain, 0xff505050, 0xffa8a8a8},  // 10 granite
    {Look::Grain, 0xffc9a56a, 0xffeed9a8},  // 11 sand
    {Look::Blotches, 0xff9a6a3a, 0xffd2a56e},  // 12 cork
    {Look::Drops, 0xff2a6fa8, 0xffa8d6f5},  // 13 water drops
    {Look::Stripes, 0xff6a2a6a, 0xffc08ac0},  // 14 silk stripes
    {Look::Blotches, 0xff3a5a2a, 0xff8ab070},  // 15 moss
    {Look::Weave, 0xff8a2a2a, 0xffd07060},  // 16 burlap red
    {Look::Stripes, 0xff304050, 0xff8090a0},  // 17 brushed steel
    {Look::Grain, 0xff2a1a10, 0xff6a4a30},  // 18 coffee
    {Look::Drops, 0xff6a6a20, 0xffe0e090},  // 19 bubbles
    {Look::Marble, 0xff203060, 0xff90a8e0},  // 20 lapis
    {Look::Blotches, 0xffe0e0e0, 0xffffffff},  // 21 cloud
    {Look::Wood, 0xffa05030, 0xffe09060},  // 22 cherry
    {Look::Weave, 0xff406040, 0xffa0c0a0},  // 23 linen green
    {Look::Grain, 0xff7050a0, 0xffc0a8e8},  // 24 amethyst
};

QImage drawTexture(int preset)
{
    // preset must be 1..24, which presetTextureTile checks. Each preset gets its own seed, so
    // textures sharing a look still differ.
    const TextureDesign& d = kTextures[preset - 1];
    const Noise noise(uint32_t(preset) * 7919u);
    QImage tile(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double n = noise.fractal(x, y);
            double t = n;
            // Every look repeats with a period dividing 64 (wood 8 rows, stripes 4 columns, marble
            // 32 along x+y, weave 4-pixel cells, drops 16-pixel cells), so together with the
            // periodic noise the tile repeats without seams.
            switch (d.look) {
            case Look::Grain: t = 0.6 * n + 0.4 * noise.at(x * 1.0, y * 1.0, 32); break;
            case Look::Wood: t = 0.5 + 0.5 * std::sin((y + 10 * n) * 2 * M_PI / 8.0); break;
            case Look::Marble: t = std::pow(std::abs(std::sin((x + y + 24 * n) * 2 * M_PI / 32.0)), 0.4); break;
            case Look::Weave: t = 0.35 * n + 0.65 * (((x / 4 + y / 4) % 2 == 0) ? (y % 4) / 3.0 : (x % 4) / 3.0); break;
            case Look::Stripes: t = 0.3 * n + 0.7 * (0.5 + 0.5 * std::sin(x * 2 * M_PI / 4.0)); break;
            case Look::Drops: {
                // One disc of radius 5 per 16-pixel cell, centred at pixel 8 and nudged sideways
                // by the noise; at its centre r is 2n, so t is above 0.75. Outside the disc the
                // noise alone, scaled to 0.3, shades the ground.
                const double dx = (x % 16) - 8, dy = (y % 16) - 8;
                const double r = std::hypot(dx + 2 * n, dy);
                t = r < 5 ? 1.0 - r / 8.0 : 0.3 * n;
                break;
            }
            // Blotches split at n 0.5: above it a near-light band from 0.8 to 1, below it a darker
            // ramp from 0 to 0.3, giving sharp-edged patches.
            case Look::Blotches: t = n > 0.5 ? 0.8 + 0.2 * n : 0.6 * n; break;
            }
            // t is clamped to [0, 1] before mixing, so mix never extrapolates past the dark or
            // light colour.
            tile.setPixel(x, y, mix(QColor(d.dark), QColor(d.light), std::clamp(t, 0.0, 1.0)).rgb());
        }
    }
    return tile;
}

}  // namespace

std::array<uint8_t, 8> patternBits(int pattern)
{
    std::array<uint8_t, 8> rows{};
    // Out-of-range numbers give all-zero rows, which patternTile paints entirely in the back
    // colour.
    if (pattern < 1 || pattern > 48)
        return rows;
    const Bit bit = design(pattern);
    // Bit 7 holds x 0. Worked: pattern 13 sets every pixel of rows 0 and 4, so those rows are 0xFF
    // and the rest 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (bit(x, y))
                rows[size_t(y)] |= uint8_t(0x80 >> x);
    return rows;
}

QImage patternTile(int pattern, QColor fore, QColor back)
{
    const auto rows = patternBits(pattern);
    // ARGB32 keeps the alpha of fore and back, so either colour can be see-through.
    QImage tile(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (rows[size_t(y)] & (0x80 >> x)) ? fore.rgba() : back.rgba());
    return tile;
}

QGradientStops presetGradientStops(int preset)
{
    // Our own 24 colour designs.
    static const std::vector<std::vector<QRgb>> designs = {
        {0xff1a1a40, 0xffe0603a, 0xfff7d070},  // 1 dusk
        {0xfffff0c0, 0xffffa040, 0xffc03020},  // 2 ember
        {0xff00204a, 0xff0070a0, 0xff80e0ff},  // 3 deep sea
        {0xff102010, 0xff40a040, 0xffd0ff90},  // 4 meadow
        {0xffffffff, 0xffd0d0d0, 0xff808080},  // 5 pewter
        {0xff603000, 0xffd09040, 0xfffff0c0, 0xffd09040},  // 6 brass
        {0xffff0000, 0xffffff00, 0xff00ff00, 0xff00ffff, 0xff0000ff, 0xffff00ff},  // 7 spectrum
        {0xffffe0f0, 0xffff80c0, 0xff800040},  // 8 rose
        {0xff000000, 0xff303060, 0xff9090ff},  // 9 night
        {0xfff0fff0, 0xff80c0a0, 0xff206040},  // 10 mint
        {0xffe0c080, 0xffa06020, 0xff402000},  // 11 mahogany
        {0xffc0e0ff, 0xffffffff, 0xffc0e0ff},  // 12 frost
        {0xffff8000, 0xffffe000},  // 13 citrus
        {0xff4000a0, 0xffa040ff, 0xfff0c0ff},  // 14 violet
        {0xff808000, 0xfff0f080, 0xff808000},  // 15 olive sheen
        {0xff202020, 0xffc0c0c0, 0xff202020, 0xffc0c0c0},  // 16 chrome
        {0xff006060, 0xff00c0a0, 0xfff0ff80},  // 17 lagoon
        {0xffa00000, 0xff400000},  // 18 garnet
        {0xfff0e0c0, 0xffc0a080},  // 19 parchment
        {0xff0050ff, 0xffffffff, 0xffff3030},  // 20 tricolour
        {0xff303000, 0xffc0a000, 0xffffffa0},  // 21 gold
        {0xffe0ffff, 0xff60a0c0},  // 22 sky
        {0xff402060, 0xffff6060, 0xffffd080},  // 23 sunrise
        {0xff000000, 0xffffffff},  // 24 greyscale
    };
    QGradientStops stops;
    // Outside 1..24 the list is empty; gradientStops then falls back to fore-to-back stops.
    if (preset < 1 || preset > int(designs.size()))
        return stops;
    const auto& colors = designs[size_t(preset - 1)];
    // Stops are spaced evenly: three colours sit at 0, 0.5 and 1, two at 0 and 1. Every list has
    // at least two colours, so the divisor is never zero.
    for (size_t i = 0; i < colors.size(); ++i)
        stops.append({double(i) / double(colors.size() - 1), QColor(colors[i])});
    return stops;
}

const QImage& presetTextureTile(int preset)
{
    // The mutex serialises the lookup and the first drawing of each texture; afterwards the tile
    // is only read.
    static QMutex mutex;
    static std::map<int, QImage> cache;
    static const QImage none;
    // An invalid preset gets a reference to a static null image rather than to a temporary.
    if (preset < 1 || preset > 24)
        return none;
    QMutexLocker lock(&mutex);
    auto it = cache.find(preset);
    if (it == cache.end())
        it = cache.emplace(preset, drawTexture(preset)).first;
    return it->second;
}

}  // namespace host::render
