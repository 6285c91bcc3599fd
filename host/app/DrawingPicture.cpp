/*
 * Renders one page of a document into a single image. It rebuilds a ShapeIndex for the page and
 * picks the scale from the page box. It then paints the TileCache tiles that cover the image onto
 * a white background, one row of tiles at a time.
 */
#include "host/app/DrawingPicture.h"

#include "common/Error.h"
#include "host/app/ShapeIndex.h"
#include "host/app/TileCache.h"
#include "host/model/DocumentModel.h"

#include <cmath>
#include <QPainter>

namespace desktop {

namespace {
// Larger pictures than this many pixels are refused rather than half made.
constexpr qint64 kMaxPixels = 256ll * 1024 * 1024;
constexpr int kMaxSide = 32767;
}  // namespace

QImage DrawingPicture(const host::DocumentModel& document, int width, uint32_t page)
{
    // page is zero-based and the message shows it one-based, so page 2 of a one-page drawing reads
    // "stránku 3 (má jich 1)".
    if (page >= document.pages().size())
        throw Error(ErrNo::SubscriptOutOfRange,
                    QStringLiteral("Kresba nemá stránku %1 (má jich %2).").arg(page + 1).arg(document.pages().size()));
    ShapeIndex index;
    index.rebuild(document, page);
    // The page's declared box, else its objects' box (as the canvas shows it).
    const QRectF box = index.pages().front().sheet;
    if (box.isEmpty())
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Kresba nemá stránku ani objekty, obrázek nelze vytvořit."));
    // Example: a 600 × 400 box at width 300 gives a scale of 0.5 and a 300 × 200 image. Width 0
    // uses 96/72, the scale the header calls 96 dpi.
    const double scale = width > 0 ? width / box.width() : 96.0 / 72.0;
    const qint64 w = std::max<qint64>(1, std::llround(box.width() * scale));
    const qint64 h = std::max<qint64>(1, std::llround(box.height() * scale));
    // Both limits are checked before the image is allocated, so an oversized request fails with an
    // Error instead of a huge allocation.
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
        throw Error(ErrNo::OutOfMemory, QStringLiteral("Obrázek %1 × %2 bodů je příliš velký.").arg(w).arg(h));

    QImage picture(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    TileCache tiles(index);
    tiles.setScale(scale);
    // The offset is the box's top-left corner in pixels, and tile pixel coordinates are shifted by
    // it so that the box starts at image pixel 0.
    const QPoint offset(int(std::floor(box.left() * scale)), int(std::floor(box.top() * scale)));
    const int t = TileCache::kTile;
    // The first and last tile numbers on each axis cover the pixels from offset to offset + size −
    // 1. A negative offset such as −10 gives x0 = −1 for any positive tile size, so the tile left
    // of zero is drawn too.
    const int x0 = int(std::floor(double(offset.x()) / t)), x1 = int(std::floor(double(offset.x() + w - 1) / t));
    const int y0 = int(std::floor(double(offset.y()) / t)), y1 = int(std::floor(double(offset.y() + h - 1) / t));
    QPainter painter(&picture);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            painter.drawImage(QPoint(x * t, y * t) - offset, tiles.render(QPoint(x, y)));
        tiles.clear();  // a row of tiles is drawn: it is not needed again
    }
    return picture;
}

}  // namespace desktop
