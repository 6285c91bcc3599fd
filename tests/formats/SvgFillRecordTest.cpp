// The fill record a saved drawing carries is read back only when every code in it is one a
// fill can hold: a damaged record is refused, and the shape keeps the fill its paint gives.
#include "host/formats/svg/SvgFillRecord.h"

#include <gtest/gtest.h>

namespace {

struct RecordCase {
    const char* record;
    bool read;
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.record;
}

class SvgFillRecordTest : public testing::TestWithParam<RecordCase> { };

TEST_P(SvgFillRecordTest, ReadOnlyWhenEveryCodeFits)
{
    host::FillData fill;
    fill.foreColor = 0x123456;
    const host::FillData before = fill;
    QString name;
    bool known = true;
    const bool read = host::svg::decodeFillRecord(QString::fromLatin1(GetParam().record), fill, name, known);
    EXPECT_EQ(read, GetParam().read);
    if (!read) {
        EXPECT_TRUE(fill == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, SvgFillRecordTest,
                         testing::Values(RecordCase{"v=-1;fc=255;bc=0;t=0;type=2;pat=3", true},
                                         RecordCase{"v=0;fc=255;bc=0;t=0;type=1", true},
                                         // 257 and 258 are 1 and 2 once cut to a byte
                                         RecordCase{"v=-1;fc=255;bc=0;t=0;type=257", false},
                                         RecordCase{"v=-1;fc=255;bc=0;t=0;type=258;pat=3", false},
                                         RecordCase{"v=-1;fc=255;bc=0;t=0;type=2;pat=259", false},
                                         RecordCase{"v=255;fc=255;bc=0;t=0;type=1", false},
                                         RecordCase{"v=7;fc=255;bc=0;t=0;type=1", false}));

TEST(SvgFillRecordRoundTrip, APatternedFillComesBackAsWritten)
{
    host::FillData fill;
    fill.foreColor = 0x00FF00;
    fill.setPatterned(48);
    host::FillData back;
    QString name;
    bool known = false;
    ASSERT_TRUE(host::svg::decodeFillRecord(host::svg::encodeFillRecord(fill), back, name, known));
    EXPECT_TRUE(back == fill);
}

}  // namespace
