#pragma once
// Numbers, number lists and lengths as SVG attributes write them.
#include "host/formats/SvgShortDecimal.h"

#include <QString>
#include <QStringView>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host::svg {

// UTF-8 text as UTF-16, without a heap allocation when it is short ASCII (as attribute
// values mostly are).
class Utf16Text {
public:
    explicit Utf16Text(const char* text);
    Utf16Text(const char* text, size_t length);
    QStringView view() const { return m_view; }

private:
    char16_t m_buffer[96];
    QString m_heap;
    QStringView m_view;
};

// Reads numbers one by one, skipping whitespace and single commas between them: from UTF-16
// text (QChar), or from ASCII bytes (char) as attribute values mostly are, without converting
// them first. Both read the same numbers from the same ASCII text.
template <class Char> class BasicNumberScanner {
public:
    using View = std::conditional_t<std::is_same_v<Char, QChar>, QStringView, std::string_view>;
    explicit BasicNumberScanner(View text) : m_text(text) { }
    bool atEnd();  // skips separators first
    [[gnu::always_inline]] bool number(double& value)  // false (position unchanged) when no number is next
    {
        if constexpr (std::is_same_v<Char, char>)
            return shortNumber(value) || anyNumber(value);
        else
            return anyNumber(value);
    }
    bool flag(bool& value);  // a single 0 or 1, as arc flags are written
    Char peek();  // the next non-separator character, or 0
    void skip() { ++m_pos; }
    qsizetype position() const { return m_pos; }

private:
    void skipSeparators();
    // Path data and lengths are mostly short decimals: those are read inline (ASCII only).
    // Either way the separators before the number are skipped.
    bool shortNumber(double& value) requires std::is_same_v<Char, char>;
    // Any number, separators skipped already for ASCII.
    bool anyNumber(double& value);
    View m_text;
    qsizetype m_pos = 0;
};
template <class Char>
[[gnu::always_inline]] inline bool
BasicNumberScanner<Char>::shortNumber(double& value) requires std::is_same_v<Char, char>
{
    // The separators as skipSeparators() takes them (spaces, and one comma among them), kept in
    // a register rather than in m_pos.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char* const text = m_text.data();
    const char* const end = text + m_text.size();
    const char* begin = text + m_pos;
    while (begin < end && space(*begin))
        ++begin;
    if (begin < end && *begin == ',')
        for (++begin; begin < end && space(*begin);)
            ++begin;
    m_pos = begin - text;
    double v = 0;
    const char* c = decimal::shortDecimal(begin, end, v);
    if (!c || (c < end && (*c == 'e' || *c == 'E')))
        return false;
    value = v;
    m_pos = c - text;
    return true;
}

using NumberScanner = BasicNumberScanner<QChar>;
using AsciiNumberScanner = BasicNumberScanner<char>;
extern template class BasicNumberScanner<QChar>;
extern template class BasicNumberScanner<char>;

// Whether UTF-8 text is plain ASCII (an AsciiNumberScanner reads it as NumberScanner would).
bool isAscii(std::string_view text);

// A decimal number as SVG writes it ("-12", "0.5", "1e-3"), whole text, no spaces; the
// nearest double, as std::from_chars gives it.
bool parseDecimal(const char* first, const char* last, double& value);

std::vector<double> parseNumberList(QStringView text);

// Lengths in user units (CSS pixels). percentBase is what 100% means; fontSize is em.
enum class LengthAxis { X, Y, Other };
bool parseLength(QStringView text, double& userUnits, double percentBase = 0.0, double fontSize = 16.0);
double lengthOr(QStringView text, double fallback, double percentBase = 0.0, double fontSize = 16.0);
double lengthOr(const char* utf8, double fallback, double percentBase = 0.0, double fontSize = 16.0);

// Opacity values: a number or a percentage, clamped to 0..1.
double parseOpacity(QStringView text, double fallback = 1.0);

}  // namespace host::svg
