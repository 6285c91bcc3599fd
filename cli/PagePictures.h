#pragma once
// The pictures `render` writes: one page to the file named, or each page to a file of its own.
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace host {
class DocumentModel;
}

namespace cli {

// The picture format a file's extension names ("png", "jpg"…), of those Qt writes; empty for
// an extension of none of them.
QByteArray PictureFormat(const QString& file);

// The file page `number` (1-based) of a drawing of `pages` goes to: the target itself for a
// drawing of one page, else the number put before the extension with a hyphen ("out.png"
// gives "out-2.png"; "out" gives "out-2").
QString PageFile(const QString& target, size_t pages, size_t number);

// Writes the page numbered `page` (1-based) to target, or without it every page to its own
// file (PageFile), each `width` pixels wide (0: at 96 dpi). A file appears complete or not at
// all, in the format its extension names. Returns a line a picture: "W × H<tab>FILE". Throws Error for a page the
// drawing lacks or a file that cannot be written (the pages before it stay written).
QStringList WritePagePictures(const host::DocumentModel& document, const QString& target, int width,
                              std::optional<size_t> page);

}  // namespace cli
