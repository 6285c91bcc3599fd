#pragma once
// The drawing host's application object: the root of the object model the add-in drives,
// plus the host-side members the desktop program and the tests use (documents as models,
// choosers, status and cursor history, fault injection, command-bar clicks).
#include "common/word/Word.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/CommandBarData.h"
#include "host/objectmodel/HostFaults.h"

#include <functional>
#include <memory>
#include <optional>
#include <QImage>
#include <QStringList>
#include <vector>

namespace host {

// Throws Error(ErrNo::ObjectDisconnected): an object whose document was closed.
[[noreturn]] void throwDisconnected();

struct HostOptions {
    QString Name = QStringLiteral("Microsoft Word");
    QString Version = QStringLiteral("9.0");
    // The per-user normal-template file; empty: nothing is saved or restored.
    QString NormalTemplatePath;
    // Draws shapes at their place into a picture: the renderer, which the layer above the
    // model gives (host::WithDrawingParts). Without it no picture of the selection is made.
    std::function<QImage(const std::vector<const ShapeNode*>& shapes)> ShapePicture;
    // Turns a paint's description (a user texture named by a paint key) back into a texture:
    // the SVG paint reader, which the layer above gives (host::WithDrawingParts). Without it
    // a paint key names no texture. Returns nullptr for a description it cannot draw.
    std::function<std::shared_ptr<const FillImage>(const QString& description)> PaintTexture;
    // Whether new documents keep an undo history of their changes. A program that never
    // undoes (the command line) turns it off: a recolouring then keeps no before and after
    // of every object it changes.
    bool RecordUndo = true;
};

// A chooser edits the fills of the selection for a built-in command or dialog
// (word::control::FillColor, word::control::FillEffects, word::dialog::FormatDrawingObject).
// It returns true when the user confirmed, false when cancelled.
using Chooser = std::function<bool(word::ShapeRange& selection)>;

class HostApplication : public word::Application, public std::enable_shared_from_this<HostApplication> {
public:
    // Restores the command bars from the normal template when its file exists.
    static std::shared_ptr<HostApplication> create(HostOptions options = {});
    ~HostApplication() override;

    // word::Application
    QString Name() override { return m_options.Name; }
    QString Version() override { return m_options.Version; }
    std::shared_ptr<word::Selection> Selection() override;
    std::shared_ptr<word::Document> ActiveDocument() override;
    std::shared_ptr<word::Documents> Documents() override;
    std::shared_ptr<word::CommandBars> CommandBars() override;
    std::shared_ptr<word::Template> NormalTemplate() override;
    QString StatusBar() override { return m_statusBar; }
    void setStatusBar(const QString& text) override;
    std::shared_ptr<word::System> System() override;
    std::shared_ptr<word::Dialogs> Dialogs() override;
    std::shared_ptr<word::UndoRecord> UndoRecord() override;

    // Documents. A visible new document becomes the active one; a hidden one does not.
    std::shared_ptr<DocumentModel> newDocument(bool visible = true, const QString& name = {});
    const std::vector<std::shared_ptr<DocumentModel>>& documents() const { return m_documents; }
    std::shared_ptr<DocumentModel> activeDocument() const { return m_active; }  // nullptr when none
    void activate(const std::shared_ptr<DocumentModel>& document);
    // Closes without saving; the last active visible document becomes active again.
    void closeDocument(DocumentModel& document);
    std::shared_ptr<DocumentModel> modelOf(const DocumentModel& document) const;

    // Object-model views of model objects.
    std::shared_ptr<word::Document> document(const std::shared_ptr<DocumentModel>& document);
    std::shared_ptr<word::Shape> shape(const std::shared_ptr<DocumentModel>& document, ShapeNode& shape);
    std::shared_ptr<word::ShapeRange> range(const std::shared_ptr<DocumentModel>& document,
                                            std::vector<ShapeNode*> shapes);
    // The shape by name in the active document (throws Error when unknown).
    std::shared_ptr<word::Shape> shape(const QString& name);

    HostFaults& faults() { return m_faults; }

    // The shapes drawn by the renderer given in the options (throws Error without one).
    QImage pictureOf(const std::vector<const ShapeNode*>& shapes) const;

    // Choosers of the built-in commands; an empty function removes one.
    void setChooser(int id, Chooser chooser);
    // Runs the chooser on the selection; false when none is installed or it was cancelled.
    bool runChooser(int id);

    // Every text put in the status bar, in order, and listeners of new texts.
    const QStringList& statusHistory() const { return m_statusHistory; }
    void clearStatusHistory() { m_statusHistory.clear(); }
    void addStatusListener(std::function<void(const QString&)> listener);
    // Every cursor set through System.Cursor, in order.
    int cursor() const { return m_cursor; }
    void setCursorValue(int cursor);
    const std::vector<int>& cursorHistory() const { return m_cursorHistory; }
    void addCursorListener(std::function<void(int)> listener);

    // Normal template.
    int templateSaves() const { return m_templateSaves; }
    void saveNormalTemplate();

    // Command bars. click() is what pressing a toolbar button does: the click handlers
    // whose subscriptions are held run; then a built-in command runs unless one cancelled it.
    CommandBarSet& commandBarSet() { return m_bars; }
    void click(word::CommandBarControl& control);
    void click(ControlData& control);
    // Object-model views of command-bar data.
    std::shared_ptr<word::CommandBar> commandBar(const std::shared_ptr<CommandBarData>& bar);
    std::shared_ptr<word::CommandBarControl> control(const std::shared_ptr<ControlData>& control);
    void execute(ControlData& control);

    // One undo step in each open document made of many changes (UndoRecord).
    void beginCustomRecord(const QString& name);
    void endCustomRecord();

    // The image of a user texture file, shared by every fill using that file. Throws Error
    // when the file is missing or is no picture.
    std::shared_ptr<const FillImage> loadTexture(const QString& file);

    // The format PickUp keeps (never on the system clipboard).
    struct PickedFormat {
        FillData fill;
        LineData line;
    };
    std::optional<PickedFormat> pickedFormat;

private:
    explicit HostApplication(HostOptions options);

    HostOptions m_options;
    std::vector<std::shared_ptr<DocumentModel>> m_documents;
    std::shared_ptr<DocumentModel> m_active;
    std::vector<std::weak_ptr<DocumentModel>> m_activation;  // activation order of visible documents
    uint64_t m_documentNumber = 1;
    HostFaults m_faults;
    std::vector<std::pair<int, Chooser>> m_choosers;
    QString m_statusBar;
    QStringList m_statusHistory;
    std::vector<std::function<void(const QString&)>> m_statusListeners;
    int m_cursor = word::cursor::Normal;
    std::vector<int> m_cursorHistory;
    std::vector<std::function<void(int)>> m_cursorListeners;
    int m_templateSaves = 0;
    CommandBarSet m_bars;
    std::vector<std::weak_ptr<DocumentModel>> m_recordDocuments;
    int m_recordDepth = 0;
    QHash<QString, std::weak_ptr<const FillImage>> m_textures;
};

}  // namespace host
