// A failure escaping a slot or an event handler (as from an add-in) is reported through the
// error report and the program goes on.
#include "common/Error.h"
#include "host/addins/GuardedApplication.h"
#include "support/ScriptedMessageBoxes.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(EscapedFailures, AreReportedAndTheProgramGoesOn)
{
    auto* guarded = qobject_cast<host::GuardedApplication*>(qApp);
    ASSERT_NE(guarded, nullptr);
    ScriptedMessageBoxes boxes;

    // A standard exception from a button's slot.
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

    // The button still works.
    bool clicked = false;
    QObject::disconnect(&button, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}

}  // namespace
