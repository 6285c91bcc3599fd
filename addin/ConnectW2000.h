#pragma once
// The add-in's connection class: the host creates one when it loads the module and notifies it
// of the connection and the disconnection. It checks that the host is Word in a supported
// version, builds or adopts the toolbar "Tintomatique" and handles the clicks of its buttons.
#include "addin/EventButton.h"
#include "common/word/AddIn.h"
#include "common/word/Word.h"

#include <memory>

class ConnectW2000 : public word::AddInConnection {
public:
    ConnectW2000();
    ~ConnectW2000() override;
    ConnectW2000(const ConnectW2000&) = delete;
    ConnectW2000& operator=(const ConnectW2000&) = delete;

    void AddinInstance_OnConnection(std::shared_ptr<word::Application> Application, int ConnectMode) override;
    void AddinInstance_OnDisconnection(int RemoveMode) override;
    // While the replacement dialog runs a command.
    bool CommandRunning() override;

    // The version text as a number, with the user's decimal separator taken into account
    // ("9.0" gives 9 under a "," locale as under a "." one). Throws Error when it is no number.
    static double VersionNumber(const QString& versionText);
    // The decimal separator of the user's locale.
    static QChar DecimalSeparator();

private:
    std::shared_ptr<word::CommandBar> CreateToolbar();

    void tbSelectByFill_Click(word::CommandBarControl& Ctrl, bool& CancelDefault);
    void tbSelectByLine_Click(word::CommandBarControl& Ctrl, bool& CancelDefault);
    void tbChangeFillMagic_Click(word::CommandBarControl& Ctrl, bool& CancelDefault);

    std::shared_ptr<word::Application> m_WordApp;
    std::shared_ptr<word::CommandBar> m_Toolbar;
    bool m_CreatedToolbar = false;
    EventButton tbSelectByFill;
    EventButton tbSelectByLine;
    EventButton tbChangeFillMagic;
};
