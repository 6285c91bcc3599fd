#include "host/app/TileCache.h"

#include "host/app/ShapeIndex.h"
#include "host/render/FillRenderer.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace desktop {

void TileCache::setScale(double scale)
{
    if (scale == m_scale)
        return;
    if (!m_tiles.isEmpty()) {
        m_stale.scale = m_scale;
        m_stale.tiles.clear();
        for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it)
            m_stale.tiles.emplace(it.key(), std::move(it->image));
    }
    m_tiles.clear();
    m_scale = scale;
}

const QImage* TileCache::find(QPoint key)
{
    auto it = m_tiles.find(key);
    if (it == m_tiles.end())
        return nullptr;
    // The stamp comes from a clock that only grows, so evict can find the least recently used
    // tiles by comparing stamps.
    it->used = ++m_clock;
    return &it->image;
}

const QImage& TileCache::render(QPoint key)
{
    QImage image(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF scaled(key.x() * kTile, key.y() * kTile, kTile, kTile);
    // The tile's pixel square in scaled space, divided by the scale, gives canvas points: key
    // (2,1) at scale 2 covers pixels (512,256) to (768,512), which is canvas (256,128) sized 128 ×
    // 128.
    const QRectF area(scaled.topLeft() / m_scale, scaled.size() / m_scale);
    m_index.query(area, m_scratch);
    if (!m_scratch.empty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Translating before scaling maps canvas point p to pixel p × scale − tile corner, so each
        // tile draws its own part of the scaled drawing.
        painter.translate(-scaled.topLeft());
        painter.scale(m_scale, m_scale);
        for (uint32_t i : m_scratch) {
            // An object of a page shown below the first is drawn moved to its page's place.
            const QPointF offset = m_index.offset(i);
            // A zero offset needs no save and restore of the painter.
            if (offset.isNull()) {
                host::render::paintShape(painter, *m_index.shape(i));
                continue;
            }
            painter.save();
            painter.translate(offset);
            host::render::paintShape(painter, *m_index.shape(i));
            painter.restore();
        }
    }
    ++m_rendered;
    // Eviction runs before the insert, so a full cache keeps kCapacity / 2 tiles plus the new one.
    evict();
    // The returned reference lives in the hash, so it stays valid only until the next call that
    // inserts or removes tiles.
    Entry& e = m_tiles[key];
    e.image = std::move(image);
    e.used = ++m_clock;
    return e.image;
}

void TileCache::invalidate(const QRectF& rect)
{
    if (m_tiles.isEmpty() && m_stale.tiles.isEmpty())
        return;
    const QRectF s(rect.topLeft() * m_scale, rect.size() * m_scale);
    // floor keeps negative positions in the right tile: pixel −1 is in tile −1. A rectangle
    // (100,0) sized 200 × 10 at scale 2 covers pixels 200 to 600, tiles 0 to 2.
    const int x0 = int(std::floor(s.left() / kTile)), x1 = int(std::floor(s.right() / kTile));
    const int y0 = int(std::floor(s.top() / kTile)), y1 = int(std::floor(s.bottom() / kTile));
    // When the rectangle spans more keys than there are cached tiles, walking the cache is
    // cheaper; the product is taken in 64 bits so a huge rectangle cannot overflow.
    if (qint64(x1 - x0 + 1) * (y1 - y0 + 1) > m_tiles.size()) {
        for (auto it = m_tiles.begin(); it != m_tiles.end();) {
            const QPoint k = it.key();
            it = (k.x() >= x0 && k.x() <= x1 && k.y() >= y0 && k.y() <= y1) ? m_tiles.erase(it) : std::next(it);
        }
    } else {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_tiles.remove(QPoint(x, y));
    }
    m_stale.tiles.clear();  // a stand-in would show the old look
}

void TileCache::clear()
{
    m_tiles.clear();
    m_stale.tiles.clear();
}

void TileCache::evict()
{
    if (size_t(m_tiles.size()) < kCapacity)
        return;
    std::vector<std::pair<uint64_t, QPoint>> byUse;
    byUse.reserve(m_tiles.size());
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        byUse.emplace_back(it->used, it.key());
    // Dropping all but kCapacity / 2 leaves room before the next eviction: at 400 tiles, the 200
    // oldest go.
    const size_t drop = byUse.size() - kCapacity / 2;
    // nth_element moves the drop smallest stamps to the front without sorting all of them; stamps
    // are unique, so the split is exact.
    std::nth_element(byUse.begin(), byUse.begin() + drop, byUse.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < drop; ++i)
        m_tiles.remove(byUse[i].second);
}

}  // namespace desktop
