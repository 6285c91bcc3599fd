// Walking an element's attributes through the tree's records gives what its accessors give,
// values set after the parse among them.
#include "host/formats/svg/SvgAttributeWalk.h"
#include "tests/formats/XmlTreeLoad.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Collects the name and value pointers that forEachAttribute passes, in the order it passes them.
Pairs walked(host::xml::xml_node n)
{
    Pairs out;
    host::svg::forEachAttribute(n, [&](const char* name, const char* value) { out.emplace_back(name, value); });
    return out;
}

// Collects the same pairs through the accessor chain first_attribute and next_attribute, as the
// reference for the walk.
Pairs accessed(host::xml::xml_node n)
{
    Pairs out;
    for (host::xml::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

}  // namespace

TEST(SvgAttributeWalkTest, GivesTheAccessorsTextsInOrder)
{
    host::xml::xml_document doc;
    ASSERT_TRUE(loadXml(doc,
                        "<svg><rect id='r' x='1' fill='' xlink:href='#a' style='fill:red'/><g/>"
                        "<text>t</text></svg>"));
    host::xml::xml_node rect = doc.child("svg").child("rect");
    // The walk must also see a value that was set after parsing.
    rect.attribute("x").set_value("late");  // a value set after the parse
    // The walk must match the accessors on each node: the rect, a g without attributes, a text
    // node, and a null node.
    for (host::xml::xml_node n :
         {rect, doc.child("svg").child("g"), doc.child("svg").child("text").first_child(), host::xml::xml_node()}) {
        const Pairs w = walked(n), a = accessed(n);
        ASSERT_EQ(w.size(), a.size());
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_STREQ(w[i].first, a[i].first);
            EXPECT_STREQ(w[i].second, a[i].second);
        }
    }
    // The rect has five attributes, the empty fill counted. The second is x, now carrying its new
    // value.
    EXPECT_EQ(walked(rect).size(), 5u);
    EXPECT_STREQ(walked(rect)[1].second, "late");
}
