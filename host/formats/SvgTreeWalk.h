#pragma once
// Walking a pugixml tree in document order without recursion.
#include <pugixml.hpp>

namespace host::svg {

// The node after n in document order within the tree of root; a null node after the last.
inline pugi::xml_node NextInTree(pugi::xml_node n, pugi::xml_node root)
{
    if (n.first_child())
        return n.first_child();
    while (n && n != root && !n.next_sibling())
        n = n.parent();
    if (!n || n == root)
        return {};
    return n.next_sibling();
}

}  // namespace host::svg
