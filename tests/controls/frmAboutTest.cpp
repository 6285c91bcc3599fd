/*
 * Tests the about dialog: the texts it sets at construction, the OK button accepting it, and the
 * System Info button, whose lookup order is covered by a parameterised suite. RecordingLauncher
 * installs itself as the program launcher for its lifetime and either records the paths it is
 * asked to start or throws. Each suite case points the system-info folder at a temporary
 * directory, saves or deletes the configured path setting, clicks the button, and compares the
 * started programs and message boxes with the expectation. The folder and setting are then
 * restored.
 */
#include "controls/frmAbout.h"
#include "common/Error.h"
#include "common/services/Settings.h"
#include "common/services/System.h"
#include "support/QtPrint.h"
#include "support/ScriptedMessageBoxes.h"
#include "Version.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the programs started; can refuse to start them.
class RecordingLauncher : public ProgramLauncher {
public:
    // Installs itself and keeps the launcher it replaced; the destructor puts that one back, so
    // nested launchers must be destroyed in reverse order of creation.
    RecordingLauncher() : m_previous(setProgramLauncher(this)) { }
    ~RecordingLauncher() override { setProgramLauncher(m_previous); }
    // When refuse is set, start throws FileNotFound before recording, so a refused path never
    // appears in started.
    void start(const QString& path) override
    {
        if (refuse)
            throw Error(ErrNo::FileNotFound, QStringLiteral("nelze spustit"));
        started << path;
    }
    QStringList started;
    bool refuse = false;

private:
    ProgramLauncher* m_previous;
};

// Looks for a label first, then a push button, with the given object name. When neither exists it
// returns a "<missing name>" marker, so the comparison fails showing which widget was absent.
QString text(QWidget& w, const char* name)
{
    if (auto* l = w.findChild<QLabel*>(QLatin1String(name)))
        return l->text();
    if (auto* b = w.findChild<QPushButton*>(QLatin1String(name)))
        return b->text();
    return QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

TEST(frmAbout, TextsAreBuiltAtLoad)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("O doplňku Tintomatique"));
    EXPECT_EQ(text(about, "lblTitle"), QStringLiteral("Tintomatique"));
    EXPECT_EQ(
        text(about, "lblVersion"),
        QStringLiteral("Verze %1.%2.%3").arg(TINTO_VERSION_MAJOR).arg(TINTO_VERSION_MINOR).arg(TINTO_VERSION_REVISION));
    EXPECT_EQ(text(about, "Label2"), QStringLiteral("Doplněk aplikace MS Word 97/2000"));
    EXPECT_EQ(text(about, "cmdOK"), QStringLiteral("OK"));
    EXPECT_EQ(text(about, "cmdSysInfo"), QStringLiteral("&System Info..."));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    // major.minor.revision: the build number is left out.
    EXPECT_EQ(frmAbout::VersionText(1, 2, 3, 4), QStringLiteral("Verze 1.2.4"));
    // With 1, 0, 0, 15 the fourth argument becomes the last part, which confirms that the third
    // argument is the one left out.
    EXPECT_EQ(frmAbout::VersionText(1, 0, 0, 15), QStringLiteral("Verze 1.0.15"));
}

