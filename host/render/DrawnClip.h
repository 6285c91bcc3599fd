#pragma once
// The clip an object is drawn through: the clip paths of it and its groups, and the viewports
// around it that it reaches out of.
#include "host/model/ShapeNode.h"

#include <memory>
#include <QPainterPath>

namespace host {

// Null when nothing clips the object.
std::shared_ptr<const QPainterPath> drawnClip(const ShapeNode& shape);

// Whether the object, with its line, lies inside a viewport's area (touching its edge from
// inside is not reaching out).
bool insideViewport(const ShapeNode& shape, const ViewportArea& area);

}  // namespace host
