#pragma once
#include <QString>

class QWidget;

// The common file dialog. Filter in the "description|pattern|description|pattern" form.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    // Who asks before a save replaces an existing file: the dialog, or its caller afterwards.
    enum class Overwrite { DialogAsks, CallerAsks };
    QString DialogTitle;
    QString Filter;
    QString FileName;  // initial file name or path
    Mode mode = Mode::Open;
    bool CancelError = true;  // cancelling throws Error(ErrNo::CancelError)
    Overwrite overwrite = Overwrite::DialogAsks;
    // Saving: added (after a dot) to a chosen name that does not end with it, e.g. "mdb".
    QString DefaultSuffix;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path, or empty text when the user cancelled.
    virtual QString show(const FileDialogRequest& request, QWidget* parent) = 0;
};

// Shows the dialog. Returns the chosen path (with the default suffix where it lacks it); on cancel throws
// Error(ErrNo::CancelError) when request.CancelError is set, else returns empty text.
QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

// Turns "Databáze|*.mdb|Vše|*.*" into Qt's "Databáze (*.mdb);;Vše (*.*)"; a description that
// already ends with its pattern in brackets ("Databáze (*.mdb)|*.mdb") keeps it once.
QString QtFilterFromVb(const QString& filter);

// Installs a service (nullptr restores the Qt dialog). Returns the previous one.
FileDialogService* setFileDialogService(FileDialogService* service);
