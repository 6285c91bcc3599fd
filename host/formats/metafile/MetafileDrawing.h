#pragma once
// Metafile pictures opened as drawing documents. The desktop program opens and saves with
//
//     std::shared_ptr<host::DocumentModel> d = host::openMetafile(path, app);  // throws Error
//     ... the add-in recolours the shapes of d ...
//     host::saveMetafileAsSvg(*d, svgPath);                                     // throws Error
//
// A Windows Metafile (placeable or standard) or an Enhanced Metafile becomes one group of
// drawing objects, named as converted pictures are named ("Freeform 12", "Rectangle 3").
#include <memory>
#include <QByteArray>
#include <QString>

namespace host {

class HostApplication;
class DocumentModel;

// Largest metafile we open.
constexpr qint64 kMaxMetafileBytes = 512ll * 1024 * 1024;

// Opens the file as a new document of the application. A file that cannot be read safely
// throws Error with a message that names the file and the offset of the faulty record; no
// document is created then.
std::shared_ptr<DocumentModel> openMetafile(const QString& path, HostApplication& app);
// The same for bytes in memory; fileName is used in messages and as the document's name.
std::shared_ptr<DocumentModel> readMetafile(const QByteArray& bytes, const QString& fileName, HostApplication& app);
// Plays the bytes into document (one new group at its top); a document without a page takes
// the metafile's frame as its page. Throws Error like openMetafile.
void readMetafileInto(const QByteArray& bytes, const QString& fileName, DocumentModel& document);

// Writes the document's drawing as a new SVG file on the document's page (without one: the
// shapes and their lines from the origin), fills and lines as they are now (fills
// SVG cannot say keep our fill record, so opening the SVG gives them back). A file replaces
// the old one only when written completely; throws Error when it cannot be written.
void saveMetafileAsSvg(const DocumentModel& document, const QString& path);

}  // namespace host
