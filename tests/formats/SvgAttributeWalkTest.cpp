// Walking an element's attributes through pugixml's records gives what its accessors give.
#include "host/formats/SvgAttributeWalk.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

Pairs walked(pugi::xml_node n)
{
    Pairs out;
    host::svg::forEachAttribute(n, [&](const char* name, const char* value) { out.emplace_back(name, value); });
    return out;
}

Pairs accessed(pugi::xml_node n)
{
    Pairs out;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

}  // namespace

TEST(SvgAttributeWalkTest, GivesTheAccessorsTextsInOrder)
{
    // The records are read in line only where the library lays them out as expected.
    EXPECT_TRUE(host::svg::pugilayout::holds());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<svg><rect id='r' x='1' fill='' xlink:href='#a' style='fill:red'/><g/>"
                                "<text>t</text></svg>"));
    pugi::xml_node rect = doc.child("svg").child("rect");
    rect.append_attribute("added") = "late";  // one made after the parse
    for (pugi::xml_node n :
         {rect, doc.child("svg").child("g"), doc.child("svg").child("text").first_child(), pugi::xml_node()}) {
        const Pairs w = walked(n), a = accessed(n);
        ASSERT_EQ(w.size(), a.size());
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_STREQ(w[i].first, a[i].first);
            EXPECT_STREQ(w[i].second, a[i].second);
        }
    }
    EXPECT_EQ(walked(rect).size(), 6u);
}
