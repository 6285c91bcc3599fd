#pragma once
#include <QDialog>
#include <QObject>
#include <QString>
#include <memory>

class FillPaletteCaller;
class BoundField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
namespace db {
class Connection;
class Recordset;
}

// The load-palette dialog "Načtení výplní z databáze...": lists the palettes of a palette
// database, shows the chosen one's description, count and (optionally) its preview tiles, and
// gives its fills in stored order to the caller's marked rows.
//
// One object serves every showing: the window and its controls are made by ShowReadData and
// destroyed when it returns; the database path, the connection and the recordsets stay.
class frmLoadFill : public QObject {
    Q_OBJECT
public:
    frmLoadFill();
    ~frmLoadFill() override;

    // The add-in's one load dialog, made on first use.
    static frmLoadFill& Instance();

    // Shows the dialog modally for caller and returns when it has been closed. While it is
    // open the caller is not topmost; its topmost state is given back on closing.
    void ShowReadData(FillPaletteCaller& caller);
    // Connects to the palette database at path and lists its palettes; true on success. A
    // failed connection keeps the previous database, list and path. Only while the dialog is shown.
    bool ConnectDataFile(const QString& path);
    // Rebuilds the preview tiles of the current palette.
    void MakePreview();

    // The path of the database last connected (empty until the first success).
    const QString& DataFile() const { return m_dataFile; }
    // The window while the dialog is shown, else nullptr.
    QDialog* window() const { return m_window; }

private:
    void createWindow();
    void destroyWindow();

    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void cmdConnectDataFile_Click();
    void lstFillGroup_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkPreview_Click();
    void vsPreview_Change();
    void SetScroll();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The scroll bar in the dialog's own terms: value 0 at the top, falling to a negative
    // maximum at the bottom (a Qt bar counts upward, so it holds the value negated).
    double vsValue() const;
    void setVsValue(double value);

    void selectFirstPalette();
    void destroyTiles();

    QString m_dataFile;
    FillPaletteCaller* m_caller = nullptr;
    bool m_callerWasOnTop = false;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Recordset> m_rsGroup;
    std::unique_ptr<db::Recordset> m_rsElement;

    // The window's controls (owned by the window; valid while it is shown).
    QDialog* m_window = nullptr;
    QPlainTextEdit* txtDataFile = nullptr;
    QPushButton* cmdConnectDataFile = nullptr;
    QListWidget* lstFillGroup = nullptr;
    QWidget* picCMD = nullptr;
    QPlainTextEdit* txtFillGroupDescription = nullptr;
    QLabel* lblCount = nullptr;
    QGroupBox* fraMainPreview = nullptr;
    QWidget* picMainPreview = nullptr;
    QWidget* picGroupElement = nullptr;
    QLabel* picElementTemplate = nullptr;
    QScrollBar* vsPreview = nullptr;
    QCheckBox* chkPreview = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* imgHorn = nullptr;
    BoundField* bindDescription = nullptr;
    BoundField* bindCount = nullptr;
    QList<QLabel*> picElement;  // tiles 1..n at positions 0..n-1
};
