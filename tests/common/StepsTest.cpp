/*
 * Tests Steps, which runs step after step, reports a thrown error in a box built from its message
 * and source, and acts on the answer. Retry reruns the step that failed, Ignore goes on to the
 * next step, and Abort makes that run and every later run return false without running. With
 * OkOnly, the first failure is reported once and no later step runs. ScriptedMessageBoxes supplies
 * the answers in order and records each box.
 */
#include "common/Steps.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

const QString kMessage = QStringLiteral("Chyba při pokusu...");
const QString kSource = QStringLiteral("Tintomatique.Test.Proc");

// A step that fails the given number of times, then succeeds.
struct Flaky {
    int failures;
    int runs = 0;
    void operator()()
    {
        ++runs;
        // runs is counted before the check, so Flaky{2} fails on its first and second runs and
        // succeeds on the third.
        if (runs <= failures)
            throw Error(11, QStringLiteral("Dělení nulou"));
    }
};

TEST(Steps, RetryRerunsExactlyTheFailingStep)
{
    ScriptedMessageBoxes boxes;
    // Two Retries match Flaky{2}'s two failures, so the third run succeeds.
    boxes.answer({vb::Retry, vb::Retry});
    Steps steps(kMessage, kSource);
    int first = 0, third = 0;
    Flaky second{2};
    EXPECT_TRUE(steps.run([&] { ++first; }));
    EXPECT_TRUE(steps.run([&] { second(); }));
    EXPECT_TRUE(steps.run([&] { ++third; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.runs, 3);
    EXPECT_EQ(third, 1);
    ASSERT_EQ(boxes.count(), 2);
    // Each report starts from the procedure's own message, not the previous heading.
    EXPECT_EQ(boxes.boxes()[0].text, boxes.boxes()[1].text);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("Chyba v modulu \"Tintomatique.Test.Proc\"...\r\n\r\nChyba při pokusu...")));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. 11"));
}

TEST(Steps, IgnoreGoesOnWithTheNextStep)
{
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Ignore});
    Steps steps(kMessage, kSource);
    int next = 0;
    Flaky failing{1};
    EXPECT_TRUE(steps.run([&] { failing(); }));
    EXPECT_TRUE(steps.run([&] { ++next; }));
    EXPECT_EQ(failing.runs, 1);
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(steps.aborted());
}

TEST(Steps, AbortRunsNoLaterStep)
{
    ScriptedMessageBoxes boxes;
    boxes.answer({vb::Abort});
    Steps steps(kMessage, kSource);
    int later = 0;
    Flaky failing{1};
    EXPECT_FALSE(steps.run([&] { failing(); }));
    EXPECT_FALSE(steps.run([&] { ++later; }));
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(steps.aborted());
    // The error that led to the abort is kept, number 11 here.
    EXPECT_EQ(steps.lastError().Number, 11);
}

TEST(Steps, OkOnlyReportsOnceAndLeaves)
{
    ScriptedMessageBoxes boxes;
    Steps steps(kMessage, kSource, Steps::Answers::OkOnly);
    int later = 0;
    // An exception that is not an Error is also caught and reported.
    EXPECT_FALSE(steps.run([] { throw std::runtime_error("boom"); }));
    EXPECT_FALSE(steps.run([&] { ++later; }));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().buttons(), vb::OKOnly);
    EXPECT_EQ(boxes.last().icon(), vb::Critical);
    EXPECT_EQ(later, 0);
}

}  // namespace
