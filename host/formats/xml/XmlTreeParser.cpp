// pugixml's parser (1.13) for UTF-8 text with parse_full | parse_ws_pcdata_single, with or
// without parse_escapes, step by step, so that the tree, the statuses and the error offsets
// are the same. The text ends in a zero byte that belongs to it (pugixml's load_buffer
// parses such a copy too), so the cases pugixml keeps for text whose last byte was cut off
// never arise here. Every byte written into the text is noted first, so that the text can be
// put back as it was.
#include "host/formats/xml/XmlTreeParser.h"

#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::xml::detail {

namespace {

// Character classes, as pugixml's table has them.
enum : unsigned char {
    ctPcdata = 1,  // \0, &, \r, <
    ctAttr = 2,  // \0, &, \r, ', "
    ctAttrWs = 4,  // \0, &, \r, ', ", \n, tab
    ctSpace = 8,  // \r, \n, space, tab
    ctCdata = 16,  // \0, ], >, \r
    ctComment = 32,  // \0, -, >, \r
    ctSymbol = 64,  // bytes >= 128, a-z, A-Z, 0-9, _, :, -, .
    ctStartSymbol = 128  // bytes >= 128, a-z, A-Z, _, :
};

struct CharTable {
    unsigned char c[256];
    constexpr CharTable() : c{}
    {
        c[0] = ctPcdata | ctAttr | ctAttrWs | ctCdata | ctComment;
        c['\t'] = ctAttrWs | ctSpace;
        c['\n'] = ctAttrWs | ctSpace;
        c['\r'] = ctPcdata | ctAttr | ctAttrWs | ctSpace | ctCdata | ctComment;
        c[' '] = ctSpace;
        c['"'] = ctAttr | ctAttrWs;
        c['&'] = ctPcdata | ctAttr | ctAttrWs;
        c['\''] = ctAttr | ctAttrWs;
        c['-'] = ctComment | ctSymbol;
        c['.'] = ctSymbol;
        for (int d = '0'; d <= '9'; ++d)
            c[d] = ctSymbol;
        c[':'] = ctSymbol | ctStartSymbol;
        c['<'] = ctPcdata;
        c['>'] = ctCdata | ctComment;
        for (int l = 'A'; l <= 'Z'; ++l)
            c[l] = ctSymbol | ctStartSymbol;
        c[']'] = ctCdata;
        c['_'] = ctSymbol | ctStartSymbol;
        for (int l = 'a'; l <= 'z'; ++l)
            c[l] = ctSymbol | ctStartSymbol;
        for (int b = 128; b < 256; ++b)
            c[b] = ctSymbol | ctStartSymbol;
    }
};
constexpr CharTable kChars;

inline bool is(char ch, unsigned char cls)
{
    return kChars.c[static_cast<unsigned char>(ch)] & cls;
}

// Long attribute values (path data) and text are skipped 16 bytes at a time up to the first
// byte that needs a look; reading ahead is safe up to the padding after the final zero.
#if defined(__SSE2__)
inline unsigned firstOf(__m128i hits)
{
    return unsigned(_mm_movemask_epi8(hits));
}

// To the first byte of an attribute value in the class ctAttrWs, or below 14 (the bytes
// 1-8, 11 and 12 stop the skip too: the caller steps over them).
inline char* skipAttributeRun(char* s)
{
    const __m128i low = _mm_set1_epi8(13), quot = _mm_set1_epi8('"'), apos = _mm_set1_epi8('\''),
                  amp = _mm_set1_epi8('&');
    for (;; s += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, low), v), _mm_cmpeq_epi8(v, quot)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, apos), _mm_cmpeq_epi8(v, amp)));
        if (const unsigned m = firstOf(hits))
            return s + __builtin_ctz(m);
    }
}

// To the first byte of text in the class ctPcdata.
inline char* skipPcdataRun(char* s)
{
    const __m128i zero = _mm_setzero_si128(), cr = _mm_set1_epi8('\r'), lt = _mm_set1_epi8('<'),
                  amp = _mm_set1_epi8('&');
    for (;; s += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, cr)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
        if (const unsigned m = firstOf(hits))
            return s + __builtin_ctz(m);
    }
}
#else
inline char* skipAttributeRun(char* s)
{
    while (!is(*s, ctAttrWs))
        ++s;
    return s;
}

