// Our compact XML tree against pugixml, the parser it replaces: on tricky small texts both
// must give the same parse result and, node by node, the same tree (XmlTreeCompare.h); then
// the handle functions the reader calls. Each text is also parsed in place and must be given
// back byte for byte.
#include "tests/formats/XmlTreeCompare.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace host::xml;

namespace {

// kFlags are the reader's flags. Each case runs with them and again with parse_escapes cleared. A
// test further down expects parse_default alone to be refused with status_internal_error, so every
// load here uses this set.
const unsigned int kFlags = parse_full | parse_ws_pcdata_single;

// The text is a std::string rather than a C string so that a text with a zero byte inside keeps
// its full length; the last case builds one with an explicit length of 10.
struct Case {
    const char* name;
    std::string text;
};

// The cases are built anew on each call. compare() first checks status and error offset against
// pugixml and compares trees only when pugixml succeeded, so the malformed cases at the end test
// where each parser stops and what it reports.
std::vector<Case> cases()
{
    // 300 nested g start tags, each with attribute a set to its level (0 to 299), then 300 end
    // tags. compareTrees walks down all 300 levels and back up through the parent links.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<g a='" + std::to_string(i) + "'>";
    for (int i = 0; i < 300; ++i)
        deep += "</g>";
    // More attributes than the arrays first have room for (they grow while parsing).
    std::string many = "<a";
    // i = 0 adds a newline and y="", i = 1 adds a space and x=''. That gives 1000 of each name,
    // all empty. The repeated names also test lookup by name, which compareNodes checks against
    // pugixml for every attribute.
    for (int i = 0; i < 2000; ++i)
        many += i % 2 ? " x=''" : "\ny=\"\"";
    // The element is closed as empty so that the text is well formed and its tree gets compared.
    many += "/>";
    return {
        {"empty", ""},
        {"spaces only", "  \n "},
        {"one element", "<a/>"},
        {"nested with attributes", "<svg a='1' b=\"2\"><g id='x'><rect x='1' y = '2' /></g><g/></svg>"},
        {"predefined and character references",
         "<a t='&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x20AC;&#128512;&#x1F600;'>&lt;b&gt; &#233; &amp;amp;</a>"},
        {"references that stop short", "<a t='&am; &#x; &#; &#12a; &#xzz; &bogus; & &l'>&q &#x41 &gt</a>"},
        {"a reference into the gap left by another", "<a>&amp;&amp;x&#10;\r\n&lt;y</a>"},
        {"line ends in text, attributes, comments, CDATA",
         "<a t='1\r\n2\r3\n4\t5'>x\r\ny\rz<!--c\r\nd--><![CDATA[e\r\nf\rg]]></a>"},
        {"CDATA with brackets and markup", "<a><![CDATA[ <b>]] ]>]]]><![CDATA[]]></a>"},
        {"line ends of two bytes everywhere",
         "<?xml version='1.0'?>\r\n<a\r\n b='1\r\n2'\r\n c=\"&amp;\r\n\">\r\n t\r\n<!--\r\n-->\r\n</a>\r\n"},
        {"the declaration's '?>' inside its value", "<?xml version='1.0' encoding='UT<?pi x\r?>F-8' b='?'?><a/>"},
        {"comments and PIs everywhere",
         "<?xml version='1.0' encoding='UTF-8' standalone=\"no\"?><!--top--><?pi data ?><?empty?>"
         "<a><?in x y?><!----><!-- - --></a><!--after--><?tail?>"},
        {"DOCTYPE with an internal subset",
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://x/y.dtd\" [\n"
         " <!ENTITY ns \"http://a'>b\">\n <!ENTITY % p '<x>'>\n <!-- > -->\n <?pi > ?>\n"
         " <![IGNORE[ <!ELEMENT x ANY> <![ nested ]]> ]]>\n <!ATTLIST a b CDATA #IMPLIED>\n]>\n"
         "<svg>&ns;</svg>"},
        {"'>' and '<'-free markup inside values", "<a t='x>y' u=\"it's\" v='say \"hi\"'>a > b</a>"},
        {"whitespace-only text", "<a> <b> </b>\n<c>\t<d/> </c>  <e>\r\n</e></a>"},
        {"text around children", "<a>one<b/>two<c>three</c> four </a>"},
        {"text and markup outside the root", "junk <a/> more\n<!--c--> tail"},
        {"Latin-1 by its declaration", "<?xml version='1.0' encoding='ISO-8859-1'?><a t='\xE9'>\xE0 &#233;</a>"},
        {"Latin-1 named in lower case", "<?xml version=\"1.0\" encoding=\"latin1\" ?>\n<a>\xFF</a>"},
        {"another encoding declared: UTF-8 all the same", "<?xml version='1.0' encoding='windows-1250'?><a>\xE9</a>"},
        {"a byte order mark", "\xEF\xBB\xBF<?xml version='1.0'?>\n<a b='c'/>"},
        {"names beyond ASCII", "<\xC3\xA9l \xC3\xA0ttr='v\xC3\xA9'>\xE2\x82\xAC</\xC3\xA9l>"},
        {"names with prefixes and dots", "<s:svg xmlns:s='u' a.b-c_d='1'><s:g/></s:svg>"},
        {"end tag with space", "<a><b></b ></a   >"},
        {"deep", deep},
        {"many short attributes", many},
        // Malformed: each status pugixml reports, and where.
        {"truncated in a start tag", "<svg><rect x='1"},
        {"truncated after a name", "<svg><rect"},
        {"truncated after '/'", "<svg><rect/"},
        {"truncated between attributes", "<svg><rect x='1' "},
        {"truncated in text", "<svg>abc"},
        {"truncated in an end tag", "<svg></sv"},
        {"truncated after '<'", "<svg><"},
        {"unclosed root", "<svg><g></g>"},
        {"mismatched end tag", "<svg><g></svg></g>"},
        {"end tag at top level", "</a>"},
        {"longer end tag", "<a></ab>"},
        {"end tag without '>'", "<a></a x"},
        {"attribute without value", "<a b></a>"},
        {"attribute without quotes", "<a b=c></a>"},
        {"attribute name right after a value", "<a b='1'c='2'/>"},
        {"bad character in a start tag", "<a b='1' %/>"},
        {"'/' not followed by '>'", "<a/ >"},
        {"bad comment", "<a><!-x--></a>"},
        {"unclosed comment", "<a><!-- x</a>"},
        {"bad CDATA", "<a><![CDAT[x]]></a>"},
        {"unclosed CDATA", "<a><![CDATA[x</a>"},
        {"DOCTYPE inside an element", "<a><!DOCTYPE a></a>"},
        {"unclosed DOCTYPE", "<!DOCTYPE a [ <!ENTITY x 'y'> "},
        {"unclosed quote in DOCTYPE", "<!DOCTYPE a [ <!ENTITY x 'y> ]><a/>"},
        {"stray markup in DOCTYPE", "<!DOCTYPE a [ <x ]><a/>"},
        {"unrecognised tag", "<a><!x></a>"},
        {"'<' and a digit", "<a><1/></a>"},
        {"bad PI target", "<a><? x?></a>"},
        {"unclosed PI", "<a><?pi x</a>"},
        {"PI with '?' not before '>'", "<a><?pi?x></a>"},
        {"declaration not at the top", "<a><?xml version='1.0'?></a>"},
        {"declaration with a bad attribute", "<?xml version=1.0?><a/>"},
        {"no element", "<!-- only a comment -->"},
        {"text only", "just text"},
        {"two roots", "<a/><b/>"},
        {"zero byte inside", std::string("<a>x\0y</a>", 10)},
    };
}

}  // namespace

