#include "addin/ConnectW2000.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

// The host's version text read as a number whatever the user's locale (the module's gate
// itself is tested through the host in the addin tests).
TEST(VersionNumber, ReadsTheVersionTextUnderEveryLocale)
{
    const struct {
        const char* version;
        double number;
    } cases[] = {{"7.0", 7}, {"8.0", 8}, {"9.0", 9}, {"9.5", 9.5}, {"10.0", 10}};
    const QLocale previous;
    for (QLocale::Language language : {QLocale::English, QLocale::Czech, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(ConnectW2000::VersionNumber(QString::fromLatin1(c.version)), c.number)
                << c.version << " under " << QLocale::languageToString(language).toStdString();
    }
    QLocale::setDefault(previous);
}

}  // namespace
