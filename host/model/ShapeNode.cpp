#include "host/model/ShapeNode.h"

namespace host {

QPainterPath ShapeNode::outline() const
{
    QPainterPath p;
    switch (geometry) {
    case Geometry::Rectangle: p.addRect(bounds); break;
    case Geometry::Ellipse: p.addEllipse(bounds); break;
    case Geometry::Path:
    case Geometry::Line:
        if (path)
            p = *path;
        break;
    case Geometry::Group: break;
    }
    return p;
}

}  // namespace host
