#pragma once
// A fill that an SVG paint server gives, by its content, laid out in the object's box (the
// box is the unit square). Readers make it; the renderer draws it; writers say it again.
#include "host/model/LazyPicture.h"

#include <QGradient>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace host {

struct PaintFill {
    enum class Kind { Linear, Radial, Pattern };
    Kind kind = Kind::Linear;
    QGradient::Spread spread = QGradient::PadSpread;
    QGradientStops stops;  // colours with their opacity
    QPointF from, to;  // linear: the axis in the box
    QTransform circle;  // radial: the unit circle onto the box
    QPointF focus;  // radial: the focal point in the unit circle's space
    QRectF tile;  // pattern: the tile in pattern space
    QTransform toBox;  // pattern: pattern space onto the box
    LazyPicture tileImage;  // pattern: the tile's picture, painted when first drawn
    QString content;  // pattern: the tile's elements as SVG text
    // The canonical text: an SVG paint server with id="%ID%", in UTF-8 (half the size of a
    // QString's; every paint of a drawing keeps one).
    QByteArray description;
    QString key;  // PaintKey(description)
};

}  // namespace host
