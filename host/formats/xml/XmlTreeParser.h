#pragma once
// The parser behind xml_document::load_buffer: pugixml's parser for UTF-8 text with the
// reader's flags, filling the node and attribute arrays.
#include "host/formats/xml/XmlRecords.h"
#include "host/formats/xml/XmlTextChanges.h"

namespace host::xml::detail {

struct ParseInput {
    char* text;  // its final zero followed by kTextPadding - 1 bytes that may be read; parsed in place
    size_t size;
    bool escapes;  // parse_escapes
    TextChanges* changes;  // told of every byte written into the text
};

// The arrays come from malloc, sized for what the parse used (the caller frees them). On
// status_out_of_memory before the parse began they are null.
struct ParseOutput {
    xml_parse_status status = status_ok;
    ptrdiff_t offset = 0;
    NodeRecord* nodes = nullptr;
    uint32_t nodeCount = 0;  // the document included
    AttributeRecord* attributes = nullptr;
    uint32_t attributeCount = 0;
};

ParseOutput parseText(const ParseInput& in);

}  // namespace host::xml::detail
