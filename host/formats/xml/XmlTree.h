#pragma once
// A read-only XML tree laid out compactly, with the handles of pugixml that the reader uses
// (same names, same meaning), so that code written against pugi::xml_node reads this tree
// once the namespace is changed.
//
// Layout: the document parses the bytes in place as pugixml does (names and values are
// zero-terminated there, references decoded, line ends normalised), so every const char*
// handed out is a C string inside them: in a copy it keeps, or in the caller's own bytes,
// which it puts back as they were when it lets them go. Nodes live in one array and
// attributes in another, linked by 32-bit indices; nothing is allocated per node. A handle
// is the tree and an index: cheap to copy, valid while the document is neither reset nor
// loaded again.
//
// Parsing follows pugixml 1.13 for UTF-8 text with the flags the reader uses (parse_full |
// parse_ws_pcdata_single, with or without parse_escapes): the same nodes, values, statuses
// and error offsets.
#include "host/formats/xml/XmlRecords.h"
#include "host/formats/xml/XmlTextChanges.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace host::xml {

enum xml_encoding {
    encoding_auto,
    encoding_utf8,
    encoding_utf16_le,
    encoding_utf16_be,
    encoding_utf16,
    encoding_utf32_le,
    encoding_utf32_be,
    encoding_utf32,
    encoding_wchar,
    encoding_latin1
};

// pugixml's values for its parse flags. The tree parses parse_full | parse_ws_pcdata_single,
// with or without parse_escapes; other sets are refused (status_internal_error).
const unsigned int parse_pi = 0x0001;
const unsigned int parse_comments = 0x0002;
const unsigned int parse_cdata = 0x0004;
const unsigned int parse_ws_pcdata = 0x0008;
const unsigned int parse_escapes = 0x0010;
const unsigned int parse_eol = 0x0020;
const unsigned int parse_wconv_attribute = 0x0040;
const unsigned int parse_declaration = 0x0100;
const unsigned int parse_doctype = 0x0200;
const unsigned int parse_ws_pcdata_single = 0x0400;
const unsigned int parse_default = parse_cdata | parse_escapes | parse_wconv_attribute | parse_eol;
const unsigned int parse_full = parse_default | parse_pi | parse_comments | parse_declaration | parse_doctype;

struct xml_parse_result {
    xml_parse_status status = status_internal_error;
    ptrdiff_t offset = 0;  // where parsing stopped on an error, in bytes from the start of the text
    xml_encoding encoding = encoding_auto;

    explicit operator bool() const { return status == status_ok; }
    const char* description() const;
};

namespace detail {

// A value given by set_value() is kept apart from the text; its record's value is then
// kValueSet | its index in TreeData::values.
constexpr uint32_t kValueSet = 0x80000000u;

// What the handles read: the parsed text, the two arrays and the values set since.
struct TreeData {
    char* text;
    NodeRecord* nodes;
    AttributeRecord* attributes;
    std::vector<std::unique_ptr<char[]>> values;

    const char* valueAt(uint32_t v) const { return v & kValueSet ? values[v & ~kValueSet].get() : text + v; }
    // Keeps a copy of size bytes of value; what the record is to hold.
    uint32_t setValue(const char* value, size_t size);
};

}  // namespace detail

class xml_node;

class xml_attribute {
public:
    xml_attribute() = default;

    explicit operator bool() const { return m_tree; }
    bool operator!() const { return !m_tree; }
    bool operator==(const xml_attribute& o) const { return m_tree == o.m_tree && m_index == o.m_index; }
    bool operator!=(const xml_attribute& o) const { return !(*this == o); }
    bool empty() const { return !m_tree; }

    const char* name() const { return m_tree ? m_tree->text + record().name : ""; }
    const char* value() const { return m_tree ? m_tree->valueAt(record().value) : ""; }
    xml_attribute next_attribute() const
    {
        return m_tree && m_index + 1 < m_end ? xml_attribute(m_tree, m_index + 1, m_end) : xml_attribute();
    }

    // A new value (the tree's one change: declared entities are expanded so). Pointers from
    // value() taken before stay valid.
    bool set_value(const char* value) const;
    bool set_value(const char* value, size_t size) const;

    // As pugixml reads them (strtod / strtol / first character); the default when empty.
    double as_double(double def = 0) const;
    float as_float(float def = 0) const;
    int as_int(int def = 0) const;
    unsigned int as_uint(unsigned int def = 0) const;
    bool as_bool(bool def = false) const;

