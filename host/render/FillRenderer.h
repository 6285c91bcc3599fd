#pragma once
// Draws shapes with QPainter: each with its fill and line (host/render/FillPainting.h), through
// its layer opacity, filter and mask, texts by their runs, groups by their members; and
// pictures of a fill, of a fill with its line, and of shapes.
#include "host/render/FillPainting.h"

#include <QImage>
#include <QSize>
#include <vector>

namespace host {

struct ShapeNode;

namespace render {

// A shape with its fill and line (a group: its members in z-order), in document points.
void paintShape(QPainter& painter, const ShapeNode& shape);

// The fill alone over the whole image (transparent where the fill lets through).
QImage renderFill(const FillData& fill, QSize size);
// The fill inside a rectangle of that size with the line around it.
QImage renderFillAndLine(const FillData& fill, const LineData& line, QSize size);
// The shapes at their place, cropped to their common bounds, `scale` pixels a point,
// on a transparent background.
QImage renderShapes(const std::vector<const ShapeNode*>& shapes, double scale = 96.0 / 72.0);

}  // namespace render
}  // namespace host
