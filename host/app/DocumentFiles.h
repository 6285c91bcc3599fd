#pragma once
// The program's files: opening drawings, saving them (Save, Save As), the recently opened
// files (kept in the settings), and the question about unsaved changes before a drawing
// closes or the program ends.
#include "host/app/DrawingFile.h"

#include <memory>
#include <QObject>
#include <QStringList>
#include <vector>

class QWidget;

namespace desktop {

class DocumentFiles : public QObject {
    Q_OBJECT
public:
    DocumentFiles(std::shared_ptr<host::HostApplication> app, QWidget* parent);
    ~DocumentFiles() override;

    // Opens a drawing and makes it the active document; reports failures. Null when it failed.
    // allowFilesOutside: the files it names are read from outside its folder too.
    DrawingFile* open(const QString& path, bool allowFilesOutside = false);
    // Closes the document's drawing (asking about unsaved changes) and opens it again with
    // the files it names outside its folder. Null when cancelled or it failed.
    DrawingFile* reopenWithFilesOutside(host::DocumentModel* document);
    // Asks for a file and opens it.
    DrawingFile* openChosen();
    // The file of a document, or nullptr (a document not read from a file).
    DrawingFile* fileOf(const host::DocumentModel* document) const;
    // Save and Save As; reports failures. True when saved.
    bool save(const host::DocumentModel* document);
    bool saveAs(const host::DocumentModel* document);
    // Asks about unsaved changes and closes the document. False when the user cancelled
    // (or a save he asked for failed).
    bool close(host::DocumentModel* document);
    // Asks about every drawing with unsaved changes; false when the program must not end.
    bool closeAll();

    // Most recent first, at most kRecentMax.
    QStringList recentFiles() const;
    static constexpr int kRecentMax = 6;

signals:
    void filesChanged();

private:
    bool askAndSave(DrawingFile& file);
    void remember(const QString& path);

    std::shared_ptr<host::HostApplication> m_app;
    QWidget* m_parent;
    std::vector<std::unique_ptr<DrawingFile>> m_files;
};

}  // namespace desktop
