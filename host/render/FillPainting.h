#pragma once
// Paints fills and lines with QPainter: every fill kind (solid, 48 patterns, gradients by
// style and variant, one-colour, two-colour and the 24 preset gradients, the 24 preset
// textures, user textures, paint servers, background and picture fills) with transparency,
// and lines with their dashes, caps and joins. Shapes are drawn with these by FillRenderer;
// filters paint fills as their inputs with them.
#include "host/model/FillData.h"

#include <QGradientStops>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace host {

struct ShapeLook;

namespace render {

// How pattern and texture tiles are laid: a tile pixel on each device pixel (samples), or on
// kPointsPerTilePixel of the drawing, growing with the zoom as in a saved file (drawings).
enum class TileScale { Device, Drawing };
constexpr double kPointsPerTilePixel = 0.75;  // 96 pixels to the inch

// Fills the area (bounds: the shape's box, which gradients and textures are laid out in;
// paintBox, when given, maps the unit square onto the box a paint server is laid out in, for
// an object turned or mirrored on the page).
void paintFill(QPainter& painter, const QPainterPath& area, const QRectF& bounds, const FillData& fill,
               TileScale tiles = TileScale::Device, const QTransform* paintBox = nullptr);
// Strokes the outline with the line format (nothing when the line is not visible), with the
// opacity and dash offset look gives when the object has one.
void paintLine(QPainter& painter, const QPainterPath& outline, const LineData& line, const ShapeLook* look = nullptr);
// The pen that draws the line when points map to the device by deviceFromPoints.
QPen linePen(const LineData& line, const QTransform& deviceFromPoints);
// A dash style's lengths of dash and gap in line widths (empty: solid).
QVector<qreal> dashPattern(int dashStyle);
// The area the pen covers along the outline, in device pixels, made where curves are followed
// finely enough for the device and a thin line's overlaps counted once.
QPainterPath lineAreaOnDevice(QPen pen, const QPainterPath& outline, const QTransform& deviceFromUser);

// A gradient fill's colour stops from the start colour (at the style's origin) to the end
// colour: the fore and back colours, the fore colour and its shade by the degree (one-colour:
// degree 0 black, 0.5 the colour, 1 white), or the preset's stops.
QGradientStops gradientStops(const FillData& fill);

}  // namespace render
}  // namespace host
