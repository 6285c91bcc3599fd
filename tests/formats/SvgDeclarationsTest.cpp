// Declarations of a style attribute or a rule: properties in lower case, values trimmed, an
// !important taken off the value, and parts without a property passed over.
#include "host/formats/svg/SvgStyle.h"
#include "host/formats/svg/SvgStyleSheet.h"

#include "tests/formats/XmlTreeLoad.h"
#include <gtest/gtest.h>
#include <QByteArray>
#include <vector>

using host::svg::parseDeclarations;

TEST(SvgDeclarations, ReadsPropertiesValuesAndImportance)
{
    const struct {
        const char16_t* text;
        // property=value, "!" before the property when important
        std::vector<QString> expected;
    } cases[] = {
        {u"fill:#ff0000;stroke:none", {QStringLiteral("fill=#ff0000"), QStringLiteral("stroke=none")}},
        {u" Fill : Red ; STROKE-width:2px !important ;",
         {QStringLiteral("fill=Red"), QStringLiteral("!stroke-width=2px")}},
        {u";;  ;novalue;:nameless;opacity:", {QStringLiteral("opacity=")}},
        {u"fill:/* a comment; with a semicolon */blue;/**/stroke:url(#a) ! IMPORTANT",
         {QStringLiteral("fill=blue"), QStringLiteral("!stroke=url(#a)")}},
        {u"font-family:'Ä b';Ü:x", {QStringLiteral("font-family='Ä b'"), QStringLiteral("ü=x")}},
        {u"a:b!important-ish", {QStringLiteral("a=b!important-ish")}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        std::vector<QString> got;
        for (const host::svg::Declaration& d : parseDeclarations(QStringView(c.text)))
            got.push_back((d.important ? QStringLiteral("!") : QString()) + d.property + QLatin1Char('=') + d.value);
        EXPECT_EQ(got, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

// A miter limit reads as QStringView::toDouble() reads it, plain decimals or not; one below 1
// or unreadable leaves the initial 4.
TEST(SvgDeclarations, MiterLimitReadsAsToDouble)
{
    const char* const values[] = {"4",
                                  "10.5",
                                  "1",
                                  "0.5",
                                  "0",
                                  "04",
                                  "4.",
                                  ".5",
                                  "1e1",
                                  " 7 ",
                                  "+3",
                                  "-3",
                                  "2.5.1",
                                  "12345678901234567890123",
                                  "1.0000000000000002",
                                  "inf",
                                  "",
                                  "x4",
                                  "4x",
                                  "9.999999999999999999"};
    for (const char* value : values) {
        const QByteArray xml = QByteArray("<rect stroke-miterlimit='") + value + "'/>";
        host::xml::xml_document doc;
        ASSERT_TRUE(loadXml(doc, xml.toStdString()));
        host::svg::StyleSheet sheet;
        std::vector<const host::svg::Declaration*> scratch;
        const host::svg::SvgStyle s = host::svg::computeStyle(host::svg::SvgStyle(), doc.first_child(), sheet, scratch);
        bool ok = false;
        const double read = QString::fromLatin1(value).toDouble(&ok);
        EXPECT_EQ(s.miterLimit, ok && read >= 1.0 ? read : 4.0) << value;
    }
}

// Presentation attributes are kept by property and text: the same text under two properties
// is two declarations, each text is found again however many were read since (the table
// grows past its first size), and past the bound the texts are forgotten and read anew.
TEST(SvgDeclarations, AttributesAreKeptByPropertyAndText)
{
    host::svg::OwnDeclarations own;
    const host::svg::Declaration& fill = own.attribute(1, "fill", " #102030 ");
    const host::svg::Declaration& stroke = own.attribute(4, "stroke", " #102030 ");
    EXPECT_NE(&fill, &stroke);
    EXPECT_EQ(fill.property, QStringLiteral("fill"));
    EXPECT_EQ(stroke.property, QStringLiteral("stroke"));
    EXPECT_EQ(fill.value, QStringLiteral("#102030"));  // trimmed
    std::vector<const host::svg::Declaration*> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(&own.attribute(1, "fill", QByteArray::number(i).constData()));
    for (int i = 999; i >= 0; --i) {
        const host::svg::Declaration& again = own.attribute(1, "fill", QByteArray::number(i).constData());
        EXPECT_EQ(&again, first[size_t(i)]) << i;  // found, and where it was
        EXPECT_EQ(again.value, QString::number(i));
    }
    EXPECT_EQ(&own.attribute(1, "fill", " #102030 "), &fill);
    EXPECT_NE(&own.attribute(1, "fill", "#102030"), &fill);  // another text
    for (int i = 0; i < 5000; ++i)
        own.attribute(14, "opacity", QByteArray::number(i).constData());
    own.prune();
    const host::svg::Declaration& read = own.attribute(1, "fill", "7");
    EXPECT_EQ(read.value, QStringLiteral("7"));
    EXPECT_EQ(read.property, QStringLiteral("fill"));
}

// A style attribute's declarations are read from its bytes as the UTF-16 reading reads them,
// keeping the properties the cascade reads (by their numbers) and leaving the others out.
TEST(SvgDeclarations, StyleAttributesReadAsUtf16Text)
{
    const char* const texts[] = {
        "fill:#ff0000;stroke:none;stroke-width:2px",
        " FILL : Red ; Stroke-Width:2px !important ;",
        "fill:red!important;stroke:blue ! IMPORTANT ;opacity:0.5!importan",
        "font-family:Sans;-inkscape-stroke:hairline;fill-rule:evenodd;unknown:1",
        ";;  ;novalue;:nameless;opacity:",
        "fill:/* a comment; with a semicolon */blue;stroke:url(#a)",
        "font-family:'\xc3\x84 b';fill:#010203",
        "marker-start:url(#m);marker:none;filter:url(#f);mask:url(#k)",
        "stroke-dashoffset:3;stroke-miterlimit:4;stroke-dashoffsets:5;x:1",
        "fill\t:\n#abcdef\r;\x0b\x0cstroke:\f#123456",
        "",
    };
    for (const char* text : texts) {
        std::vector<QString> expected;
        for (const host::svg::Declaration& d : parseDeclarations(QString::fromUtf8(text)))
            if (host::svg::cascadeProperty(d.property) > 0)
                expected.push_back((d.important ? QStringLiteral("!") : QString()) + d.property + QLatin1Char('=')
                                   + d.value);
        host::svg::OwnDeclarations own;
        std::vector<QString> got;
        for (const auto& [d, important] : own.style(text).declarations) {
            got.push_back((important ? QStringLiteral("!") : QString()) + d->property + QLatin1Char('=') + d->value);
            EXPECT_EQ(d->propertyId, host::svg::cascadeProperty(d->property)) << text;
        }
        EXPECT_EQ(got, expected) << text;
    }
}
