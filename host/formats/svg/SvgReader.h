#pragma once
// Builds a document of drawing objects from an SVG tree: shapes, groups, instances of
// <use>, pictures and texts, with their fills and lines. openSvg (SvgDrawing.h), defined
// beside these, opens a file with them.
#include "host/formats/svg/SvgIdIndex.h"
#include "host/formats/svg/SvgSource.h"

#include <QString>

namespace host {
class DrawingFolder;
class SvgDrawing;
}  // namespace host

namespace host::svg {

class SvgReader {
public:
    // Checks the references of the tree (cycles, <use> nesting and expansion) before
    // anything is built; throws Error with the place of the fault. Returns the tree's index
    // of ids, which build() takes on (made only when the check needed it).
    static IdIndex checkReferences(SvgSource& source, const SvgLimits& limits);
    // Fills drawing.document() from drawing.source(); the files the drawing names (pictures,
    // style sheets, texts) are read through files; ids is the index checkReferences()
    // returned for the same tree.
    static void build(SvgDrawing& drawing, DrawingFolder& files, IdIndex ids);
};

}  // namespace host::svg
