#pragma once
// Walking an element's attributes: the reader asks for every attribute of every element, so
// the walk reads the tree's attribute records in line.
#include "host/formats/xml/XmlTree.h"

#include <utility>

namespace host::svg {

// Calls f(name, value) for each attribute of element in order; both are "" when empty.
template <class F> inline void forEachAttribute(xml::xml_node element, F&& f)
{
    element.forEachAttribute(std::forward<F>(f));
}

}  // namespace host::svg
