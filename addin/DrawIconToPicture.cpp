/*
 * Paints an icon at 32 x 32 over the top-left corner of a picture, in place.
 */
#include "addin/DrawIconToPicture.h"

#include <QPainter>

void DrawIconToPicture(const Picture& icon, Picture& picture)
{
    if (picture.isNull() || icon.isNull())
        return;
    const QImage::Format format = picture.format();
    // Pictures in any format other than these three 32-bit ones are converted first.
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32
        && format != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.drawImage(QRect(0, 0, kStandardIconSize, kStandardIconSize), icon);
}
