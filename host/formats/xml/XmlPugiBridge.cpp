#include "host/formats/xml/XmlPugiBridge.h"

#include <sstream>
#include <string>

namespace host::svg {

pugi::xml_node appendCopy(pugi::xml_node parent, xml::xml_node node)
{
    // The node types have the same values in both libraries.
    pugi::xml_node copy = parent.append_child(pugi::xml_node_type(node.type()));
    if (!copy)
        return copy;
    if (*node.name())
        copy.set_name(node.name());
    if (*node.value())
        copy.set_value(node.value());
    for (xml::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        copy.append_attribute(a.name()).set_value(a.value());
    for (xml::xml_node c = node.first_child(); c; c = c.next_sibling())
        appendCopy(copy, c);
    return copy;
}

bool loadAsPugixmlDefault(xml::xml_document& doc, const char* text, size_t size)
{
    pugi::xml_document read;
    if (!read.load_buffer(text, size)) {
        doc.reset();
        return false;
    }
    // Written back as UTF-8 with every value escaped, it reads as the same nodes with our
    // tree's flags: there is nothing left for the flags pugixml's defaults leave out.
    std::ostringstream out;
    read.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string utf8 = out.str();
    return bool(
        doc.load_buffer(utf8.data(), utf8.size(), xml::parse_full | xml::parse_ws_pcdata_single, xml::encoding_utf8));
}

}  // namespace host::svg
