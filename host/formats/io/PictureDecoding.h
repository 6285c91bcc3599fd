#pragma once
// Pictures a drawing embeds or names (PNG, JPEG and whatever else Qt reads), decoded when
// first drawn: reading the drawing reads only their headers.
#include "host/model/LazyPicture.h"

#include <QByteArray>

namespace host {

// The picture in bytes, read as format says (empty: as the bytes say). When the header gives
// the size, the pixels are decoded the first time the picture is drawn, else now. A null
// picture (no state) when the bytes are no picture Qt reads.
LazyPicture decodePicture(QByteArray bytes, QByteArray format = {});

// The same for a picture given as base64 text (as in a data: URL; characters outside the
// alphabet are skipped). The text of a PNG or JPEG is kept as it is and decoded when the
// picture is drawn when its start alone gives the size.
LazyPicture decodeBase64Picture(QByteArray base64);

}  // namespace host
