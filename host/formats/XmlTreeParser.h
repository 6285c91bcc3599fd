#pragma once
// The parser behind xml_document::load_buffer: pugixml's parser for UTF-8 text with the
// reader's flags, writing into arrays sized beforehand.
#include "host/formats/XmlTree.h"

namespace host::xml::detail {

// Zero bytes after the text: the parser reads 16 bytes at a time up to its final zero.
constexpr size_t kTextPadding = 16;

struct ParseInput {
    char* text;  // followed by kTextPadding zero bytes; parsed in place
    size_t size;
    NodeRecord* nodes;  // room for every node the text can hold (see the bounds in XmlTree.cpp)
    AttributeRecord* attributes;
    bool escapes;  // parse_escapes
};

struct ParseOutput {
    xml_parse_status status = status_ok;
    ptrdiff_t offset = 0;
    uint32_t nodes = 0;  // used, the document included
    uint32_t attributes = 0;
};

ParseOutput parseText(const ParseInput& in);

}  // namespace host::xml::detail
