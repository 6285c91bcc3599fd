/*
 * Reads a file named by a relative, percent-encoded address only when, with links resolved on both
 * sides, it lies below the drawing's folder; the read itself goes to readRegularFile.
 */
#include "host/formats/io/NearbyFile.h"

#include "host/formats/io/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace host {

std::optional<QByteArray> readNearbyFile(const QString& baseDir, const QString& href, qint64 maxBytes)
{
    // Any colon counts as a scheme, so a drive path such as C:/x is refused too.
    if (baseDir.isEmpty() || href.isEmpty() || href.contains(QLatin1Char(':')) || href.startsWith(QLatin1Char('/'))
        || href.startsWith(QLatin1Char('\\')))
        return std::nullopt;
    const QString relative = QUrl::fromPercentEncoding(href.toUtf8());
    // Checked again after decoding: "%2Fetc" becomes the absolute "/etc".
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return std::nullopt;
    // Links resolved on both sides: the file itself must lie below the folder.
    const QString folder = QFileInfo(baseDir).canonicalFilePath();
    const QString file = QFileInfo(QDir(baseDir).filePath(relative)).canonicalFilePath();
    // The added slash keeps /a/bc from passing as inside /a/b, and refuses the folder itself.
    if (folder.isEmpty() || file.isEmpty() || !file.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return readRegularFile(file, maxBytes);
}

}  // namespace host