    // A stable address for this attribute (keys in maps), as pugixml hands out its records.
    const void* internal_object() const { return m_tree ? &record() : nullptr; }
    size_t hash_value() const { return reinterpret_cast<size_t>(internal_object()) / sizeof(detail::AttributeRecord); }

private:
    friend class xml_node;
    xml_attribute(const detail::TreeData* tree, uint32_t index, uint32_t end) : m_tree(tree), m_index(index), m_end(end)
    {
    }
    const detail::AttributeRecord& record() const { return m_tree->attributes[m_index]; }

    const detail::TreeData* m_tree = nullptr;
    uint32_t m_index = 0;
    uint32_t m_end = 0;  // one past the element's last attribute
};

// Ranges for range-for, as pugixml's children() and attributes().
template <class Handle, Handle (Handle::*Next)() const> class xml_range {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Handle;
        using difference_type = ptrdiff_t;
        using pointer = const Handle*;
        using reference = const Handle&;
        iterator() = default;
        explicit iterator(Handle h) : m_h(h) { }
        const Handle& operator*() const { return m_h; }
        const Handle* operator->() const { return &m_h; }
        iterator& operator++()
        {
            m_h = (m_h.*Next)();
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return m_h == o.m_h; }
        bool operator!=(const iterator& o) const { return !(m_h == o.m_h); }

    private:
        Handle m_h;
    };
    explicit xml_range(Handle first) : m_first(first) { }
    iterator begin() const { return iterator(m_first); }
    iterator end() const { return iterator(); }

private:
    Handle m_first;
};

class xml_node {
public:
    xml_node() = default;

    explicit operator bool() const { return m_tree; }
    bool operator!() const { return !m_tree; }
    bool operator==(const xml_node& o) const { return m_tree == o.m_tree && m_index == o.m_index; }
    bool operator!=(const xml_node& o) const { return !(*this == o); }
    // Document order within one tree.
    bool operator<(const xml_node& o) const { return internal_object() < o.internal_object(); }
    bool empty() const { return !m_tree; }

    xml_node_type type() const { return m_tree ? xml_node_type(record().type) : node_null; }
    const char* name() const { return m_tree ? m_tree->text + record().name : ""; }
    const char* value() const { return m_tree ? m_tree->valueAt(record().value) : ""; }

    xml_node parent() const { return m_tree && m_index ? xml_node(m_tree, record().parent) : xml_node(); }
    xml_node first_child() const { return m_tree ? at(record().firstChild) : xml_node(); }
    xml_node last_child() const
    {
        return m_tree && record().firstChild ? xml_node(m_tree, m_tree->nodes[record().firstChild].previousCyclic)
                                             : xml_node();
    }
    xml_node next_sibling() const { return m_tree ? at(record().nextSibling) : xml_node(); }
    xml_node previous_sibling() const
    {
        if (!m_tree || !m_index)
            return {};
        const uint32_t p = record().previousCyclic;
        return m_tree->nodes[p].nextSibling ? xml_node(m_tree, p) : xml_node();
    }
    xml_node root() const { return m_tree ? xml_node(m_tree, 0) : xml_node(); }
    // The first element child of the document.
    xml_node document_element() const;
    // The first child with this name; the value of the first text or CDATA child.
    xml_node child(const char* name) const;
    const char* child_value() const;

    xml_attribute first_attribute() const
    {
        if (!m_tree || !record().attributeCount)
            return {};
        const uint32_t first = record().firstAttribute;
        return xml_attribute(m_tree, first, first + record().attributeCount);
    }
    xml_attribute last_attribute() const;
    // The first attribute with this name (compared as pugixml does, byte for byte).
    xml_attribute attribute(const char* name) const;

    xml_range<xml_node, &xml_node::next_sibling> children() const
    {
        return xml_range<xml_node, &xml_node::next_sibling>(first_child());
    }
    xml_range<xml_attribute, &xml_attribute::next_attribute> attributes() const
    {
        return xml_range<xml_attribute, &xml_attribute::next_attribute>(first_attribute());
    }

