#pragma once
// One fill representative of the replacement dialog: a row with the mark, the current and the
// new fill's previews, an arrow between them and the "..." button of the editing menu.
#include "common/services/Picture.h"
#include "replace/ReplacementRows.h"

#include <cstdint>
#include <memory>
#include <QList>
#include <QWidget>

class CFill;
class ImageBox;
class LineControl;
class NoFocusButton;
class PropertyBag;
class QCheckBox;
class QMenu;
class QAction;

namespace word {
class Document;
class FillFormat;
class Shape;
}  // namespace word

// The dialog keeps its rows in the array Element (index 0 a hidden template). It creates a row
// with new ColorElement(picElementGroup, Parts::WhenSeen), gives it the replacement model's
// row it shows (setRow: the shapes, the fill record, the key) and gives the previews with
// setSourcePicture / setDestinationPicture (an empty picture shows "Bez výplně"). The row raises its events as the
// signals below; the focus (GotFocus, LostFocus) and drag-and-drop (DragOver, DragDrop, started
// with Drag()) events are raised by the row too. Focus given to the row goes to its check box.
class ColorElement : public QWidget {
    Q_OBJECT
public:
    // Drag states of DragOver.
    enum DragState { DragEnter = 0, DragLeave = 1, DragOverState = 2 };
    // When the row's controls (the mark, the two previews, the "..." button) are made: with the
    // row, or when the row is first seen (MakeParts). Until then the row keeps their values
    // itself, so a list of thousands of rows makes the controls of the few it shows.
    enum class Parts { Now, WhenSeen };

    explicit ColorElement(QWidget* parent = nullptr, Parts parts = Parts::Now);
    ~ColorElement() override;

    // Makes the row's controls, with the mark and pictures set so far (nothing when made).
    void MakeParts();
    bool HasParts() const { return chkSelect != nullptr; }

    // The model's row the widget shows (a new empty one when made); it goes to another widget
    // when rows exchange places. Giving another row makes the widget handle that row's
    // record's ReadFromRecordset.
    const std::shared_ptr<ReplacementRow>& row() const { return m_row; }
    void setRow(std::shared_ptr<ReplacementRow> row);

    // The shapes this representative stands for, in the order the host added them.
    const QList<std::shared_ptr<word::Shape>>& ElementsGroup() const { return m_row->shapes; }
    void setElementsGroup(QList<std::shared_ptr<word::Shape>> group) { m_row->shapes = std::move(group); }
    // The drawing the shapes were collected from.
    const std::shared_ptr<word::Document>& Document() const { return m_row->tracking.document; }
    void setDocument(std::shared_ptr<word::Document> document) { m_row->tracking.document = std::move(document); }

    // The shapes' fill (fill: the first shape's) changed outside the row: the record's original
    // set follows it. A row whose new fill the user chose or applied keeps that new fill (and is
    // changed again when it differs); any other row's new fill follows too. True when the
    // current fill is another now: the caller then gives its picture to FollowedPicture.
    bool FollowFill(word::FillFormat& fill);
    // The current preview := picture, and the new one too when the new fill followed.
    void FollowedPicture(const Picture& picture);

    // The row's fill record. Assigning another record makes the row handle that record's
    // ReadFromRecordset.
    const std::shared_ptr<CFill>& FillObject() const { return m_row->fill; }
    void setFillObject(std::shared_ptr<CFill> fill);

    // FillObject.Restore(), then the new preview takes the current one's picture.
    void Restore();
    // The current preview := the clipboard's picture, then CliboardToDestination().
    void CliboardToSource();
    // The new preview := the clipboard's picture.
    void CliboardToDestination();

    // The row's own mouse pointer (0 default, 1 arrow, 11 hourglass, ...).
    int16_t MousePointer() const { return m_mousePointer; }
    void setMousePointer(int16_t pointer);
    Picture DestinationPicture() const;
    void setDestinationPicture(const Picture& picture);
    Picture SourcePicture() const;
    void setSourcePicture(const Picture& picture);
    // The mark: 0 clear, 1 ticked (2 grey).
    int16_t SelectValue() const;
    void setSelectValue(int16_t value);

