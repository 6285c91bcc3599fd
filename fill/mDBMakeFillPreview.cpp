/*
 * Converts fill preview pictures to and from the bytes kept in a database column. Each conversion
 * runs inside a Steps guard that reports failures under this file's source prefix. An aborted step
 * gives a null value or an empty picture, never a partial one.
 */
#include "fill/mDBMakeFillPreview.h"

#include "common/db/Field.h"
#include "common/Steps.h"

namespace {
const QString kSourcePrefix = QStringLiteral("Tintomatique.mDBMakeFillPreview.");
const QString kReadMessage = QStringLiteral("Chyba při načítání náhledu výplně z databáze.");
const QString kWriteMessage = QStringLiteral("Chyba při ukládání náhledu výplně do databáze.");
}  // namespace

QVariant WritePictureToRS(const Picture& picture)
{
    if (picture.isNull())
        return QVariant();
    Steps steps(kWriteMessage, kSourcePrefix + QStringLiteral("WritePictureToRS"));
    QByteArray bytes;
    steps.run([&] { bytes = PictureToBytes(picture); });
    // Empty bytes are stored as null as well, so reading them back gives an empty picture rather
    // than a failed decode.
    if (steps.aborted() || bytes.isEmpty())
        return QVariant();
    return QVariant(bytes);
}

Picture ReadPictureFromRS(const db::Field& field)
{
    Steps steps(kReadMessage, kSourcePrefix + QStringLiteral("ReadPictureFromRS"));
    QVariant value;
    Picture picture;
    steps.run([&] { value = field.Value(); });
    if (steps.aborted() || !value.isValid())
        return {};
    steps.run([&] { picture = PictureFromBytes(field.toBytes()); });
    if (steps.aborted())
        return {};
    return picture;
}
