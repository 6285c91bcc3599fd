// A failure escaping a slot or an event handler (as from an add-in) is reported through the
// error report and the program goes on.
#include "common/Error.h"
#include "host/addins/GuardedApplication.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <optional>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define TINTO_LSAN_IGNORE_BEGIN() __lsan_disable()
#define TINTO_LSAN_IGNORE_END() __lsan_enable()
#else
#define TINTO_LSAN_IGNORE_BEGIN()
#define TINTO_LSAN_IGNORE_END()
#endif

namespace {

// An exception unwinding through Qt's own event delivery leaves behind what Qt allocated for
// that event (Qt is not exception-safe): the host reports the failure and goes on, and those
// few bytes are the price. They are not the leaks this suite looks for.
struct QtUnwindAllocations {
    QtUnwindAllocations() { TINTO_LSAN_IGNORE_BEGIN(); }
    ~QtUnwindAllocations() { TINTO_LSAN_IGNORE_END(); }
};

TEST(EscapedFailures, AreReportedAndTheProgramGoesOn)
{
    auto* guarded = qobject_cast<host::GuardedApplication*>(qApp);
    ASSERT_NE(guarded, nullptr);
    ScriptedMessageBoxes boxes;

    // A standard exception from a button's slot.
    std::optional<QtUnwindAllocations> unwinding(std::in_place);
    QPushButton button(QStringLiteral("cmdToDatabase"));
    button.setObjectName(QStringLiteral("cmdToDatabase"));
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("disk on fire"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Chyba č. %1").arg(ErrNo::InvalidProcedureCall));
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Chyba v modulu \"QPushButton.cmdToDatabase\"...\r\n\r\n"
                             "Při zpracování události vznikla chyba, kterou nikdo neošetřil. Program pokračuje dál."
                             "\r\n\r\nSystémový popis výjimky:\r\ndisk on fire"));
    EXPECT_EQ(boxes.last().style, vb::Critical | vb::OKOnly);

    // Our own error type from a timer, and anything else: each reported once.
    QTimer::singleShot(0, [] { throw Error(ErrNo::HostMemberFailed, QStringLiteral("hostitel odmítl")); });
    QTimer::singleShot(0, [] { throw 42; });
    QApplication::processEvents();
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.boxes()[1].title, QStringLiteral("Chyba č. %1").arg(ErrNo::HostMemberFailed));
    EXPECT_TRUE(boxes.boxes()[1].text.endsWith(QStringLiteral("hostitel odmítl")));
    EXPECT_TRUE(boxes.boxes()[2].text.endsWith(QStringLiteral("Neznámá chyba")));
    EXPECT_EQ(guarded->escapedFailures().size(), 3);

    unwinding.reset();

    // The button still works.
    bool clicked = false;
    QObject::disconnect(&button, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}

}  // namespace
