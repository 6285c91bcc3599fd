#include "host/render/DrawnClip.h"

#include <cmath>
#include <QPainterPathStroker>

namespace host {

namespace {

// Whether the object, with its line, lies inside a viewport's area (touching its edge from
// inside is not reaching out).
bool insideViewport(const ShapeNode& shape, const ViewportArea& area)
{
    const auto within = [&area](QRectF extent) {
        const double touch = 1e-6 * std::max(extent.width(), extent.height());
        return area.contains(extent.adjusted(touch, touch, -touch, -touch));
    };
    const QRectF bounds = shape.bounds().normalized();
    if (shape.line.visible == word::tri::False || shape.geometry == Geometry::Group)
        return within(bounds);
    // A line reaches half its weight out, a square cap or a right-angled corner √2 times
    // that; sharper corners further, which only the line's own area tells.
    const double reach = shape.line.weight / 2.0 * std::sqrt(2.0);
    if (within(bounds.adjusted(-reach, -reach, reach, reach)))
        return true;
    QPainterPathStroker stroker;
    stroker.setWidth(shape.line.weight);
    stroker.setJoinStyle(shape.line.join == LineJoin::Round       ? Qt::RoundJoin
                             : shape.line.join == LineJoin::Bevel ? Qt::BevelJoin
                                                                  : Qt::SvgMiterJoin);
    stroker.setMiterLimit(shape.line.miterLimit);
    stroker.setCapStyle(shape.line.cap == LineCap::Round        ? Qt::RoundCap
                            : shape.line.cap == LineCap::Square ? Qt::SquareCap
                                                                : Qt::FlatCap);
    return within(stroker.createStroke(shape.outline()).boundingRect().united(bounds));
}

// Intersects clip with each viewport from v inwards that the shape reaches out of, the
// innermost first, as the viewports were met reading the file.
void clipToViewports(const ShapeNode& shape, const ViewportClip* v, std::shared_ptr<const QPainterPath>& clip)
{
    if (!v)
        return;
    clipToViewports(shape, v->inner.get(), clip);
    // What a marker, filter or mask draws lies beyond the object's own bounds: clipped.
    const ShapeLook& look = *shape.look;
    const bool beyond = !look.markers.empty() || look.filter || look.mask;
    if (!beyond && insideViewport(shape, v->test))
        return;
    clip = clip ? std::make_shared<const QPainterPath>(clip->intersected(*v->area)) : v->area;
}

}  // namespace

std::shared_ptr<const QPainterPath> drawnClip(const ShapeNode& shape)
{
    if (!shape.look)
        return nullptr;
    std::shared_ptr<const QPainterPath> clip = shape.look->clip;
    clipToViewports(shape, shape.look->viewports.get(), clip);
    return clip;
}

}  // namespace host
