#pragma once
// A short Czech description of a fill record: kind, colours, gradient, pattern or texture,
// transparency ("plná #c6e58e", "přechod #ffcc66 → #ff5e3a, styl 1, varianta 1, průhlednost 50 %").
#include "fill/FillParameters.h"

namespace cli {
QString FillText(const FillParameters& fill);
}
