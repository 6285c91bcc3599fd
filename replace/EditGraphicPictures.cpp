#include "replace/EditGraphicPictures.h"

#include "resources/ResPicture.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace editpic {

namespace {

// A transparent square picture of size logical pixels, made of device pixels at the highest
// ratio of the program's screens and drawn in logical pixels: sharp at 1×, 1.5×, 2×.
Picture sharpPicture(int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int pixels = qCeil(size * ratio);
    Picture image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

Picture ArrowPicture(Arrow which)
{
    const bool up = which == Arrow::Up300 || which == Arrow::Up301;
    const bool coloured = which == Arrow::Down201 || which == Arrow::Up301;
    Picture image = sharpPicture(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A block arrow pointing down; turned over for up.
    QPainterPath path;
    path.moveTo(11, 4);
    path.lineTo(21, 4);
    path.lineTo(21, 15);
    path.lineTo(28, 15);
    path.lineTo(16, 28);
    path.lineTo(4, 15);
    path.lineTo(11, 15);
    path.closeSubpath();
    if (up)
        painter.setTransform(QTransform(1, 0, 0, -1, 0, 32));
    QLinearGradient gradient(0, 0, 32, 0);
    if (coloured) {
        gradient.setColorAt(0, QColor(51, 51, 153));
        gradient.setColorAt(1, QColor(51, 102, 255));
        painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    } else {
        gradient.setColorAt(0, QColor(160, 160, 160));
        gradient.setColorAt(1, QColor(208, 208, 208));
        painter.setPen(QPen(QColor(128, 128, 128), 1.5));
    }
    painter.setBrush(gradient);
    painter.drawPath(path);
    return image;
}

Picture LogoPicture(bool coloured)
{
    Picture logo = LoadResPicture(respic::Logo);
    if (coloured)
        return logo;
    // Black and white: the grey level of each pixel, alpha kept.
    Picture grey = logo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return grey;
}

Picture SizeGripPicture()
{
    Picture image = sharpPicture(16);
    QPainter painter(&image);
    // Three diagonal grooves, a light line over a shadow line.
    for (int k = 0; k < 3; ++k) {
        const int d = 4 + 4 * k;
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(16 - d - 1, 15, 15, 16 - d - 1);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(16 - d, 15, 15, 16 - d);
    }
    return image;
}

}  // namespace editpic
