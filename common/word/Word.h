#pragma once
// The host's automation object model as the add-in sees it. Every member may throw Error
// (common/Error.h) with a number and a description a user can understand; an object whose
// document was closed answers every member with Error(ErrNo::ObjectDisconnected).
// References are shared pointers: holding one never keeps a closed document's data alive
// in a usable state, and never dangles.
#include "common/Error.h"
#include "common/services/Picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

namespace word {

// Published codes of the object model.
namespace tri {
constexpr int True = -1;
constexpr int False = 0;
constexpr int Mixed = -2;
}  // namespace tri

namespace fill {
// FillFormat.Type
constexpr int Solid = 1, Patterned = 2, Gradient = 3, Textured = 4, Background = 5, Picture = 6;
// GradientColorType
constexpr int OneColor = 1, TwoColors = 2, PresetColors = 3;
// GradientStyle: horizontal, vertical, diagonal up, diagonal down, from corner, from title, from centre
constexpr int Horizontal = 1, Vertical = 2, DiagonalUp = 3, DiagonalDown = 4, FromCorner = 5, FromTitle = 6,
              FromCenter = 7;
// TextureType
constexpr int PresetTexture = 1, UserDefinedTexture = 2;
constexpr int PresetGradientCount = 24;
constexpr int PresetTextureCount = 24;
constexpr int PatternCount = 48;
}  // namespace fill

namespace shape {
constexpr int AutoShape = 1, Group = 6, Picture = 13, TextBox = 17, Line = 9, Freeform = 5;
constexpr int Rectangle = 1;  // AddShape type
}  // namespace shape

namespace cursor {
constexpr int Wait = 0, IBeam = 1, Normal = 2;
}

namespace bar {
// CommandBar.Position
constexpr int Left = 0, Top = 1, Right = 2, Bottom = 3, Floating = 4;
}  // namespace bar

namespace control {
constexpr int Button = 1;
// Built-in command identifiers the add-in executes.
constexpr int FillColor = 1051;
constexpr int FillEffects = 1006;
}  // namespace control

namespace dialog {
constexpr int FormatDrawingObject = 960;
}

class ColorFormat;
class FillFormat;
class LineFormat;
class Shape;
class ShapeRange;
class Shapes;
class Document;
class Documents;
class Selection;
class CommandBar;
class CommandBars;
class CommandBarControl;
class CommandBarControls;
class Application;

// Something whose whole format can be picked up and applied (a shape or a range).
class FormatOwner {
public:
    virtual ~FormatOwner() = default;
    // Keeps the object's whole format inside the host (never on the system clipboard).
    virtual void PickUp() = 0;
    // Gives the object the format last picked up.
    virtual void Apply() = 0;
};

class ColorFormat {
public:
    virtual ~ColorFormat() = default;
    virtual int32_t RGB() = 0;  // red in the low byte
    virtual void setRGB(int32_t rgb) = 0;
};

// A whole fill for FillFormat::Write: what ForeColor()->setRGB(foreColor),
// BackColor()->setRGB(backColor), the method of `kind`, setTransparency(transparency) and
// setVisible(visible) would write, one after another.
struct FillWrite {
    enum class Kind {
        Keep,  // no method: the fill keeps its kind
        Solid,
        Patterned,
        OneColorGradient,
        TwoColorGradient,
        PresetGradient,
        PresetTextured,
        UserTextured,
    };
    int32_t foreColor = 0;
    int32_t backColor = 0;
    Kind kind = Kind::Keep;
    int pattern = 0;  // Patterned
    int gradientStyle = 0;  // the gradients
    int gradientVariant = 0;
    float gradientDegree = 0.0f;  // OneColorGradient
    int presetGradientType = 0;  // PresetGradient
    int presetTexture = 0;  // PresetTextured
    QString textureFile;  // UserTextured
    float transparency = 0.0f;
    int visible = tri::True;
};

class FillFormat {
public:
    virtual ~FillFormat() = default;
    virtual int Visible() = 0;
    virtual void setVisible(int tristate) = 0;
    // Each call gives a colour object of its own; fore and back never share one.
    virtual std::shared_ptr<ColorFormat> ForeColor() = 0;
    virtual std::shared_ptr<ColorFormat> BackColor() = 0;
    // Members that do not apply to the fill's kind read as tri::Mixed (-2).
    virtual int Type() = 0;
    virtual int GradientStyle() = 0;
    virtual int GradientColorType() = 0;
    virtual int GradientVariant() = 0;
    virtual float GradientDegree() = 0;  // fails unless a one-colour gradient
    virtual int PresetGradientType() = 0;
    virtual float Transparency() = 0;
    virtual void setTransparency(float value) = 0;
    virtual int TextureType() = 0;
    virtual int PresetTexture() = 0;
    virtual QString TextureName() = 0;  // fails for a user texture whose file name is unknown
    virtual int Pattern() = 0;
    // The shape or range this fill belongs to.
    virtual std::shared_ptr<FormatOwner> Parent() = 0;

