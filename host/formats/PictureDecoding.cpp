#include "host/formats/PictureDecoding.h"

#include <QBuffer>
#include <QImageReader>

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

}  // namespace

LazyPicture decodePicture(QByteArray bytes, QByteArray format)
{
    QSize size;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, format);
        // A picture turned by its metadata may come out another size than its header says;
        // one near the allocation limit may not come out at all.
        if (reader.canRead() && reader.transformation() == QImageIOHandler::TransformationNone)
            size = reader.size();
        if (size.isEmpty() || double(size.width()) * size.height() * 4 > 128.0 * 1024 * 1024)
            size = QSize();
    }
    if (!size.isValid()) {
        QImage now = decode(bytes, format);
        return now.isNull() ? LazyPicture() : LazyPicture(std::move(now));
    }
    return LazyPicture([bytes = std::move(bytes), format = std::move(format)] { return decode(bytes, format); }, size);
}

}  // namespace host
