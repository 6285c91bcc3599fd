/*
 * Reads a WMF or EMF byte buffer into a drawing document. readMetafileInto checks the signature,
 * inserts an empty group, lets the matching reader play the records into that group, and sets the
 * page from the returned frame when the document has none. readMetafile wraps this in a new
 * application document, and openMetafile first reads the bytes from disk.
 */
#include "host/formats/metafile/MetafileDrawing.h"

#include "host/formats/metafile/EmfReader.h"
#include "host/formats/metafile/MetafileError.h"
#include "host/formats/metafile/WmfReader.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"

#include <QFile>
#include <QFileInfo>

namespace host {

using namespace metafile;

void readMetafileInto(const QByteArray& bytes, const QString& fileName, DocumentModel& document)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    auto group = std::make_unique<ShapeNode>();
    group->type = word::shape::Group;
    group->geometry = Geometry::Group;
    try {
        // EMF is tested first; bytes that match neither signature fault with no record offset.
        const bool emf = looksLikeEmf(data, size);
        if (!emf && !looksLikeWmf(data, size))
            fault(-1, QStringLiteral("není to metasoubor WMF ani EMF"));
        // The group enters the document before the records are played, so the readers add their
        // shapes to a node the document already holds.
        ShapeNode* g = document.insert(std::move(group));
        const QRectF frame = emf ? readEmf(data, size, document, *g) : readWmf(data, size, document, *g);
        if (document.page().isEmpty())
            document.setPage(frame);
    } catch (const MetafileFault& f) {
        // MetafileFault does not leave this function; callers see only an Error that names the
        // file.
        throw badFile(fileName, f);
    }
}

std::shared_ptr<DocumentModel> readMetafile(const QByteArray& bytes, const QString& fileName, HostApplication& app)
{
    std::shared_ptr<DocumentModel> document = app.newDocument(true, fileName);
    try {
        readMetafileInto(bytes, fileName, *document);
    } catch (...) {
        // Any exception, not only a format fault, closes the partly filled document before being
        // rethrown.
        app.closeDocument(*document);
        throw;
    }
    return document;
}

std::shared_ptr<DocumentModel> openMetafile(const QString& path, HostApplication& app)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor %1 nelze otevřít: %2").arg(name, file.errorString()));
    // The size cap is checked before anything is read into memory; the message states it in
    // megabytes (512).
    if (file.size() > kMaxMetafileBytes)
        throw badFile(name,
                      MetafileFault{-1, QStringLiteral("soubor je větší než %1 MB").arg(kMaxMetafileBytes >> 20)});
    const QByteArray bytes = file.readAll();
    // A short read counts as an access failure, not as a format fault.
    if (bytes.size() != file.size())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor %1 nelze otevřít: %2").arg(name, file.errorString()));
    return readMetafile(bytes, name, app);
}

}  // namespace host
