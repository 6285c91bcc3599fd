/*
 * Reads numbers, number lists, lengths and opacities from SVG attribute text. NumberScanner walks
 * UTF-16 text; numberEnd finds where a number ends, and parseDecimal turns those ASCII characters
 * into a double. AsciiNumberScanner reads the same grammar from bytes, taking short decimals
 * inline and falling back to the same numberEnd and parseDecimal pair. parseLength, lengthOr and
 * parseOpacity add units, defaults and clamping on top of one scanned number.
 */
#include "host/formats/svg/SvgNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace host::svg {

using namespace decimal;

Utf16Text::Utf16Text(const char* text) : Utf16Text(text, std::strlen(text))
{
}

Utf16Text::Utf16Text(const char* text, size_t n)
{
    // Only text that fits the inline buffer and is all ASCII avoids the heap; a single non-ASCII
    // byte sends the whole text through QString::fromUtf8.
    bool ascii = n <= sizeof m_buffer / sizeof m_buffer[0];
    for (size_t i = 0; ascii && i < n; ++i) {
        if (uchar(text[i]) >= 0x80)
            ascii = false;
        else
            m_buffer[i] = char16_t(uchar(text[i]));
    }
    if (ascii)
        m_view = QStringView(m_buffer, qsizetype(n));
    else {
        m_heap = QString::fromUtf8(text, qsizetype(n));
        m_view = m_heap;
    }
}

bool isAscii(std::string_view text)
{
    // Eight bytes at a time: path data runs to thousands of bytes.
    const char* p = text.data();
    const char* const end = p + text.size();
    uint64_t high = 0;
    // All bytes are OR-ed together eight at a time; any byte with its high bit set leaves a high
    // bit somewhere in the word.
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; p < end; ++p)
        high |= uchar(*p);
    return (high & 0x8080808080808080ull) == 0;
}

