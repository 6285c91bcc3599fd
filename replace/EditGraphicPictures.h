#pragma once
// The replacement dialog's own pictures, drawn here: the move arrows (200/201 down, 300/301
// up: grey for the disabled button, coloured for the enabled one), the logo in black and
// white and in colour, and the size grip of the bottom-right corner.
#include "common/services/Picture.h"

namespace editpic {
enum class Arrow { Down200 = 200, Down201 = 201, Up300 = 300, Up301 = 301 };
Picture ArrowPicture(Arrow which);
Picture LogoPicture(bool coloured);
Picture SizeGripPicture();
}  // namespace editpic
