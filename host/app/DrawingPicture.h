#pragma once
// The drawing as one picture, drawn as the canvas draws it: the same tiles over the white page
// (the file's declared page, else the objects' box) — pictures for scripts: thumbnails, previews.
#include <QImage>

namespace host {
class DocumentModel;
}

namespace desktop {

// The picture `width` pixels wide (0: at 96 dpi), its height in proportion. Throws Error for a
// drawing without objects or a picture too large to make.
QImage DrawingPicture(const host::DocumentModel& document, int width = 0);

}  // namespace desktop