bool parseDecimal(const char* first, const char* last, double& value)
{
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    // Up to 19 significant digits in an integer, and the power of ten that scales it.
    uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool any = false;
    bool exact = true;
    for (; p < last && isDigit(*p); ++p) {
        any = true;
        // Leading zeros are not significant digits and do not shift the scale.
        if (mantissa == 0 && *p == '0')
            continue;
        if (digits < 19) {
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            ++digits;
        } else {
            exact = false;
            ++exponent;
        }
    }
    if (p < last && *p == '.') {
        for (++p; p < last && isDigit(*p); ++p) {
            any = true;
            // Zeros right after the point only move the scale: "0.005" gives mantissa 5, exponent
            // -3.
            if (mantissa == 0 && *p == '0') {
                --exponent;
                continue;
            }
            if (digits < 19) {
                mantissa = mantissa * 10 + uint64_t(*p - '0');
                ++digits;
                --exponent;
            } else
                exact = false;
        }
    }
    if (!any)
        return false;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p < last && *p == '-';
        if (p < last && (*p == '+' || *p == '-'))
            ++p;
        if (p == last || !isDigit(*p))
            return false;
        int e = 0;
        for (; p < last && isDigit(*p); ++p)
            if (e < 100000)
                e = e * 10 + (*p - '0');
        exponent += negativeExponent ? -e : e;
    }
    if (p != last)
        return false;
    // An integer of at most 53 bits times or over an exact power of ten: one correctly
    // rounded operation gives the nearest double.
    if (exact && mantissa <= (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        // "12.5" gives mantissa 125 and exponent -1, so the result is 125 / 10, which rounds
        // correctly in one step.
        const double v =
            exponent < 0 ? double(mantissa) / kPowersOfTen[-exponent] : double(mantissa) * kPowersOfTen[exponent];
        value = negative ? -v : v;
        return true;
    }
    double v = 0;
    // from_chars accepts a leading '-' but not '+', so only the '+' is stepped over.
    const char* start = *first == '+' ? first + 1 : first;
    const auto [end, ec] = std::from_chars(start, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

namespace {

// The end of the number that starts at p in text of n characters, code(i) the i-th: a sign,
// digits with at most one point among them, an exponent when digits follow its 'e'. -1 when
// there are no digits, or more characters than any writer makes (they are refused).
constexpr qsizetype kLongestNumber = 63;
template <class Code> qsizetype numberEnd(const Code& code, qsizetype p, qsizetype n)
{
    const qsizetype first = p;
    auto at = [&](qsizetype i) { return i < n ? code(i) : char16_t(0); };
    auto digit = [&](qsizetype i) { return at(i) >= u'0' && at(i) <= u'9'; };
    if (at(p) == u'+' || at(p) == u'-')
        ++p;
    bool any = false;
    while (digit(p)) {
        ++p;
        any = true;
    }
    // "5." is taken as a number ending after the point, but a lone "." has no digits and gives -1.
    if (at(p) == u'.' && digit(p + 1)) {
        ++p;
        while (digit(p))
            ++p;
        any = true;
    } else if (at(p) == u'.' && any)
        ++p;
    if (!any)
        return -1;
    // An 'e' counts only when digits follow it, so in "1em" the number is "1" and "em" remains as
    // the unit.
    if (at(p) == u'e' || at(p) == u'E') {
        qsizetype e = p + 1;
        if (at(e) == u'+' || at(e) == u'-')
            ++e;
        if (digit(e)) {
            while (digit(e))
                ++e;
            p = e;
        }
    }
    return p - first > kLongestNumber ? -1 : p;
}

}  // namespace

void NumberScanner::skipSeparators()
{
    // Any run of whitespace is skipped, but only one comma, so ",," stops at the second comma.
    bool comma = false;
    while (m_pos < m_text.size()) {
        const QChar c = m_text[m_pos];
        if (c.isSpace())
            ++m_pos;
        else if (c == u',' && !comma) {
            comma = true;
            ++m_pos;
        } else
            break;
    }
}

bool NumberScanner::next(QChar& c)
{
    skipSeparators();
    if (m_pos >= m_text.size())
        return false;
    c = m_text[m_pos];
    return true;
}

bool NumberScanner::number(double& value)
{
    skipSeparators();
    const qsizetype end = numberEnd([&](qsizetype i) { return m_text[i].unicode(); }, m_pos, m_text.size());
    if (end < 0)
        return false;
    // The number is ASCII: convert without a locale.
    char buffer[kLongestNumber + 1];
    const qsizetype length = end - m_pos;
    for (qsizetype i = 0; i < length; ++i)
        buffer[i] = char(m_text[m_pos + i].unicode());
    double v = 0;
    if (!parseDecimal(buffer, buffer + length, v))
        return false;
    value = v;
    // The position moves only on success; a failed read leaves it after the separators.
    m_pos = end;
    return true;
}

bool NumberScanner::flag(bool& value)
{
    skipSeparators();
    // A flag is exactly one character, so "10" reads as flag 1 and then flag 0.
    if (m_pos < m_text.size() && (m_text[m_pos] == u'0' || m_text[m_pos] == u'1')) {
        value = m_text[m_pos] == u'1';
        ++m_pos;
        return true;
    }
    return false;
}

const char* AsciiNumberScanner::anyNumberAfterSeparators(const char* at, const char* end, double& value)
{
    AsciiNumberScanner s(std::string_view(at, size_t(end - at)));
    s.skipSeparators();
    // Short decimals are read in one pass; the rest in full.
    double v = 0;
    const char* const c = shortDecimal(s.m_at, end, v);
    // A short read that stops at 'e' or 'E' has an exponent ahead, so the number is read again in
    // full.
    if (!c || (c < end && (*c == 'e' || *c == 'E')))
        return anyNumber(s.m_at, end, value);
    value = v;
    return c;
}

const char* AsciiNumberScanner::anyNumber(const char* at, const char* end, double& value)
{
    // numberEnd is given bytes widened to char16_t, so both scanners accept the same numbers.
    const qsizetype length = numberEnd([&](qsizetype i) { return char16_t(uchar(at[i])); }, 0, end - at);
    double v = 0;
    if (length < 0 || !parseDecimal(at, at + length, v))
        return nullptr;
    value = v;
    return at + length;
}

std::vector<double> parseNumberList(QStringView text)
{
    std::vector<double> out;
    NumberScanner s(text);
    double v = 0;
    // The list stops at the first text that is not a number: "1 2 x 3" gives 1 and 2.
    while (s.number(v))
        out.push_back(v);
    return out;
}

bool parseLength(QStringView text, double& userUnits, double percentBase, double fontSize)
{
    const QStringView t = text.trimmed();
    NumberScanner s(t);
    double v = 0;
    if (!s.number(v))
        return false;
    // The unit is whatever follows the number, trimmed, so "12 px" is accepted as well as "12px".
    const QStringView unit = t.mid(s.position()).trimmed();
    double factor = 1.0;
    // Absolute units are converted at 96 user units per inch: "12pt" becomes 16, and "1cm" about
    // 37.8.
    if (unit.isEmpty() || unit == u"px")
        factor = 1.0;
    else if (unit == u"pt")
        factor = 96.0 / 72.0;
    else if (unit == u"pc")
        factor = 16.0;
    else if (unit == u"mm")
        factor = 96.0 / 25.4;
    else if (unit == u"cm")
        factor = 96.0 / 2.54;
    else if (unit == u"in")
        factor = 96.0;
    else if (unit == u"em")
        factor = fontSize;
    else if (unit == u"ex")
        factor = fontSize / 2.0;
    else if (unit == u"%")
        factor = percentBase / 100.0;
    else
        return false;
    userUnits = v * factor;
    return true;
}

double lengthOr(QStringView text, double fallback, double percentBase, double fontSize)
{
    double v = 0;
    return parseLength(text, v, percentBase, fontSize) ? v : fallback;
}

double lengthOr(const char* utf8, double fallback, double percentBase, double fontSize)
{
    // Empty text gives the fallback without any scanning.
    if (!*utf8)
        return fallback;
    // Plain numbers ("12", "-0.5"), as lengths mostly are, need no scanner.
    if (double v = 0; const char* end = shortDecimal(utf8, TextEnd(), v))
        if (!*end)
            return v;
    return lengthOr(Utf16Text(utf8).view(), fallback, percentBase, fontSize);
}

double parseOpacity(QStringView text, double fallback)
{
    const QStringView t = text.trimmed();
    NumberScanner s(t);
    double v = 0;
    if (!s.number(v))
        return fallback;
    // "50%" becomes 0.5; any other trailing text is ignored, and the bare number is kept.
    if (t.mid(s.position()).trimmed() == u"%")
        v /= 100.0;
    // Out-of-range values are pinned: 1.5 becomes 1 and -0.2 becomes 0.
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace host::svg
