#pragma once
// A paint description read back into a texture: the description is an SVG paint server (or
// a picture tiled at its own size), read with the paint servers a drawing's reader uses.
#include "host/model/FillData.h"

#include <memory>
#include <QString>

namespace host::svg {

// The texture of a description read back (from the paint library or a palette), named by
// the description's own key; nullptr when the text is no paint server we can draw.
std::shared_ptr<const FillImage> paintTextureOf(const QString& description);

}  // namespace host::svg
