/*
 * Converts pictures to and from picture-file bytes. Writing always encodes PNG, while reading
 * accepts any format Qt's image readers know. An empty picture and empty bytes map to each other
 * rather than failing.
 */
#include "common/services/Picture.h"

#include "common/Error.h"

#include <QBuffer>

QByteArray PictureToBytes(const Picture& picture)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Obrázek nelze uložit."));
    return bytes;
}

Picture PictureFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    Picture picture;
    if (!picture.loadFromData(bytes))
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Data neobsahují obrázek ve známém formátu."));
    return picture;
}
