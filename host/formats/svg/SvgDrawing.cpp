/*
 * Tells whether the open document's paint differs from what the drawing recorded: the objects are
 * flattened to their non-group leaves, and each leaf's fill and line are compared with the values
 * its source entry names.
 */
#include "host/formats/svg/SvgDrawing.h"

#include "host/model/DocumentModel.h"

namespace host {

using namespace svg;

namespace {

void collect(const ShapeNode& s, std::vector<const ShapeNode*>& out)
{
    if (s.isGroup()) {
        for (const auto& c : s.children)
            collect(*c, out);
        return;
    }
    out.push_back(&s);
}

}  // namespace

SvgDrawing::SvgDrawing() = default;
SvgDrawing::~SvgDrawing() = default;

std::vector<const ShapeNode*> SvgDrawing::leaves() const
{
    std::vector<const ShapeNode*> out;
    for (const auto& s : m_document->shapes())
        collect(*s, out);
    return out;
}

bool SvgDrawing::modified() const
{
    if (!m_document || m_document->closed())
        return false;
    for (const ShapeNode* s : leaves()) {
        // Leaves with no source entry are skipped and never count as changed.
        const ShapeSource* src = m_shapes.find(s);
        if (src && (!(fill(*src) == s->fill) || !(line(*src) == s->line)))
            return true;
    }
    return false;
}

}  // namespace host
