#include "host/formats/io/PictureDecoding.h"

#include <cstring>
#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace host {
namespace {

QImage decode(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    reader.setAllocationLimit(256);  // megabytes
    return reader.read();
}

// The size the header of the picture in bytes gives, or an invalid size when it gives none
// the picture is sure to come out at. known: the format is the bytes' own, no other reader
// need be asked whether it reads them.
QSize headerSize(const QByteArray& bytes, const QByteArray& format, bool known = false)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(!known);
    // A picture turned by its metadata may come out another size than its header says;
    // one near the allocation limit may not come out at all.
    QSize size;
    if (reader.canRead() && reader.transformation() == QImageIOHandler::TransformationNone)
        size = reader.size();
    if (size.isEmpty() || double(size.width()) * size.height() * 4 > 128.0 * 1024 * 1024)
        size = QSize();
    return size;
}

// The readers of PNG and JPEG take the size from a header that lies before the pixels, read
// whole: given only the start of the file they fail rather than give another size.
bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}
bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xff\xd8\xff");
}

// Whether the start of a PNG holds its header: the chunks up to the first IDAT, the one
// with the pixels, and that chunk's length and type.
bool holdsPngHeader(const QByteArray& start)
{
    qsizetype at = 8;
    while (at + 8 <= start.size()) {
        if (!std::memcmp(start.constData() + at + 4, "IDAT", 4))
            return true;
        at += 12 + qsizetype(qFromBigEndian<quint32>(start.constData() + at));
    }
    return false;
}

}  // namespace

LazyPicture decodePicture(QByteArray bytes, QByteArray format)
{
    const QSize size = headerSize(bytes, format);
    if (!size.isValid()) {
        QImage now = decode(bytes, format);
        return now.isNull() ? LazyPicture() : LazyPicture(std::move(now));
    }
    return LazyPicture([bytes = std::move(bytes), format = std::move(format)] { return decode(bytes, format); }, size);
}

LazyPicture decodeBase64Picture(QByteArray base64)
{
    // Decoding skips what is not base64 and writes each byte once its bits are in: the start
    // of the text decodes to the start of the picture. The start taken grows until it holds
    // the header.
    for (qsizetype chars = 256; chars < base64.size(); chars *= 2) {
        const QByteArray start = QByteArray::fromBase64(QByteArray::fromRawData(base64.constData(), chars));
        const bool png = isPng(start);
        if (!png && !isJpeg(start))
            break;
        if (png && !holdsPngHeader(start))
            continue;
        if (const QSize size = headerSize(start, png ? "png" : "jpeg", true); size.isValid())
            return LazyPicture([base64 = std::move(base64)] { return decode(QByteArray::fromBase64(base64), {}); },
                               size);
        if (png)
            break;  // its header is all there and gives no size
    }
    return decodePicture(QByteArray::fromBase64(base64));
}

}  // namespace host
