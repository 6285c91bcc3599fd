/*
 * Keeps the drawings the user has open, each a DrawingFile matched by its absolute path, and
 * drives opening, saving and closing them through the HostApplication. Open makes the document
 * active, and open and Save As put its path at the head of the recent-file list in the settings.
 * Save goes through Save As while a metafile has no SVG path yet. Closing asks about unsaved
 * changes first. Failures are shown in a message box instead of being thrown, and filesChanged is
 * emitted after each change to the set of files or to their state.
 */
#include "host/app/DocumentFiles.h"

#include "common/Error.h"
#include "common/services/FileDialog.h"
#include "common/services/MessageBox.h"
#include "common/services/Settings.h"
#include "host/objectmodel/HostApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace desktop {

namespace {
const QString kRecentSection = QStringLiteral("RecentFiles");
const QString kOpenFilter =
    QStringLiteral("Kresby|*.svg;*.wmf;*.emf|Kresby SVG|*.svg|Metasoubory WMF a EMF|*.wmf;*.emf|Všechny soubory|*.*");
const QString kSaveFilter = QStringLiteral("Kresby SVG|*.svg|Všechny soubory|*.*");

// Index 0 gives the key "File1", so the list fills the keys File1 to File6.
QString recentKey(int i)
{
    return QStringLiteral("File%1").arg(i + 1);
}
}  // namespace

DocumentFiles::DocumentFiles(std::shared_ptr<host::HostApplication> app, QWidget* parent)
    : QObject(parent)
    , m_app(std::move(app))
    , m_parent(parent)
{
}

DocumentFiles::~DocumentFiles() = default;

DrawingFile* DocumentFiles::open(const QString& path, bool allowFilesOutside)
{
    // With an absolute path, "a.svg" and "./a.svg" find the same open file, and the recent list
    // stores one form.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A drawing that is already open is only made active again: it is not read a second time and
    // its place in the recent list stays.
    for (auto& f : m_files)
        if (f->path() == absolute) {
            m_app->activate(f->document());
            emit filesChanged();
            return f.get();
        }
    // When reading fails nothing is added to m_files, so no half-opened entry is left behind.
    try {
        m_files.push_back(DrawingFile::open(absolute, *m_app, allowFilesOutside));
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation);
        return nullptr;
    }
    DrawingFile* file = m_files.back().get();
    m_app->activate(file->document());
    remember(absolute);
    emit filesChanged();
    return file;
}

DrawingFile* DocumentFiles::reopenWithFilesOutside(host::DocumentModel* document)
{
    const DrawingFile* file = fileOf(document);
    if (!file)
        return nullptr;
    // The path is copied before close(), because close() destroys the DrawingFile whose path()
    // reference it would otherwise read.
    const QString path = file->path();
    // If the user cancels the unsaved-changes question, the drawing stays open as it was and the
    // result is null.
    if (!close(document))
        return nullptr;
    return open(path, true);
}

DrawingFile* DocumentFiles::openChosen()
{
    FileDialogRequest request;
    request.DialogTitle = QStringLiteral("Otevřít kresbu");
    request.Filter = kOpenFilter;
    request.mode = FileDialogRequest::Mode::Open;
    request.CancelError = false;
    const QString path = ShowFileDialog(request, m_parent);
    // CancelError is false, so a cancelled dialog returns an empty path instead of an error.
    return path.isEmpty() ? nullptr : open(path);
}

DrawingFile* DocumentFiles::fileOf(const host::DocumentModel* document) const
{
    for (const auto& f : m_files)
        if (f->document().get() == document)
            return f.get();
    return nullptr;
}

bool DocumentFiles::save(const host::DocumentModel* document)
{
    DrawingFile* file = fileOf(document);
    if (!file)
        return false;
    // A metafile that was never saved as SVG has no path it can be written to, so Save becomes
    // Save As.
    if (file->needsSvgPath())
        return saveAs(document);
    try {
        file->save();
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Critical);
        return false;
    }
    emit filesChanged();
    return true;
}

bool DocumentFiles::saveAs(const host::DocumentModel* document)
{
    DrawingFile* file = fileOf(document);
    if (!file)
        return false;
    FileDialogRequest request;
    request.DialogTitle = QStringLiteral("Uložit kresbu jako");
    request.Filter = kSaveFilter;
    request.FileName = file->needsSvgPath() ? file->proposedSvgPath() : file->path();
    request.mode = FileDialogRequest::Mode::Save;
    request.CancelError = false;
    const QString path = ShowFileDialog(request, m_parent);
    if (path.isEmpty())
        return false;
    try {
        file->save(path);
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Critical);
        return false;
    }
    // A successful save has changed the file's path to the chosen one, so the new name is
    // remembered.
    remember(file->path());
    emit filesChanged();
    return true;
}

// An unmodified drawing returns true without asking; Yes returns whatever the save returns, so a
// failed save also stops the close.
bool DocumentFiles::askAndSave(DrawingFile& file)
{
    if (!file.modified())
        return true;
    const int answer = MsgBox(QStringLiteral("Chcete uložit změny v kresbě %1?").arg(QFileInfo(file.path()).fileName()),
                              vb::YesNoCancel | vb::Exclamation);
    if (answer == vb::Cancel)
        return false;
    if (answer == vb::No)
        return true;
    return save(file.document().get());
}

bool DocumentFiles::close(host::DocumentModel* document)
{
    // A null document counts as closed.
    if (!document)
        return true;
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if ((*it)->document().get() != document)
            continue;
        if (!askAndSave(**it))
            return false;
        // The loop breaks right after erase, because the iterator is invalid from then on.
        m_files.erase(it);
        break;
    }
    // A document with no DrawingFile (not read from a file) is still closed in the application,
    // without any question.
    m_app->closeDocument(*document);
    emit filesChanged();
    return true;
}

// Only asks and saves; the files stay open. It stops at the first drawing the user cancels.
bool DocumentFiles::closeAll()
{
    for (auto& f : m_files)
        if (!askAndSave(*f))
            return false;
    return true;
}

QStringList DocumentFiles::recentFiles() const
{
    QStringList files;
    for (int i = 0; i < kRecentMax; ++i) {
        // Empty keys are skipped, so gaps in the settings do not produce empty entries.
        const QString path = GetSetting(kRecentSection, recentKey(i));
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

// Example: the list is [a, b, c] and b is remembered, giving [b, a, c]. A seventh distinct path
// pushes the oldest one out.
void DocumentFiles::remember(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentMax)
        files.removeLast();
    // The list is a convenience: a settings store that cannot be written does not fail the
    // command that opened or saved the file.
    try {
        // Keys past the end of the list are deleted, so a list that got shorter leaves no stale
        // slots behind.
        for (int i = 0; i < kRecentMax; ++i) {
            if (i < files.size())
                SaveSetting(kRecentSection, recentKey(i), files[i]);
            else
                DeleteSetting(kRecentSection, recentKey(i));
        }
    } catch (const Error&) {
    }
}

}  // namespace desktop
