#include "host/formats/SvgAttributeWalk.h"

#include <string_view>

namespace host::svg::pugilayout {

bool holds()
{
    pugi::xml_document doc;
    // (an attribute with an empty value: pugixml may keep its value null or "")
    if (!doc.load_string("<e a=\"1\" bc=\"\" d=\"23\"/>"))
        return false;
    const pugi::xml_node e = doc.first_child();
    const auto* node = static_cast<const Node*>(static_cast<const void*>(e.internal_object()));
    if (!node || node->name != e.name() || node->nextSibling || node->firstChild)
        return false;
    const Attribute* mine = node->firstAttribute;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute(), mine = mine->next) {
        // Only a record the library itself hands out is read: under another layout the
        // pointer taken from the node may point anywhere.
        if (!mine || static_cast<const void*>(mine) != static_cast<const void*>(a.internal_object()))
            return false;
        const char* name = mine->name ? mine->name : "";
        const char* value = mine->value ? mine->value : "";
        if (std::string_view(name) != a.name() || std::string_view(value) != a.value()
            || (*a.name() && name != a.name()) || (*a.value() && value != a.value()))
            return false;
    }
    return mine == nullptr;
}

}  // namespace host::svg::pugilayout