// Two runs per case: references expanded, and references left as written. An empty string from
// compare means both parsers agreed, including the in-place parse and the byte-for-byte restore.
// Otherwise EXPECT_EQ prints the first difference found.
TEST(XmlTreeTest, ParsesAsPugixmlDoes)
{
    for (const Case& c : cases())
        for (const unsigned int flags : {kFlags, kFlags & ~parse_escapes}) {
            // The trace names the case and the flag variant, so a failure report shows which of
            // the two runs failed.
            SCOPED_TRACE(std::string(c.name) + (flags & parse_escapes ? "" : ", references left as written"));
            EXPECT_EQ(xmltreecheck::compare(c.text.data(), c.text.size(), flags), "");
        }
}

TEST(XmlTreeTest, HandlesNavigateAsPugixmlHandlesDo)
{
    // The children of svg are an element, a text, an element and a comment, in that order, so both
    // element and non-element siblings are walked.
    const std::string text = "<svg w='1.5' id='s'><g id='a'/>text<g id='b'><r/></g><!--c--></svg>";
    xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.data(), text.size(), kFlags));
    const xml_node svg = doc.document_element();
    EXPECT_STREQ(svg.name(), "svg");
    // The document is itself a node: the parent and root of the document element compare equal to
    // doc.
    EXPECT_EQ(svg.parent(), doc);
    EXPECT_EQ(svg.root(), doc);
    EXPECT_FALSE(doc.parent());
    EXPECT_DOUBLE_EQ(svg.attribute("w").as_double(), 1.5);
    EXPECT_STREQ(svg.attribute("id").value(), "s");
    EXPECT_FALSE(svg.attribute("none"));
    // A missing attribute is a null handle, but value() still gives an empty string rather than a
    // null pointer.
    EXPECT_STREQ(svg.attribute("none").value(), "");
    EXPECT_STREQ(svg.last_attribute().name(), "id");
    // child_value skips the leading g element and gives the value of the text child.
    EXPECT_STREQ(svg.child_value(), "text");
    EXPECT_EQ(svg.child("g"), svg.first_child());

    std::vector<std::string> seen;
    for (const xml_node n : svg.children())
        seen.push_back(std::to_string(n.type()) + n.name() + n.value());
    // Each entry is the numeric node type followed by name and value: 2 for elements, 3 for the
    // nameless text node, 5 for the comment whose value is c.
    EXPECT_EQ(seen, (std::vector<std::string>{"2g", "3text", "2g", "5c"}));
    seen.clear();
    for (const xml_attribute a : svg.attributes())
        seen.push_back(std::string(a.name()) + "=" + a.value());
    EXPECT_EQ(seen, (std::vector<std::string>{"w=1.5", "id=s"}));

    const xml_node last = svg.last_child();
    EXPECT_EQ(last.type(), node_comment);
    EXPECT_FALSE(last.next_sibling());
    EXPECT_FALSE(svg.first_child().previous_sibling());
    // Three steps back from the comment pass the second g and the text and land on the first g.
    EXPECT_EQ(last.previous_sibling().previous_sibling().previous_sibling(), svg.first_child());
    // An element's offset_debug points just past its '<'. The first g starts at index 20, after
    // the 20 characters of the svg start tag, so its offset is 21, and the text at 21 - 1 is "<g".
    EXPECT_EQ(text.compare(size_t(svg.first_child().offset_debug()) - 1, 2, "<g"), 0);

    // Handles to distinct nodes have distinct addresses; a null handle answers like pugixml's.
    EXPECT_NE(svg.internal_object(), svg.first_child().internal_object());
    // Handles reached by different paths to one node wrap the same internal object.
    EXPECT_EQ(svg.internal_object(), svg.first_child().parent().internal_object());
    const xml_node none;
    EXPECT_EQ(none.type(), node_null);
    EXPECT_STREQ(none.name(), "");
    EXPECT_FALSE(none.first_child() || none.parent() || none.first_attribute());
    // A null handle reports node_null, an empty name, no links and offset -1, so callers can use
    // it without checking first.
    EXPECT_EQ(none.offset_debug(), -1);
}

