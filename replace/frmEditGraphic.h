#pragma once
// The bulk fill replacement dialog: collects one representative row per distinct fill of the
// selected drawing objects ("&Přidat"), lets the user give the rows new fills, order, mark,
// filter and remove them, and writes the marked rows' new fills into the drawing
// ("Pře&barvit"). One shared, modeless, topmost instance.
//
// The code is split by concern: frmEditGraphic.cpp (window, layout, resizing, scrolling, logo,
// closing), frmEditGraphicCollect.cpp ("&Přidat"), frmEditGraphicRecolour.cpp ("Pře&barvit"),
// frmEditGraphicOrder.cpp (active row, moving, dragging, marking, view, removing, over the
// widget-free row list ReplacementRows),
// frmEditGraphicEdit.cpp (the rows' editing commands) and frmEditGraphicFollow.cpp (the rows
// follow the drawings they came from; the guard of a running command).
#include "common/services/Picture.h"
#include "common/word/Word.h"
#include "palette/FillPaletteCaller.h"
#include "replace/ReplacementRows.h"

#include <cstdint>
#include <memory>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <utility>
#include <vector>

class CFill;
class ColorElement;
class ImageBox;
class LineControl;
class NoFocusButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QScrollBar;
class Steps;

namespace word {
class Application;
class Document;
class FillFormat;
class Shape;
class ShapeRange;
}  // namespace word

class frmEditGraphic : public QDialog, public FillPaletteCaller {
    Q_OBJECT
public:
    // The open dialog, or nullptr when none is open.
    static frmEditGraphic* Shared();
    // The open dialog, created (and loaded) on first use.
    static frmEditGraphic& Open();

    ~frmEditGraphic() override;

    // Keeps the host application for every later command and shows the dialog modeless (or
    // brings it forward when it is open already; its rows stay).
    void ShowChangeColors(std::shared_ptr<word::Application> WordApp);

    // Topmost (true) or in the normal window order (false), keeping position and size.
    bool onTop() const override { return m_onTop; }
    void setOnTop(bool value) override;

    // The number of marked rows found by the last view refresh (not counted anew).
    int32_t SelectCount() const override { return m_selectCount; }
    // The rows: Element(0) is the hidden template, 1 to ElementCount() the rows in list order.
    // A row's controls (mark, previews, "..." button) are made when it comes into the list's
    // view; Element makes them for a row not seen yet.
    int ElementCount() const override { return int(m_element.size()) - 1; }
    ColorElement* Element(int index) const;
    // Row k's mark, fill record and new-fill picture (what the palette dialogs read).
    int SelectValue(int k) const override;
    CFill& FillObject(int k) override;
    Picture DestinationPicture(int k) const override;

    // Enables or disables both move buttons.
    void UpDownEnabled(bool enabled);

