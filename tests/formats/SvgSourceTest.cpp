// Reading a file's text: where each element opens, in document order, what the reader needs
// from the tree (the <style> elements, whether a <use> is there, how many elements), and the
// limit on nesting, whatever lies before and after the root.
#include "host/formats/svg/SvgSource.h"

#include <gtest/gtest.h>

using host::svg::SvgLimits;
using host::svg::SvgSource;

namespace {

struct Case {
    const char* name;
    const char* text;
    std::vector<const char*> tags;  // how each element's tag begins, in document order
    bool use;
    size_t styles;
};

}  // namespace

TEST(SvgSourceTest, FindsWhereEachElementOpensAndWhatTheReaderNeeds)
{
    const Case cases[] = {
        {"nested, with a prefix",
         "<svg xmlns='http://www.w3.org/2000/svg' xmlns:s='http://www.w3.org/2000/svg'>\n"
         " <g id='a'><rect id='b'/><s:use id='c' href='#b'/></g>\n"
         " <style>rect{fill:red}</style><rect id='d'/>\n"
         "</svg>",
         {"<svg ", "<g id='a'", "<rect id='b'", "<s:use", "<style", "<rect id='d'"},
         true,
         1},
        {"things before and after the root",
         "<?xml version='1.0'?><!-- <g> --><svg xmlns='http://www.w3.org/2000/svg'><g id='a'/></svg>\n"
         "<!-- <rect/> --><?after <rect/>?>",
         {"<svg ", "<g id='a'"},
         false,
         0},
        {"the root alone, a comment after it",
         "<svg xmlns='http://www.w3.org/2000/svg'/><!-- <g/> -->",
         {"<svg "},
         false,
         0},
        {"deep, then back up to siblings",
         "<svg xmlns='http://www.w3.org/2000/svg'><g id='a'><g id='b'><g id='c'/></g></g><g id='d'><style/></g></svg>",
         {"<svg ", "<g id='a'", "<g id='b'", "<g id='c'", "<g id='d'", "<style"},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text(c.text);
        SvgSource source;
        SvgSource::parse(source, text, QStringLiteral("t.svg"));
        std::vector<uint32_t> expected;
        for (const char* tag : c.tags)
            expected.push_back(uint32_t(text.indexOf(tag)));
        EXPECT_EQ(source.elementStarts(), expected);
        EXPECT_EQ(source.elementCount(), c.tags.size());
        EXPECT_EQ(source.anyUse(), c.use);
        EXPECT_EQ(source.styleElements().size(), c.styles);
    }
}

TEST(SvgSourceTest, NestingIsLimitedAlongEachBranchOnly)
{
    SvgLimits limits;
    limits.maxDepth = 2;
    SvgSource source;
    // Many branches as deep as allowed, one after another.
    EXPECT_NO_THROW(SvgSource::parse(source,
                                     "<svg xmlns='http://www.w3.org/2000/svg'><g><g/></g><g><g/></g><g><g/></g></svg>",
                                     QStringLiteral("t.svg"), limits));
    EXPECT_ANY_THROW(SvgSource::parse(source, "<svg xmlns='http://www.w3.org/2000/svg'><g><g><g/></g></g></svg>",
                                      QStringLiteral("t.svg"), limits));
}
