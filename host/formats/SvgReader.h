#pragma once
// Builds a document of drawing objects from an SVG tree: shapes, groups, instances of
// <use>, pictures and texts, with their fills and lines.
#include "host/formats/SvgDrawing.h"

namespace host::svg {

class SvgReader {
public:
    // Checks the references of the tree (cycles, <use> nesting and expansion) before
    // anything is built; throws Error with the place of the fault.
    static void checkReferences(SvgSource& source, const SvgLimits& limits);
    // Fills drawing.document() from drawing.source(); baseDir resolves linked pictures.
    static void build(SvgDrawing& drawing, const QString& baseDir);
};

}  // namespace host::svg
