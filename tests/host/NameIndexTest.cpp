// The document's name index against a plain map, through growth and removals that leave
// gaps in runs of colliding slots.
#include "host/model/NameIndex.h"
#include "host/model/ShapeNode.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

TEST(NameIndexTest, AgreesWithAMapThroughInsertsAndRemovals)
{
    // Names repeat every 2000, so s0 to s999 each belong to two shapes, which exercises inserting
    // a name already held.
    std::vector<std::unique_ptr<host::ShapeNode>> shapes;
    for (int i = 0; i < 3000; ++i) {
        shapes.push_back(std::make_unique<host::ShapeNode>());
        shapes.back()->name = QStringLiteral("s%1").arg(i % 2000);  // a third share a name
    }
    host::NameIndex index;
    std::map<QString, host::ShapeNode*> expected;
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        for (auto& s : shapes) {
            // About a third of the shapes are skipped in each round, so later rounds insert names
            // that an earlier round removed.
            if (random() % 3 == 0)
                continue;
            // insert returns the shape that holds the name. Like std::map::emplace, which keeps an
            // existing entry, the first shape stored under a name stays its owner.
            host::ShapeNode* owner = index.insert(s.get());
            auto [it, added] = expected.emplace(s->name, s.get());
            ASSERT_EQ(owner, it->second) << s->name.toStdString();
        }
        // Steps of 1 to 3 remove a random spread of names, leaving gaps among the stored entries.
        for (int i = 0; i < 2000; i += 1 + int(random() % 3)) {
            const QString name = QStringLiteral("s%1").arg(i);
            index.remove(name);
            expected.erase(name);
        }
        ASSERT_EQ(index.size(), expected.size());
        for (int i = 0; i < 2000; ++i) {
            const QString name = QStringLiteral("s%1").arg(i);
            const auto it = expected.find(name);
            ASSERT_EQ(index.find(name), it == expected.end() ? nullptr : it->second) << name.toStdString();
        }
    }
    // An empty name finds nothing.
    EXPECT_EQ(index.find(QString()), nullptr);
    index.clear();
    EXPECT_EQ(index.find(QStringLiteral("s1")), nullptr);
}
