/*
 * Sets the options' ShapePicture callback to pass the shapes to renderShapes and leaves the other
 * options as given.
 */
#include "host/render/RenderedHost.h"

#include "host/render/FillRenderer.h"

namespace host::render {

HostOptions WithRenderer(HostOptions options)
{
    options.ShapePicture = [](const std::vector<const ShapeNode*>& shapes) { return renderShapes(shapes); };
    return options;
}

}  // namespace host::render