    // Calls f(name, value) for each attribute in order, straight from the attribute records
    // (the reader asks for every attribute of every element).
    template <class F> void forEachAttribute(F&& f) const
    {
        if (!m_tree)
            return;
        const detail::NodeRecord& r = record();
        const detail::AttributeRecord* a = m_tree->attributes + r.firstAttribute;
        for (const detail::AttributeRecord* end = a + r.attributeCount; a != end; ++a)
            f(static_cast<const char*>(m_tree->text + a->name), m_tree->valueAt(a->value));
    }

    // A new value for text, CDATA, a comment or a processing instruction (false for other
    // nodes), as for xml_attribute::set_value.
    bool set_value(const char* value) const;
    bool set_value(const char* value, size_t size) const;

    // Where the node is in the text as pugixml reports it: the name of an element, declaration
    // or processing instruction, the value of text, CDATA, a comment or a document type
    // declaration; 0 for the document, -1 for no node.
    ptrdiff_t offset_debug() const;

    // A stable address for this node (keys in maps), as pugixml hands out its records.
    const void* internal_object() const { return m_tree ? &record() : nullptr; }
    size_t hash_value() const { return reinterpret_cast<size_t>(internal_object()) / sizeof(detail::NodeRecord); }

protected:
    xml_node(const detail::TreeData* tree, uint32_t index) : m_tree(tree), m_index(index) { }
    const detail::NodeRecord& record() const { return m_tree->nodes[m_index]; }
    xml_node at(uint32_t index) const { return index ? xml_node(m_tree, index) : xml_node(); }

    const detail::TreeData* m_tree = nullptr;
    uint32_t m_index = 0;
};

// The document: owns the text and the arrays. It is the tree's node 0, as pugixml's document
// is a node. Not copied nor moved (its handles point at it).
class xml_document : public xml_node {
public:
    xml_document();
    ~xml_document();
    xml_document(const xml_document&) = delete;
    xml_document& operator=(const xml_document&) = delete;

    // Parses a copy of contents (UTF-8; with encoding_auto a UTF-8 byte order mark is skipped
    // as pugixml does, and text pugixml would read as another encoding is refused with
    // status_internal_error). Earlier handles are invalid afterwards.
    xml_parse_result load_buffer(const void* contents, size_t size, unsigned int options = parse_default,
                                 xml_encoding encoding = encoding_auto);
    // The same, parsing text itself (no copy of it is made): text[size] is zero and the
    // kTextPadding - 1 bytes after it may be read. Until the document is reset, loaded again
    // or destroyed, the text holds the tree's names and values; then it is put back exactly as
    // it was. Nothing else may change it meanwhile. Latin-1 text is still parsed from a copy.
    xml_parse_result load_buffer_inplace(char* text, size_t size, unsigned int options = parse_default,
                                         xml_encoding encoding = encoding_auto);
    // Back to an empty document (bytes parsed in place put back).
    void reset();

    // Bytes held for the tree: the text, the node and the attribute arrays.
    size_t bytesHeld() const;
    // Where text handed out from the copy (a name, a value read in place) lies in it, which is
    // where it lay in the bytes parsed when they were UTF-8; -1 for text held elsewhere.
    ptrdiff_t offsetOf(const char* text) const
    {
        return text >= m_data.text && text < m_data.text + m_textSize ? text - m_data.text : -1;
    }
    // Whether a value read in place (of size bytes from text) still is the text's own bytes
    // between its quotes, as long, each tab and line end read as a space: false when the
    // parse shortened it (references, a line end of two bytes) or holds it elsewhere.
    bool keptInPlace(const char* text, size_t size) const
    {
        const ptrdiff_t at = offsetOf(text);
        return at >= 0 && m_changes.keptInPlace(size_t(at), size);
    }
    // Whether the tree was parsed in the caller's text, and the text as it was read written
    // into a copy of it (as many bytes, the tree's names and values in them).
    bool heldInPlace() const { return m_borrowed; }
    void putBack(char* copy) const { m_changes.restore(copy, m_textSize); }
    size_t nodeCount() const { return m_nodeCount; }
    size_t attributeCount() const { return m_attributeCount; }

private:
    xml_parse_result load(char* contents, size_t size, unsigned int options, xml_encoding encoding, bool inPlace);

    detail::TreeData m_data{};
    detail::TextChanges m_changes;  // what the parse wrote into the text
    bool m_borrowed = false;  // the text is the caller's
    size_t m_textSize = 0;
    size_t m_nodeCount = 0;
    size_t m_attributeCount = 0;
};

}  // namespace host::xml
