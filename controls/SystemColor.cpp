/*
 * Turns a stored colour into a QColor, reading plain values as RGB and high-bit values as system
 * colours resolved against the given palette.
 */
#include "controls/SystemColor.h"

#include <QPalette>

QColor TranslateColor(uint32_t color, const QPalette& palette)
{
    // Example: 0x000080FF has the high bit clear and gives red 255, green 128, blue 0.
    if ((color & 0x80000000u) == 0)
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    switch (color) {
    case syscolor::InactiveTitleBar: return palette.color(QPalette::Mid);
    case syscolor::WindowBackground: return palette.color(QPalette::Base);
    case syscolor::WindowText: return palette.color(QPalette::WindowText);
    case syscolor::AppWorkspace: return palette.color(QPalette::Dark);
    case syscolor::Highlight: return palette.color(QPalette::Highlight);
    case syscolor::HighlightText: return palette.color(QPalette::HighlightedText);
    case syscolor::ButtonFace: return palette.color(QPalette::Button);
    // Shares the palette's Dark role with AppWorkspace.
    case syscolor::ButtonShadow: return palette.color(QPalette::Dark);
    case syscolor::ButtonText: return palette.color(QPalette::ButtonText);
    default: return palette.color(QPalette::WindowText);
    }
}