inline char* skipPcdataRun(char* s)
{
    while (!is(*s, ctPcdata))
        ++s;
    return s;
}
#endif

// Text shortened in place as references and CR LF pairs are read: bytes already read move
// back over the gaps left so far, lazily, as pugixml's gap does.
struct Gap {
    char* end = nullptr;
    size_t size = 0;

    // A new gap of count bytes at s; s moves past it.
    void push(char*& s, size_t count)
    {
        if (end)
            std::memmove(end - size, end, size_t(s - end));
        s += count;
        end = s;
        size += count;
    }
    // Closes every gap; the end of the shortened text.
    char* flush(char* s)
    {
        if (!end)
            return s;
        std::memmove(end - size, end, size_t(s - end));
        return s - size;
    }
};

char* writeUtf8(char* s, uint32_t ch)
{
    auto* r = reinterpret_cast<unsigned char*>(s);
    if (ch < 0x80) {
        r[0] = static_cast<unsigned char>(ch);
        return s + 1;
    }
    if (ch < 0x800) {
        r[0] = static_cast<unsigned char>(0xC0 | (ch >> 6));
        r[1] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
        return s + 2;
    }
    if (ch < 0x10000) {
        r[0] = static_cast<unsigned char>(0xE0 | (ch >> 12));
        r[1] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
        r[2] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
        return s + 3;
    }
    r[0] = static_cast<unsigned char>(0xF0 | (ch >> 18));
    r[1] = static_cast<unsigned char>(0x80 | ((ch >> 12) & 0x3F));
    r[2] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
    r[3] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    return s + 4;
}

// The text being parsed and the notes of what is written into it.
struct Writes {
    const char* text;
    const char* end;  // the final zero
    TextChanges& changes;

    // Notes that the bytes from first to the first stop byte after it (or the end) are about
    // to be rewritten.
    void rewriting(const char* first, char stop) const
    {
        const void* at = std::memchr(first, stop, size_t(end - first));
        changes.rewritten(text, first, at ? static_cast<const char*>(at) : end);
    }
    // Writes the zero that ends a name or value read unchanged.
    void zero(char* p) const
    {
        changes.zeroed(text, p);
        *p = 0;
    }
    // Writes the zero that ends a text, inside the bytes noted as rewritten when it was.
    void endText(char* p, bool rewritten) const
    {
        if (rewritten)
            *p = 0;
        else
            zero(p);
    }
};

// Replaces the reference at s ('&') by its character when it is a predefined or character
// reference; returns where reading goes on (after it, or where it stopped looking like one).
char* decodeReference(char* s, Gap& g)
{
    char* e = s + 1;
    const auto replaceBy = [&](char c) {
        *s++ = c;
        ++e;
        g.push(s, size_t(e - s));
        return e;
    };
    switch (*e) {
    case '#': {
        uint32_t code = 0;
        if (e[1] == 'x') {
            e += 2;
            char ch = *e;
            if (ch == ';')
                return e;
            for (;;) {
                if (static_cast<unsigned>(ch - '0') <= 9)
                    code = 16 * code + uint32_t(ch - '0');
                else if (static_cast<unsigned>((ch | ' ') - 'a') <= 5)
                    code = 16 * code + uint32_t((ch | ' ') - 'a' + 10);
                else if (ch == ';')
                    break;
                else
                    return e;
                ch = *++e;
            }
        } else {
            char ch = *++e;
            if (ch == ';')
                return e;
            for (;;) {
                if (static_cast<unsigned>(ch - '0') <= 9)
                    code = 10 * code + uint32_t(ch - '0');
                else if (ch == ';')
                    break;
                else
                    return e;
                ch = *++e;
            }
        }
        ++e;
        s = writeUtf8(s, code);
        g.push(s, size_t(e - s));
        return e;
    }
    case 'a':
        ++e;
        if (*e == 'm') {
            if (*++e == 'p' && *++e == ';')
                return replaceBy('&');
        } else if (*e == 'p') {
            if (*++e == 'o' && *++e == 's' && *++e == ';')
                return replaceBy('\'');
        }
        break;
    case 'g':
        if (*++e == 't' && *++e == ';')
            return replaceBy('>');
        break;
    case 'l':
        if (*++e == 't' && *++e == ';')
            return replaceBy('<');
        break;
    case 'q':
        if (*++e == 'u' && *++e == 'o' && *++e == 't' && *++e == ';')
            return replaceBy('"');
        break;
    default: break;
    }
    return e;
}