TEST(XmlTreeTest, RefusesUtf16And32AndOtherFlagsAndResets)
{
    xml_document doc;
    // A byte order mark followed by two-byte units. When the encoding is detected from the bytes,
    // the load reports status_internal_error instead of parsing.
    const std::string utf16("\xFF\xFE<\0a\0/\0>\0", 10);
    EXPECT_EQ(doc.load_buffer(utf16.data(), utf16.size(), kFlags).status, status_internal_error);
    // No byte order mark here: four bytes per character, also refused.
    const std::string utf32("<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 16);
    EXPECT_EQ(doc.load_buffer(utf32.data(), utf32.size(), kFlags).status, status_internal_error);
    // Told it is UTF-8, it reads Latin-1 text as UTF-8, as pugixml does.
    const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>";
    // An explicit encoding_utf8 wins over the declared encoding. The byte after the a tag is kept
    // as it is rather than converted.
    ASSERT_TRUE(doc.load_buffer(latin1.data(), latin1.size(), kFlags, encoding_utf8));
    EXPECT_STREQ(doc.document_element().child_value(), "\xE9");
    // Any flag set other than the reader's is refused outright, not parsed under other rules.
    EXPECT_EQ(doc.load_buffer("<a/>", 4, parse_default).status, status_internal_error);

    ASSERT_TRUE(doc.load_buffer("<a b='c'/>", 10, kFlags));
    // bytesHeld counts the memory the tree keeps. After reset it is 0 and the document has no
    // children, so the document can be reused.
    EXPECT_GT(doc.bytesHeld(), 0u);
    doc.reset();
    EXPECT_FALSE(doc.first_child());
    EXPECT_FALSE(doc.document_element());
    EXPECT_EQ(doc.bytesHeld(), 0u);
}

TEST(XmlTreeTest, SetValueReplacesTextAndAttributeValuesOnly)
{
    // How declared entities are expanded: values read with references left as written are
    // replaced; the pointers handed out before stay valid, and so do the other values.
    const std::string text = "<!DOCTYPE a [<!ENTITY e 'x'>]><a t='&e;' u='1'>&e;<!--c--><b/></a>";
    xml_document doc;
    // Without parse_escapes, both the attribute value and the text child keep &e; as written.
    ASSERT_TRUE(doc.load_buffer(text.data(), text.size(), kFlags & ~parse_escapes));
    const xml_node a = doc.document_element();
    // This pointer is kept to show that set_value does not write over the old value's storage.
    const char* before = a.attribute("t").value();
    EXPECT_STREQ(before, "&e;");
    EXPECT_TRUE(a.attribute("t").set_value("expanded"));
    // Only the first character of "xy" is taken, given the length 1, so the text child becomes
    // "x".
    EXPECT_TRUE(a.first_child().set_value("xy", 1));
    EXPECT_STREQ(a.attribute("t").value(), "expanded");
    // The new value is stored elsewhere: the pointer read before still shows the old text.
    EXPECT_STREQ(before, "&e;");
    EXPECT_STREQ(a.attribute("u").value(), "1");
    EXPECT_STREQ(a.child_value(), "x");
    // A replaced value no longer has a place in the parsed text, so its node reports offset -1.
    EXPECT_EQ(a.first_child().offset_debug(), -1);
    // Elements have no value to set, and a null attribute cannot take one; both calls return
    // false.
    EXPECT_FALSE(a.set_value("element"));
    EXPECT_FALSE(xml_attribute().set_value("none"));
    // Replacing values leaves the links alone: b is still the last child.
    EXPECT_STREQ(a.last_child().name(), "b");
}
