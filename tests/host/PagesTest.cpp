// A document of several pages: each page owns a run of the top-level shapes, the object model
// still sees every object of every page, and grouping stays within a page.
#include "host/objectmodel/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

QStringList names(std::span<const std::unique_ptr<host::ShapeNode>> shapes)
{
    QStringList out;
    for (const auto& s : shapes)
        out << s->name;
    return out;
}

// Master, then two slides over it: M1 | A1 A2 | B1.
struct Slides {
    explicit Slides(std::shared_ptr<host::HostApplication> app) : b(std::move(app))
    {
        b.rect("M1", QRectF(0, 0, 10, 10));
        b.page("Snímek 1", QRectF(0, 0, 720, 540), {0});
        b.rect("A1", QRectF(10, 10, 50, 50));
        b.rect("A2", QRectF(100, 10, 50, 50));
        b.page("Snímek 2", QRectF(0, 0, 720, 540), {0});
        b.rect("B1", QRectF(10, 10, 50, 50));
    }
    host::DocumentModel& model() const { return *b.model(); }
    host::ShapeNode& node(const char* name) const { return *model().find(QString::fromLatin1(name)); }
    host::DocumentBuilder b;
};

}  // namespace

TEST(PagesTest, EachPageHoldsItsOwnObjectsAndTheObjectModelSeesThemAll)
{
    auto app = host::HostApplication::create();
    Slides s(app);
    host::DocumentModel& m = s.model();
    ASSERT_EQ(m.pages().size(), 3u);
    EXPECT_EQ(m.pages()[1].name, QStringLiteral("Snímek 1"));
    EXPECT_EQ(m.pages()[2].box, QRectF(0, 0, 720, 540));
    EXPECT_EQ(m.pages()[2].underlay, std::vector<uint32_t>{0});
    EXPECT_EQ(names(m.pageShapes(0)), QStringList{QStringLiteral("M1")});
    EXPECT_EQ(names(m.pageShapes(1)), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(names(m.pageShapes(2)), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(m.pageOf(s.node("M1")), 0u);
    EXPECT_EQ(m.pageOf(s.node("A2")), 1u);
    EXPECT_EQ(m.pageOf(s.node("B1")), 2u);
    // Shapes() is every object of every page, page after page.
    auto shapes = s.b.document()->Shapes();
    ASSERT_EQ(shapes->Count(), 4);
    EXPECT_EQ(shapes->Item(1)->Name(), QStringLiteral("M1"));
    EXPECT_EQ(shapes->Item(4)->Name(), QStringLiteral("B1"));
    // Names are unique across pages.
    EXPECT_NE(s.b.rect("A1").name(), QStringLiteral("A1"));
    EXPECT_EQ(m.pageShapes(2).size(), 2u);  // a new shape goes on the last page
}

TEST(PagesTest, GroupingStaysWithinOnePageAndKeepsTheOtherPagesRuns)
{
    auto app = host::HostApplication::create();
    Slides s(app);
    host::DocumentModel& m = s.model();
    EXPECT_THROW(m.group({&s.node("A2"), &s.node("B1")}), Error);
    // A refused group moves nothing.
    EXPECT_EQ(names(m.pageShapes(1)), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(names(m.pageShapes(2)), QStringList{QStringLiteral("B1")});

    host::ShapeNode* g = m.group({&s.node("A1"), &s.node("A2")}, QStringLiteral("G"));
    EXPECT_EQ(names(m.pageShapes(0)), QStringList{QStringLiteral("M1")});
    EXPECT_EQ(names(m.pageShapes(1)), QStringList{QStringLiteral("G")});
    EXPECT_EQ(names(m.pageShapes(2)), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(m.pageOf(*g->children[1]), 1u);
}

TEST(PagesTest, UnderlayNamesOtherPagesOnlyAndCloseLeavesOnePage)
{
    auto app = host::HostApplication::create();
    Slides s(app);
    host::DocumentModel& m = s.model();
    EXPECT_THROW(m.setUnderlay(1, {1}), Error);  // itself
    EXPECT_THROW(m.setUnderlay(1, {3}), Error);  // no such page
    EXPECT_THROW(m.setUnderlay(5, {0}), Error);
    EXPECT_EQ(m.pages()[1].underlay, std::vector<uint32_t>{0});
    m.close();
    ASSERT_EQ(m.pages().size(), 1u);
    EXPECT_TRUE(m.pageShapes(0).empty());
}