// Text up to the next '<' (consumed) or the end; returns where reading goes on.
template <bool Escapes> char* readPcdata(char* s, const Writes& w)
{
    Gap g;
    bool rewriting = false;  // the rest of the text up to its '<' is noted
    for (;;) {
        s = skipPcdataRun(s);
        if (*s == '<' || *s == 0) {
            char* next = *s ? s + 1 : s;  // after the '<'; at the end, the end
            w.endText(g.flush(s), rewriting);
            return next;
        }
        if (!rewriting && (*s == '\r' || (Escapes && *s == '&'))) {
            w.rewriting(s, '<');
            rewriting = true;
        }
        if (*s == '\r') {
            *s++ = '\n';
            if (*s == '\n')
                g.push(s, 1);
        } else if (Escapes && *s == '&') {
            s = decodeReference(s, g);
        } else {
            ++s;
        }
    }
}

// An attribute value up to its closing quote; null at the end of the text. Tabs and line
// ends become spaces (CR LF one space).
template <bool Escapes> char* readAttribute(char* s, char quote, const Writes& w)
{
    // Most values hold nothing to replace: no gap to keep then.
    s = skipAttributeRun(s);
    if (*s == quote) {
        w.zero(s);
        return s + 1;
    }
    w.rewriting(s, quote);
    Gap g;
    for (;;) {
        s = skipAttributeRun(s);
        if (*s == quote) {
            *g.flush(s) = 0;
            return s + 1;
        }
        if (is(*s, ctSpace)) {
            if (*s == '\r') {
                *s++ = ' ';
                if (*s == '\n')
                    g.push(s, 1);
            } else {
                *s++ = ' ';
            }
        } else if (Escapes && *s == '&') {
            s = decodeReference(s, g);
        } else if (*s == 0) {
            return nullptr;
        } else {
            ++s;
        }
    }
}

// Text up to a closing mark of two bytes and '>' (a comment's "-->", CDATA's "]]>"), its line
// ends made '\n' in place; returns where the mark begins (null at the end of the text). kind
// is the byte class that stops the scan: '\0', '\r', the mark's first byte and '>'.
template <char First, char Second> char* readUntilMark(char* s, unsigned char kind, const Writes& w)
{
    Gap g;
    bool rewriting = false;  // the rest of the text up to its mark is noted
    for (;;) {
        while (!is(*s, kind))
            ++s;
        if (*s == '\r' && !rewriting) {
            const char* mark = s;
            while (mark < w.end && !(mark[0] == First && mark[1] == Second && mark[2] == '>'))
                ++mark;
            w.changes.rewritten(w.text, s, mark);
            rewriting = true;
        }
        if (*s == '\r') {
            *s++ = '\n';
            if (*s == '\n')
                g.push(s, 1);
        } else if (s[0] == First && s[1] == Second && s[2] == '>') {
            w.endText(g.flush(s), rewriting);
            return s;
        } else if (*s == 0) {
            return nullptr;
        } else {
            ++s;
        }
    }
}

// A comment's content; returns what follows its "-->".
char* readComment(char* s, const Writes& w)
{
    char* mark = readUntilMark<'-', '-'>(s, ctComment, w);
    return mark ? mark + 3 : nullptr;
}

// CDATA content; returns the second ']' of the closing "]]>".
char* readCdata(char* s, const Writes& w)
{
    char* mark = readUntilMark<']', ']'>(s, ctCdata, w);
    return mark ? mark + 1 : nullptr;
}

inline void skipSpace(char*& s)
{
    while (is(*s, ctSpace))
        ++s;
}