    // True while "&Přidat" or "Pře&barvit" runs (a second one does not start meanwhile, and
    // the controls that change rows refuse their input).
    bool isBusy() const { return m_busy; }
    // True while any replacement dialog runs a command (the add-in must not be unloaded).
    static bool AnyBusy();

signals:
    // The status panel's label got a new text (every progress text, in order).
    void LoadStatusChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Counts the listeners of LoadStatusChanged (the scan's progress text is made for them).
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmEditGraphic(QWidget* parent = nullptr);
    friend class EditGraphicBusy;

    // Window (frmEditGraphic.cpp)
    void buildControls();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // Where SetScroll leaves the list: at its top, or where it was (as far as it still reaches).
    enum class ScrollPlace { Top, Kept };
    // Fits the scroll bar to the rows' height and scrolls the list to place.
    void SetScroll(ScrollPlace place = ScrollPlace::Top);
    // Scrolls the list to value (the rows then in view get their controls).
    void vs_Change(int value);
    // The rows shown in the list's view get their controls.
    void MakeSeenRows();
    // Row index's widget as it is (its controls perhaps not made): for what needs no control.
    ColorElement* RowWidget(int index) const;
    void cmdClose_Click();
    void imgVrelLogo_MouseMove(int x, int y);
    void imgVrelLogo_Click();
    void cmdToDatabase_Click();
    void cmdFromDatabase_Click();
    void setLoadStatus(const QString& text);
    // A status text wider than the layout assumed widens its label and the panel.
    void FitLoadStatus();
    // Yields to the event loop now and then (at most every few milliseconds).
    void YieldNowAndThen();

    // Runs "&Přidat" or "Pře&barvit" as the one command in progress, then what waited for it.
    void RunCommand(void (frmEditGraphic::*command)());

    // Collecting (frmEditGraphicCollect.cpp)
    void cmdAdd_Click();
    void Collect();
    ColorElement* LoadElement(int index);
    // The progress "Zpracováno <done> ze <total> objektů..." of the scan.
    void setScanProgress(qsizetype done, qsizetype total);
    // Brings the status panel and the list up to date with the scan: the last progress text,
    // the rows made meanwhile shown, the list's height and the scroll bar.
    void ShowScannedRows();

    // Recolouring (frmEditGraphicRecolour.cpp)
    void cmdRecolour_Click();
    void Recolour();

    // Ordering, marking, view, removing (frmEditGraphicOrder.cpp)
    void connectElement(ColorElement* element, int index);
    void UnloadElement(int index);
    int IndexOf(const QWidget* widget) const;
    // The row holding the dialog's focus widget (also while the window is not active).
    int FocusedIndex() const;
    void Element_GotFocus(int index);
    void Element_LostFocus(int index);
    void nfbUP_Click();
    void nfbDown_Click();
    // Rows first and second exchange their contents (widgets stay where they are).
    void ReplaceColorElement(int first, int second);
    void Element_DragMouseDown(int index);
    void Element_DragOver(int index, ColorElement* source, int state);
    void Element_DragDrop(int index, ColorElement* source);
    void Element_ChangeSelect(int index);
    void Element_KeyDel(int index, int16_t shift);
    void chkSelAll_Click();
    void optView_Click(RowView view);
    // "&Vše" shows the marks as they are: ticked when every row is ticked, clear when none is
    // marked (or there is no row), grey otherwise.
    void ShowMarksOnSelAll();
    void cmdRemove_Click();
    void mnuRemove_Click();
    void RemoveElement(int index);
    void mnuRemoveActive_Click();
    void mnuRemoveSelect_Click();
    void mnuRemoveNoSelect_Click();
    void mnuRemoveAll_Click();

    // Following the drawings (frmEditGraphicFollow.cpp)
    // A drawing rows were collected from.
    struct Source {
        std::shared_ptr<word::Document> document;
        std::shared_ptr<word::Subscription> subscription;
        QString name;
        QStringList pendingFills;  // changed while a command ran
        bool closed = false;
    };
    // The drawing a scan of doc collects from, subscribed to its changes on first use; its rows
    // keep the pointer returned.
    std::shared_ptr<word::Document> SourceFor(const std::shared_ptr<word::Document>& doc);
    void Source_Change(Source& source, word::DocumentChange change, const QStringList& names);
    // The rows of source whose shapes are among names take the shapes' fills as current.
    void FollowFills(Source& source, const QStringList& names);
    void RemoveSourceRows(Source& source);
    // What waited while a command ran: rows of closed drawings go, rows follow changed fills.
    void AfterCommand();
    void DropClosedSources();
    // The title names the drawings the rows come from.
    void UpdateCaption();
    void Element_mnuSelectObjects(int index);
    // While a command runs, input to the controls that change rows is refused.
    bool RefusedWhileBusy(QObject* watched, QEvent* event) const;
    void setBusy(bool busy);

    // Editing a row's new fill (frmEditGraphicEdit.cpp)
    void Element_mnuChDColor(int index);
    void Element_mnuChDFill(int index);
    void Element_mnuChDFormat(int index);
    void Element_mnuChDNoFill(int index);
    void Element_mnuChDTransparency(int index);
    enum class HostEdit { Command1051, Command1006, Dialog960 };
    void EditThroughHost(int index, HostEdit edit, const QString& message, const QString& procedure);

    // State
    std::shared_ptr<word::Application> m_wordApp;
    int m_lastIndex = 0;
    int m_initialWidth = 0;
    bool m_onTop = false;
    int32_t m_selectCount = 0;
    ReplacementRows m_rows;
    bool m_markingAll = false;  // while "&Vše" sets every row's mark
    bool m_busy = false;
    bool m_closeRequested = false;
    bool m_stopRequested = false;  // a source drawing closed while a command ran
    std::vector<std::unique_ptr<Source>> m_sources;
    qint64 m_lastYield = 0;
    QList<QPointer<ColorElement>> m_scannedRows;  // made by the scan, not shown yet
    std::pair<qsizetype, qsizetype> m_scanProgress{0, 0};
    bool m_scanProgressShown = true;
    int m_statusListeners = 0;
    std::vector<ColorElement*> m_element;

    // Controls
    QWidget* picLoadStatus = nullptr;
    QLabel* lblLoadStatus = nullptr;
    QCheckBox* chkSelAll = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
    LineControl* Line3 = nullptr;
    LineControl* Line4 = nullptr;
    QPushButton* cmdAdd = nullptr;
    NoFocusButton* cmdRemove = nullptr;
    QPushButton* cmdRecolour = nullptr;
    QGroupBox* frameMain = nullptr;
    QWidget* picMain = nullptr;
    QWidget* picElementGroup = nullptr;
    QScrollBar* vs = nullptr;
    NoFocusButton* nfbUP = nullptr;
    QLabel* Label1 = nullptr;
    NoFocusButton* nfbDown = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optView[3] = {};
    QGroupBox* fData = nullptr;
    QPushButton* cmdFromDatabase = nullptr;
    QPushButton* cmdToDatabase = nullptr;
    QPushButton* cmdClose = nullptr;
    ImageBox* imgVrelLogo = nullptr;
    ImageBox* imgBW = nullptr;
    ImageBox* imgCL = nullptr;
    ImageBox* imgHorn = nullptr;
    QMenu* mnuRemove = nullptr;
    QAction* mnuRemoveActive = nullptr;
    QAction* mnuRemoveNoSelect = nullptr;
    QAction* mnuRemoveSelect = nullptr;
    QAction* mnuRemoveAll = nullptr;
};

// Marks the dialog busy for the lifetime of a long command.
class EditGraphicBusy {
public:
    explicit EditGraphicBusy(frmEditGraphic& dialog) : m_dialog(dialog) { m_dialog.setBusy(true); }
    ~EditGraphicBusy() { m_dialog.setBusy(false); }
    EditGraphicBusy(const EditGraphicBusy&) = delete;
    EditGraphicBusy& operator=(const EditGraphicBusy&) = delete;

private:
    frmEditGraphic& m_dialog;
};
