#pragma once
// The outline a drawing object keeps: its path's elements in one heap block of exactly
// their size, shared by the copies. A QPainterPath would hold the same elements in three
// blocks of 24 bytes an element, with room to grow and a cache of bounds; a drawing keeps one
// path per object, and these are most of its memory. So the block keeps each point's
// coordinates in only the low bytes in which they differ from the path's first point (the
// high bytes, sign and exponent, are mostly alike within a path) and each kind in two bits:
// every bit of every coordinate is kept.
//
// toPath() gives the elements back as a QPainterPath, element for element. A path whose
// elements QPainterPath's own building calls would not give back (a zero-length line, two
// moves in a row: made by transforming or joining paths) is kept whole instead.
#include <cstdint>
#include <QPainterPath>
#include <QRectF>

namespace host {

class KeptPath {
public:
    KeptPath() = default;
    explicit KeptPath(const QPainterPath& path);
    // The path with each point mapped through `to` (the elements of to.map(path)).
    KeptPath(const QPainterPath& path, const QTransform& to);
    KeptPath(const KeptPath& other);
    KeptPath(KeptPath&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    KeptPath& operator=(KeptPath other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~KeptPath();

    explicit operator bool() const { return m_block != nullptr; }
    QPainterPath toPath() const;
    int elementCount() const;
    QPainterPath::Element elementAt(int i) const;
    Qt::FillRule fillRule() const;
    QRectF controlPointRect() const;
    // The exact bounds of the outline, curves and all, bit for bit as toPath().boundingRect()
    // gives them, without making the path.
    QRectF boundingRect() const;
    // The heap bytes the path holds.
    size_t heapBytes() const;

private:
    struct Block;
    Block* m_block = nullptr;
};

}  // namespace host
