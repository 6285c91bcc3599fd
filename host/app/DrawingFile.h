#pragma once
// A drawing opened from a file (SVG) and saved back. Saving writes a new file beside the old
// one and renames it over the old one only when it is complete, so a failure or a crash
// during saving never leaves a half-written drawing.
#include <QString>
#include <functional>
#include <memory>

namespace host {
class DocumentModel;
class HostApplication;
class SvgDrawing;
}  // namespace host

namespace desktop {

class DrawingFile {
public:
    // Opens the file as a new document of the application. Throws Error when it cannot.
    static std::unique_ptr<DrawingFile> open(const QString& path, host::HostApplication& app);
    ~DrawingFile();

    std::shared_ptr<host::DocumentModel> document() const;
    const QString& path() const { return m_path; }
    // True when a fill or line differs from the file.
    bool modified() const;
    // Saves to path (its own when empty) and makes that its path. Throws Error; the old file
    // is then as it was.
    void save(const QString& path = {});

    // Runs between writing the new file and renaming it over the old one (tests interrupt
    // saving here by throwing).
    static std::function<void(const QString& newFile)>& beforeRename();

private:
    explicit DrawingFile(std::shared_ptr<host::SvgDrawing> drawing, QString path);
    std::shared_ptr<host::SvgDrawing> m_drawing;
    QString m_path;
    // A save that failed after the new file was written: the drawing counts as unsaved.
    bool m_unsaved = false;
};

}  // namespace desktop
