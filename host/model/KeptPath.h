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
//
// A path read from a file may be kept as the place of its text there (deferred()) and made
// when first used: a drawing opens without reading the numbers of paths nobody looks at.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <string_view>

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

    // Makes the path of text, mapped through `to`, with fill rule `rule`, and its bounds as
    // boundingRect() gives them.
    using Maker = void (*)(std::string_view text, const QTransform& to, Qt::FillRule rule, KeptPath& path,
                           QRectF& bounds);
    // The path make() makes of length bytes of text at offset, made when first used (once,
    // whichever copy asks; text is shared, not copied), from the thread that uses the model:
    // once made, a path held by one KeptPath alone lets the record of the text go. Only for
    // text that makes a path with elements: an empty path is null, which a deferred one never is.
    static KeptPath deferred(const QByteArray& text, qsizetype offset, qsizetype length, const QTransform& to,
                             Qt::FillRule rule, Maker make);
    // Whether the path is still to be made from text when first used (or made, and shared by
    // copies that keep the record of the text).
    bool isDeferred() const;

    explicit operator bool() const { return m_block != nullptr; }
    QPainterPath toPath() const;
    int elementCount() const;
    QPainterPath::Element elementAt(int i) const;
    Qt::FillRule fillRule() const;
    QRectF controlPointRect() const;
    // The exact bounds of the outline, curves and all, bit for bit as toPath().boundingRect()
    // gives them, without making the path.
    QRectF boundingRect() const;
    // The heap bytes the path holds (the text of a deferred one is the file's, not counted).
    size_t heapBytes() const;
    // What a deferred path holds beyond the path made: where its text lies.
    static size_t deferredBytes();

    class Builder;

private:
    struct Block;
    struct Deferred;
    // The block holding the elements: a deferred path's, made now if not yet.
    const Block* ready() const;
    mutable Block* m_block = nullptr;  // a deferred path held once takes its made block when made
};

// Builds the elements of a path as QPainterPath's building calls do (the same calls, the
// same elements: points dropped, merged and added alike) without making one, to keep them
// as a KeptPath. One builder reused from path to path keeps the room it grew.
class KeptPath::Builder {
public:
    Builder() { clear(); }
    // Empty, as a new or cleared QPainterPath is: one move to (0, 0).
    void clear()
    {
        room(1);
        m_elements[0] = {0, 0, QPainterPath::MoveToElement};
        m_size = 1;
        m_start = 0;
        m_requireMove = false;
    }
    void moveTo(QPointF p)
    {
        if (!takes(p))
            return;
        m_requireMove = false;
        if (back().type != QPainterPath::MoveToElement) {
            room(1);
            ++m_size;
        }
        back() = {p.x(), p.y(), QPainterPath::MoveToElement};
        m_start = m_size - 1;
    }
    void moveTo(double x, double y) { moveTo(QPointF(x, y)); }
    void lineTo(QPointF p)
    {
        if (!takes(p))
            return;
        maybeMoveTo();
        if (!apart(p, currentPosition()) && p == currentPosition())
            return;
        room(1);
        m_elements[m_size++] = {p.x(), p.y(), QPainterPath::LineToElement};
    }
    void lineTo(double x, double y) { lineTo(QPointF(x, y)); }
    [[gnu::noinline]] void cubicTo(QPointF c1, QPointF c2, QPointF end)
    {
        if (!takes(c1) || !takes(c2) || !takes(end))
            return;
        // A curve that goes nowhere is left out.
        if (!apart(currentPosition(), c1) && currentPosition() == c1 && c1 == c2 && c2 == end)
            return;
        maybeMoveTo();
        room(3);
        QPainterPath::Element* e = &m_elements[m_size];
        e[0] = {c1.x(), c1.y(), QPainterPath::CurveToElement};
        e[1] = {c2.x(), c2.y(), QPainterPath::CurveToDataElement};
        e[2] = {end.x(), end.y(), QPainterPath::CurveToDataElement};
        m_size += 3;
    }
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
    {
        cubicTo(QPointF(c1x, c1y), QPointF(c2x, c2y), QPointF(x, y));
    }
    void quadTo(QPointF c, QPointF end);
    void closeSubpath();
    QPointF currentPosition() const { return {back().x, back().y}; }
    int elementCount() const { return int(m_size); }
    bool isEmpty() const { return m_size == 1 && m_elements[0].type == QPainterPath::MoveToElement; }

    // The elements mapped through `to` and kept, with fill rule `rule`, and their bounds as
    // KeptPath::boundingRect() gives them. False (path left alone) when QPainterPath's
    // building calls would not give the mapped elements back, or `to` is projective: such
    // a path is kept whole, from a QPainterPath.
    bool keep(const QTransform& to, Qt::FillRule rule, KeptPath& path, QRectF& bounds) const;
    // The bounds of the elements as they are, as QPainterPath::boundingRect() gives them.
    QRectF boundingRect() const;

private:
    // Whether two points are too far apart for QPointF's == (which allows for rounding) to
    // find them equal, told with fewer steps: a coordinate differs by more than 1e-12 and by
    // more than a 1e-12th of the larger magnitude. (False leaves it to ==.)
    static bool apart(QPointF p, QPointF q) { return apart(p.x(), q.x()) || apart(p.y(), q.y()); }
    static bool apart(double a, double b)
    {
        const double d = std::fabs(a - b);
        return d > 1e-12 && d * 1e12 > std::max(std::fabs(a), std::fabs(b));
    }
    // Which points QPainterPath takes: finite, and not too far out (false for NaN too).
    static bool takes(QPointF p) { return std::fabs(p.x()) < 1e128 && std::fabs(p.y()) < 1e128; }
    QPainterPath::Element& back() { return m_elements[m_size - 1]; }
    const QPainterPath::Element& back() const { return m_elements[m_size - 1]; }
    // Room for n more elements.
    void room(size_t n)
    {
        if (m_capacity - m_size < n)
            grow(n);
    }
    void grow(size_t n);
    void maybeMoveTo()
    {
        if (m_requireMove)
            moveAgain();
    }
    void moveAgain();
    std::unique_ptr<QPainterPath::Element[]> m_elements;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_start = 0;  // the subpath's move
    bool m_requireMove = false;  // after a close: the next segment starts with a move
};

}  // namespace host