    // Each turns the fill into that kind, keeping the colours already set.
    virtual void Solid() = 0;
    virtual void Patterned(int pattern) = 0;
    virtual void OneColorGradient(int style, int variant, float degree) = 0;
    virtual void TwoColorGradient(int style, int variant) = 0;
    virtual void PresetGradient(int style, int variant, int presetGradientType) = 0;
    virtual void PresetTextured(int presetTexture) = 0;
    virtual void UserTextured(const QString& textureFile) = 0;  // fails for a missing or unreadable file

    // The whole fill at once, in one pass over the shapes and as one undo step: the fill the
    // calls FillWrite lists would give, each checked (and failing) as that call would be. A
    // failing call throws with the calls before it written.
    virtual void Write(const FillWrite& fill) = 0;
};

class LineFormat {
public:
    virtual ~LineFormat() = default;
    virtual int Visible() = 0;
    virtual void setVisible(int tristate) = 0;
    virtual std::shared_ptr<ColorFormat> ForeColor() = 0;
    virtual float Weight() = 0;  // points
    virtual void setWeight(float points) = 0;
    virtual int DashStyle() = 0;  // 1 solid
    virtual void setDashStyle(int style) = 0;
};

class Shape : public FormatOwner {
public:
    virtual QString Name() = 0;
    virtual void setName(const QString& name) = 0;  // fails when another shape has the name
    virtual int Type() = 0;
    // The members of a group (fails unless Type() is shape::Group).
    virtual std::shared_ptr<ShapeRange> GroupItems() = 0;
    virtual std::shared_ptr<FillFormat> Fill() = 0;
    virtual std::shared_ptr<LineFormat> Line() = 0;
    // Selects the shape: Replace true replaces the selection, false extends it.
    virtual void Select(bool Replace = true) = 0;
    virtual float Left() = 0;
    virtual float Top() = 0;
    virtual float Width() = 0;
    virtual float Height() = 0;
    // The document the shape belongs to.
    virtual std::shared_ptr<word::Document> Document() = 0;
};

class ShapeRange : public FormatOwner {
public:
    virtual long Count() = 0;
    virtual std::shared_ptr<Shape> Item(long index) = 0;  // 1-based; fails out of range
    // Reads the common value of the shapes (tri::Mixed / -2 where they differ); writes every shape.
    virtual std::shared_ptr<FillFormat> Fill() = 0;
    virtual void Select(bool Replace = true) = 0;
};

class Shapes {
public:
    virtual ~Shapes() = default;
    virtual long Count() = 0;
    virtual std::shared_ptr<Shape> Item(long index) = 0;  // 1-based, in the host's order; O(1)
    // Exactly the named shapes, in the order of the names (hashed look-up; an unknown name fails).
    virtual std::shared_ptr<ShapeRange> Range(const QStringList& names) = 0;
    // Exactly the given shapes, in their order (one given twice is there once); a shape of
    // another document fails.
    virtual std::shared_ptr<ShapeRange> RangeOf(const QList<std::shared_ptr<Shape>>& shapes) = 0;
    // Adds an autoshape (type 1: rectangle); sizes in points.
    virtual std::shared_ptr<Shape> AddShape(int type, float left, float top, float width, float height) = 0;
};

// A subscription to an object's notifications; they are delivered while it is held.
class Subscription {
public:
    virtual ~Subscription() = default;
};

// What a document tells the add-in.
enum class DocumentChange {
    Fills,  // fills of the named objects changed (an edit, an undo, a redo)
    Closing,  // the document is closing; its objects still answer
};
// names: the objects whose fills changed, each once (empty for Closing).
using DocumentChangeHandler = std::function<void(DocumentChange change, const QStringList& names)>;

class Document {
public:
    virtual ~Document() = default;
    virtual QString Name() = 0;
    virtual std::shared_ptr<word::Shapes> Shapes() = 0;
    virtual void Activate() = 0;
    // Closes the document; SaveChanges false closes without saving.
    virtual void Close(bool SaveChanges = false) = 0;
    // Fill changes are gathered and delivered together once the host's event loop runs again;
    // Closing is delivered at once, before the document's objects go.
    virtual std::shared_ptr<Subscription> OnChange(DocumentChangeHandler handler) = 0;
    // Whether other refers to this same document.
    virtual bool IsSame(Document& other) = 0;
};

class Documents {
public:
    virtual ~Documents() = default;
    virtual long Count() = 0;
    virtual std::shared_ptr<Document> Item(long index) = 0;
    // A new document; Visible false makes a hidden one.
    virtual std::shared_ptr<Document> Add(bool Visible = true) = 0;
};

class Selection {
public:
    virtual ~Selection() = default;
    // The selected drawing objects (empty when none is selected).
    virtual std::shared_ptr<word::ShapeRange> ShapeRange() = 0;
    virtual std::shared_ptr<word::Document> Document() = 0;
    // Puts a picture of the selected shapes on the system clipboard.
    virtual void Copy() = 0;
    // A picture of the selected shapes, made directly (the clipboard is not touched).
    virtual Picture CopyAsPicture() = 0;
    // Scrolls the document's view so that the selected shapes can be seen (zooming out when
    // they do not fit).
    virtual void ScrollIntoView() = 0;
};

// A subscription to a control's clicks; clicks are delivered while it is held.
class ClickSubscription {
public:
    virtual ~ClickSubscription() = default;
};
using ClickHandler = std::function<void(CommandBarControl& control, bool& CancelDefault)>;

class CommandBarControl {
public:
    virtual ~CommandBarControl() = default;
    virtual int Id() = 0;  // built-in command identifier, 1 for a plain button
    virtual QString Tag() = 0;
    virtual void setTag(const QString& tag) = 0;
    virtual QString Caption() = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual QString TooltipText() = 0;
    virtual void setTooltipText(const QString& text) = 0;
    virtual bool Enabled() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void Delete(bool Temporary = false) = 0;
    // Runs the control's command (a built-in command acts on the selection).
    virtual void Execute() = 0;
    // The face through the system clipboard.
    virtual void CopyFace() = 0;
    virtual void PasteFace() = 0;
    // The face directly.
    virtual Picture Face() = 0;
    virtual void setFace(const Picture& face) = 0;
    // Clicks are delivered to the handler while the returned subscription is held.
    virtual std::shared_ptr<ClickSubscription> OnClick(ClickHandler handler) = 0;
};

class CommandBarControls {
public:
    virtual ~CommandBarControls() = default;
    virtual long Count() = 0;
    virtual std::shared_ptr<CommandBarControl> Item(long index) = 0;
    // Adds a control at the end (type 1: a button).
    virtual std::shared_ptr<CommandBarControl> Add(int type = control::Button) = 0;
};

class CommandBar {
public:
    virtual ~CommandBar() = default;
    virtual QString Name() = 0;
    virtual bool BuiltIn() = 0;
    virtual bool Visible() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual int Position() = 0;
    virtual void setPosition(int position) = 0;
    virtual int Left() = 0;
    virtual void setLeft(int left) = 0;
    virtual int Top() = 0;
    virtual void setTop(int top) = 0;
    virtual int RowIndex() = 0;
    virtual void setRowIndex(int row) = 0;
    virtual std::shared_ptr<CommandBarControls> Controls() = 0;
    // The first control with the tag on this bar, or nullptr.
    virtual std::shared_ptr<CommandBarControl> FindControlByTag(const QString& tag) = 0;
    virtual void Delete() = 0;
};

class CommandBars {
public:
    virtual ~CommandBars() = default;
    virtual long Count() = 0;
    virtual std::shared_ptr<CommandBar> Item(long index) = 0;  // 1-based, in the host's order
    virtual std::shared_ptr<CommandBar> Add(const QString& name) = 0;
    // The first control with the built-in identifier on any bar, or nullptr.
    virtual std::shared_ptr<CommandBarControl> FindControl(int id) = 0;
};

class Template {
public:
    virtual ~Template() = default;
    virtual void Save() = 0;
};

class System {
public:
    virtual ~System() = default;
    virtual int Cursor() = 0;
    virtual void setCursor(int cursor) = 0;
};

class Dialog {
public:
    virtual ~Dialog() = default;
    // Shows the dialog; -1 when the user confirmed it (OK), 0 when cancelled.
    virtual int Show() = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::shared_ptr<Dialog> Item(int id) = 0;
};

// One user action made of many changes, undone as one step.
class UndoRecord {
public:
    virtual ~UndoRecord() = default;
    virtual void StartCustomRecord(const QString& name) = 0;
    virtual void EndCustomRecord() = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual QString Name() = 0;
    virtual QString Version() = 0;
    virtual std::shared_ptr<word::Selection> Selection() = 0;
    virtual std::shared_ptr<word::Document> ActiveDocument() = 0;  // fails when none is open
    virtual std::shared_ptr<word::Documents> Documents() = 0;
    virtual std::shared_ptr<word::CommandBars> CommandBars() = 0;
    virtual std::shared_ptr<Template> NormalTemplate() = 0;
    virtual QString StatusBar() = 0;
    virtual void setStatusBar(const QString& text) = 0;
    virtual std::shared_ptr<word::System> System() = 0;
    virtual std::shared_ptr<word::Dialogs> Dialogs() = 0;
    virtual std::shared_ptr<word::UndoRecord> UndoRecord() = 0;
};

}  // namespace word
