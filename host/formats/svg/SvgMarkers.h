#pragma once
// Where an SVG path's markers go: its vertices with the direction the path takes there.
#include "host/formats/xml/XmlTree.h"
#include <QPainterPath>
#include <QString>
#include <vector>

namespace host::svg {

struct MarkerVertex {
    QPointF at;  // user units
    double angle = 0;  // degrees: the path's direction there (in and out averaged in the middle)
};

// The vertices of the path, first to last (the ends of its segments; curves count once).
std::vector<MarkerVertex> markerVertices(const QPainterPath& path);

}  // namespace host::svg
