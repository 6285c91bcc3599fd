#pragma once
#include <cstdint>
#include <QColor>

class QPalette;

// Colours as the controls store them: an RGB value with red in the low byte, or a system colour
// (0x80000000 + the system's colour index) that follows the desktop's palette.
namespace syscolor {
constexpr uint32_t InactiveTitleBar = 0x80000003;
constexpr uint32_t WindowBackground = 0x80000005;
constexpr uint32_t WindowText = 0x80000008;
constexpr uint32_t AppWorkspace = 0x8000000C;
constexpr uint32_t Highlight = 0x8000000D;
constexpr uint32_t HighlightText = 0x8000000E;
constexpr uint32_t ButtonFace = 0x8000000F;
constexpr uint32_t ButtonShadow = 0x80000010;
constexpr uint32_t ButtonText = 0x80000012;
}  // namespace syscolor

// The colour to draw with: system colours map to the palette roles of the desktop, other values
// are RGB with red in the low byte. An unknown system index gives the window text colour.
QColor TranslateColor(uint32_t color, const QPalette& palette);
