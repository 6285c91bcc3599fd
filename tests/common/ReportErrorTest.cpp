/*
 * Tests ReportError, which builds a heading from the source and line, puts it before the caller's
 * message, shows it with the exception's description in a box titled with the error number, and
 * writes the heading and message back into the message argument. When asked for an action it shows
 * Abort, Retry and Ignore and returns the answer; otherwise it shows a critical OK box and returns
 * 0. ScriptedMessageBoxes records each box and supplies the answers. NonNegative is checked at the
 * end.
 */
#include "common/mError.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

struct HeadingCase {
    const char* name;
    QString source;
    int32_t line;
    QString expectedText;
};

// Makes gtest print a case by its name rather than dumping its bytes.
void PrintTo(const HeadingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The box text ends with this system description, but the message written back does not.
const QString kTail = QStringLiteral("\r\n\r\nSystémový popis výjimky:\r\nPopis.");

class ReportErrorHeading : public ::testing::TestWithParam<HeadingCase> { };

TEST_P(ReportErrorHeading, BuildsHeadingAndText)
{
    const HeadingCase& c = GetParam();
    ScriptedMessageBoxes boxes;
    QString message = QStringLiteral("Zpráva...");
    // The three values are the error number, its description and the line; 91 shows up in the
    // title.
    ReportError({91, QStringLiteral("Popis."), c.line}, message, c.source, false);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, c.expectedText + kTail);
    EXPECT_EQ(message, c.expectedText);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 91"));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ReportErrorHeading,
    ::testing::Values(
        HeadingCase{
            "SourceAndLine", QStringLiteral("Tintomatique.CFill.SetFormat"), 12,
            QStringLiteral("Chyba v modulu \"Tintomatique.CFill.SetFormat\" na řádku č.12...\r\n\r\nZpráva...")},
        HeadingCase{"SourceOnly", QStringLiteral("Tintomatique.CFill.SetFormat"), 0,
                    QStringLiteral("Chyba v modulu \"Tintomatique.CFill.SetFormat\"...\r\n\r\nZpráva...")},
        HeadingCase{"LineOnly", QString(), 12, QStringLiteral("Chyba na řádku č.12...\r\n\r\nZpráva...")},
        HeadingCase{"Neither", QString(), 0, QStringLiteral("Zpráva...")}),
    [](const auto& info) { return std::string(info.param.name); });

// Error number 0 counts as no error: no box, a return of 0, and the message unchanged.
TEST(ReportError, NumberZeroShowsNothing)
{
    ScriptedMessageBoxes boxes;
    QString message = QStringLiteral("Zpráva...");
    EXPECT_EQ(ReportError({0, QStringLiteral("x"), 0}, message, QStringLiteral("S."), true), 0);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(message, QStringLiteral("Zpráva..."));
}

TEST(ReportError, AskActionShowsAbortRetryIgnoreAndReturnsAnswer)
{
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Retry});
    QString message = QStringLiteral("M");
    // A negative number is shown in the title as it is.
    EXPECT_EQ(ReportError({-2147467259, QString(), 0}, message, QString(), true), ReportRetry);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. -2147467259"));
    EXPECT_EQ(boxes.last().buttons(), vb::AbortRetryIgnore);
    EXPECT_EQ(boxes.last().icon(), vb::Exclamation);
    // A missing description leaves the label with nothing after it.
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Systémový popis výjimky:\r\n")));
}

// Without an action asked for, the scripted Ignore answer is not returned; the result is 0.
TEST(ReportError, WithoutAskActionIsCriticalOkAndReturnsZero)
{
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Ignore});
    QString message = QStringLiteral("M");
    EXPECT_EQ(ReportError({5, QStringLiteral("d"), 0}, message, QString(), false), 0);
    EXPECT_EQ(boxes.last().buttons(), vb::OKOnly);
    EXPECT_EQ(boxes.last().icon(), vb::Critical);
}

TEST(NonNegative, ClampsOnlyNegatives)
{
    EXPECT_EQ(NonNegative(-0.5), 0.0);
    EXPECT_EQ(NonNegative(0), 0.0);
    EXPECT_EQ(NonNegative(12.25), 12.25);
}

}  // namespace
