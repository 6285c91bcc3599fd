/*
 * Translates Qt key codes, modifiers and mouse buttons into the key codes, shift bits and button
 * bits that the controls raise in their events.
 */
#include "controls/VbInput.h"

int16_t VbKeyCode(int qtKey)
{
    // Qt codes for digits and letters equal their ASCII codes, which are also their key codes;
    // Key_A, 65, stays 65.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return int16_t(qtKey);
    // The function keys are consecutive in both numberings: Key_F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return int16_t(vbkey::F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return vbkey::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and still reports Tab; the shift state tells the two apart.
    case Qt::Key_Backtab: return vbkey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbkey::Return;
    case Qt::Key_Shift: return vbkey::Shift;
    case Qt::Key_Control: return vbkey::Control;
    case Qt::Key_Alt: return vbkey::Menu;
    case Qt::Key_Escape: return vbkey::Escape;
    case Qt::Key_Space: return vbkey::Space;
    case Qt::Key_PageUp: return vbkey::PageUp;
    case Qt::Key_PageDown: return vbkey::PageDown;
    case Qt::Key_End: return vbkey::End;
    case Qt::Key_Home: return vbkey::Home;
    case Qt::Key_Left: return vbkey::Left;
    case Qt::Key_Up: return vbkey::Up;
    case Qt::Key_Right: return vbkey::Right;
    case Qt::Key_Down: return vbkey::Down;
    case Qt::Key_Insert: return vbkey::Insert;
    case Qt::Key_Delete: return vbkey::Delete;
    case Qt::Key_Menu: return vbkey::Apps;
    default: return 0;
    }
}

int16_t VbShift(Qt::KeyboardModifiers modifiers)
{
    // Modifiers other than Shift, Control and Alt, such as Meta, add no bit; Shift with Control
    // gives 3.
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vbshift::Shift;
    if (modifiers & Qt::ControlModifier)
        shift |= vbshift::Ctrl;
    if (modifiers & Qt::AltModifier)
        shift |= vbshift::Alt;
    return shift;
}

int16_t VbButton(Qt::MouseButtons buttons)
{
    int16_t bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= vbbutton::Left;
    if (buttons & Qt::RightButton)
        bits |= vbbutton::Right;
    if (buttons & Qt::MiddleButton)
        bits |= vbbutton::Middle;
    return bits;
}
