#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class ImageBox;

// The add-in's About box: title, version, description, logo and credits, OK and a button that
// starts a system information program. Shown modally by the replacement dialog.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Topmost (true) or not (false), keeping position and size.
    void setOnTop(bool onTop);

    // Starts the system information program, or tells the user it cannot.
    void StartSysInfo();

    // Reads one text value of the settings store; false (and empty text) when there is none.
    // A text stored with a terminating zero character comes back without it.
    static bool GetKeyValue(const QString& section, const QString& key, QString& value);

    // "Verze " + major.minor.revision.
    static QString VersionText(int major, int minor, int build, int revision);

    // Where the well-known system information programs are looked for (tests point it at a
    // folder of their own). Returns the previous folder.
    static QString setSysInfoFolder(const QString& folder);

    // Where a program path configured by the user is kept in the settings store.
    static const QString kSysInfoSection;
    static const QString kSysInfoPathKey;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    ImageBox* picIcon;
    ImageBox* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* Label2;
    QLabel* lblDescription;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
