/*
 * Records the writes an in-place parse makes to a borrowed text, then undoes them. The inline
 * zeroed appends variable-length steps to a malloc'd buffer that moreRoomForZeros grows. rewritten
 * saves whole spans to one string. restore replays spans, then zeros, then declaration ends. clear
 * frees everything so the object can record another parse.
 */
#include "host/formats/xml/XmlTextChanges.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace host::xml::detail {

void TextChanges::rewritten(const char* text, const char* first, const char* last)
{
    const auto size = uint32_t(last - first + 1);
    m_spans.push_back({uint32_t(first - text), size, uint32_t(m_spanBytes.size())});
    m_spanBytes.append(first, size);
}

void TextChanges::restore(char* text, size_t size) const
{
    // The declaration ends are restored last because the saved spans may hold the '/' written over
    // the '?'.
    for (const Span& s : m_spans)
        std::memcpy(text + s.at, m_spanBytes.data() + s.from, s.size);
    size_t at = 0;
    for (const char* z = m_zeros; z != m_zerosUsed; ++z) {
        size_t step = 0;
        // Each step is stored in 7-bit groups, low bits first, with a set high bit meaning that
        // more follow. A step of 300 is stored as 0xAC 0x02: 0x2C (44) plus 2 shifted by 7 gives
        // 300.
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(*z++);
            step |= size_t(b & 0x7F) << shift;
            if (b < 0x80)
                break;
        }
        at += step;
        // size counts the final zero, so a zero written there is put back too.
        if (at <= size)
            text[at] = *z;
    }
    for (const uint32_t at : m_declarationEnds)
        text[at] = '?';
}

void TextChanges::moreRoomForZeros()
{
    const size_t used = size_t(m_zerosUsed - m_zeros);
    // The buffer at least doubles, starting from 4096 bytes, so appends cost amortised constant
    // time.
    const size_t room = std::max<size_t>(4096, size_t(m_zerosEnd - m_zeros) * 2);
    char* more = static_cast<char*>(std::realloc(m_zeros, room));
    if (!more)
        throw std::bad_alloc();
    m_zeros = more;
    m_zerosUsed = more + used;
    m_zerosEnd = more + room;
}

bool TextChanges::keptInPlace(size_t at, size_t size) const
{
    // This finds the first span starting at or after at; spans are kept in text order.
    const auto after =
        std::lower_bound(m_spans.begin(), m_spans.end(), at, [](const Span& s, size_t a) { return s.at < a; });
    // A value rewritten in part is kept from its first changed byte to the byte that ended it.
    if (after == m_spans.end() || after->at > at + size)
        return true;
    // Otherwise the value counts as kept only when that span ends exactly on the byte at at +
    // size, the one that ended the value.
    return after->at + after->size == at + size + 1;
}

void TextChanges::clear()
{
    std::free(m_zeros);
    m_zeros = m_zerosUsed = m_zerosEnd = nullptr;
    m_lastZero = 0;
    m_spans = {};
    m_spanBytes = {};
    m_declarationEnds = {};
}

}  // namespace host::xml::detail
