#pragma once
// The drawing as one picture, drawn as the canvas draws it: the same tiles over the white page
// (the page's declared box, else its objects' box) — pictures for scripts: thumbnails, previews.
#include <cstdint>
#include <QImage>

namespace host {
class DocumentModel;
}

namespace desktop {

// One page (by index) as a picture `width` pixels wide (0: at 96 dpi), its height in proportion,
// with the pages it draws beneath its objects. Throws Error for a page the drawing lacks, a
// page without size or objects, or a picture too large to make.
QImage DrawingPicture(const host::DocumentModel& document, int width = 0, uint32_t page = 0);

}  // namespace desktop
