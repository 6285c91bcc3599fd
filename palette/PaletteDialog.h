#pragma once
// What the two palette dialogs share: the palette database they are connected to (its path,
// connection and recordsets, kept from one showing to the next), the controls both have (the
// path box, "Připojit...", the list of palettes, the description and the count), the modal
// showing for a caller (which is not topmost meanwhile) and the connect, list and select logic.
//
// Each dialog is made on first use and shown again and again; every showing starts as a fresh
// window would: the list, the path box and the bound fields empty until the database connects.
#include <memory>
#include <QDialog>
#include <QString>

class BoundField;
class FillPaletteCaller;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Connection;
class Recordset;
}  // namespace db

class PaletteDialog : public QDialog {
    Q_OBJECT
public:
    ~PaletteDialog() override;

    // Connects to the palette database at path and lists its palettes; true on success. A
    // failed connection keeps the previous database, list and path. Only while shown.
    virtual bool ConnectDataFile(const QString& path) = 0;

    // The path of the database last connected (empty until the first success).
    const QString& DataFile() const { return m_dataFile; }

protected:
    PaletteDialog(const QString& objectName, const QString& title);

    // Shows the dialog modally for caller and returns when it has been closed: Form_Load before,
    // Form_Unload after.
    void showFor(FillPaletteCaller& caller);
    // Returns the controls to their state in a fresh window (called before Form_Load).
    virtual void startShowing();
    virtual void Form_Load() = 0;
    virtual void Form_Unload() = 0;
    virtual void lstFillGroup_Click() = 0;

    // The caller is not topmost while the dialog is open; its state is given back on closing.
    void takeCallerOffTop();
    void giveCallerTopBack();

    // The controls both dialogs place alike (captions given by each); the description and the
    // count are bound to the palette recordset.
    QLabel* caption(const QString& text, const char* name, QWidget* parent, double l, double t, double w, double h);
    void makeDescription(QWidget* parent, double l, double t, double w, double h);
    void makeCount(QWidget* parent, double l, double t, double w, double h);
    // Captions wider in this font than their design width are not cut off; the count follows
    // its caption.
    void fitCaptions(QLabel* countCaption);

    // Whether a connection to path may be tried: the dialog is shown for a caller and the
    // file is there (a missing file is reported).
    bool mayConnect(const QString& path) const;
    // Takes over a newly opened database: the fill rows of the previous one go with it.
    void adoptDatabase(std::unique_ptr<db::Connection> connection, std::unique_ptr<db::Recordset> palettes);
    // Lists the palettes of the palette recordset (names, IDs) from its current row on.
    void listPalettes();
    void showDataFile(const QString& path);
    // The first palette of the list highlighted and made current.
    void selectFirstPalette();
    // The ID of the list's highlighted palette.
    int highlightedPaletteId() const;
    void cmdConnectDataFile_Click();

    QString m_dataFile;
    FillPaletteCaller* m_caller = nullptr;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Recordset> m_rsGroup;
    std::unique_ptr<db::Recordset> m_rsElement;

    QPlainTextEdit* txtDataFile = nullptr;
    QPushButton* cmdConnectDataFile = nullptr;
    QListWidget* lstFillGroup = nullptr;
    QPlainTextEdit* txtFillGroupDescription = nullptr;
    QLabel* lblCount = nullptr;
    BoundField* bindDescription = nullptr;
    BoundField* bindCount = nullptr;

private:
    bool m_callerWasOnTop = false;
};
