/*
 * Builds and runs the add-in's About dialog. The constructor creates the images, labels and
 * buttons, then lays them out as a top row of pictures and texts, an etched separator, and a
 * bottom row of disclaimer and buttons. It wires the buttons and then calls Form_Load, which fills
 * in the title and version. The System Info button starts a program named in the settings store,
 * or else the first of the well-known programs found in g_sysInfoFolder, and shows a message when
 * neither works. g_sysInfoFolder is file-level state that setSysInfoFolder swaps.
 */
#include "controls/frmAbout.h"

#include "common/services/MessageBox.h"
#include "common/services/Settings.h"
#include "common/services/System.h"
#include "controls/ImageBox.h"
#include "resources/ResPicture.h"
#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kAppTitle = QStringLiteral("Tintomatique");
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Well-known system information programs, looked for in this order in the well-known folder.
const QStringList kSysInfoPrograms = {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo"),
                                      QStringLiteral("gnome-system-monitor")};
// Shared by every dialog instance; setSysInfoFolder replaces it, and StartSysInfo reads it at each
// click.
QString g_sysInfoFolder = QStringLiteral("/usr/bin");

// Word wrap lets the long texts break inside the fixed dialog width.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// The separator: the two members of Line1, a dark line over a light one (an etched line).
QVBoxLayout* separator(QWidget* parent)
{
    auto* pair = new QVBoxLayout;
    pair->setSpacing(0);
    // The Dark then Light order draws the dark line above the light one; both frames are Plain, so
    // only their foreground role colours them.
    for (const QPalette::ColorRole role : {QPalette::Dark, QPalette::Light}) {
        auto* line = new QFrame(parent);
        line->setObjectName(QStringLiteral("Line1"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        line->setFixedHeight(1);
        line->setForegroundRole(role);
        pair->addWidget(line);
    }
    return pair;
}
}  // namespace

const QString frmAbout::kSysInfoSection = QStringLiteral("SysInfo");
const QString frmAbout::kSysInfoPathKey = QStringLiteral("Path");

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // A placeholder; Form_Load replaces this title.
    setWindowTitle(QStringLiteral("About MyApp"));

    picIcon = new ImageBox(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setStretch(true);
    picIcon->setPicture(LoadResPicture(respic::Icon));
    picIcon->setFixedSize(32, 32);
    Image1 = new ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setPicture(LoadResPicture(respic::Logo));
    Image1->setFixedSize(120, 120);

    lblTitle = label(this, "lblTitle", QStringLiteral("Application Title"));
    QFont titleFont = lblTitle->font();
    // The title font is 1.6 times the inherited size, so a 9-point font becomes 14.4 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = label(this, "lblVersion", QStringLiteral("Version"));
    // These label texts are fixed here; only the title and version labels are set again in
    // Form_Load.
    Label2 = label(this, "Label2", QStringLiteral("Doplněk aplikace MS Word 97/2000"));
    lblDescription = label(this, "lblDescription",
                           QStringLiteral("Hromadná změna výplní grafických objektů, výběr objektů podle výplně "
                                          "a podle barvy čáry, palety výplní v databázi."));
    Label1 = label(this, "Label1", QStringLiteral("Vývoj a grafika: tým Tintomatique"));
    Label3 = label(this, "Label3", QStringLiteral("Postaveno na Qt, SQLite a pugixml."));
    lblDisclaimer = label(this, "lblDisclaimer",
                          QStringLiteral("Upozornění: Program je poskytován tak, jak je, bez jakékoli záruky. "
                                         "Před hromadnou změnou výplní si výkres uložte."));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* left = new QVBoxLayout;
    left->addWidget(picIcon, 0, Qt::AlignLeft);
    left->addWidget(Image1);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(lblTitle);
    right->addWidget(lblVersion);
    right->addWidget(Label2);
    right->addSpacing(6);
    right->addWidget(lblDescription);
    right->addWidget(Label1);
    right->addWidget(Label3);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(8);
    top->addLayout(right, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addSpacing(8);
    bottom->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(separator(this));
    all->addLayout(bottom);
    // Only the width is fixed, given in twips (6300) and converted to pixels; the height comes
    // from the layout.
    setFixedWidth(TwipsToPixels(6300));

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // Runs last, once the labels it writes to exist.
    Form_Load();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("O doplňku ") + kAppTitle);
    lblVersion->setText(
        VersionText(TINTO_VERSION_MAJOR, TINTO_VERSION_MINOR, TINTO_VERSION_BUILD, TINTO_VERSION_REVISION));
    lblTitle->setText(kAppTitle);
    setOnTop(true);
}

QString frmAbout::VersionText(int major, int minor, int /*build*/, int revision)
{
    // The build number is not shown: VersionText(2, 1, 57, 3) gives "Verze 2.1.3".
    return QStringLiteral("Verze %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmAbout::setOnTop(bool onTop)
{
    SetOnTop(this, onTop);
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    try {
        // A program the user configured.
        QString path;
        // A configured path is started without checking that the file exists, and the well-known
        // programs are then not tried.
        if (GetKeyValue(kSysInfoSection, kSysInfoPathKey, path)) {
            StartProgram(path);
            return;
        }
        // A well-known program in the well-known folder.
        const QDir folder(g_sysInfoFolder);
        // The list order decides which program starts when several are installed.
        for (const QString& program : kSysInfoPrograms) {
            const QFileInfo file(folder.filePath(program));
            // isFile rules out folders and missing entries of that name.
            if (file.isFile()) {
                StartProgram(file.filePath());
                return;
            }
        }
    } catch (...) {
        // Any failure ends in the message below.
    }
    // Nothing to start, or it could not be started.
    MsgBox(kUnavailable, vb::OKOnly);
}

bool frmAbout::GetKeyValue(const QString& section, const QString& key, QString& value)
{
    value = GetSetting(section, key);
    // Only one trailing zero character is removed: "abc\0" becomes "abc", and a text of just that
    // character becomes empty and so counts as missing.
    if (value.endsWith(QChar(u'\0')))
        value.chop(1);
    return !value.isEmpty();
}

QString frmAbout::setSysInfoFolder(const QString& folder)
{
    // Returning the old folder lets a caller put it back afterwards.
    QString previous = g_sysInfoFolder;
    g_sysInfoFolder = folder;
    return previous;
}
