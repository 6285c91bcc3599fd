#pragma once
// Helpers of the SVG tests: fixture paths, and what the tests of every format share (files
// written into a temporary folder, shapes looked up by name).
#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/svg/SvgError.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"
#include "support/Shapes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

inline QString fixture(const char* name)
{
    return QStringLiteral(TINTO_SOURCE_DIR "/tests/formats/fixtures/") + QLatin1String(name);
}
