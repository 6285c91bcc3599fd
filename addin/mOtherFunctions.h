#pragma once
// Small helpers of the connection class: button faces and the add-in's own icons.
#include "common/services/Picture.h"
#include "common/word/Word.h"

#include <cstdint>
#include <memory>

// Gives the button the picture of the icon while keeping the face's size and background as
// the host draws them. No button: does nothing. Catches nothing: an unknown icon or a host
// failure reaches the caller.
void SetButtonFace(const std::shared_ptr<word::CommandBarControl>& button, int16_t iconId);

// The add-in's icon resource with the identifier (101, 102, 103: the toolbar faces).
// Throws Error when there is no such icon.
Picture LoadResIcon(int16_t iconId);
