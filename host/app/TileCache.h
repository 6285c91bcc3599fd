#pragma once
// The drawing as pictures of 256 × 256 pixels at one zoom, rendered when first shown and kept
// until an object on them changes or the zoom changes: panning and repainting cost a few
// image copies, not a render of every object. Tiles of the previous zoom stay as stand-ins
// until the new ones are made.
#include <cstdint>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <vector>

namespace desktop {

class ShapeIndex;

class TileCache {
public:
    static constexpr int kTile = 256;

    explicit TileCache(const ShapeIndex& index) : m_index(index) { }

    // Pixels a point. A new scale keeps the old tiles as stand-ins (see stale()).
    void setScale(double scale);
    double scale() const { return m_scale; }

    // The tile at key (tile column and row in scaled space), or nullptr when not made yet.
    const QImage* find(QPoint key);
    // Makes the tile (drawing the objects that meet it, in z-order).
    const QImage& render(QPoint key);
    // Forgets the tiles that show any part of the rectangle (document points).
    void invalidate(const QRectF& rect);
    void clear();
    void dropStale() { m_stale.tiles.clear(); }

    struct Stale {
        double scale = 0;
        QHash<QPoint, QImage> tiles;
    };
    const Stale& stale() const { return m_stale; }

    // Tiles rendered since creation (for tests and benchmarks).
    uint64_t rendered() const { return m_rendered; }
    size_t size() const { return size_t(m_tiles.size()); }

private:
    struct Entry {
        QImage image;
        uint64_t used = 0;
    };
    void evict();

    const ShapeIndex& m_index;
    double m_scale = 1.0;
    QHash<QPoint, Entry> m_tiles;
    Stale m_stale;
    std::vector<uint32_t> m_scratch;
    uint64_t m_clock = 0;
    uint64_t m_rendered = 0;
    // At most this many tiles are kept; the least recently used go first.
    static constexpr size_t kCapacity = 400;
};

}  // namespace desktop
