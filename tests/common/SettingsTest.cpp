#include "common/services/Settings.h"
#include "common/Error.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Points the store at another file for one test and back afterwards.
class OtherStore {
public:
    explicit OtherStore(const QString& path) : m_previous(settingsFile()) { setSettingsFile(path); }
    ~OtherStore() { setSettingsFile(m_previous); }

private:
    QString m_previous;
};

TEST(Settings, AStoreThatCannotBeWrittenIsAnErrorAndNotASilentLoss)
{
    QTemporaryDir dir;
    // The store's folder is a plain file: nothing can be written below it.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const OtherStore store(dir.filePath(QStringLiteral("file/Tintomatique.ini")));
    try {
        SaveSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::PathFileAccess);
        EXPECT_TRUE(e.description().contains(QStringLiteral("file/Tintomatique.ini"))) << e.what();
    }
    // Taking away a key the store does not hold writes nothing, so nothing fails.
    EXPECT_NO_THROW(DeleteSetting(QStringLiteral("S"), QStringLiteral("K")));
}

TEST(Settings, AWrittenValueIsReadBack)
{
    QTemporaryDir dir;
    const OtherStore store(dir.filePath(QStringLiteral("Tintomatique.ini")));
    SaveSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("hodnota"));
    EXPECT_EQ(GetSetting(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("hodnota"));
    DeleteSetting(QStringLiteral("S"), QStringLiteral("K"));
    EXPECT_EQ(GetSetting(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")), QStringLiteral("-"));
}

}  // namespace