// To the first byte after a run of name characters (four at a time, as pugixml does).
inline char* skipSymbols(char* s)
{
    for (;; s += 4) {
        if (!is(s[0], ctSymbol))
            return s;
        if (!is(s[1], ctSymbol))
            return s + 1;
        if (!is(s[2], ctSymbol))
            return s + 2;
        if (!is(s[3], ctSymbol))
            return s + 3;
    }
}

// Room for more records: the arrays start at a guess from the text's size and double.
template <class T> bool grow(T*& array, uint32_t& capacity)
{
    const uint64_t more = uint64_t(capacity) * 2 + 16;
    if (more > UINT32_MAX)
        return false;
    void* bigger = std::realloc(array, size_t(more) * sizeof(T));
    if (!bigger)
        return false;
    array = static_cast<T*>(bigger);
    capacity = uint32_t(more);
    return true;
}

class Parser {
public:
    explicit Parser(const ParseInput& in)
        : m_text(in.text)
        , m_none(uint32_t(in.size))
        , m_writes{in.text, in.text + in.size, *in.changes}
        // Guesses that fit drawings (about one node per 60 bytes, one attribute per 12);
        // room never written to costs no memory, and the arrays are cut to size at the end.
        , m_nodeCapacity(uint32_t(in.size / 48 + 16))
        , m_attributeCapacity(uint32_t(in.size / 10 + 16))
    {
        m_nodes = static_cast<NodeRecord*>(std::malloc(m_nodeCapacity * sizeof(NodeRecord)));
        m_attributes = static_cast<AttributeRecord*>(std::malloc(m_attributeCapacity * sizeof(AttributeRecord)));
        if (!m_nodes || !m_attributes) {
            std::free(m_nodes);
            std::free(m_attributes);
            m_nodes = nullptr;
            m_attributes = nullptr;
            m_status = status_out_of_memory;
            return;
        }
        m_nodes[0] = NodeRecord{m_none, m_none, 0, 0, 0, 0, 0, 0, node_document};
        m_nodeCount = 1;
    }

    bool ready() const { return m_nodes; }
    void outOfMemory() { m_status = status_out_of_memory; }
    template <bool Escapes> void parseTree(char* s);

    ParseOutput output() const
    {
        ParseOutput out;
        out.status = m_status;
        out.offset = m_error ? m_error - m_text : 0;
        out.nodes = m_nodes;
        out.nodeCount = m_nodeCount;
        out.attributes = m_attributes;
        out.attributeCount = m_attributeCount;
        return out;
    }

private:
    uint32_t offsetOf(const char* p) const { return uint32_t(p - m_text); }

    // A new last child of parent; 0 when out of memory.
    uint32_t push(uint32_t parent, xml_node_type type)
    {
        if (m_nodeCount == m_nodeCapacity && !grow(m_nodes, m_nodeCapacity))
            return 0;
        const uint32_t k = m_nodeCount++;
        NodeRecord& p = m_nodes[parent];
        uint32_t previous = k;
        if (p.firstChild) {
            NodeRecord& first = m_nodes[p.firstChild];
            previous = first.previousCyclic;
            m_nodes[previous].nextSibling = k;
            first.previousCyclic = k;
        } else {
            p.firstChild = k;
        }
        m_nodes[k] = NodeRecord{m_none, m_none, parent, 0, 0, previous, m_attributeCount, 0, type};
        return k;
    }

    template <bool Escapes> char* parseAttributes(char* s, uint32_t& cursor);

    char* fail(xml_parse_status status, char* at)
    {
        m_status = status;
        m_error = at;
        return nullptr;
    }

    char* parseQuestion(char* s, uint32_t& cursor);
    char* parseExclamation(char* s, uint32_t cursor);
    char* parseDoctypePrimitive(char* s);
    char* parseDoctypeIgnore(char* s);
    char* parseDoctypeGroup(char* s);

    char* m_text;
    uint32_t m_none;  // the offset of the text's final zero: an empty name or value
    Writes m_writes;
    uint32_t m_nodeCapacity;
    uint32_t m_attributeCapacity;
    NodeRecord* m_nodes = nullptr;
    AttributeRecord* m_attributes = nullptr;
    uint32_t m_nodeCount = 0;
    uint32_t m_attributeCount = 0;
    xml_parse_status m_status = status_ok;
    char* m_error = nullptr;
};

