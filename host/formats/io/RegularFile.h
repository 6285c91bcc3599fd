#pragma once
// Reading a file a drawing links to: only a regular file is read (a FIFO, a device or a folder
// would block or never end), and only up to a size.
#include <optional>
#include <QByteArray>
#include <QString>

namespace host {

// The whole file at path, or nothing when it is missing, not a regular file, larger than
// maxBytes or cannot be read. Never waits for a writer.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace host
