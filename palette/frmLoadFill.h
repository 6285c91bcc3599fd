#pragma once
#include "palette/OneDialog.h"
#include "palette/PaletteDialog.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QScrollBar;

// The load-palette dialog "Načtení výplní z databáze...": lists the palettes of a palette
// database, shows the chosen one's description, count and (optionally) its preview tiles, and
// gives its fills in stored order to the caller's marked rows.
// The add-in has one of it (Instance), made on first use and deleted by Dispose.
class frmLoadFill : public PaletteDialog, public OneDialog<frmLoadFill> {
    Q_OBJECT
public:
    frmLoadFill();
    ~frmLoadFill() override;

    // Shows the dialog modally for caller and returns when it has been closed. While it is
    // open the caller is not topmost; its topmost state is given back on closing.
    void ShowReadData(FillPaletteCaller& caller) { showFor(caller); }
    bool ConnectDataFile(const QString& path) override;
    // Rebuilds the preview tiles of the current palette.
    void MakePreview();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startShowing() override;
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize();
    void lstFillGroup_Click() override;
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkPreview_Click();
    void vsPreview_Change();
    void SetScroll();

    // The scroll bar in the dialog's own terms: value 0 at the top, falling to a negative
    // maximum at the bottom (a Qt bar counts upward, so it holds the value negated).
    double vsValue() const;
    void setVsValue(double value);

    void destroyTiles();

    QWidget* picCMD = nullptr;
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
    QList<QLabel*> picElement;  // tiles 1..n at positions 0..n-1
};
