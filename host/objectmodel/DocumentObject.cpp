/*
 * Flattens shapes to their leaves in the given order, each shape's leaves in the order forEachLeaf
 * visits them.
 */
#include "host/objectmodel/DocumentObject.h"

namespace host {

std::vector<ShapeNode*> leavesOf(const std::vector<ShapeNode*>& shapes)
{
    std::vector<ShapeNode*> leaves;
    leaves.reserve(shapes.size());
    for (ShapeNode* s : shapes)
        s->forEachLeaf([&](ShapeNode& leaf) { leaves.push_back(&leaf); });
    return leaves;
}

}  // namespace host
