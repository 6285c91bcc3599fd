#pragma once
// The host application's options with the renderer drawing its pictures of shapes (what the
// model's selection copies as a picture).
#include "host/objectmodel/HostApplication.h"

namespace host::render {

HostOptions WithRenderer(HostOptions options = {});

}  // namespace host::render
