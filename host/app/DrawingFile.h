#pragma once
// A drawing opened from a file (SVG, or a WMF/EMF metafile saved as SVG) and saved back. Saving
// replaces the file as a whole (host/formats/io/FileReplace.h), so a failure or a crash during
// saving never leaves a half-written drawing.
#include <memory>
#include <QString>
#include <QStringList>

namespace host {
class DocumentModel;
class HostApplication;
class SvgDrawing;
}  // namespace host

namespace desktop {

class DrawingFile {
public:
    // Opens the file as a new document of the application. Throws Error when it cannot. The
    // files the drawing names are read only from its folder and below, unless
    // allowFilesOutside (host/formats/io/DrawingFolder.h).
    static std::unique_ptr<DrawingFile> open(const QString& path, host::HostApplication& app,
                                             bool allowFilesOutside = false);
    ~DrawingFile();

    std::shared_ptr<host::DocumentModel> document() const;
    const QString& path() const { return m_path; }
    // The files the drawing names that lie outside its folder and were left out.
    QStringList filesLeftOut() const;
    // True when a fill or line differs from the file.
    bool modified() const;
    // True for a metafile not yet saved: it is saved as SVG under a path the user chooses.
    bool needsSvgPath() const;
    // The path a first save as SVG proposes (the file's name with the .svg suffix).
    QString proposedSvgPath() const;
    // Saves to path (its own when empty) and makes that its path. Throws Error; the old file
    // is then as it was.
    void save(const QString& path = {});

private:
    DrawingFile(std::shared_ptr<host::SvgDrawing> drawing, QString path);
    DrawingFile(std::shared_ptr<host::DocumentModel> metafile, QString path);
    void write(const QString& file) const;

    // Exactly one of the two holds the drawing.
    std::shared_ptr<host::SvgDrawing> m_drawing;
    std::shared_ptr<host::DocumentModel> m_metafile;
    // A metafile's changes since it was opened or last saved.
    std::shared_ptr<bool> m_metafileChanged = std::make_shared<bool>(false);
    bool m_savedAsSvg = false;
    QString m_path;
    // A save that failed after the new file was written: the drawing counts as unsaved.
    bool m_unsaved = false;
};

}  // namespace desktop
