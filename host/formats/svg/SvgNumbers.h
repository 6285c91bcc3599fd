#pragma once
// Numbers, number lists and lengths as SVG attributes write them.
#include "host/formats/svg/SvgShortDecimal.h"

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

// Reads numbers one by one from UTF-16 text, skipping whitespace and single commas between
// them.
class NumberScanner {
public:
    using View = QStringView;
    explicit NumberScanner(QStringView text) : m_text(text) { }
    bool number(double& value);  // false when no number is next
    bool flag(bool& value);  // a single 0 or 1, as arc flags are written
    // Skips separators; false at the end of the text, else c is the next character.
    bool next(QChar& c);
    void skip() { ++m_pos; }
    qsizetype position() const { return m_pos; }

private:
    void skipSeparators();
    QStringView m_text;
    qsizetype m_pos = 0;
};

// The same from ASCII bytes (as attribute values mostly are), without converting them first: it
// reads the same numbers from the same text. Its place is a pointer and all but the rare long
// numbers are read inline, so that a loop reading path data keeps it in a register.
class AsciiNumberScanner {
public:
    using View = std::string_view;
    explicit AsciiNumberScanner(std::string_view text)
        : m_begin(text.data())
        , m_at(m_begin)
        , m_end(m_begin + text.size())
    {
    }
    [[gnu::always_inline]] bool number(double& value)
    {
#if defined(__SSE2__)
        // Most numbers of path data: read here.
        if (m_end - m_at >= 16)
            if (const char* const after = decimal::separatedDecimal(m_at, value)) {
                m_at = after;
                return true;
            }
#endif
        const char* const after = anyNumberAfterSeparators(m_at, m_end, value);
        if (!after) {
            skipSeparators();  // left after them, as when there is a number
            return false;
        }
        m_at = after;
        return true;
    }
    [[gnu::always_inline]] bool flag(bool& value)
    {
        skipSeparators();
        if (m_at == m_end || (*m_at != '0' && *m_at != '1'))
            return false;
        value = *m_at++ == '1';
        return true;
    }
    [[gnu::always_inline]] bool next(char& c)
    {
        skipSeparators();
        if (m_at == m_end)
            return false;
        c = *m_at;
        return true;
    }
    void skip()
    {
        ++m_at;
    }
    qsizetype position() const
    {
        return m_at - m_begin;
    }

private:
    // Spaces (the ASCII ones QChar::isSpace() takes), and one comma among them.
    [[gnu::always_inline]] void skipSeparators()
    {
        // Most often a number or a letter is next, or one space or comma before it: no
        // separator is above ',' in ASCII.
        if (m_at < m_end && uchar(*m_at) > ',')
            return;
        if (m_end - m_at >= 2 && (*m_at == ' ' || *m_at == ',') && uchar(m_at[1]) > ',') {
            ++m_at;
            return;
        }
        const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        while (m_at < m_end && space(*m_at))
            ++m_at;
        if (m_at < m_end && *m_at == ',')
            for (++m_at; m_at < m_end && space(*m_at);)
                ++m_at;
    }
    // The number after any separators at `at`, or nullptr when there is none; where it ends.
    // (Static, so that a reader's place can stay in a register.)
    static const char* anyNumberAfterSeparators(const char* at, const char* end, double& value);
    // Any number at `at` (separators skipped already): exponents, and more than 15 digits.
    // Where it ends, or nullptr when there is none. (Static, so that a reader's place can stay
    // in a register.)
    static const char* anyNumber(const char* at, const char* end, double& value);
    const char* m_begin;
    const char* m_at;
    const char* m_end;
};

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
