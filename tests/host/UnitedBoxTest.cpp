// A group's box: the in-line union gives QRectF::united()'s result to the last bit, for
// boxes of either direction, empty ones, ties of -0 and +0, and NaN.
#include "host/model/UnitedBox.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Compares the four fields as raw bytes, so -0 and +0 count as different and a NaN matches only a
// NaN with the same bits, which == on doubles would not do.
bool sameBits(const QRectF& a, const QRectF& b)
{
    const double x[] = {a.x(), a.y(), a.width(), a.height()}, y[] = {b.x(), b.y(), b.width(), b.height()};
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

TEST(UnitedBox, MatchesQRectFUnitedBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Chosen edge cases: null, empty, negative size, signed zeros, NaN in the position and in the
    // size, and values near the limits of double.
    std::vector<QRectF> boxes = {
        QRectF(),
        QRectF(5, 5, 0, 0),
        QRectF(0, 0, 10, 10),
        QRectF(10, 10, -4, -6),
        QRectF(0.1, 0.2, 0.2, 0.1),
        QRectF(-0.0, 0.0, 3, 0),
        QRectF(0.0, -0.0, 0, 3),
        QRectF(nan, 0, 1, 1),
        QRectF(0, 0, nan, 2),
        QRectF(1e300, -1e300, 1e300, 1e-300),
    };
    // The fixed seed gives the same 300 random boxes, and so the same failures, on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any(-100.0, 100.0);
    for (int i = 0; i < 300; ++i)
        boxes.emplace_back(any(random), any(random), any(random), any(random));
    // Every ordered pair is checked, including each box with itself, so both argument orders are
    // covered.
    for (const QRectF& a : boxes)
        for (const QRectF& b : boxes)
            ASSERT_TRUE(sameBits(host::unitedBox(a, b), a.united(b)))
                << a.x() << ' ' << a.y() << ' ' << a.width() << ' ' << a.height() << " | " << b.x() << ' ' << b.y()
                << ' ' << b.width() << ' ' << b.height();
}
