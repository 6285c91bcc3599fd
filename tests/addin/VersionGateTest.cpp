/*
 * Tests the host-version gate, run once for each version and default-locale pair. The version text
 * decides whether the add-in connects quietly, refuses with a "too old" box (no toolbar, no
 * template save), or warns that it is "too new" and disables the third button. Non-parameterised
 * tests check that the host name must match exactly, that a too-old connection still disconnects
 * without messages, and how a failure while connecting is reported after the toolbar's own error
 * box.
 */
#include "AddInSession.h"

#include <QLocale>

namespace {

const QString kGateTitle = QStringLiteral("Doplněk \"Tintomatique\"");
const QString kTooOld = QStringLiteral(
    "Doplněk nemůže být zaveden...\r\n\r\nTato verze doplňku byla optimalizována pro MS Word 2000 a MS Word 97.\r\n"
    "Nainstalujte si novější verzi aplikace MS Word.");
const QString kTooNew =
    QStringLiteral("Doplněk očekává starší verzi aplikace MS Word. Některé funkce nebudou povoleny či nebudou fungovat "
                   "správně...\r\n\r\nTato verze doplňku byla optimalizována pro MS Word 2000 a MS Word 97.\r\n"
                   "Pořiďte si novější verzi doplňku a proveďte jeho instalaci.");

// The three outcomes the gate can produce.
enum class Gate { Accepted, TooOld, TooNew };

struct VersionCase {
    const char* version;
    QLocale::Language language;
    Gate gate;
};

// gtest uses this to name a parameter in test names and failures, for example "9.5 under Czech".
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.version << " under " << QLocale::languageToString(c.language).toStdString();
}

// Restores the default locale after a test that changes it.
class LocaleGuard {
public:
    // m_previous is default-constructed before this body runs, so it captures the default locale
    // that was current before the change.
    explicit LocaleGuard(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LocaleGuard() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

class VersionGate : public AddInSession, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(VersionGate, MessagesAndButtonsFollowTheVersion)
{
    const VersionCase& c = GetParam();
    // The locale is set before start, so the add-in reads the version text under it.
    LocaleGuard locale(c.language);

    start(options(QString::fromLatin1(c.version)));
    ASSERT_TRUE(addIns->isConnected(kProgId));
    switch (c.gate) {
    case Gate::Accepted: EXPECT_EQ(boxes.count(), 0); break;
    case Gate::TooOld:
    case Gate::TooNew:
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.gate == Gate::TooOld ? kTooOld : kTooNew);
        EXPECT_EQ(boxes.last().title, kGateTitle);
        // Both warnings share one title and the Critical, OK-only style.
        EXPECT_EQ(boxes.last().style, vb::Critical | vb::OKOnly);
        break;
    }
    // A too-old host gets no toolbar and no template save, so the checks on the bar below do not
    // apply.
    if (c.gate == Gate::TooOld) {
        EXPECT_TRUE(barsNamed(kBarName).empty());
        EXPECT_EQ(app->templateSaves(), 0);
        return;
    }
    auto tb = bar();
    ASSERT_TRUE(tb);
    EXPECT_EQ(tagsOf(*tb), kTags);
    EXPECT_TRUE(control(*tb, 1)->Enabled());
    EXPECT_TRUE(control(*tb, 2)->Enabled());
    // Only the third button depends on the version: it is disabled for a too-new host.
    EXPECT_EQ(control(*tb, 3)->Enabled(), c.gate != Gate::TooNew);
}

constexpr auto English = QLocale::English;
constexpr auto Czech = QLocale::Czech;
constexpr auto German = QLocale::German;  // "," decimal separator and "." grouping

// 7.0 is too old, 8.0 and 9.0 are accepted, and 9.5 and 10.0 are too new, each also under Czech
// and some under German.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionGate,
    ::testing::Values(VersionCase{"7.0", English, Gate::TooOld}, VersionCase{"7.0", Czech, Gate::TooOld},
                      VersionCase{"8.0", English, Gate::Accepted}, VersionCase{"8.0", Czech, Gate::Accepted},
                      VersionCase{"9.0", English, Gate::Accepted}, VersionCase{"9.0", Czech, Gate::Accepted},
                      VersionCase{"9.0", German, Gate::Accepted}, VersionCase{"9.5", English, Gate::TooNew},
                      VersionCase{"9.5", Czech, Gate::TooNew}, VersionCase{"10.0", English, Gate::TooNew},
                      VersionCase{"10.0", Czech, Gate::TooNew}, VersionCase{"10.0", German, Gate::TooNew}));

using Connection = AddInSession;

TEST_F(Connection, HostThatIsNotWordGetsNothingAtAll)
{
    start(options(QStringLiteral("9.0"), QStringLiteral("Microsoft Excel")));
    EXPECT_TRUE(addIns->isConnected(kProgId));
    EXPECT_TRUE(barsNamed(kBarName).empty());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(app->templateSaves(), 0);
    // The name gate is exact.
    stop();
    // Lower-case "microsoft word" does not count as Word either.
    start(options(QStringLiteral("9.0"), QStringLiteral("microsoft word")));
    EXPECT_TRUE(barsNamed(kBarName).empty());
}

TEST_F(Connection, TooOldWordStillDisconnectsQuietly)
{
    start(options(QStringLiteral("7.0")));
    boxes.clear();
    stop();
    EXPECT_EQ(boxes.count(), 0);
    // No bar was ever made, so disconnection stores zeros.
    EXPECT_EQ(rememberedPosition(), (QStringList{"0", "0", "0", "0"}));
}

TEST_F(Connection, FailureWhileConnectingIsReportedWithOkOnly)
{
    // No bar can be added: the toolbar is abandoned, so the newer-version step finds no
    // replacement button to disable and the connection reports that and ends.
    startHost(options(QStringLiteral("10.0")));
    app->faults().failCall(QStringLiteral("CommandBars.Add"));
    boxes.answer({vb::Abort});
    addIns->startUp();
    // Three boxes appear: the toolbar error answered with Abort, the too-new warning, and the
    // final report of the connection error.
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.boxes()[0].style, vb::Exclamation | vb::AbortRetryIgnore);
    EXPECT_EQ(boxes.boxes()[1].text, kTooNew);
    const auto& report = boxes.boxes()[2];
    EXPECT_EQ(report.style, vb::Critical | vb::OKOnly);
    // The report's title carries error number 91.
    EXPECT_EQ(report.title, QStringLiteral("Chyba č. 91"));
    EXPECT_TRUE(report.text.startsWith(QStringLiteral(
        "Chyba v modulu \"Tintomatique.Connect2000.OnConnection\"...\r\n\r\nChyba při navázání spojení...\r\n\r\n"
        "Systémový popis výjimky:\r\n")));
    // The host still counts the add-in as connected after the report.
    EXPECT_TRUE(addIns->isConnected(kProgId));
}

}  // namespace