    // Recolours the group when the row is marked and its record changed (the model's
    // ReplacementRow::recolour), then the current preview takes the new one's picture.
    // Failures are reported (Abort/Retry/Ignore).
    void Recolour();
    // The row's shapes have its new fill now: the current preview takes the new one's picture.
    void Recoloured();

    // Shows or hides the drop frame (the row under a dragged one).
    void SelDestinationDrag(bool Sel);

    // Starts dragging this row (the grip's drag); rows under the pointer raise DragOver and
    // the one it is dropped on DragDrop.
    void Drag();

    // Persistence of MousePointer, DestinationPicture, SourcePicture and SelectValue.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The editing menu (object name mnuWord), for the dialog and for tests.
    // Made when first wanted (asked for, opened, or the row focused for its shortcuts).
    QMenu* mnuWord() const;
    // Opens the editing menu under the "..." button (returns at once; the menu stays open).
    void ShowMenu();
    // A focused row shows its focus look (grip, groove, blue arrow and border).
    bool hasFocusLook() const { return m_borderStyle == 1; }

signals:
    void mnuChDNoFill(bool NoFill);
    void mnuChDTransparency(float Transparency);
    void mnuChDColor();
    void mnuChDFill();
    void mnuChDFormat();
    // "Vybrat objekty" (or a double-click on the current preview): select the row's shapes.
    void mnuSelectObjects();
    void ChangeSelect();
    void MoveUp();
    void MoveDown();
    void DragMouseDown();
    void KeyDel(int16_t Shift);
    void GotFocus();
    void LostFocus();
    void DragOver(ColorElement* Source, int State);
    void DragDrop(ColorElement* Source);
    // A property was set (the container knows to save it).
    void PropertyChanged(const QString& PropertyName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    // "..." in bold 12 points on cmdChangeDes.
    void setButtonLook();
    void makeFocusLook();
    void makeDropFrame();
    // Where the painted parts lie: the words "Bez výplně" (1 under the current preview, 2 under
    // the new one) and the arrow.
    static QRect labelRect(int which);
    static QRect arrowRect();
    void mnuWord_Click();
    void chkSelect_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void setFocusLook(bool focused);
    void FillObject_ReadFromRecordset(Picture& preview);
    void listenTo(CFill* fill);

    std::shared_ptr<ReplacementRow> m_row;
    int16_t m_mousePointer = 0;
    int m_borderStyle = 0;
    bool m_altAlone = false;
    ColorElement* m_dragSource = nullptr;
    // The previews' pictures; the mark and whether it may be grey while the controls are not
    // made (the check box holds them afterwards).
    Picture m_sourcePicture;
    Picture m_destinationPicture;
    int16_t m_mark = 0;
    bool m_tristate = false;

    // The controls, made by MakeParts.
    NoFocusButton* cmdChangeDes = nullptr;
    QCheckBox* chkSelect = nullptr;
    ImageBox* picSource = nullptr;
    ImageBox* picDestination = nullptr;
    // The drop frame, made at the first SelDestinationDrag(true).
    LineControl* lineDragDes1 = nullptr;
    LineControl* lineDragDes2 = nullptr;
    LineControl* lineDragDes3 = nullptr;
    LineControl* lineDragDes4 = nullptr;
    // The focus look, made at the first focus.
    ImageBox* imgFocus = nullptr;
    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
    ImageBox* shpFocus = nullptr;
    QMenu* m_mnuWord = nullptr;
    QAction* mnuWordNoFill = nullptr;
    QAction* mnWordTransparency = nullptr;
    QAction* mnuWordColor = nullptr;
    QAction* mnuWordFill = nullptr;
    QAction* mnuWordFormat = nullptr;
    QAction* mnuWordRestore = nullptr;
    QAction* mnuWordSelectObjects = nullptr;
};
