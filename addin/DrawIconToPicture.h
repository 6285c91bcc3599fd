#pragma once
// Drawing an icon onto a picture (a routine of the graphical-object helpers).
#include "common/services/Picture.h"

// Draws the icon at (0, 0) at the standard icon size (32 x 32) onto the picture, in place,
// over what the picture already shows (the icon's transparent pixels leave it as it was).
// A picture without pixels receives no drawing. Cannot fail.
void DrawIconToPicture(const Picture& icon, Picture& picture);

// The standard icon size, in pixels.
constexpr int kStandardIconSize = 32;
