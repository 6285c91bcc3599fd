// Start tags read from the file's text: attribute values come out as the XML tree holds them.
#include "host/formats/SvgTagPatch.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using host::svg::StartTag;

TEST(SvgTagPatchTest, AttributeValuesReadAsTheTreeHoldsThem)
{
    // References of every kind (and ones that are none), line breaks and tabs, non-ASCII text.
    const char* values[] = {"#ff0000",
                            "",
                            "a &amp; b",
                            "&lt;&gt;&quot;&apos;",
                            "&#65;&#x42;&#x;&#;&#12a;&#x1F600;",
                            "&unknown; & &amp",
                            "line\nbreak\ttab\r\nend\rcr",
                            "\xc5\xbelu\xc5\xa5",
                            "a > b"};
    for (const char quote : {'"', '\''})
        for (const char* value : values) {
            SCOPED_TRACE(value);
            const QByteArray text =
                QByteArray("<svg>\n  <rect y = 'no' x=") + quote + value + quote + " fill\t=\n\"red\"/></svg>";
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_buffer(text.constData(), size_t(text.size()),
                                        pugi::parse_full | pugi::parse_ws_pcdata_single, pugi::encoding_utf8));
            StartTag tag;
            ASSERT_TRUE(tag.scan(text, text.indexOf("<rect")));
            EXPECT_EQ(tag.name(), "rect");
            EXPECT_EQ(tag.value("x"), QString::fromUtf8(doc.child("svg").child("rect").attribute("x").value()));
            EXPECT_EQ(tag.value("fill"), QStringLiteral("red"));
            EXPECT_EQ(tag.value("fil"), std::nullopt);
            EXPECT_TRUE(tag.selfClosing());
        }
}

TEST(SvgTagPatchTest, TextThatIsNoStartTagIsRefused)
{
    for (const QByteArray text : {"<a x='1'", "<a x=1/>", "<a x/>", "<a ='1'/>", "a x='1'/>", "<a x='1/>"}) {
        SCOPED_TRACE(text.constData());
        StartTag tag;
        EXPECT_FALSE(tag.scan(text, 0));
        EXPECT_EQ(tag.start(), -1);
    }
}
