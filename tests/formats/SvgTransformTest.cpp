// Transform lists read from an attribute's bytes give exactly what the same text read as
// UTF-16 gives, malformed lists included.
#include "host/formats/svg/SvgTransform.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <string_view>

namespace {

// Every entry of the matrix, compared exactly (QTransform's == allows for rounding).
std::vector<double> entries(const QTransform& t)
{
    return {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
}

}  // namespace

TEST(SvgTransform, BytesReadAsUtf16Text)
{
    const char* const texts[] = {
        "translate(10 20)",
        "translate(10)",
        "translate(-1.5e2,.25)",
        "  scale ( 2 )  rotate(30 5 5),skewX(10) skewY(-20)",
        "matrix(1 2 3 4 5 6)",
        "matrix(1,2,3,4,5,6,7)",  // one number too many
        "matrix(1 2 3 4 5)",
        "rotate(45)",
        "rotate(45 1)",
        "translate(10 x 20)",  // numbers up to the first text that is none
        "translate(,10)",
        "translate()",
        "translate(1 2",
        "translate 1 2",
        "(1 2)",
        "Translate(1 2)",
        "scale(2)\tscale(3)\n,translate(1e400 1)",
        "",
        " \t ",
        ",",
        "scale(2) junk",
        "translate(1\xc2\xa0 2)",  // a no-break space is white space to UTF-16 reading only
        "translate(\xd9\xa1 2)",  // digits of other scripts are no numbers
        "scale(\xc3\xa9)",
    };
    for (const char* text : texts) {
        bool bytesOk = true, wideOk = false;
        const QTransform fromBytes = host::svg::parseTransform(std::string_view(text), &bytesOk);
        const QTransform fromWide = host::svg::parseTransform(QStringView(QString::fromUtf8(text)), &wideOk);
        EXPECT_EQ(entries(fromBytes), entries(fromWide)) << text;
        EXPECT_EQ(bytesOk, wideOk) << text;
    }
}

TEST(SvgTransform, ListsApplyTheLastEntryFirst)
{
    bool ok = false;
    const QTransform t = host::svg::parseTransform(std::string_view("translate(10 0) scale(2)"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.map(QPointF(1, 1)), QPointF(12, 2));
    host::svg::parseTransform(std::string_view("scale(2) nonsense(1)"), &ok);
    EXPECT_FALSE(ok);
}
