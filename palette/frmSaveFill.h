#pragma once
#include "palette/OneDialog.h"
#include "palette/PaletteDialog.h"

#include <QVariant>

class QLineEdit;

// The save-palette dialog "Uložení výplní do databáze...": saves the new fills of the caller's
// marked rows, in list order, as a new named palette; renames and deletes palettes; connects to
// a palette database or creates a new one.
//
// A new palette is written in one transaction (its row, its fill rows, its count): after a
// failure answered with Abort, or a crash, the database holds no part of it, and the dialog
// stays in the adding state with the typed name and description.
// The add-in has one of it (Instance), made on first use and deleted by Dispose.
class frmSaveFill : public PaletteDialog, public OneDialog<frmSaveFill> {
    Q_OBJECT
public:
    frmSaveFill();
    ~frmSaveFill() override;

    // Shows the dialog modally for caller and returns when it has been closed. While it is
    // open the caller is not topmost; its topmost state is given back on closing.
    void ShowSaveData(FillPaletteCaller& caller) { showFor(caller); }
    bool ConnectDataFile(const QString& path) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startShowing() override;
    void Form_Load() override;
    void Form_Unload() override;
    void cmdMakeDataFile_Click();
    void lstFillGroup_Click() override;
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdErase_Click();
    void cmdOK_Click();
    void rsGroup_WillChangeField();
    void TextEnabled(bool value);

    void browsingState();
    // Saves the new palette row and its fill rows; false when the user aborted.
    bool saveNewPalette();
    // After an abandoned save: the palette recordset shows a new row again with the texts typed.
    void restoreAdding(const QVariant& name, const QVariant& description);

    QPushButton* cmdMakeDataFile = nullptr;
    QLineEdit* txtFillGroupName = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdErase = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    BoundField* bindName = nullptr;
};
