#pragma once
// Draws fills and shapes with QPainter: every fill kind (solid, 48 patterns, gradients by
// style and variant, one-colour, two-colour and the 24 preset gradients, the 24 preset
// textures, user textures, background and picture fills) with transparency, and lines.
#include "host/model/FillData.h"

#include <QGradientStops>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <vector>

class QPainter;

namespace host {

struct ShapeNode;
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
// A shape with its fill and line (a group: its members in z-order), in document points.
void paintShape(QPainter& painter, const ShapeNode& shape);

// A gradient fill's colour stops from the start colour (at the style's origin) to the end
// colour: the fore and back colours, the fore colour and its shade by the degree (one-colour:
// degree 0 black, 0.5 the colour, 1 white), or the preset's stops.
QGradientStops gradientStops(const FillData& fill);

// The fill alone over the whole image (transparent where the fill lets through).
QImage renderFill(const FillData& fill, QSize size);
// The fill inside a rectangle of that size with the line around it.
QImage renderFillAndLine(const FillData& fill, const LineData& line, QSize size);
// The shapes at their place, cropped to their common bounds, `scale` pixels a point,
// on a transparent background.
QImage renderShapes(const std::vector<const ShapeNode*>& shapes, double scale = 96.0 / 72.0);

}  // namespace render
}  // namespace host
