// Declarations of a style attribute or a rule: properties in lower case, values trimmed, an
// !important taken off the value, and parts without a property passed over.
#include "host/formats/SvgStyleSheet.h"

#include <gtest/gtest.h>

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
