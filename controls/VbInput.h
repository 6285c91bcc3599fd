#pragma once
#include <cstdint>
#include <Qt>

// Event arguments in the form the controls raise them to their containers.
namespace vbkey {
// Key codes (virtual-key numbers).
constexpr int16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
                  PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                  Insert = 45, Delete = 46, Apps = 93, F1 = 112;
}  // namespace vbkey

namespace vbshift {
// Shift state bits.
constexpr int16_t Shift = 1, Ctrl = 2, Alt = 4;
}  // namespace vbshift

namespace vbbutton {
// Mouse button bits.
constexpr int16_t Left = 1, Right = 2, Middle = 4;
}  // namespace vbbutton

// The key code of a key; 0 for a key without one.
int16_t VbKeyCode(int qtKey);
// The shift state of the modifiers (Shift 1, Ctrl 2, Alt 4).
int16_t VbShift(Qt::KeyboardModifiers modifiers);
// The button bits of the mouse buttons (left 1, right 2, middle 4).
int16_t VbButton(Qt::MouseButtons buttons);