char* Parser::parseDoctypePrimitive(char* s)
{
    if (*s == '"' || *s == '\'') {
        const char quote = *s++;
        while (*s && *s != quote)
            ++s;
        if (!*s)
            return fail(status_bad_doctype, s);
        return s + 1;
    }
    if (s[0] == '<' && s[1] == '?') {
        s += 2;
        while (*s && !(s[0] == '?' && s[1] == '>'))
            ++s;
        if (!*s)
            return fail(status_bad_doctype, s);
        return s + 2;
    }
    if (s[0] == '<' && s[1] == '!' && s[2] == '-' && s[3] == '-') {
        s += 4;
        while (*s && !(s[0] == '-' && s[1] == '-' && s[2] == '>'))
            ++s;
        if (!*s)
            return fail(status_bad_doctype, s);
        return s + 3;
    }
    return fail(status_bad_doctype, s);
}

char* Parser::parseDoctypeIgnore(char* s)
{
    size_t depth = 0;
    s += 3;  // "<!["
    while (*s) {
        if (s[0] == '<' && s[1] == '!' && s[2] == '[') {
            s += 3;
            ++depth;
        } else if (s[0] == ']' && s[1] == ']' && s[2] == '>') {
            s += 3;
            if (depth == 0)
                return s;
            --depth;
        } else {
            ++s;
        }
    }
    return fail(status_bad_doctype, s);
}

// From "<!DOCTYPE" to its closing '>' (returned).
char* Parser::parseDoctypeGroup(char* s)
{
    size_t depth = 0;
    s += 2;
    while (*s) {
        if (s[0] == '<' && s[1] == '!' && s[2] != '-') {
            if (s[2] == '[') {
                s = parseDoctypeIgnore(s);
                if (!s)
                    return s;
            } else {
                s += 2;
                ++depth;
            }
        } else if (s[0] == '<' || s[0] == '"' || s[0] == '\'') {
            s = parseDoctypePrimitive(s);
            if (!s)
                return s;
        } else if (*s == '>') {
            if (depth == 0)
                return s;
            --depth;
            ++s;
        } else {
            ++s;
        }
    }
    return fail(status_bad_doctype, s);
}

// After "<!": a comment, CDATA or the document type declaration.
char* Parser::parseExclamation(char* s, uint32_t cursor)
{
    ++s;
    if (*s == '-') {
        ++s;
        if (*s != '-')
            return fail(status_bad_comment, s);
        ++s;
        const uint32_t node = push(cursor, node_comment);
        if (!node)
            return fail(status_out_of_memory, s);
        m_nodes[node].value = offsetOf(s);
        char* value = s;
        s = readComment(s, m_writes);
        if (!s)
            return fail(status_bad_comment, value);
        return s;
    }
    if (*s == '[') {
        if (*++s == 'C' && *++s == 'D' && *++s == 'A' && *++s == 'T' && *++s == 'A' && *++s == '[') {
            ++s;
            const uint32_t node = push(cursor, node_cdata);
            if (!node)
                return fail(status_out_of_memory, s);
            m_nodes[node].value = offsetOf(s);
            char* value = s;
            s = readCdata(s, m_writes);
            if (!s)
                return fail(status_bad_cdata, value);
            return s + (s[1] == '>' ? 2 : 1);
        }
        return fail(status_bad_cdata, s);
    }
    if (s[0] == 'D' && s[1] == 'O' && s[2] == 'C' && s[3] == 'T' && s[4] == 'Y' && s[5] == 'P' && s[6] == 'E') {
        s -= 2;
        if (cursor != 0)
            return fail(status_bad_doctype, s);
        char* mark = s + 9;
        s = parseDoctypeGroup(s);
        if (!s)
            return s;
        m_writes.zero(s++);
        while (is(*mark, ctSpace))
            ++mark;
        const uint32_t node = push(cursor, node_doctype);
        if (!node)
            return fail(status_out_of_memory, s);
        m_nodes[node].value = offsetOf(mark);
        return s;
    }
    return fail(status_unrecognized_tag, s);
}

