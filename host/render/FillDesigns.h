#pragma once
// Our own designs: the 48 patterns (8×8 bits), the 24 preset gradients (colour stops) and
// the 24 preset textures (drawn procedurally, tileable).
#include <array>
#include <cstdint>
#include <QColor>
#include <QGradientStops>
#include <QImage>

namespace host::render {

// Row bits of pattern 1..48 (bit 7 of a row is its left pixel); a set bit is the fore colour.
std::array<uint8_t, 8> patternBits(int pattern);
// The 8×8 tile of a pattern in the two colours.
QImage patternTile(int pattern, QColor fore, QColor back);
// Stops of preset gradient 1..24.
QGradientStops presetGradientStops(int preset);
// The 64×64 tile of preset texture 1..24 (cached).
const QImage& presetTextureTile(int preset);

}  // namespace host::render
