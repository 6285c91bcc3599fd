#pragma once
// What the parser writes and the tree reads: the kinds of node, the statuses of a parse
// (pugixml's names and values), and the records of nodes and attributes the two arrays hold.
#include <cstddef>
#include <cstdint>

namespace host::xml {

enum xml_node_type {
    node_null,
    node_document,
    node_element,
    node_pcdata,
    node_cdata,
    node_comment,
    node_pi,
    node_declaration,
    node_doctype
};

enum xml_parse_status {
    status_ok = 0,
    status_file_not_found,
    status_io_error,
    status_out_of_memory,
    status_internal_error,
    status_unrecognized_tag,
    status_bad_pi,
    status_bad_comment,
    status_bad_cdata,
    status_bad_doctype,
    status_bad_pcdata,
    status_bad_start_element,
    status_bad_attribute,
    status_bad_end_element,
    status_end_element_mismatch,
    status_append_invalid_root,
    status_no_document_element
};

// Bytes after a text's final zero that the parser may read (16 at a time).
constexpr size_t kTextPadding = 16;

namespace detail {

// A node: where its name and value are in the text (the text's final zero when it has
// none), its links (0 is the document, which is nobody's child or sibling, so 0 means none),
// and its attributes, which lie one after another.
struct NodeRecord {
    uint32_t name;
    uint32_t value;
    uint32_t parent;
    uint32_t firstChild;
    uint32_t nextSibling;
    uint32_t previousCyclic;  // the previous sibling; for a first child, the last child
    uint32_t firstAttribute;
    uint32_t attributeCount : 28;
    uint32_t type : 4;
};
static_assert(sizeof(NodeRecord) == 32);

struct AttributeRecord {
    uint32_t name;
    uint32_t value;
};

}  // namespace detail

}  // namespace host::xml