// After "<?": a processing instruction, or the declaration, which leaves cursor on itself
// for its attributes to be read as an element's.
char* Parser::parseQuestion(char* s, uint32_t& cursor)
{
    ++s;
    char* target = s;
    if (!is(*s, ctStartSymbol))
        return fail(status_bad_pi, s);
    while (is(*s, ctSymbol))
        ++s;
    if (!*s)
        return fail(status_bad_pi, s);
    const bool declaration =
        (target[0] | ' ') == 'x' && (target[1] | ' ') == 'm' && (target[2] | ' ') == 'l' && target + 3 == s;
    if (declaration && cursor != 0)
        return fail(status_bad_pi, s);
    const uint32_t node = push(cursor, declaration ? node_declaration : node_pi);
    if (!node)
        return fail(status_out_of_memory, s);
    m_nodes[node].name = offsetOf(target);
    const char ch = *s;
    m_writes.zero(s++);
    if (ch == '?') {
        if (*s != '>')
            return fail(status_bad_pi, s);
        return s + 1;
    }
    if (!is(ch, ctSpace))
        return fail(status_bad_pi, s);
    skipSpace(s);
    char* value = s;
    while (*s && !(s[0] == '?' && s[1] == '>'))
        ++s;
    if (!*s)
        return fail(status_bad_pi, s);
    if (declaration) {
        // The closing '?' becomes '/' so that the attributes end as an empty element's.
        m_writes.changes.declarationEnd(m_text, s);
        *s = '/';
        cursor = node;
        return value;
    }
    m_nodes[node].value = offsetOf(value);
    m_writes.zero(s++);
    return s + (*s == '>');
}

// The attributes of the start tag (or declaration) at cursor, up to its '>' or "/>" (after
// which cursor is its parent); null on an error. The element's first attribute was set when
// it was pushed; the count is set once the tag is read. Hot state lives in locals here, where
// stores into the text cannot be taken to change it.
template <bool Escapes> char* Parser::parseAttributes(char* s, uint32_t& cursor)
{
    char* const text = m_text;
    AttributeRecord* next = m_attributes + m_attributeCount;
    AttributeRecord* end = m_attributes + m_attributeCapacity;
    const auto leave = [&](char* at) -> char* {
        const uint32_t count = uint32_t(next - m_attributes);
        m_attributeCount = count;
        if (!at)
            return nullptr;
        NodeRecord& owner = m_nodes[cursor];
        const uint32_t n = count - owner.firstAttribute;
        if (n >= (1u << 28))
            return fail(status_out_of_memory, at);
        owner.attributeCount = n;
        return at;
    };
    skipSpace(s);
    for (;;) {
        if (is(*s, ctStartSymbol)) {
            if (next == end) {
                const uint32_t count = uint32_t(next - m_attributes);
                if (!grow(m_attributes, m_attributeCapacity))
                    return leave(fail(status_out_of_memory, s));
                next = m_attributes + count;
                end = m_attributes + m_attributeCapacity;
            }
            AttributeRecord& a = *next++;
            a.name = uint32_t(s - text);
            s = skipSymbols(s);
            char c = *s;
            m_writes.zero(s++);
            if (c != '=') {
                if (!is(c, ctSpace))
                    return leave(fail(status_bad_attribute, s));
                skipSpace(s);
                if (*s++ != '=')
                    return leave(fail(status_bad_attribute, s));
            }
            if (*s != '"' && *s != '\'') {
                skipSpace(s);
                if (*s != '"' && *s != '\'')
                    return leave(fail(status_bad_attribute, s));
            }
            const char quote = *s++;
            char* value = s;
            a.value = uint32_t(s - text);
            s = readAttribute<Escapes>(s, quote, m_writes);
            if (!s)
                return leave(fail(status_bad_attribute, value));
            // Space, '/' and '>' may follow; a name right after the quote may not. Most often
            // one space and the next name follow.
            if (*s == ' ' && is(s[1], ctStartSymbol)) {
                ++s;
                continue;
            }
            if (is(*s, ctStartSymbol))
                return leave(fail(status_bad_attribute, s));
            skipSpace(s);
        } else if (*s == '/') {
            ++s;
            if (*s != '>')
                return leave(fail(status_bad_start_element, s));
            if (!leave(s))
                return nullptr;
            cursor = m_nodes[cursor].parent;
            return s + 1;
        } else if (*s == '>') {
            return leave(s + 1);
        } else {
            return leave(fail(status_bad_start_element, s));
        }
    }
}

