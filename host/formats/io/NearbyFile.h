#pragma once
// Reading a file a drawing names by a relative address (a style sheet it imports, a text it
// includes, a drawing holding an element it refers to): only a file in the drawing's folder
// or a folder below it is read, never one elsewhere on the computer or on the network.
#include <optional>
#include <QByteArray>
#include <QString>

namespace host {

// The file href names relative to baseDir (the drawing's folder), or nothing when the address
// is absolute, has a scheme, leads out of baseDir (through ".." or a link), or the file is
// not a regular file of at most maxBytes.
std::optional<QByteArray> readNearbyFile(const QString& baseDir, const QString& href, qint64 maxBytes);

}  // namespace host
