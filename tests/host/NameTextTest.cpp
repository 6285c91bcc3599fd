// Names made from ids (or from UTF-16 text) share blocks of text, yet each behaves as a
// QString of its own: the text reads back (zero-terminated), a changed copy leaves its
// neighbours alone and takes only the room of a block, and names outlive their maker.
#include "host/model/NameText.h"

#include <gtest/gtest.h>
#include <memory>
#include <QString>
#include <string>
#include <vector>

using host::NameText;

TEST(NameText, NamesReadBackAsTheirIds)
{
    // At half a block with its zero, the longest name kept in one; one unit more is kept alone.
    const std::string fits(NameText::kBlockSize / 2 - 1, 'f'), alone(NameText::kBlockSize / 2, 'a');
    const struct {
        std::string id;
        QString name;
    } cases[] = {
        {"r1", QStringLiteral("r1")},
        {"", QString()},
        {"dr\xc3\xa1ha", QStringLiteral("dr\u00e1ha")},  // UTF-8, read on its own
        {fits, QString::fromStdString(fits)},
        {alone, QString::fromStdString(alone)},
        {"ascii-until-the-end-\xc3\xa9", QStringLiteral("ascii-until-the-end-\u00e9")},
    };
    std::vector<QString> names;
    {
        NameText make;
        for (int round = 0; round < 20; ++round)  // several blocks
            for (const auto& c : cases) {
                names.push_back(make(c.id.c_str()));
                names.push_back(make(QStringView(c.name)));  // the same from UTF-16
            }
    }  // the maker goes first
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& c = cases[i / 2 % std::size(cases)];
        EXPECT_EQ(names[i], c.name) << c.id;
        EXPECT_EQ(names[i].isEmpty(), c.name.isEmpty());
        EXPECT_EQ(names[i].utf16()[names[i].size()], u'\0') << c.id;
    }
}

TEST(NameText, AChangedNameLeavesItsNeighboursAlone)
{
    std::vector<QString> names;
    {
        NameText make;
        for (int i = 0; i < 8; ++i)
            names.push_back(make(QByteArray("n" + QByteArray::number(i)).constData()));
    }
    ASSERT_EQ(names[0].constData() + 3, names[1].constData());  // one block holds them
    names[1] += QStringLiteral("-renamed");
    names[2][0] = u'x';
    names[3].clear();
    EXPECT_EQ(names[0], QStringLiteral("n0"));
    EXPECT_EQ(names[1], QStringLiteral("n1-renamed"));
    EXPECT_EQ(names[2], QStringLiteral("x2"));
    EXPECT_EQ(names[4], QStringLiteral("n4"));
    // A copy grown from a name starts with the room of a block at most, not more.
    EXPECT_LE(names[1].capacity(), 2 * NameText::kBlockSize);
    // The last name of a block, alone in it, may grow in place without harm.
    for (int i = 0; i < 8; ++i)
        if (i != 7)
            names[size_t(i)] = QString();
    names[7].append(QString(100, u'y'));
    EXPECT_EQ(names[7], QStringLiteral("n7") + QString(100, u'y'));
}
