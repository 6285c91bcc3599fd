/*
 * Wraps the given options with the renderer's, then adds a texture painter that reads an SVG paint
 * description.
 */
#include "host/formats/DrawingHost.h"

#include "host/formats/svg/SvgDescriptionTexture.h"
#include "host/render/RenderedHost.h"

namespace host {

HostOptions WithDrawingParts(HostOptions options)
{
    options = render::WithRenderer(std::move(options));
    options.PaintTexture = [](const QString& description) { return svg::paintTextureOf(description); };
    return options;
}

}  // namespace host
