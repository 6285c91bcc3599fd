#pragma once
#include "common/services/Picture.h"

#include <QVariant>

namespace db {
class Field;
}

// Preview pictures in the FillPreview column: the whole bytes of a picture file, converted in
// memory (PNG for new previews; PNG, BMP and the other formats Qt reads are read back).

// The value to store for picture: null for an empty picture, else the PNG file's bytes.
// A failure is reported (Abort / Retry / Ignore); after Abort the value is null.
QVariant WritePictureToRS(const Picture& picture);

// The picture stored in field (the FillPreview field of a recordset's current row): an empty
// picture when the value is null. A failure is reported (Abort / Retry / Ignore); after
// Abort the result is an empty picture.
Picture ReadPictureFromRS(const db::Field& field);
