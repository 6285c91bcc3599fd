/*
 * Loads text into a read-only tree of node and attribute records and answers handle queries over
 * it as pugixml does. load checks the options and encoding and picks the text to parse: the
 * caller's bytes in place, a zero-padded copy, or Latin-1 widened to UTF-8. It then runs
 * parseText, trims the arrays and reports status the way pugixml would. reset gives a borrowed
 * text back through the recorded changes and frees owned memory. Values set afterwards are held as
 * separate copies and marked with kValueSet in the record.
 */
#include "host/formats/xml/XmlTree.h"

#include "host/formats/xml/XmlTreeParser.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace host::xml {

namespace {

// The tree of an empty document: node 0 alone, names and values at a zero byte.
char gEmptyText[1] = {0};
// Node 0 is of document type with every link 0, so it has no children or attributes.
detail::NodeRecord gEmptyNodes[1] = {{0, 0, 0, 0, 0, 0, 0, 0, node_document}};

// The size is checked before any byte is read, so short buffers never overrun.
bool bytesAt(const unsigned char* d, size_t size, std::initializer_list<int> bytes)
{
    if (size < bytes.size())
        return false;
    for (int b : bytes)
        if (*d++ != b)
            return false;
    return true;
}

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isSymbol(unsigned char c)
{
    // Bytes of 128 and up count as name characters, so UTF-8 encoding names pass through.
    return c >= 128 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
        || c == ':' || c == '-' || c == '.';
}

// The encoding an XML declaration at the start names, as pugixml finds it: the first "en"
// before any '?' must begin encoding = 'name'.
bool declaredEncoding(const unsigned char* d, size_t size, const unsigned char*& name, size_t& length)
{
    if (size < 6 || !bytesAt(d, size, {'<', '?', 'x', 'm', 'l'}) || !isSpace(d[5]))
        return false;
    // The scan stops at the first '?', the end of the declaration. "version" holds no "en", so the
    // first one normally begins "encoding"; if it does not, there is no answer.
    for (size_t i = 6; i + 1 < size; ++i) {
        if (d[i] == '?')
            return false;
        if (d[i] != 'e' || d[i + 1] != 'n')
            continue;
        size_t at = i;
        const auto take = [&](unsigned char c) { return at < size && d[at] == c ? (++at, true) : false; };
        for (const char* w = "encoding"; *w; ++w)
            if (!take(static_cast<unsigned char>(*w)))
                return false;
        while (at < size && isSpace(d[at]))
            ++at;
        if (!take('='))
            return false;
        while (at < size && isSpace(d[at]))
            ++at;
        // A quote that is not '"' is taken to be '\'', so any other byte makes take fail.
        const unsigned char quote = at < size && d[at] == '"' ? '"' : '\'';
        if (!take(quote))
            return false;
        const size_t start = at;
        while (at < size && isSymbol(d[at]))
            ++at;
        name = d + start;
        length = at - start;
        return take(quote);
    }
    return false;
}

// What pugixml's encoding_auto takes the text for: UTF-16/32 by byte order marks or by the
// zero bytes around the first '<', Latin-1 by the declaration, UTF-8 otherwise.
xml_encoding guessEncoding(const unsigned char* d, size_t size)
{
    if (size < 4)
        return encoding_utf8;
    // The 32-bit checks come first because FF FE 00 00 would also match the UTF-16LE mark below.
    if (bytesAt(d, size, {0, 0, 0xFE, 0xFF}) || (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0x3C))
        return encoding_utf32_be;
    if (bytesAt(d, size, {0xFF, 0xFE, 0, 0}) || (d[0] == 0x3C && d[1] == 0 && d[2] == 0 && d[3] == 0))
        return encoding_utf32_le;
    if (bytesAt(d, size, {0xFE, 0xFF}) || (d[0] == 0 && d[1] == 0x3C))
        return encoding_utf16_be;
    if (bytesAt(d, size, {0xFF, 0xFE}) || (d[0] == 0x3C && d[1] == 0))
        return encoding_utf16_le;
    const unsigned char* name = nullptr;
    size_t n = 0;
    if (!declaredEncoding(d, size, name, n))
        return encoding_utf8;
    // Letters in any case, the rest as written.
    const auto named = [&](const char* want) {
        if (std::strlen(want) != n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if ((want[i] >= 'a' && want[i] <= 'z' ? (name[i] | ' ') : name[i]) != static_cast<unsigned char>(want[i]))
                return false;
        return true;
    };
    return named("iso-8859-1") || named("latin1") ? encoding_latin1 : encoding_utf8;
}

// Latin-1 bytes as UTF-8, followed by kTextPadding zero bytes, in memory from malloc; null
// when out of it.
char* latin1ToUtf8(const unsigned char* in, size_t size, size_t& outSize)
{
    // Each byte of 0x80 or more becomes two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9. So the output is
    // size plus that count.
    size_t high = 0;
    for (size_t i = 0; i < size; ++i)
        high += in[i] >= 0x80;
    outSize = size + high;
    auto* out = static_cast<unsigned char*>(std::malloc(outSize + kTextPadding));
    if (!out)
        return nullptr;
    unsigned char* o = out;
    for (size_t i = 0; i < size; ++i) {
        if (in[i] < 0x80) {
            *o++ = in[i];
        } else {
            *o++ = static_cast<unsigned char>(0xC0 | (in[i] >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (in[i] & 0x3F));
        }
    }
    // The zero padding lets the parser read 16 bytes at a time past the end.
    std::memset(o, 0, kTextPadding);
    return reinterpret_cast<char*>(out);
}

// The encoding defaults to UTF-8; load overwrites it with the one it read.
xml_parse_result result(xml_parse_status status, ptrdiff_t offset = 0)
{
    xml_parse_result r;
    r.status = status;
    r.offset = offset;
    r.encoding = encoding_utf8;
    return r;
}

}  // namespace

const char* xml_parse_result::description() const
{
    switch (status) {
    case status_ok: return "No error";
    case status_file_not_found: return "File was not found";
    case status_io_error: return "Error reading from file/stream";
    case status_out_of_memory: return "Could not allocate memory";
    case status_internal_error: return "Internal error occurred";
    case status_unrecognized_tag: return "Could not determine tag type";
    case status_bad_pi: return "Error parsing document declaration/processing instruction";
    case status_bad_comment: return "Error parsing comment";
    case status_bad_cdata: return "Error parsing CDATA section";
    case status_bad_doctype: return "Error parsing document type declaration";
    case status_bad_pcdata: return "Error parsing PCDATA section";
    case status_bad_start_element: return "Error parsing start element tag";
    case status_bad_attribute: return "Error parsing element attribute";
    case status_bad_end_element: return "Error parsing end element tag";
    case status_end_element_mismatch: return "Start-end tags mismatch";
    case status_append_invalid_root: return "Unable to append nodes: root is not an element or document";
    case status_no_document_element: return "No document element found";
    }
    return "Unknown error";
}

uint32_t detail::TreeData::setValue(const char* value, size_t size)
{
    // The copy ends in a zero and is owned by values. The returned index carries kValueSet, so it
    // cannot be taken for an offset into the text.
    auto copy = std::make_unique<char[]>(size + 1);
    std::memcpy(copy.get(), value, size);
    copy[size] = 0;
    values.push_back(std::move(copy));
    return kValueSet | uint32_t(values.size() - 1);
}

// The records belong to the document the handle came from; handles are views, so setting a
// value writes through them as pugixml's handles do.
bool xml_attribute::set_value(const char* value) const
{
    return set_value(value, std::strlen(value));
}

bool xml_attribute::set_value(const char* value, size_t size) const
{
    if (!m_tree)
        return false;
    auto* tree = const_cast<detail::TreeData*>(m_tree);
    tree->attributes[m_index].value = tree->setValue(value, size);
    return true;
}

bool xml_node::set_value(const char* value) const
{
    return set_value(value, std::strlen(value));
}

bool xml_node::set_value(const char* value, size_t size) const
{
    const xml_node_type t = type();
    // Only text, CDATA, comment and PI nodes take a value; elements and the rest refuse it, as in
    // pugixml.
    if (t != node_pcdata && t != node_cdata && t != node_comment && t != node_pi)
        return false;
    auto* tree = const_cast<detail::TreeData*>(m_tree);
    tree->nodes[m_index].value = tree->setValue(value, size);
    return true;
}

double xml_attribute::as_double(double def) const
{
    const char* v = value();
    // An empty value gives def; otherwise strtod reads the leading number, or 0 when there is
    // none.
    return *v ? std::strtod(v, nullptr) : def;
}

xml_node xml_node::document_element() const
{
    if (!m_tree)
        return {};
    // Comments, PIs and other top-level nodes are skipped; the first element child of node 0 is
    // the document element.
    for (xml_node n = root().first_child(); n; n = n.next_sibling())
        if (n.type() == node_element)
            return n;
    return {};
}

xml_node xml_node::child(const char* name) const
{
    for (xml_node n = first_child(); n; n = n.next_sibling())
        if ((n.type() == node_element || n.type() == node_pi || n.type() == node_declaration)
            && !std::strcmp(n.name(), name))
            return n;
    return {};
}

const char* xml_node::child_value() const
{
    // This returns the value of the first text or CDATA child, or "" when there is none.
    for (xml_node n = first_child(); n; n = n.next_sibling())
        if (n.type() == node_pcdata || n.type() == node_cdata)
            return n.value();
    return "";
}

xml_attribute xml_node::last_attribute() const
{
    if (!m_tree || !record().attributeCount)
        return {};
    // A node's attributes are contiguous, so the last is at first + count − 1; end is passed so
    // the handle knows where the run stops.
    const uint32_t end = record().firstAttribute + record().attributeCount;
    return xml_attribute(m_tree, end - 1, end);
}

xml_attribute xml_node::attribute(const char* name) const
{
    if (!m_tree)
        return {};
    const detail::NodeRecord& r = record();
    const uint32_t end = r.firstAttribute + r.attributeCount;
    for (uint32_t i = r.firstAttribute; i < end; ++i)
        if (!std::strcmp(m_tree->text + m_tree->attributes[i].name, name))
            return xml_attribute(m_tree, i, end);
    return {};
}

ptrdiff_t xml_node::offset_debug() const
{
    if (!m_tree)
        return -1;
    switch (type()) {
    case node_document: return 0;
    case node_element:
    case node_declaration:
    // This is the offset of the name in the text, which lies inside the tag.
    case node_pi: return record().name;
    case node_pcdata:
    case node_cdata:
    case node_comment:
    // A value set after loading has no place in the text, so the answer is -1.
    case node_doctype: return record().value & detail::kValueSet ? ptrdiff_t(-1) : ptrdiff_t(record().value);
    default: return -1;
    }
}

xml_document::xml_document()
{
    // The document is its own root handle: node 0 of its own data.
    m_tree = &m_data;
    m_index = 0;
    reset();
}

xml_document::~xml_document()
{
    reset();
}

void xml_document::reset()
{
    // The static empty tree is never freed.
    if (m_data.text != gEmptyText) {
        // A borrowed text belongs to the caller, so it is put back byte for byte instead of being
        // freed.
        if (m_borrowed)
            m_changes.restore(m_data.text, m_textSize);
        else
            std::free(m_data.text);
        std::free(m_data.nodes);
        std::free(m_data.attributes);
    }
    m_changes.clear();
    m_borrowed = false;
    m_data.values.clear();
    m_data.text = gEmptyText;
    m_data.nodes = gEmptyNodes;
    m_data.attributes = nullptr;
    m_textSize = 0;
    m_nodeCount = 1;
    m_attributeCount = 0;
}

size_t xml_document::bytesHeld() const
{
    if (m_data.text == gEmptyText)
        return 0;
    // A borrowed text is not counted, since the caller holds it.
    return (m_borrowed ? 0 : m_textSize + kTextPadding) + m_nodeCount * sizeof(detail::NodeRecord)
        + m_attributeCount * sizeof(detail::AttributeRecord) + m_changes.bytesHeld();
}

xml_parse_result xml_document::load_buffer(const void* contents, size_t size, unsigned int options,
                                           xml_encoding encoding)
{
    // The cast does not lead to writing into contents: with inPlace false the text is always
    // copied or converted first.
    return load(static_cast<char*>(const_cast<void*>(contents)), size, options, encoding, false);
}

xml_parse_result xml_document::load_buffer_inplace(char* text, size_t size, unsigned int options, xml_encoding encoding)
{
    return load(text, size, options, encoding, true);
}

xml_parse_result xml_document::load(char* contents, size_t size, unsigned int options, xml_encoding encoding,
                                    bool inPlace)
{
    reset();
    const unsigned int reader = parse_full | parse_ws_pcdata_single;
    // Only this one option set is accepted, with or without parse_escapes. Any encoding other than
    // auto or UTF-8 is refused as an internal error.
    if ((options | parse_escapes) != reader || (encoding != encoding_auto && encoding != encoding_utf8))
        return result(status_internal_error);
    if (!contents && size)
        return result(status_io_error);
    const auto* bytes = reinterpret_cast<const unsigned char*>(contents);
    const xml_encoding read = encoding == encoding_auto ? guessEncoding(bytes, size) : encoding_utf8;
    // UTF-16 and UTF-32 are recognised and reported in the result, but not parsed.
    if (read != encoding_utf8 && read != encoding_latin1) {
        xml_parse_result r = result(status_internal_error);
        r.encoding = read;
        return r;
    }
    // 32-bit offsets.
    if (size >= (size_t(1) << 31))
        return result(status_out_of_memory);

    // The text itself, or a copy parsed in place (Latin-1 text as UTF-8, as pugixml converts it).
    char* text = nullptr;
    // Only UTF-8 is parsed in the caller's bytes. Latin-1 must grow, and null contents with size 0
    // take the copy path, which allocates just the padding.
    const bool borrowed = inPlace && read == encoding_utf8 && contents;
    if (borrowed) {
        text = contents;
    } else if (read == encoding_latin1) {
        // size becomes the length of the UTF-8 text from here on.
        text = latin1ToUtf8(bytes, size, size);
    } else {
        text = static_cast<char*>(std::malloc(size + kTextPadding));
        // The copy is skipped for size 0, where contents may be null.
        if (text && size)
            std::memcpy(text, contents, size);
        if (text)
            std::memset(text + size, 0, kTextPadding);
    }
    if (!text)
        return result(status_out_of_memory);

    const detail::ParseOutput out = detail::parseText({text, size, (options & parse_escapes) != 0, &m_changes});
    // No nodes means parsing ran out of memory. The text is put back or freed and the changes are
    // dropped, so the next reset neither replays nor frees anything twice.
    if (!out.nodes) {
        if (borrowed)
            m_changes.restore(text, size);
        else
            std::free(text);
        m_changes.clear();
        return result(status_out_of_memory);
    }
    // Hand back the room the text did not need (in place: shrinking moves nothing).
    detail::NodeRecord* nodes = out.nodes;
    detail::AttributeRecord* attributes = out.attributes;
    // If a shrinking realloc fails, the larger block is kept; the tree is still valid.
    if (void* fit = std::realloc(nodes, out.nodeCount * sizeof(detail::NodeRecord)))
        nodes = static_cast<detail::NodeRecord*>(fit);
    // At least one record is asked for, so realloc is never given zero bytes.
    if (void* fit =
            std::realloc(attributes, (out.attributeCount ? out.attributeCount : 1) * sizeof(detail::AttributeRecord)))
        attributes = static_cast<detail::AttributeRecord*>(fit);
    m_data.text = text;
    m_data.nodes = nodes;
    m_data.attributes = attributes;
    m_textSize = size;
    m_borrowed = borrowed;
    m_nodeCount = out.nodeCount;
    m_attributeCount = out.attributeCount;

    // What pugixml's parse() reports around its tree walk: an error found at the final zero
    // is put on the byte before; a tree without an element is an error at the end.
    xml_parse_result r = result(out.status, out.offset);
    if (out.status != status_ok) {
        // For a 100-byte text, an error reported at offset 100 (the final zero) becomes 99.
        if (r.offset > 0 && size_t(r.offset) == size)
            --r.offset;
    } else if (!document_element()) {
        // A parse that succeeds but holds no element is still an error, reported at offset size.
        r = result(status_no_document_element, ptrdiff_t(size));
    }
    r.encoding = read;
    return r;
}

}  // namespace host::xml
