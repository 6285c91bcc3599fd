#pragma once
#include <QByteArray>
#include <QImage>

// A picture is a QImage: a null image is an empty picture. Pictures are implicitly shared,
// so holding one is holding a shared reference to it.
using Picture = QImage;

// The picture as the bytes of a picture file (PNG). An empty picture gives empty bytes.
QByteArray PictureToBytes(const Picture& picture);
// A picture from the bytes of a picture file (PNG, BMP and the other formats Qt reads).
// Empty bytes give an empty picture; bytes that are no picture throw Error.
Picture PictureFromBytes(const QByteArray& bytes);
