#pragma once
#include <QDialog>
#include <QObject>
#include <QString>
#include <memory>

class FillPaletteCaller;
class BoundField;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Connection;
class Recordset;
}

// The save-palette dialog "Uložení výplní do databáze...": saves the new fills of the caller's
// marked rows, in list order, as a new named palette; renames and deletes palettes; connects to
// a palette database or creates a new one.
//
// One object serves every showing: the window and its controls are made by ShowSaveData and
// destroyed when it returns; the database path, the connection and the recordsets stay.
//
// A new palette is written in one transaction (its row, its fill rows, its count): after a
// failure answered with Abort, or a crash, the database holds no part of it, and the dialog
// stays in the adding state with the typed name and description.
class frmSaveFill : public QObject {
    Q_OBJECT
public:
    frmSaveFill();
    ~frmSaveFill() override;

    // The add-in's one save dialog, made on first use.
    static frmSaveFill& Instance();

    // Shows the dialog modally for caller and returns when it has been closed. While it is
    // open the caller is not topmost; its topmost state is given back on closing.
    void ShowSaveData(FillPaletteCaller& caller);
    // Connects to the palette database at path and lists its palettes; true on success. A
    // failed connection keeps the previous database, list and path. Only while shown.
    bool ConnectDataFile(const QString& path);

    // The path of the database last connected (empty until the first success).
    const QString& DataFile() const { return m_dataFile; }
    // The window while the dialog is shown, else nullptr.
    QDialog* window() const { return m_window; }

private:
    void createWindow();
    void destroyWindow();

    void Form_Load();
    void Form_Unload();
    void cmdConnectDataFile_Click();
    void cmdMakeDataFile_Click();
    void lstFillGroup_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdErase_Click();
    void cmdOK_Click();
    void rsGroup_WillChangeField();
    void TextEnabled(bool value);

    bool eventFilter(QObject* watched, QEvent* event) override;

    void selectFirstPalette();
    void browsingState();
    // Saves the new palette row and its fill rows; false when the user aborted.
    bool saveNewPalette();
    // After an abandoned save: the palette recordset shows a new row again with the texts typed.
    void restoreAdding(const QVariant& name, const QVariant& description);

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
    QPushButton* cmdMakeDataFile = nullptr;
    QListWidget* lstFillGroup = nullptr;
    QLineEdit* txtFillGroupName = nullptr;
    QPlainTextEdit* txtFillGroupDescription = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdErase = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    BoundField* bindName = nullptr;
    BoundField* bindDescription = nullptr;
    BoundField* bindCount = nullptr;
};
