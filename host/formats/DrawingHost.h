#pragma once
// The host application's options with every part above the model given: the renderer draws
// its pictures of shapes, and the SVG paint reader turns a paint key's description back into
// a texture (a palette's or another drawing's gradient or pattern given to a shape).
#include "host/objectmodel/HostApplication.h"

namespace host {

HostOptions WithDrawingParts(HostOptions options = {});

}  // namespace host
