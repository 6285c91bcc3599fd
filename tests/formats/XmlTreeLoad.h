#pragma once
// Loading a small piece of XML into our tree with the reader's flags, for tests that hand
// elements to the reader's parts.
#include "host/formats/xml/XmlTree.h"

#include <string_view>

inline bool loadXml(host::xml::xml_document& doc, std::string_view text)
{
    return bool(doc.load_buffer(text.data(), text.size(), host::xml::parse_full | host::xml::parse_ws_pcdata_single,
                                host::xml::encoding_utf8));
}
