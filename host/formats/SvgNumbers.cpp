/*
 * Turns SVG number, length and opacity text into doubles without depending on the locale.
 * Utf16Text gives a UTF-16 view of UTF-8 text, using a fixed buffer for short ASCII text.
 * NumberScanner walks a view one number or flag at a time and skips spaces and a single comma
 * between items; parseNumberList, parseLength and parseOpacity are built on it. The const char*
 * lengthOr converts plain decimal text directly and passes everything else through the scanner.
 */
#include "host/formats/SvgNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace host::svg {

Utf16Text::Utf16Text(const char* text) : Utf16Text(text, std::strlen(text))
{
}

Utf16Text::Utf16Text(const char* text, size_t n)
{
    // The buffer is used only if the text fits and is all ASCII; otherwise the view points at a
    // heap QString.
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

void NumberScanner::skipSeparators()
{
    // At most one comma is skipped, so in "1,,2" the scan stops before the second comma.
    bool comma = false;
    while (m_pos < m_text.size()) {
        const QChar c = m_text[m_pos];
        if (c.isSpace())
            ++m_pos;
        else if (c == QLatin1Char(',') && !comma) {
            comma = true;
            ++m_pos;
        } else
            break;
    }
}

bool NumberScanner::atEnd()
{
    skipSeparators();
    return m_pos >= m_text.size();
}

QChar NumberScanner::peek()
{
    skipSeparators();
    return m_pos < m_text.size() ? m_text[m_pos] : QChar();
}

bool NumberScanner::number(double& value)
{
    skipSeparators();
    qsizetype p = m_pos;
    const qsizetype n = m_text.size();
    auto digit = [&](qsizetype i) { return i < n && m_text[i] >= QLatin1Char('0') && m_text[i] <= QLatin1Char('9'); };
    if (p < n && (m_text[p] == QLatin1Char('+') || m_text[p] == QLatin1Char('-')))
        ++p;
    bool any = false;
    while (digit(p)) {
        ++p;
        any = true;
    }
    // Both ".5" and "5." are read; a lone "." or a sign with no digits is not a number.
    if (p < n && m_text[p] == QLatin1Char('.') && digit(p + 1)) {
        ++p;
        while (digit(p))
            ++p;
        any = true;
    } else if (p < n && m_text[p] == QLatin1Char('.') && any)
        ++p;
    if (!any)
        return false;
    // The exponent is taken only when digits follow, so in "3em" the scan ends after "3" and "em"
    // is left for the unit.
    if (p < n && (m_text[p] == QLatin1Char('e') || m_text[p] == QLatin1Char('E'))) {
        qsizetype e = p + 1;
        if (e < n && (m_text[e] == QLatin1Char('+') || m_text[e] == QLatin1Char('-')))
            ++e;
        if (digit(e)) {
            while (digit(e))
                ++e;
            p = e;
        }
    }
    // The number is ASCII: convert without a locale.
    char buffer[64];
    const qsizetype len = p - m_pos;
    // Numbers of 64 characters or more are rejected instead of being truncated.
    if (len >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < len; ++i)
        buffer[i] = char(m_text[m_pos + i].unicode());
    // A leading '+' is skipped because from_chars does not accept it.
    const char* first = buffer[0] == '+' ? buffer + 1 : buffer;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, buffer + len, v);
    // On failure m_pos stays where it was, so the caller can try another reading at the same
    // place.
    if (ec != std::errc() || end != buffer + len || !std::isfinite(v))
        return false;
    value = v;
    m_pos = p;
    return true;
}

bool NumberScanner::flag(bool& value)
{
    skipSeparators();
    // A flag is a single digit, so "10" reads as two flags.
    if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('0') || m_text[m_pos] == QLatin1Char('1'))) {
        value = m_text[m_pos] == QLatin1Char('1');
        ++m_pos;
        return true;
    }
    return false;
}

std::vector<double> parseNumberList(QStringView text)
{
    std::vector<double> out;
    NumberScanner s(text);
    double v = 0;
    // Reading stops at the first item that is not a number; "1 2 x 3" gives {1, 2}.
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
    const QStringView unit = t.mid(s.position()).trimmed();
    // Factors convert to CSS pixels at 96 per inch. Example: "10mm" is 10 × 96 / 25.4 ≈ 37.8 user
    // units, and "50%" of a percentBase of 200 is 100.
    double factor = 1.0;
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
    if (!*utf8)
        return fallback;
    // Plain numbers ("12", "-0.5"), as lengths mostly are, need no scanner.
    const char* p = utf8[0] == '-' ? utf8 + 1 : utf8;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    bool plain = p > digits;
    if (plain && *p == '.') {
        const char* fraction = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        plain = p > fraction;
    }
    if (plain && !*p && p - utf8 < 64) {
        double v = 0;
        const auto [end, ec] = std::from_chars(utf8, p, v);
        if (ec == std::errc() && end == p && std::isfinite(v))
            return v;
    }
    return lengthOr(Utf16Text(utf8).view(), fallback, percentBase, fontSize);
}

double parseOpacity(QStringView text, double fallback)
{
    const QStringView t = text.trimmed();
    NumberScanner s(t);
    double v = 0;
    if (!s.number(v))
        return fallback;
    // Text after the number other than "%" is ignored. The result is clamped, so "50%" gives 0.5
    // and "1.5" gives 1.
    if (t.mid(s.position()).trimmed() == u"%")
        v /= 100.0;
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace host::svg
