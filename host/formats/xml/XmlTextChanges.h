#pragma once
// What parsing a text in place wrote into it, kept so that the text can be put back as it was
// read. The parser writes a zero after each name and value it hands out, and rewrites the
// values and texts that hold references, line ends or tabs. A zero written is kept as the
// byte it replaced and its distance from the zero before (the zeros come in text order), a
// few bytes each. A value rewritten is kept whole as it stood, from its first changed byte
// to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace host::xml::detail {

class TextChanges {
public:
    TextChanges() = default;
    TextChanges(const TextChanges&) = delete;
    TextChanges& operator=(const TextChanges&) = delete;
    ~TextChanges() { std::free(m_zeros); }

    // The byte at p is about to become zero (after every zero noted before). A name or value
    // ends in one: this is on the parser's hottest path.
    void zeroed(const char* text, const char* p)
    {
        if (m_zerosEnd - m_zerosUsed < kLongestZero)
            moreRoomForZeros();
        const auto at = uint32_t(p - text);
        uint32_t step = at - m_lastZero;
        m_lastZero = at;
        char* z = m_zerosUsed;
        for (; step >= 0x80; step >>= 7)
            *z++ = char(step | 0x80);
        *z++ = char(step);
        *z++ = *p;
        m_zerosUsed = z;
    }
    // The bytes from first to last (both included) are about to be rewritten.
    void rewritten(const char* text, const char* first, const char* last);
    // The '?' at p, which ends the XML declaration, is about to become '/' (written ahead of
    // the declaration's attributes, which may be rewritten over it).
    void declarationEnd(const char* text, const char* p) { m_declarationEnds.push_back(uint32_t(p - text)); }

    // Puts the text (of size bytes, with its final zero) back as it stood before the parse.
    void restore(char* text, size_t size) const;
    // Whether the size bytes from at are still the text's own (tabs and line ends read as
    // spaces) and end where the byte after them ended the value: no reference or line end of
    // two bytes was read inside.
    bool keptInPlace(size_t at, size_t size) const;

    void clear();
    size_t bytesHeld() const
    {
        return size_t(m_zerosEnd - m_zeros) + m_spanBytes.capacity() + m_spans.capacity() * sizeof(Span)
            + m_declarationEnds.capacity() * sizeof(uint32_t);
    }

private:
    struct Span {
        uint32_t at;  // in the text
        uint32_t size;
        uint32_t from;  // in m_spanBytes
    };
    static constexpr ptrdiff_t kLongestZero = 6;  // a step of 32 bits in 7-bit bytes, and the byte
    void moreRoomForZeros();
    // For each zero: its step from the one before (7 bits a byte, low bits first), then the
    // byte it replaced.
    char* m_zeros = nullptr;
    char* m_zerosUsed = nullptr;
    char* m_zerosEnd = nullptr;
    uint32_t m_lastZero = 0;
    std::vector<Span> m_spans;  // in text order, apart
    std::string m_spanBytes;
    std::vector<uint32_t> m_declarationEnds;
};

}  // namespace host::xml::detail
