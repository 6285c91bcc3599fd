#pragma once
// The exact fill record kept in our own namespace on an element whose fill SVG cannot say
// directly (patterns, preset textures and gradients, one-colour gradients), so that reading
// the file again gives the same fill back.
#include "host/model/FillData.h"

#include <QString>

namespace host::svg {

constexpr const char* kNamespaceUri = "urn:tintomatique:fill:1";
constexpr const char* kFillAttribute = "tinto:fill";  // the record
constexpr const char* kPaintAttribute = "tinto:paint";  // the paint written with it

// "v=-1;fc=255;bc=16777215;t=0.5;type=2;pat=5;..." (texture file names percent-encoded).
QString encodeFillRecord(const FillData& fill);
// False when the text is no record (the element keeps the fill its paint gives).
// The texture image is not part of the record: the caller supplies it.
bool decodeFillRecord(const QString& text, FillData& fill, QString& textureName, bool& textureNameKnown);

}  // namespace host::svg
