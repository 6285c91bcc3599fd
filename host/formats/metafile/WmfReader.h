#pragma once
// Windows Metafiles (placeable and standard) played into a group of drawing objects.
#include <cstddef>
#include <cstdint>
#include <QRectF>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace host::metafile {

// True when the bytes begin as a WMF (placeable key or a standard header).
bool looksLikeWmf(const uint8_t* data, size_t size);
// Plays every record into shapes of group; faults (MetafileFault) with the offset of the
// record that cannot be read. Returns the file's frame in document points (empty when the
// file has none).
QRectF readWmf(const uint8_t* data, size_t size, DocumentModel& document, ShapeNode& group);

}  // namespace host::metafile
