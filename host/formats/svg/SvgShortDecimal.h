#pragma once
// Short decimals ("12", "-0.5", "3."), as path data and lengths mostly hold them, read in one
// pass and inline where numbers are read one after another.
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::svg::decimal {

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of NUL-terminated text, for reading it without finding its length first.
struct TextEnd { };
[[gnu::always_inline]] inline bool before(const char* c, const char* end)
{
    return c < end;
}
[[gnu::always_inline]] inline bool before(const char* c, TextEnd)
{
    return *c != 0;
}

inline constexpr uint64_t kThrees = 0x3030303030303030ull;

// How many of eight bytes of text (as a 64-bit word, the first byte lowest) are digits
// before the first that is not, 0 to 8. Each byte is tested at once. A byte that is not ASCII
// can only disturb the bytes after it, which are past the first non-digit.
[[gnu::always_inline]] inline int leadingDigits(uint64_t word)
{
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    // A byte is a digit when it is 0x3N and adding 6 keeps it 0x3N: zero bytes here.
    const uint64_t nonDigits = ((word & kHigh) ^ kThrees) | (((word + 0x0606060606060606ull) & kHigh) ^ kThrees);
    return nonDigits ? __builtin_ctzll(nonDigits) / 8 : 8;
}

// The value of the first count digits (1 to 8) of eight bytes of text (as a word), whatever
// the bytes after them are, in three multiplications rather than one step a digit.
[[gnu::always_inline]] inline uint64_t digitsValue(uint64_t word, int count)
{
    // The digits' values moved up a byte for each digit short of eight: the bytes after them
    // fall off the top and zeros come before them, eight digits of the same value.
    // (little-endian: the first byte is the lowest; a borrow only runs into later bytes)
    uint64_t v = (word - kThrees) << (8 * (8 - count));
    v = v * 10 + (v >> 8);  // pairs of digits
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)))
         + (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))))
        >> 32;
    return uint32_t(v);
}

// The digits at the start of eight bytes of text (as a word): how many there are (0 to 8),
// and their value. The value is made in three multiplications rather than one step a digit.
[[gnu::always_inline]] inline int digitRun(uint64_t word, uint64_t& value)
{
    const int count = leadingDigits(word);
    if (count == 0) {
        value = 0;
        return count;
    }
    value = digitsValue(word, count);
    return count;
}

[[gnu::always_inline]] inline int digitRun(const char* text, uint64_t& value)
{
    uint64_t word;
    std::memcpy(&word, text, 8);
    return digitRun(word, value);
}

