#pragma once
// The clip an object is drawn through: the clip paths of it and its groups, and the viewports
// around it that it reaches out of.
#include "host/model/ShapeNode.h"

#include <memory>
#include <QPainterPath>

namespace host {

// Null when nothing clips the object.
std::shared_ptr<const QPainterPath> drawnClip(const ShapeNode& shape);

}  // namespace host
