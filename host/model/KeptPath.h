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
#include <vector>

namespace host {

class KeptPath {
public:
    KeptPath() = default;
    explicit KeptPath(const QPainterPath& path);
    // The path with each point mapped through `to` (the elements of to.map(path)); bounds,
    // when given, is set to boundingRect() on the way.
    KeptPath(const QPainterPath& path, const QTransform& to, QRectF* bounds = nullptr);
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

    class Builder;

private:
    struct Block;
    Block* m_block = nullptr;
};

// Builds the elements of a path as QPainterPath's building calls do (the same calls, the
// same elements: points dropped, merged and added alike) without making one, to keep them
// as a KeptPath. One builder reused from path to path keeps the room it grew.
class KeptPath::Builder {
public:
    // Empty, as a new or cleared QPainterPath is: one move to (0, 0).
    void clear();
    void moveTo(QPointF p);
    void moveTo(double x, double y) { moveTo(QPointF(x, y)); }
    void lineTo(QPointF p);
    void lineTo(double x, double y) { lineTo(QPointF(x, y)); }
    void cubicTo(QPointF c1, QPointF c2, QPointF end);
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
    {
        cubicTo(QPointF(c1x, c1y), QPointF(c2x, c2y), QPointF(x, y));
    }
    void quadTo(QPointF c, QPointF end);
    void closeSubpath();
    QPointF currentPosition() const { return {m_elements.back().x, m_elements.back().y}; }
    int elementCount() const { return int(m_elements.size()); }
    bool isEmpty() const { return m_elements.size() == 1 && m_elements.front().type == QPainterPath::MoveToElement; }

    // The elements mapped through `to` and kept, with fill rule `rule`, and their bounds as
    // KeptPath::boundingRect() gives them. False (path left alone) when QPainterPath's
    // building calls would not give the mapped elements back, or `to` is projective: such
    // a path is kept whole, from a QPainterPath.
    bool keep(const QTransform& to, Qt::FillRule rule, KeptPath& path, QRectF& bounds) const;
    // The bounds of the elements as they are, as QPainterPath::boundingRect() gives them.
    QRectF boundingRect() const;

private:
    void maybeMoveTo();
    std::vector<QPainterPath::Element> m_elements{{0, 0, QPainterPath::MoveToElement}};
    size_t m_start = 0;  // the subpath's move
    bool m_requireMove = false;  // after a close: the next segment starts with a move
};

}  // namespace host
