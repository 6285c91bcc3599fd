// Numbers and path data read from the attribute's UTF-8 bytes give what the UTF-16 reading
// and std::from_chars give.
#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPath.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace host::svg;

namespace {

// The nearest double as the standard library reads the text (a leading '+' allowed).
bool libraryDecimal(const char* text, double& value)
{
    // std::from_chars rejects a leading '+', so it is skipped here: "+7" is read from "7", while
    // "-0" keeps its sign.
    const char* first = *text == '+' ? text + 1 : text;
    const char* last = text + std::strlen(text);
    // With the default general format, from_chars reads fixed and scientific forms but no hex
    // prefix, so "0x10" stops after the "0".
    const auto [end, ec] = std::from_chars(first, last, value);
    // Text counts as a number only when nothing is left over and the value is finite. "1x" and
    // "1e" stop early, and "1e400" reports an out-of-range error.
    return ec == std::errc() && end == last && std::isfinite(value);
}

// parseDecimal must accept exactly the texts the library accepts. Where both accept, it must give
// the same double, bit for bit in sign.
TEST(SvgNumbers, DecimalsAreTheNearestDouble)
{
    // The cases cover signs, missing digits on either side of the point, digit runs longer than a
    // double holds, halfway values such as 2^53+1, exponents near the double limits, and malformed
    // text both must reject.
    const char* const cases[] = {"0",
                                 "-0",
                                 "+7",
                                 "12",
                                 "0.5",
                                 ".5",
                                 "1.",
                                 "-1.25",
                                 "3.14159",
                                 "0.1",
                                 "0.2",
                                 "0.3",
                                 "123456789012345",
                                 "1234567890123456789",
                                 "12345678901234567890123",
                                 "9007199254740993",
                                 "0.000001",
                                 "1e5",
                                 "1E-5",
                                 "2.5e+3",
                                 "1e22",
                                 "1e23",
                                 "1e-22",
                                 "1e-23",
                                 "4.35",
                                 "744.09448",
                                 "0.30000000000000004",
                                 "1e308",
                                 "1e-320",
                                 "00012.5000",
                                 "-.75e1",
                                 "1e400",
                                 "1e",
                                 "e5",
                                 ".",
                                 "-",
                                 "1.2.3",
                                 "",
                                 "1x",
                                 "0x10"};
    for (const char* text : cases) {
        // The -999 starting values are never compared: a value is checked only when both readers
        // accept the text.
        double ours = -999, theirs = -999;
        const bool ok = parseDecimal(text, text + std::strlen(text), ours);
        const bool expected = libraryDecimal(text, theirs);
        EXPECT_EQ(ok, expected) << text;
        if (ok && expected) {
            EXPECT_EQ(ours, theirs) << text;
            // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign is checked on its own; "-0" must
            // stay negative zero.
            EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << text;
        }
    }
}

// Every number of text, and where each ends, read alike from its bytes and from UTF-16.
void expectSameNumbers(const std::string& text)
{
    // fromLatin1 gives one UTF-16 unit per byte, so positions in the two scanners count the same.
    // This holds only because every text given here is ASCII.
    AsciiNumberScanner bytes{std::string_view(text)};
    const QString utf16 = QString::fromLatin1(text.c_str());
    NumberScanner chars{QStringView(utf16)};
    // Numbers are read until both scanners fail. Positions are compared after every call,
    // including the failing one, so both must also stop at the same place.
    for (;;) {
        double a = -999, b = -999;
        const bool okA = bytes.number(a), okB = chars.number(b);
        // ASSERT returns from this helper at the first difference; otherwise every later number
        // would be misaligned and report noise.
        ASSERT_EQ(okA, okB) << text;
        ASSERT_EQ(bytes.position(), chars.position()) << text;
        if (!okA)
            break;
        ASSERT_EQ(a, b) << text;
        ASSERT_EQ(std::signbit(a), std::signbit(b)) << text;
    }
}

TEST(SvgNumbers, ScannersOfBytesAndOfUtf16ReadTheSameNumbers)
{
    // The texts include numbers run together, such as "1.5.5-7e2", an exponent without digits
    // ("4e"), empty fields between commas, and a trailing letter. The scanners need not agree with
    // any rule, only with each other.
    const char* const cases[] = {"1 2.5 -3", "-0 +0.5 .25 1. 2", "1.5.5-7e2 3E-1 4e 5", "0.1,0.2,,0.3",
                                 "123456789012345 1234567890123456 0.0000000000000001",
                                 "00000000000000012.5 -.5e-3 1.e2 9007199254740993", "1e400 7", "1x",
                                 // Long enough to be read eight bytes at a time, with runs of
                                 // digits either side of the eight a word holds.
                                 "1234567.1234567 12345678.5 0.12345678 1234567.12345678 -.1234567 +.5 3. 0 0 0 0 0",
                                 "00000000.5 0000000.0000001 12345670 1.e2 7e1 9,8 1.5.5 -7-8 0 0 0 0 0 0 0 0 0 0 5L",
                                 "99999999999999.5 9999999.9999999 0.00000000 -0000000 1.0000000 0 0 0 0 0 0 0 0 0"};
    for (const char* text : cases) {
        expectSameNumbers(text);
    }
}

TEST(SvgNumbers, RandomNumbersReadTheSameFromBytesAndFromUtf16)
{
    // Digits either side of a point in every split up to ten digits and more, signs,
    // exponents, and the separators between them, as path data runs them together.
    std::mt19937 random(11);
    const char* const separators[] = {" ", ",", "", " , ", "\n"};
    for (int n = 0; n < 300; ++n) {
        std::string text;
        for (int k = 0; k < 40; ++k) {
            // Roughly one number in four gets a sign, two in three a point, and one in ten an
            // exponent of -0 to -29.
            if (random() % 4 == 0)
                text += random() % 2 ? '-' : '+';
            // random() % 11 yields 0 to 10 digits, so empty integer or fraction parts occur as
            // well as ten-digit runs.
            for (int d = int(random() % 11); d > 0; --d)
                text += char('0' + random() % 10);
            if (random() % 3)
                text += '.';
            for (int d = int(random() % 11); d > 0; --d)
                text += char('0' + random() % 10);
            if (random() % 10 == 0)
                text += "e-" + std::to_string(random() % 30);
            // The empty separator runs two numbers together, so "12" followed by ".5" is read as
            // one number; both scanners must split such text alike.
            text += separators[random() % std::size(separators)];
        }
        expectSameNumbers(text);
    }
}

TEST(SvgNumbers, LengthsReadTheSameFromBytesAndFromUtf16)
{
    // Plain numbers (read without the scanner up to 15 digits) and everything else.
    const char* const cases[] = {"0",
                                 "-0",
                                 "12",
                                 "0.5",
                                 "-1.25",
                                 "00012.5000",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.1",
                                 "4.35",
                                 "744.09448",
                                 "5.",
                                 ".5",
                                 "-",
                                 "",
                                 "12px",
                                 "50%",
                                 "1e2",
                                 " 3",
                                 "3 ",
                                 "-.5",
                                 "+5",
                                 ".",
                                 "1.2.3"};
    for (const char* text : cases) {
        // Both overloads get the same fallback and third argument, so only the byte and UTF-16
        // readings of the text can differ.
        const double bytes = lengthOr(text, -999, 200);
        const double utf16 = lengthOr(QStringView(QString::fromLatin1(text)), -999, 200);
        EXPECT_EQ(bytes, utf16) << text;
        // The sign is checked separately so that "-0" matches in sign too, not just as an equal
        // zero.
        EXPECT_EQ(std::signbit(bytes), std::signbit(utf16)) << text;
    }
}

TEST(SvgNumbers, AsciiIsToldFromOtherUtf8AtAnyPlace)
{
    const std::string ascii(40, 'a');
    // Empty text counts as ASCII.
    EXPECT_TRUE(isAscii(""));
    EXPECT_TRUE(isAscii(ascii));
    // The byte 0xA0 is put at each of the 40 offsets in turn. Each place must be caught, including
    // those at the start and end of any fixed-size group a fast check may use.
    for (size_t at = 0; at < ascii.size(); ++at) {
        std::string text = ascii;
        text[at] = '\xa0';
        EXPECT_FALSE(isAscii(text)) << at;
    }
}

// The elements are copied out so two paths can be compared element by element, type and
// coordinates, with a readable failure.
QList<QPainterPath::Element> elementsOf(const QPainterPath& p)
{
    QList<QPainterPath::Element> out;
    for (int i = 0; i < p.elementCount(); ++i)
        out << p.elementAt(i);
    return out;
}

TEST(SvgNumbers, PathDataReadsTheSameFromBytesAndFromUtf16)
{
    // Every command, implicit repeats, numbers run together, faults that end the path early,
    // and text that is not ASCII (read through UTF-16).
    const char* const cases[] = {"M0 0L4 0L4 4C3 5 1 5 0 4Z",
                                 "m10,10 l5-5h3v-2.5 c1 1 2 2 3 3 s4 4 5 5 q1 2 3 4 t5 6 a5 5 0 0 1 10 0 z",
                                 "M.5.5.25.25-1e1-2E-1",
                                 "M 1 2 3 4 5",
                                 "M1 2 L3",
                                 "L1 2",
                                 "M1 2 X3 4",
                                 "M1,,2",
                                 "M1\xc2\xa0"
                                 "2 L3 4",
                                 "M1 2 L3 4 \xc3\xa9 5 6",
                                 "  M 1 , 2 Z z M 3 4",
                                 "M1 2A5 5 0 1 0 7 8",
                                 "M1 2A5 5 0 10 7 8"};
    // fromUtf8 turns "\xc2\xa0" into one no-break space, while the byte reader sees two bytes.
    // Either way the resulting path must be the same.
    for (const char* d : cases) {
        const QPainterPath fromBytes = parsePathData(std::string_view(d));
        const QPainterPath fromText = parsePathData(QStringView(QString::fromUtf8(d)));
        EXPECT_EQ(elementsOf(fromBytes), elementsOf(fromText)) << d;
    }
    // The trailing lone "7" has no partner coordinate; both readings must treat it alike.
    EXPECT_EQ(elementsOf(parsePoints(std::string_view("1,2 3,4 5,6 7"), false)),
              elementsOf(parsePoints(QStringView(u"1,2 3,4 5,6 7"), false)));
    // With closing on, three points give four elements: the move, two lines, and the line
    // closeSubpath adds back to the start.
    EXPECT_EQ(parsePoints(std::string_view("1,2 3,4 5,6"), true).elementCount(), 4);
}

TEST(SvgNumbers, PathDataReadsTheSameIntoAClearedPath)
{
    // The reader reads every path into one path it clears in between: nothing of the one
    // before may show in the next (a closed subpath, a fault, points after a path).
    const char* const paths[] = {"M0 0L4 0L4 4Z", "L1 2", "M1 2 L3 4", "M5 5", "M1 2A5 5 0 1 0 7 8", "", "m1 1 z m2 2"};
    QPainterPath reused;
    for (const char* d : paths) {
        reused.clear();
        parsePathData(std::string_view(d), reused);
        const QPainterPath fresh = parsePathData(std::string_view(d));
        // Only emptiness is compared for paths that read as empty, since their element lists are
        // not part of the promise.
        EXPECT_EQ(reused.isEmpty(), fresh.isEmpty()) << d;
        if (!fresh.isEmpty()) {
            EXPECT_EQ(elementsOf(reused), elementsOf(fresh)) << d;
        }
    }
    // Both the open and closed forms of the point list are read into the reused path after
    // clearing it.
    for (const bool close : {false, true}) {
        reused.clear();
        parsePoints(std::string_view("1,2 3,4 5,6"), close, reused);
        EXPECT_EQ(elementsOf(reused), elementsOf(parsePoints(std::string_view("1,2 3,4 5,6"), close))) << close;
    }
}

}  // namespace
