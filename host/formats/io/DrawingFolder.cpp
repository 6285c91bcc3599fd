#include "host/formats/io/DrawingFolder.h"

#include "host/formats/io/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace host {

namespace {

// The scheme of an address ("http", "file", "data"), or empty for a plain path.
QString schemeOf(const QString& href)
{
    const qsizetype colon = href.indexOf(QLatin1Char(':'));
    if (colon <= 0 || !href.at(0).isLetter())
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = href.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return {};
    }
    return href.left(colon).toLower();
}

}  // namespace

DrawingFolder::DrawingFolder(const QString& folder, bool allowOutside)
    : m_base(folder)
    , m_folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
    , m_allowOutside(allowOutside)
{
}

std::optional<DrawingFolder::File> DrawingFolder::read(const QString& href, qint64 maxBytes)
{
    if (href.isEmpty() || m_folder.isEmpty())
        return std::nullopt;
    QString path;
    const QString scheme = schemeOf(href);
    if (scheme == QLatin1String("file"))
        path = QUrl(href).toLocalFile();
    else if (scheme.isEmpty())
        path = QUrl::fromPercentEncoding(href.toUtf8());
    // Any other scheme is the network or something that is no file: never read.
    if (path.isEmpty())
        return std::nullopt;

    File file;
    file.path = QDir::cleanPath(QDir(m_base).filePath(path));
    // Links and ".." resolved: where the bytes would really come from.
    const QString real = QFileInfo(file.path).canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
    const QString folderPrefix = m_folder.endsWith(QLatin1Char('/')) ? m_folder : m_folder + QLatin1Char('/');
    if (!real.startsWith(folderPrefix) && !m_allowOutside) {
        if (QFileInfo(real).isFile() && !m_leftOutFiles.contains(real)) {
            m_leftOutFiles.insert(real);
            m_leftOut.append(href);
        }
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = readRegularFile(real, maxBytes);
    if (!bytes)
        return std::nullopt;
    file.bytes = std::move(*bytes);
    return file;
}

}  // namespace host
