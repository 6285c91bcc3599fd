#pragma once
// The one rule for the files a drawing names: linked pictures, the style sheets it imports,
// the texts and drawings it includes. Each is read only when it lies in the drawing's folder
// or a folder below it, after its links and ".." are resolved, and is a regular file of
// bounded size: a file elsewhere on the computer (an absolute path, a file: URL, ".." or a
// link leading out) is left out unless the user allowed it for this drawing, and devices,
// FIFOs and folders are never read. Nothing is fetched from the network.
//
//     DrawingFolder files(QFileInfo(path).absolutePath(), options.allowFilesOutside);
//     if (auto f = files.read(href, maxBytes)) ... f->bytes ...
//     files.leftOut()   // the files outside the folder that were not read
#include <optional>
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace host {

class DrawingFolder {
public:
    // folder: the drawing's folder. allowOutside: files outside it are read as well.
    DrawingFolder(const QString& folder, bool allowOutside);

    struct File {
        QString path;  // where href led, links not resolved (the name a picture keeps)
        QByteArray bytes;
    };
    // The file href names (a path relative to the folder, percent-encoded as in a URL, an
    // absolute path or a file: URL), when the rule lets it be read and it is a regular file
    // of at most maxBytes; nothing otherwise.
    std::optional<File> read(const QString& href, qint64 maxBytes);

    // The addresses of the regular files that were not read because they lie outside the
    // folder, each file once (by the first address naming it), in the order first named.
    const QStringList& leftOut() const { return m_leftOut; }

private:
    QString m_base;  // as given: names are made from it
    QString m_folder;  // absolute, links resolved; empty when it does not exist
    bool m_allowOutside;
    QStringList m_leftOut;
    QSet<QString> m_leftOutFiles;  // where they lie, links resolved
};

}  // namespace host
