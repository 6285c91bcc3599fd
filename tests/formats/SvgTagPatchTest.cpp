// Start tags read from the file's text: attribute values come out as the XML tree holds them.
#include "host/formats/svg/SvgTagPatch.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using host::svg::StartTag;

// Each value sits in x of a rect whose other attributes have spaces and line breaks around '='.
// The value StartTag decodes must equal what pugixml reads from the same bytes, whatever that
// reading does with escapes, bad references and line ends.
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
    // Every value is tried in both quote kinds, so a quote of the other kind inside the value is
    // plain text.
    for (const char quote : {'"', '\''})
        for (const char* value : values) {
            SCOPED_TRACE(value);
            const QByteArray text =
                QByteArray("<svg>\n  <rect y = 'no' x=") + quote + value + quote + " fill\t=\n\"red\"/></svg>";
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_buffer(text.constData(), size_t(text.size()),
                                        pugi::parse_full | pugi::parse_ws_pcdata_single, pugi::encoding_utf8));
            StartTag tag;
            // The scan starts at the offset of "<rect" inside the whole buffer, not at its start.
            ASSERT_TRUE(tag.scan(text, text.indexOf("<rect")));
            EXPECT_EQ(tag.name(), "rect");
            EXPECT_EQ(tag.value("x"), QString::fromUtf8(doc.child("svg").child("rect").attribute("x").value()));
            EXPECT_EQ(tag.value("fill"), QStringLiteral("red"));
            // Names are matched whole: "fil" is a prefix of fill and is not found.
            EXPECT_EQ(tag.value("fil"), std::nullopt);
            EXPECT_TRUE(tag.selfClosing());
        }
}

TEST(SvgTagPatchTest, TextThatIsNoStartTagIsRefused)
{
    // Each text fails in one way: no closing '>', an unquoted value, an attribute without a value,
    // a value without a name, no '<', or a quote never closed.
    for (const QByteArray text : {"<a x='1'", "<a x=1/>", "<a x/>", "<a ='1'/>", "a x='1'/>", "<a x='1/>"}) {
        SCOPED_TRACE(text.constData());
        StartTag tag;
        EXPECT_FALSE(tag.scan(text, 0));
        // A refused scan leaves start() at -1.
        EXPECT_EQ(tag.start(), -1);
    }
}

TEST(SvgTagPatchTest, EditedTagsReadBackTheValuesWritten)
{
    // Values that need escapes for either quote, non-ASCII text after and before them;
    // one attribute replaced, one removed, two added (all edits share one buffer). The tag's
    // own values of them are recorded on the way, as the tree reads them.
    const QString values[] = {QStringLiteral("#00ff00"),          QString(),
                              QStringLiteral("a & b < c"),        QStringLiteral("\"double\" 'single'"),
                              QStringLiteral("line\nbreak\ttab"), QStringLiteral("\u017elu\u0165 & \"k\u016f\u0148\""),
                              QStringLiteral("url(#x) & \u00e9")};
    for (const char quote : {'"', '\''})
        for (const QString& value : values) {
            SCOPED_TRACE(value.toStdString());
            // y is written as the reference &#49;, so its recorded old value below is the decoded
            // "1". Offset 5 is the "<rect" right after "<svg>".
            const QByteArray text = QByteArray("<svg><rect y='&#49;' x=") + quote + "0" + quote + "/></svg>";
            StartTag tag;
            ASSERT_TRUE(tag.scan(text, 5));
            host::svg::AttributeChanges changes;
            // One replacement, one removal (nullopt) and two additions, all against the same tag.
            changes.set("x", value.toUtf8());
            changes.set("y", std::nullopt);
            changes.set("stroke", value.toUtf8());
            changes.set("fill", "red");
            host::svg::TextEdits edits;
            host::svg::ChangesByPlace own;
            // Place 4 is the key under which the tag's values before the changes are put into own.
            host::svg::startTagEdits(tag, changes, edits, &own, 4);
            // The edits are sorted before applyTo is called.
            edits.sort();
            const QByteArray out = edits.applyTo(text);
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_buffer(out.constData(), size_t(out.size()),
                                        pugi::parse_full | pugi::parse_ws_pcdata_single, pugi::encoding_utf8))
                << out.constData();
            const pugi::xml_node rect = doc.child("svg").child("rect");
            EXPECT_EQ(QString::fromUtf8(rect.attribute("x").value()), value) << out.constData();
            EXPECT_EQ(QString::fromUtf8(rect.attribute("stroke").value()), value) << out.constData();
            EXPECT_STREQ(rect.attribute("fill").value(), "red");
            EXPECT_FALSE(rect.attribute("y"));

            // Until commit, find does not see what was put, as the last test shows.
            own.commit();
            host::svg::AttributeChanges before;
            ASSERT_TRUE(own.find(4, before));
            // There is one old entry per change. An added attribute is present with no value, so
            // contains is true while value gives nullopt.
            EXPECT_EQ(before.size(), changes.size());
            EXPECT_EQ(before.value("x"), QByteArrayView("0"));
            EXPECT_EQ(before.value("y"), QByteArrayView("1"));
            EXPECT_TRUE(before.contains("stroke"));
            EXPECT_EQ(before.value("stroke"), std::nullopt);
            EXPECT_EQ(before.value("fill"), std::nullopt);
        }
}

TEST(SvgTagPatchTest, ChangesByPlaceKeepTheLastChangesOfEachPlace)
{
    using host::svg::AttributeChanges;
    // stroke is set only when given, so a missing stroke leaves the name out of the changes. That
    // differs from fill set to nullopt.
    const auto changes = [](std::optional<QByteArrayView> fill, std::optional<QByteArrayView> stroke = {}) {
        AttributeChanges c;
        c.set("fill", fill);
        if (stroke)
            c.set("stroke", stroke);
        return c;
    };
    host::svg::ChangesByPlace byPlace;
    // Places out of order, one put twice; nothing shows before the commit.
    byPlace.put(7, changes("red"));
    byPlace.put(3, changes(std::nullopt));
    // Place 7 is put twice before one commit; the later changes win (blue, #000 below).
    byPlace.put(7, changes("blue", "#000"));
    AttributeChanges found;
    EXPECT_FALSE(byPlace.find(7, found));
    byPlace.commit();
    // Then a known place replaced and new places before, between and after the known ones.
    byPlace.put(3, changes("green", "none"));
    byPlace.put(0, changes("white"));
    byPlace.put(5, changes(""));
    byPlace.put(9, changes("black"));
    byPlace.commit();
    // Every place except 0 moves up by 10: 3→13, 5→15, 7→17, 9→19, which the cases check.
    byPlace.shift(10);  // the root's place stays

    struct Case {
        uint32_t place;
        std::optional<QByteArrayView> fill, stroke;  // a missing stroke: not in the changes
    };
    const Case cases[] = {
        {0, "white", {}}, {13, "green", "none"}, {15, "", {}}, {17, "blue", "#000"}, {19, "black", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(byPlace.find(c.place, found));
        EXPECT_EQ(found.value("fill"), c.fill);
        EXPECT_EQ(found.contains("stroke"), c.stroke.has_value());
        EXPECT_EQ(found.value("stroke"), c.stroke);
    }
    // The old places no longer answer after the shift; 14 and 20 were never put.
    for (const uint32_t absent : {3u, 5u, 7u, 9u, 14u, 20u})
        EXPECT_FALSE(byPlace.find(absent, found)) << absent;
    // found was filled by the finds in the cases loop, yet after the failed finds it is empty.
    EXPECT_TRUE(found.empty());
}
