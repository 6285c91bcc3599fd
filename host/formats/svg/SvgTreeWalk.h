#pragma once
// Walking an XML tree (ours, or pugixml's where a tree is written) in document order without
// recursion.

namespace host::svg {

// The node after n in document order within the tree of root; a null node after the last.
template <class Node> inline Node NextInTree(Node n, Node root)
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
