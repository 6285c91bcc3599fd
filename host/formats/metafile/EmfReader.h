#pragma once
// Enhanced Metafiles played into a group of drawing objects.
#include <cstddef>
#include <cstdint>
#include <QRectF>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace host::metafile {

// True when the bytes begin with an EMF header record.
bool looksLikeEmf(const uint8_t* data, size_t size);
// Plays every record into shapes of group; faults (MetafileFault) with the offset of the
// record that cannot be read. Returns the header's frame in document points. EMF+ records in comments are skipped:
// their EMF twins draw.
QRectF readEmf(const uint8_t* data, size_t size, DocumentModel& document, ShapeNode& group);

}  // namespace host::metafile