inline constexpr uint64_t kWholePowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// A decimal without an exponent of at most 15 digits ("12", "-0.5", "3."), as lengths and path
// numbers mostly are, read in one pass: the digits and the power of ten are both exact
// doubles, so one division rounds as a full conversion does. Returns the end of what it read,
// or nullptr for anything else (no digits, or more than 15). end is a pointer, or TextEnd for
// text that ends at a NUL.
template <class End> [[gnu::always_inline]] inline const char* shortDecimal(const char* c, End end, double& value)
{
    const bool negative = before(c, end) && *c == '-';
    if (before(c, end) && (*c == '-' || *c == '+'))
        ++c;
    if constexpr (std::is_pointer_v<End>) {
        // With room to read: the whole part and the fraction eight bytes at a time, when each
        // has fewer than eight digits (as written numbers mostly have).
        if (end - c >= 8) {
            uint64_t word, after;
            std::memcpy(&word, c, 8);
            const int wholeDigits = leadingDigits(word);
            // Fewer than eight digits and no point: a whole number.
            if (wholeDigits > 0 && wholeDigits < 8 && c[wholeDigits] != '.') {
                uint64_t digits = 0;
                digitRun(word, digits);
                const double v = double(int64_t(digits));
                value = negative ? -v : v;
                return c + wholeDigits;
            }
            // Digits, a point and digits, eight digits or fewer in all: the eight bytes after
            // the point moved down over it give the digits in a row, read as one run.
            if (wholeDigits < 8 && c[wholeDigits] == '.' && end - c >= 10) {
                std::memcpy(&after, c + 1, 8);
                const uint64_t below = (uint64_t(1) << (8 * wholeDigits)) - 1;
                uint64_t digits = 0;
                const int count = digitRun((word & below) | (after & ~below), digits);
                // (at least one digit after the point, and none after the eighth)
                if (count > wholeDigits && (count < 8 || !isDigit(c[9]))) {
                    const double v = double(int64_t(digits)) / kPowersOfTen[count - wholeDigits];
                    value = negative ? -v : v;
                    return c + count + 1;
                }
            }
        }
        if (end - c >= 17) {
            uint64_t whole = 0, part = 0;
            const int wholeDigits = digitRun(c, whole);
            if (wholeDigits < 8) {
                const char* q = c + wholeDigits;
                int fraction = 0;
                if (*q == '.' && isDigit(q[1])) {
                    fraction = digitRun(q + 1, part);
                    q += 1 + fraction;
                } else if (*q == '.' && wholeDigits > 0)
                    ++q;
                if (fraction < 8) {
                    if (wholeDigits + fraction == 0)
                        return nullptr;
                    // At most 14 digits: the integer converts exactly.
                    const double v =
                        double(int64_t(whole * kWholePowersOfTen[fraction] + part)) / kPowersOfTen[fraction];
                    value = negative ? -v : v;
                    return q;
                }
            }
        }
    }
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    for (; before(c, end) && isDigit(*c); ++c, ++digits)
        mantissa = mantissa * 10 + uint64_t(*c - '0');
    const bool whole = digits > 0;
    // (c is tested before c + 1: text ending at a NUL has nothing after it)
    if (before(c, end) && *c == '.' && before(c + 1, end) && isDigit(c[1]))
        for (++c; before(c, end) && isDigit(*c); ++c, ++digits, ++fraction)
            mantissa = mantissa * 10 + uint64_t(*c - '0');
    else if (before(c, end) && *c == '.' && whole)
        ++c;
    if (digits == 0 || digits > 15)
        return nullptr;
    // (at most 15 digits: the integer is below 2^53)
    const double v = double(int64_t(mantissa)) / kPowersOfTen[fraction];
    value = negative ? -v : v;
    return c;
}

#if defined(__SSE2__)
// The number at c, with sixteen bytes there to read, when it is as path data mostly has it: one
// space or comma or none before it, then a sign or none and a decimal of one to eight digits
// (a point among them or after them) that no exponent follows. The same value as
// shortDecimal() gives, with the digits of all sixteen bytes found at once. Returns the end
// of the number, or nullptr for anything else (shortDecimal() then reads it, or not).
[[gnu::always_inline]] inline const char* separatedDecimal(const char* c, double& value)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    // '0' to '9' moved to the ten lowest signed bytes: one comparison finds them.
    const __m128i moved = _mm_sub_epi8(bytes, _mm_set1_epi8(char(0x30 + 0x80)));
    const unsigned digits = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(moved, _mm_set1_epi8(char(0x80 + 10)))));
    unsigned at = unsigned(c[0] == ' ') | unsigned(c[0] == ',');
    const bool negative = c[at] == '-';
    at += unsigned(negative) | unsigned(c[at] == '+');
    // (the bits above the sixteen bytes' are set in ~digits: a run stops there)
    const unsigned whole = unsigned(__builtin_ctz(~(digits >> at)));
    if (whole > 8)
        return nullptr;
    unsigned end = at + whole, fraction = 0;
    if (c[end] == '.') {
        fraction = unsigned(__builtin_ctz(~(digits >> (end + 1))));
        end += 1 + fraction;
    }
    const unsigned count = whole + fraction;
    if (count - 1 >= 8 || (c[end] | 0x20) == 'e')  // no digits or more than eight; an exponent
        return nullptr;
    // The bytes after the point moved down over it give the digits in a row.
    const char* const first = c + at;
    uint64_t word, after;
    std::memcpy(&word, first, 8);
    std::memcpy(&after, first + 1, 8);
    const uint64_t below = ~((~uint64_t(0) << (4 * whole)) << (4 * whole));  // (all eight bytes for 8)
    const double v =
        double(int64_t(digitsValue((word & below) | (after & ~below), int(count)))) / kPowersOfTen[fraction];
    value = negative ? -v : v;
    return c + end;
}
#endif

}  // namespace host::svg::decimal
