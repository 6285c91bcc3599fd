#pragma once
// A fill's preview as the replacement dialog makes it: the sample rectangle, painted with the
// fill in a hidden scratch document of the host, pictured by the host.
#include "fill/FillParameters.h"

#include <QByteArray>

namespace word {
class Application;
}

// PNG bytes of the preview. Throws Error when the host refuses.
QByteArray FillSamplePng(word::Application& app, const FillParameters& fill);
