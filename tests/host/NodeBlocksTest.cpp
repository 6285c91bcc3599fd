// Drawing objects live in blocks of many, yet each is owned on its own: made on one thread and
// deleted on another, in any order, outliving the thread that made it. The sanitizers of the
// test build tell a slot used after its node was deleted and a block never freed.
#include "host/model/ShapeNode.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using Nodes = std::vector<std::unique_ptr<host::ShapeNode>>;

Nodes make(size_t count, const QString& prefix)
{
    Nodes nodes;
    for (size_t i = 0; i < count; ++i) {
        nodes.push_back(std::make_unique<host::ShapeNode>());
        nodes.back()->name = prefix + QString::number(i);
        nodes.back()->setBounds(QRectF(double(i), 0, 1, 1));
    }
    return nodes;
}

void expectIntact(const Nodes& nodes, const QString& prefix)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        ASSERT_EQ(nodes[i]->name, prefix + QString::number(i));
        ASSERT_EQ(nodes[i]->bounds().x(), double(i));
    }
}

TEST(NodeBlocksTest, NodesAreApartAndAlignedAcrossBlocks)
{
    const size_t count = 3 * host::nodeblocks::kSlots + 5;
    Nodes nodes = make(count, QStringLiteral("n"));
    std::vector<const host::ShapeNode*> places;
    for (const auto& n : nodes) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(n.get()) % alignof(host::ShapeNode), 0u);
        places.push_back(n.get());
    }
    std::sort(places.begin(), places.end());
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_GE(reinterpret_cast<const char*>(places[i]) - reinterpret_cast<const char*>(places[i - 1]),
                  ptrdiff_t(sizeof(host::ShapeNode)));
    expectIntact(nodes, QStringLiteral("n"));
}

TEST(NodeBlocksTest, NodesOutliveTheirThreadAndDieInAnyOrderAnywhere)
{
    const size_t count = 5 * host::nodeblocks::kSlots + 17;
    // Made on threads that end before their nodes go, interleaved with nodes of this thread.
    Nodes mine = make(count / 2, QStringLiteral("m"));
    Nodes a, b;
    std::thread makerA([&] { a = make(count, QStringLiteral("a")); });
    std::thread makerB([&] { b = make(count, QStringLiteral("b")); });
    makerA.join();
    makerB.join();
    Nodes more = make(count / 2, QStringLiteral("m"));
    expectIntact(a, QStringLiteral("a"));
    expectIntact(b, QStringLiteral("b"));
    // Some go here in a random order; the rest on another thread, and by a shared owner.
    std::mt19937 random(11);
    std::shuffle(a.begin(), a.end(), random);
    a.resize(a.size() / 2);
    std::shared_ptr<const host::ShapeNode> shared(std::move(b.back()));
    b.pop_back();
    std::thread deleter([&] {
        b.clear();
        mine.clear();
    });
    deleter.join();
    EXPECT_EQ(shared->name, QStringLiteral("b") + QString::number(count - 1));
    expectIntact(more, QStringLiteral("m"));
    // New nodes after all that still stand apart from the survivors.
    Nodes after = make(count, QStringLiteral("x"));
    expectIntact(after, QStringLiteral("x"));
    expectIntact(more, QStringLiteral("m"));
}

}  // namespace
