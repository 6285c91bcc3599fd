#pragma once
// Walking an element's attributes through pugixml's own node and attribute records, read in
// line: the library's accessors (first_attribute, next_attribute, name, value) are calls into
// the shared library, and the reader asks them for every attribute of every element.
#include <cstdint>
#include <pugixml.hpp>

namespace host::svg {

namespace pugilayout {
// The records as pugixml lays them out (without its compact mode): names and values are
// null when empty.
struct Attribute {
    uintptr_t header;
    char* name;
    char* value;
    Attribute* previousCyclic;
    Attribute* next;
};
struct Node {
    uintptr_t header;
    char* name;
    char* value;
    Node* parent;
    Node* firstChild;
    Node* previousSiblingCyclic;
    Node* nextSibling;
    Attribute* firstAttribute;
};
// Whether the library at hand lays its records out so: checked once against its accessors
// on a small document; the walk goes through the accessors otherwise.
bool holds();
}  // namespace pugilayout

// Calls f(name, value) for each attribute of element in order; both are "" when empty.
template <class F> inline void forEachAttribute(pugi::xml_node element, F&& f)
{
    static const bool direct = pugilayout::holds();
    if (direct) {
        const auto* node = static_cast<const pugilayout::Node*>(static_cast<const void*>(element.internal_object()));
        if (!node)
            return;
        for (const pugilayout::Attribute* a = node->firstAttribute; a; a = a->next)
            f(static_cast<const char*>(a->name ? a->name : ""), static_cast<const char*>(a->value ? a->value : ""));
        return;
    }
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        f(a.name(), a.value());
}

}  // namespace host::svg
