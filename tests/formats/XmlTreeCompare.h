#pragma once
// Parses the same bytes with pugixml and with our tree and walks both side by side: the first
// difference, described, or an empty string when they agree (the parse results, then node by
// node: type, name, value, place in the text, links, attributes in order). The test and the
// corpus check (tools/xml_tree_check.cpp) share it.
#include "host/formats/xml/XmlTree.h"

#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace xmltreecheck {

inline std::string quoted(const char* s)
{
    std::string out = "\"";
    for (; *s && out.size() < 60; ++s)
        out += (*s == '\n') ? std::string("\\n") : std::string(1, *s);
    return out + (*s ? "...\"" : "\"");
}

inline std::string compareNodes(pugi::xml_node p, host::xml::xml_node m)
{
    const std::string at = "node at " + std::to_string(p.offset_debug()) + ": ";
    if (int(p.type()) != int(m.type()))
        return at + "type " + std::to_string(p.type()) + " / " + std::to_string(m.type());
    if (std::strcmp(p.name(), m.name()))
        return at + "name " + quoted(p.name()) + " / " + quoted(m.name());
    if (std::strcmp(p.value(), m.value()))
        return at + "value " + quoted(p.value()) + " / " + quoted(m.value());
    if (p.offset_debug() != m.offset_debug())
        return at + "offset " + std::to_string(p.offset_debug()) + " / " + std::to_string(m.offset_debug());
    if (bool(p.previous_sibling()) != bool(m.previous_sibling()) || bool(p.parent()) != bool(m.parent())
        || p.last_child().offset_debug() != m.last_child().offset_debug())
        return at + "links differ";
    pugi::xml_attribute pa = p.first_attribute();
    host::xml::xml_attribute ma = m.first_attribute();
    for (; pa && ma; pa = pa.next_attribute(), ma = ma.next_attribute()) {
        if (std::strcmp(pa.name(), ma.name()))
            return at + "attribute name " + quoted(pa.name()) + " / " + quoted(ma.name());
        if (std::strcmp(pa.value(), ma.value()))
            return at + "attribute " + pa.name() + " value " + quoted(pa.value()) + " / " + quoted(ma.value());
        if (std::strcmp(p.attribute(pa.name()).value(), m.attribute(ma.name()).value()))
            return at + "attribute " + pa.name() + " found by name differs";
    }
    if (bool(pa) != bool(ma))
        return at + "attribute count differs";
    return {};
}

// Both trees in document order, side by side.
inline std::string compareTrees(const pugi::xml_document& pdoc, const host::xml::xml_document& mdoc)
{
    pugi::xml_node p = pdoc;
    host::xml::xml_node m = mdoc;
    while (p || m) {
        if (bool(p) != bool(m))
            return std::string("one tree ends first, near ") + std::to_string(p ? p.offset_debug() : m.offset_debug());
        if (std::string d = compareNodes(p, m); !d.empty())
            return d;
        if (p.first_child() || m.first_child()) {
            p = p.first_child();
            m = m.first_child();
            continue;
        }
        while (p && !p.next_sibling() && m && !m.next_sibling()) {
            p = p.parent();
            m = m.parent();
        }
        if (!p || !m)
            break;
        if (bool(p.next_sibling()) != bool(m.next_sibling()))
            return "sibling count differs near " + std::to_string(p.offset_debug());
        p = p.next_sibling();
        m = m.next_sibling();
    }
    if (bool(pdoc.document_element()) != bool(mdoc.document_element())
        || pdoc.document_element().offset_debug() != mdoc.document_element().offset_debug())
        return "document elements differ";
    return {};
}

inline std::string compareResults(const pugi::xml_parse_result& pr, const host::xml::xml_parse_result& mr)
{
    if (int(pr.status) != int(mr.status) || pr.offset != mr.offset)
        return std::string("result ") + pr.description() + " at " + std::to_string(pr.offset) + " / " + mr.description()
            + " at " + std::to_string(mr.offset);
    return {};
}

// flags: the reader's, parse_full | parse_ws_pcdata_single, with or without parse_escapes.
// Our tree is read twice: from the copy it makes, and in place in a copy of the bytes, which
// must be as they were once the tree lets them go.
inline std::string compare(const void* data, size_t size, unsigned int flags)
{
    pugi::xml_document pdoc;
    const pugi::xml_parse_result pr = pdoc.load_buffer(data, size, flags, pugi::encoding_auto);
    {
        host::xml::xml_document mdoc;
        const host::xml::xml_parse_result mr = mdoc.load_buffer(data, size, flags, host::xml::encoding_auto);
        if (std::string d = compareResults(pr, mr); !d.empty())
            return d;
        if (pr)
            if (std::string d = compareTrees(pdoc, mdoc); !d.empty())
                return d;
    }
    const char* bytes = static_cast<const char*>(data);
    std::string text(bytes, size);
    text.append(host::xml::kTextPadding - 1, '\0');  // with the string's own zero: the padding
    {
        host::xml::xml_document mdoc;
        const host::xml::xml_parse_result mr =
            mdoc.load_buffer_inplace(text.data(), size, flags, host::xml::encoding_auto);
        if (std::string d = compareResults(pr, mr); !d.empty())
            return "in place: " + d;
        if (pr)
            if (std::string d = compareTrees(pdoc, mdoc); !d.empty())
                return "in place: " + d;
    }
    for (size_t i = 0; i < size; ++i)
        if (text[i] != bytes[i])
            return "in place: the text is not put back as it was, from byte " + std::to_string(i);
    return {};
}

}  // namespace xmltreecheck