TEST(frmAbout, OkClosesTheBox)
{
    frmAbout about;
    about.show();
    // Clicking OK hides the dialog and ends it with Accepted.
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// One row of the suite; name also becomes the test name, through the lambda passed to the
// instantiation.
struct SysInfoCase {
    const char* name;
    QString configuredPath;  // empty: none configured
    QString wellKnownProgram;  // created in the well-known folder when not empty
    bool refuse;  // the launcher cannot start programs
    QString expectedStart;  // relative to the folder when it starts with '@'
};

// Google Test calls this to print a parameter in failure messages, so only the case name appears
// there.
void PrintTo(const SysInfoCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartSysInfo : public ::testing::TestWithParam<SysInfoCase> { };

TEST_P(StartSysInfo, LooksUpInOrderElseTellsItIsUnavailable)
{
    const SysInfoCase& c = GetParam();
    QTemporaryDir folder;
    // The previous folder is returned and set back at the end of the test.
    const QString previousFolder = frmAbout::setSysInfoFolder(folder.path());
    if (!c.wellKnownProgram.isEmpty()) {
        // An empty file is enough. The readme.txt case shows that a file under any other name does
        // not count.
        QFile program(folder.filePath(c.wellKnownProgram));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }
    // The setting is deleted when a case has no path, so a value left by an earlier case cannot be
    // picked up.
    if (c.configuredPath.isEmpty())
        DeleteSetting(frmAbout::kSysInfoSection, frmAbout::kSysInfoPathKey);
    else
        SaveSetting(frmAbout::kSysInfoSection, frmAbout::kSysInfoPathKey, c.configuredPath);
    RecordingLauncher launcher;
    launcher.refuse = c.refuse;
    ScriptedMessageBoxes boxes;

    frmAbout about;
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);

    // With no expected start, nothing is launched, and exactly one OK-only box with the default
    // title says the information is unavailable.
    if (c.expectedStart.isEmpty()) {
        EXPECT_TRUE(launcher.started.isEmpty());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("System Information Is Unavailable At This Time"));
        EXPECT_EQ(boxes.last().style, vb::OKOnly);  // only OK, no icon
        EXPECT_EQ(boxes.last().title, DefaultMsgBoxTitle());
    } else {
        // The '@' prefix is resolved against the temporary folder, whose path is known only at run
        // time.
        const QString expected =
            c.expectedStart.startsWith(QLatin1Char('@')) ? folder.filePath(c.expectedStart.mid(1)) : c.expectedStart;
        EXPECT_EQ(launcher.started, QStringList{expected});
        EXPECT_EQ(boxes.count(), 0);
    }
    DeleteSetting(frmAbout::kSysInfoSection, frmAbout::kSysInfoPathKey);
    frmAbout::setSysInfoFolder(previousFolder);
}

// A configured path wins over the well-known program. When the launcher refuses, the message is
// shown and the other location is not tried: ConfiguredProgramWillNotStart has both places filled
// yet expects no start.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartSysInfo,
    ::testing::Values(SysInfoCase{"ConfiguredPathFirst", "/opt/info/sysinfo", "hardinfo", false, "/opt/info/sysinfo"},
                      SysInfoCase{"WellKnownProgram", "", "hardinfo", false, "@hardinfo"},
                      SysInfoCase{"NothingFound", "", "", false, ""},
                      SysInfoCase{"FolderWithOtherFilesOnly", "", "readme.txt", false, ""},
                      SysInfoCase{"ConfiguredProgramWillNotStart", "/opt/info/sysinfo", "hardinfo", true, ""},
                      SysInfoCase{"WellKnownProgramWillNotStart", "", "hardinfo", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored value ending in a NUL character is returned without it. Once the key is deleted, the
// call returns false and empties the output instead of leaving its old contents.
TEST(frmAbout, GetKeyValueDropsATerminatingZero)
{
    QString value = QStringLiteral("left over");
    SaveSetting(QStringLiteral("SysInfoTest"), QStringLiteral("Path"), QStringLiteral("/usr/bin/x") + QChar(u'\0'));
    EXPECT_TRUE(frmAbout::GetKeyValue(QStringLiteral("SysInfoTest"), QStringLiteral("Path"), value));
    EXPECT_EQ(value, QStringLiteral("/usr/bin/x"));
    DeleteSetting(QStringLiteral("SysInfoTest"), QStringLiteral("Path"));
    EXPECT_FALSE(frmAbout::GetKeyValue(QStringLiteral("SysInfoTest"), QStringLiteral("Path"), value));
    EXPECT_TRUE(value.isEmpty());
}

TEST(frmAbout, Screenshot)
{
    frmAbout about;
    about.show();
    EXPECT_TRUE(about.grab().save(QStringLiteral(TINTO_BINARY_DIR "/frmAbout.png")));
}

}  // namespace
