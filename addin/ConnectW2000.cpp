/*
 * Connects the add-in to its host and disconnects it, keeping the host application and the toolbar
 * in shared members. On connection it checks the host's name and version, stops if the version is
 * older than 8, builds or adopts the toolbar, and warns and disables the fill-change button above
 * version 9. Each host call runs as a step, and the method stops at the first step that reports
 * failure. On disconnection it closes the command windows, saves the toolbar's position, removes
 * what the add-in owns, drops its references and saves the normal template. Button clicks forward
 * to the commands with the stored application.
 */
#include "addin/ConnectW2000.h"

#include "addin/ToolbarCommands.h"
#include "addin/ToolbarPosition.h"
#include "common/ObjectRequired.h"
#include "common/services/MessageBox.h"
#include "common/services/Settings.h"
#include "common/Steps.h"
#include "replace/frmEditGraphic.h"

#include <QLocale>

namespace {

const QString kWordName = QStringLiteral("Microsoft Word");
const QString kGateTitle = QStringLiteral("Doplněk \"Tintomatique\"");
const QString kWordTooOld = QStringLiteral("Doplněk nemůže být zaveden...\r\n\r\n"
                                           "Tato verze doplňku byla optimalizována pro MS Word 2000 a MS Word 97.\r\n"
                                           "Nainstalujte si novější verzi aplikace MS Word.");
const QString kWordTooNew =
    QStringLiteral("Doplněk očekává starší verzi aplikace MS Word. Některé funkce nebudou povoleny či nebudou fungovat "
                   "správně...\r\n\r\n"
                   "Tato verze doplňku byla optimalizována pro MS Word 2000 a MS Word 97.\r\n"
                   "Pořiďte si novější verzi doplňku a proveďte jeho instalaci.");
const QString kConnectionFailed = QStringLiteral("Chyba při navázání spojení...");
const QString kConnectionSource = QStringLiteral("Tintomatique.Connect2000.OnConnection");

constexpr double kOldestVersion = 8;  // Word 97
constexpr double kNewestVersion = 9;  // Word 2000

}  // namespace

ConnectW2000::ConnectW2000()
    : tbSelectByFill([this](word::CommandBarControl& c, bool& cancel) { tbSelectByFill_Click(c, cancel); })
    , tbSelectByLine([this](word::CommandBarControl& c, bool& cancel) { tbSelectByLine_Click(c, cancel); })
    , tbChangeFillMagic([this](word::CommandBarControl& c, bool& cancel) { tbChangeFillMagic_Click(c, cancel); })
{
}

ConnectW2000::~ConnectW2000() = default;

QChar ConnectW2000::DecimalSeparator()
{
    // The number 1 formatted with a decimal point and no digits after it ends with the separator.
    const QString one = QLocale().toString(1.0, 'f', 1);
    // "1.0" under a "." locale or "1,0" under a "," one: the size is 3, so index 1 is the
    // separator.
    return one.at(one.size() - 2);
}

double ConnectW2000::VersionNumber(const QString& versionText)
{
    // The host writes its version with a decimal point; the locale's conversion wants the
    // locale's separator.
    QString text = versionText;
    const QChar separator = DecimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    bool ok = false;
    // Text that is not a number, such as an empty string, sets ok to false and throws the
    // type-mismatch error, which ends the calling step.
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw Error(ErrNo::TypeMismatch, QStringLiteral("Nesoulad typů"));
    return number;
}

void ConnectW2000::AddinInstance_OnConnection(std::shared_ptr<word::Application> Application, int ConnectMode)
{
    (void)ConnectMode;
    Steps steps(kConnectionFailed, kConnectionSource, Steps::Answers::OkOnly);
    QString name;
    // A host with another name returns here without any message.
    if (!steps.run([&] { name = Required(Application).Name(); }) || name != kWordName)
        return;
    double version = 0;
    if (!steps.run([&] { version = VersionNumber(Application->Version()); }))
        return;
    // Versions 8 and 9 and anything between pass. For 7.5 the user is told, and neither the
    // application nor a toolbar is kept.
    if (version < kOldestVersion) {
        steps.run([&] { MsgBox(kWordTooOld, vb::Critical | vb::OKOnly, kGateTitle); });
        return;
    }
    // Stored before the toolbar is built because CreateToolbar reads the host through m_WordApp.
    m_WordApp = Application;
    if (!steps.run([&] { m_Toolbar = CreateToolbar(); }))
        return;
    // For 10, the toolbar is already built; only the fill-change button is disabled, as its own
    // step.
    if (version > kNewestVersion) {
        steps.run([&] { MsgBox(kWordTooNew, vb::Critical | vb::OKOnly, kGateTitle); });
        steps.run([&] { tbChangeFillMagic->setEnabled(false); });
    }
}

bool ConnectW2000::CommandRunning()
{
    return frmEditGraphic::AnyBusy();
}

void ConnectW2000::AddinInstance_OnDisconnection(int RemoveMode)
{
    (void)RemoveMode;
    // The module is unloaded after this: none of its windows may stay open.
    IgnoringFailure([&] { CloseCommandWindows(); });

    // Every step runs with its failure ignored. The four position values pass through one
    // number: a property that cannot be read stores the value read before it.
    long value = 0;
    IgnoringFailure([&] { value = Required(m_Toolbar).Position(); });
    IgnoringFailure([&] { SaveSetting(kToolBarPositionSection, kPositionKey, QString::number(value)); });
    IgnoringFailure([&] { value = Required(m_Toolbar).Left(); });
    IgnoringFailure([&] { SaveSetting(kToolBarPositionSection, kLeftKey, QString::number(value)); });
    IgnoringFailure([&] { value = Required(m_Toolbar).Top(); });
    IgnoringFailure([&] { SaveSetting(kToolBarPositionSection, kTopKey, QString::number(value)); });
    IgnoringFailure([&] { value = Required(m_Toolbar).RowIndex(); });
    IgnoringFailure([&] { SaveSetting(kToolBarPositionSection, kRowIndexKey, QString::number(value)); });

    // m_CreatedToolbar is set only when CreateToolbar made the bar. A bar that existed before
    // stays and loses only the three buttons.
    if (m_CreatedToolbar) {
        IgnoringFailure([&] { Required(m_Toolbar).Delete(); });
    } else {
        IgnoringFailure([&] { tbSelectByFill->Delete(); });
        IgnoringFailure([&] { tbSelectByLine->Delete(); });
        IgnoringFailure([&] { tbChangeFillMagic->Delete(); });
    }

    // Releasing each button also drops its click subscription, so no handler can run after
    // disconnection.
    m_Toolbar.reset();
    tbSelectByFill.release();
    tbSelectByLine.release();
    tbChangeFillMagic.release();

    // Saved so that the normal template also keeps the toolbar's removal.
    IgnoringFailure([&] { Required(Required(m_WordApp).NormalTemplate()).Save(); });
}

void ConnectW2000::tbSelectByFill_Click(word::CommandBarControl&, bool&)
{
    // m_WordApp is only set by a connection that passed the version check.
    RunSelectByFill(m_WordApp);
}

void ConnectW2000::tbSelectByLine_Click(word::CommandBarControl&, bool&)
{
    RunSelectByLine(m_WordApp);
}

void ConnectW2000::tbChangeFillMagic_Click(word::CommandBarControl&, bool&)
{
    RunChangeFills(m_WordApp);
}