template <bool Escapes> void Parser::parseTree(char* s)
{
    uint32_t cursor = 0;
    char ch = 0;  // the byte a name ended at
    while (*s) {
        if (*s == '<') {
            ++s;
        tag:
            if (is(*s, ctStartSymbol)) {
                const uint32_t element = push(cursor, node_element);
                if (!element)
                    return void(fail(status_out_of_memory, s));
                cursor = element;
                m_nodes[cursor].name = offsetOf(s);
                s = skipSymbols(s);
                ch = *s;
                m_writes.zero(s++);
                if (ch == '>') {
                    // the start tag ends here
                } else if (is(ch, ctSpace)) {
                    s = parseAttributes<Escapes>(s, cursor);
                    if (!s)
                        return;
                } else if (ch == '/') {
                    if (*s != '>')
                        return void(fail(status_bad_start_element, s));
                    cursor = m_nodes[cursor].parent;
                    ++s;
                } else if (ch == 0) {
                    // Stepped over the final zero: the tag is cut off.
                    --s;
                    return void(fail(status_bad_start_element, s));
                } else {
                    return void(fail(status_bad_start_element, s));
                }
            } else if (*s == '/') {
                ++s;
                char* mark = s;
                if (cursor == 0)
                    return void(fail(status_end_element_mismatch, mark));
                const char* name = m_text + m_nodes[cursor].name;
                while (is(*s, ctSymbol))
                    if (*s++ != *name++)
                        return void(fail(status_end_element_mismatch, mark));
                if (*name)
                    return void(fail(status_end_element_mismatch, mark));
                cursor = m_nodes[cursor].parent;
                skipSpace(s);
                if (*s != '>')
                    return void(fail(status_bad_end_element, s));
                ++s;
            } else if (*s == '?') {
                s = parseQuestion(s, cursor);
                if (!s)
                    return;
                if (m_nodes[cursor].type == node_declaration) {
                    s = parseAttributes<Escapes>(s, cursor);
                    if (!s)
                        return;
                }
            } else if (*s == '!') {
                s = parseExclamation(s, cursor);
                if (!s)
                    return;
            } else {
                return void(fail(status_unrecognized_tag, s));
            }
        } else {
            char* mark = s;
            skipSpace(s);
            if (*s == '<' || !*s) {
                // Whitespace alone is kept only as the single child of an element it closes.
                if (!*s)
                    continue;
                if (s[1] != '/' || m_nodes[cursor].firstChild) {
                    ++s;
                    goto tag;
                }
            }
            s = mark;
            if (cursor != 0) {
                const uint32_t node = push(cursor, node_pcdata);
                if (!node)
                    return void(fail(status_out_of_memory, s));
                m_nodes[node].value = offsetOf(s);
                s = readPcdata<Escapes>(s, m_writes);
                if (!*s)
                    break;
            } else {
                while (*s && *s != '<')
                    ++s;
                if (!*s)
                    break;
                ++s;
            }
            goto tag;
        }
    }
    if (cursor != 0)
        fail(status_end_element_mismatch, s);
}

}  // namespace

ParseOutput parseText(const ParseInput& in)
{
    Parser parser(in);
    if (!parser.ready())
        return parser.output();
    char* s = in.text;
    // A UTF-8 byte order mark is no part of the tree (offsets still count it).
    if (in.size >= 3 && s[0] == '\xef' && s[1] == '\xbb' && s[2] == '\xbf')
        s += 3;
    // Out of memory for the notes of what is written: the parse stops there (every byte
    // written so far was noted).
    try {
        if (in.escapes)
            parser.parseTree<true>(s);
        else
            parser.parseTree<false>(s);
    } catch (const std::bad_alloc&) {
        parser.outOfMemory();
    }
    return parser.output();
}

}  // namespace host::xml::detail
