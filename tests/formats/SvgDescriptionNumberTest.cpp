// The numbers of paint descriptions: the description's bytes (and so the fill's key, stored
// in palette databases) must not change with how the numbers are written.
#include "host/formats/svg/SvgPaintDescription.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// What descriptions have always said: Qt's seven significant digits, zero for what is
// within 1e-9 of it and for what is no number.
QString expected(double v)
{
    if (!std::isfinite(v) || std::fabs(v) < 1e-9)
        return QStringLiteral("0");
    return QString::number(v, 'g', 7);
}

QString written(double v)
{
    char text[host::svg::kDescriptionNumberMax];
    return QString::fromLatin1(text, qsizetype(host::svg::writeDescriptionNumber(v, text)));
}

TEST(SvgDescriptionNumber, AwkwardValues)
{
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {9.99e-10, "0"},
        {-9.99e-10, "0"},
        {1e-9, "1e-09"},
        {-1e-9, "-1e-09"},
        {std::nan(""), "0"},
        {inf, "0"},
        {-inf, "0"},
        {0.0001, "0.0001"},  // the last fixed form below one
        {0.00001, "1e-05"},
        {0.000099999999, "0.0001"},  // rounds up into the fixed form
        {9.9999995e-5, "9.999999e-05"},
        {1234567, "1234567"},
        {12345678, "1.234568e+07"},
        {9999999.4, "9999999"},
        {9999999.5, "1e+07"},  // rounds up out of the fixed form
        {999999.95, "999999.9"},  // below the half in binary
        // Halfway between two seven-digit numbers, exactly: away from zero.
        {123456.75, "123456.8"},
        {329572.25, "329572.3"},
        {-329572.25, "-329572.3"},
        {1234566.5, "1234567"},
        {12345665, "1.234567e+07"},
        {1.0000005e19, "1.000001e+19"},
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {1.0 / 3, "0.3333333"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {std::numeric_limits<double>::max(), "1.797693e+308"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.value), QLatin1String(c.text)) << c.value;
        EXPECT_EQ(written(c.value), expected(c.value)) << c.value;
        EXPECT_EQ(host::svg::descriptionNumber(c.value), expected(c.value)) << c.value;
    }
}

// Random doubles of every size (mantissa and ten-power drawn apart), short decimals as
// drawings give them, binary fractions and integers times ten-powers (many exactly halfway
// between two seven-digit numbers), and random bit patterns.
TEST(SvgDescriptionNumber, SameAsQtForRandomDoubles)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> power(-12, 24);
    std::uniform_int_distribution<int> near(-5, 7);  // around the fixed form
    std::uniform_int_distribution<int64_t> whole(100000, 999999999);
    std::uniform_int_distribution<int> halvings(0, 8);
    std::uniform_int_distribution<int> tens(0, 13);
    for (int i = 0; i < 300000; ++i) {
        double v = 0;
        switch (i % 6) {
        case 0: v = std::bit_cast<double>(uint64_t(random())); break;
        case 1: v = mantissa(random) * std::pow(10.0, power(random)); break;
        case 2: v = mantissa(random) * std::pow(10.0, near(random)); break;
        case 3: v = std::round(mantissa(random) * std::pow(10.0, near(random)) * 1e4) / 1e4; break;
        case 4: v = std::ldexp(double(whole(random)), -halvings(random)); break;
        case 5: v = double(whole(random) / 10 * 10 + 5) * std::pow(10.0, tens(random)); break;
        }
        if (i % 2)
            v = -v;
        ASSERT_EQ(written(v), expected(v)) << std::hexfloat << v;
    }
}

}  // namespace
