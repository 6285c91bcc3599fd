#include "host/model/KeptPath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <QTransform>

namespace host {

// A header, then either the whole QPainterPath or `count` points followed by `count` kinds.
struct KeptPath::Block {
    std::atomic<uint32_t> refs{1};
    uint32_t count = 0;
    Qt::FillRule rule = Qt::OddEvenFill;
    bool whole = false;

    static constexpr size_t kHeader = 16;
    static size_t bytesFor(uint32_t count) { return kHeader + count * (2 * sizeof(double) + 1); }

    double* points() { return reinterpret_cast<double*>(reinterpret_cast<char*>(this) + kHeader); }
    const double* points() const { return const_cast<Block*>(this)->points(); }
    uint8_t* kinds() { return reinterpret_cast<uint8_t*>(points() + 2 * count); }
    const uint8_t* kinds() const { return const_cast<Block*>(this)->kinds(); }
    QPainterPath& path() { return *reinterpret_cast<QPainterPath*>(points()); }
    const QPainterPath& path() const { return const_cast<Block*>(this)->path(); }

    static Block* compact(uint32_t count, Qt::FillRule rule)
    {
        auto* b = new (::operator new(bytesFor(count))) Block;
        b->count = count;
        b->rule = rule;
        return b;
    }
    static Block* holding(QPainterPath path)
    {
        static_assert(kHeader >= sizeof(Block) && alignof(QPainterPath) <= kHeader);
        auto* b = new (::operator new(kHeader + sizeof(QPainterPath))) Block;
        b->whole = true;
        b->count = uint32_t(path.elementCount());
        b->rule = path.fillRule();
        new (b->points()) QPainterPath(std::move(path));
        return b;
    }
    // The path's elements with each point mapped through `to`: compact when QPainterPath's
    // building calls give them back, whole otherwise.
    static Block* of(const QPainterPath& path, const QTransform& to);
    static void release(Block* b)
    {
        if (!b || b->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (b->whole)
            b->path().~QPainterPath();
        b->~Block();
        ::operator delete(b);
    }
};
static_assert(sizeof(KeptPath) == sizeof(void*));

namespace {

// Whether QPainterPath's building calls, given these elements in turn, make exactly these
// elements: they drop a line to the point they are at, a curve that stays there, a point
// that is not finite or too far out, and a move replaces a move just made.
class Rebuildable {
public:
    static constexpr double kLargest = 1e128;  // QPainterPath refuses larger coordinates

    bool accept(double x, double y, QPainterPath::ElementType kind)
    {
        if (!m_ok || !(std::fabs(x) < kLargest) || !(std::fabs(y) < kLargest))
            return m_ok = false;
        const QPointF p(x, y);
        switch (kind) {
        case QPainterPath::MoveToElement:
            m_ok = m_index > 0 ? m_last != QPainterPath::MoveToElement && m_pending == 0 : true;
            break;
        case QPainterPath::LineToElement: m_ok = m_index > 0 && m_pending == 0 && p != m_at; break;
        case QPainterPath::CurveToElement:
            m_ok = m_index > 0 && m_pending == 0;
            m_pending = 2;
            m_curveFrom = m_at;
            m_c1 = p;
            break;
        case QPainterPath::CurveToDataElement:
            m_ok = m_pending > 0;
            if (--m_pending == 1)
                m_c2 = p;
            else if (m_ok && m_curveFrom == m_c1 && m_c1 == m_c2 && m_c2 == p)
                m_ok = false;
            break;
        }
        if (m_index == 0 && kind != QPainterPath::MoveToElement)
            m_ok = false;
        m_last = kind;
        m_at = p;
        ++m_index;
        return m_ok;
    }
    bool done() const { return m_ok && m_pending == 0; }

private:
    bool m_ok = true;
    int m_index = 0;
    int m_pending = 0;  // curve points still to come
    QPainterPath::ElementType m_last = QPainterPath::MoveToElement;
    QPointF m_at, m_curveFrom, m_c1, m_c2;
};

}  // namespace

KeptPath::Block* KeptPath::Block::of(const QPainterPath& path, const QTransform& to)
{
    const int n = path.elementCount();
    const QTransform::TransformationType type = to.type();
    if (type >= QTransform::TxProject)
        return holding(to.map(path));
    Block* b = compact(uint32_t(n), path.fillRule());
    double* xy = b->points();
    uint8_t* kinds = b->kinds();
    Rebuildable check;
    const double m11 = to.m11(), m12 = to.m12(), m21 = to.m21(), m22 = to.m22(), dx = to.dx(), dy = to.dy();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        double x = e.x, y = e.y;
        // As QTransform::map() and QPainterPath::translate() work them out, in the same order.
        if (type == QTransform::TxTranslate) {
            x += dx;
            y += dy;
        } else if (type == QTransform::TxScale) {
            x = m11 * e.x + dx;
            y = m22 * e.y + dy;
        } else if (type != QTransform::TxNone) {
            x = m11 * e.x + m21 * e.y + dx;
            y = m12 * e.x + m22 * e.y + dy;
        }
        if (!check.accept(x, y, e.type)) {
            release(b);
            return holding(to.map(path));
        }
        xy[2 * i] = x;
        xy[2 * i + 1] = y;
        kinds[i] = uint8_t(e.type);
    }
    if (!check.done()) {
        release(b);
        return holding(to.map(path));
    }
    return b;
}

KeptPath::KeptPath(const QPainterPath& path) : KeptPath(path, QTransform())
{
}

KeptPath::KeptPath(const QPainterPath& path, const QTransform& to) : m_block(Block::of(path, to))
{
}

KeptPath::KeptPath(const KeptPath& other) : m_block(other.m_block)
{
    if (m_block)
        m_block->refs.fetch_add(1, std::memory_order_relaxed);
}

KeptPath::~KeptPath()
{
    Block::release(m_block);
}

QPainterPath KeptPath::toPath() const
{
    if (!m_block)
        return QPainterPath();
    if (m_block->whole)
        return m_block->path();
    const Block& b = *m_block;
    const double* xy = b.points();
    const uint8_t* kinds = b.kinds();
    if (b.count == 0)
        return QPainterPath();  // a path with no elements has the default rule
    QPainterPath p(QPointF(xy[0], xy[1]));
    p.reserve(int(b.count));
    p.setFillRule(b.rule);
    for (uint32_t i = 1; i < b.count; ++i) {
        const QPointF at(xy[2 * i], xy[2 * i + 1]);
        switch (QPainterPath::ElementType(kinds[i])) {
        case QPainterPath::MoveToElement: p.moveTo(at); break;
        case QPainterPath::LineToElement: p.lineTo(at); break;
        case QPainterPath::CurveToElement:
            p.cubicTo(at, QPointF(xy[2 * i + 2], xy[2 * i + 3]), QPointF(xy[2 * i + 4], xy[2 * i + 5]));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement: break;  // read with its curve
        }
    }
    return p;
}

int KeptPath::elementCount() const
{
    return m_block ? int(m_block->count) : 0;
}

QPainterPath::Element KeptPath::elementAt(int i) const
{
    if (m_block->whole)
        return m_block->path().elementAt(i);
    const double* xy = m_block->points();
    return {xy[2 * i], xy[2 * i + 1], QPainterPath::ElementType(m_block->kinds()[i])};
}

Qt::FillRule KeptPath::fillRule() const
{
    return m_block ? m_block->rule : Qt::OddEvenFill;
}

QRectF KeptPath::controlPointRect() const
{
    if (m_block && m_block->whole)
        return m_block->path().controlPointRect();
    if (!m_block || m_block->count <= 1)
        return QRectF();  // as for an empty QPainterPath: a lone move has no extent
    const double* xy = m_block->points();
    double x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (uint32_t i = 1; i < m_block->count; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

namespace {

// The box of a cubic curve from (x1, y1) to (x4, y4): its ends, and the points where it turns
// back along x or y. The same operations in the same order as QPainterPath takes to find its
// bounds, so that the figures are the same to the last bit.
struct CurveBox {
    double minX, minY, maxX, maxY;
};

// The curve's point at t, by repeated interpolation.
inline double curveAt(double a1, double a2, double a3, double a4, double t)
{
    const double mt = 1. - t;
    double a = a1 * mt + a2 * t;
    double b = a2 * mt + a3 * t;
    const double c = a3 * mt + a4 * t;
    a = a * mt + b * t;
    b = b * mt + c * t;
    return a * mt + b * t;
}

inline bool fuzzyNull(double d)
{
    return std::fabs(d) <= 0.000000000001;
}

CurveBox curveBox(const double* p)  // x1 y1 x2 y2 x3 y3 x4 y4
{
    const double x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3], x3 = p[4], y3 = p[5], x4 = p[6], y4 = p[7];
    CurveBox box;
    if (x1 < x4) {
        box.minX = x1;
        box.maxX = x4;
    } else {
        box.minX = x4;
        box.maxX = x1;
    }
    if (y1 < y4) {
        box.minY = y1;
        box.maxY = y4;
    } else {
        box.minY = y4;
        box.maxY = y1;
    }
    // A turning point at t takes in the whole point there, both coordinates.
    auto take = [&](double t) {
        if (!(t >= 0 && t <= 1))
            return;
        const double x = curveAt(x1, x2, x3, x4, t), y = curveAt(y1, y2, y3, y4, t);
        if (x < box.minX)
            box.minX = x;
        else if (x > box.maxX)
            box.maxX = x;
        if (y < box.minY)
            box.minY = y;
        else if (y > box.maxY)
            box.maxY = y;
    };
    // Where the derivative a t^2 + b t + c is zero, along x and then along y. (A root that
    // touches zero counts along x and not along y: that is how the bounds have always been found.)
    auto turns = [&](double v1, double v2, double v3, double v4, bool touching) {
        const double a = 3 * (-v1 + 3 * v2 - 3 * v3 + v4);
        const double b = 6 * (v1 - 2 * v2 + v3);
        const double c = 3 * (-v1 + v2);
        if (fuzzyNull(a)) {
            if (!fuzzyNull(b))
                take(-c / b);
            return;
        }
        const double d = b * b - 4 * a * c;
        if (touching ? d >= 0 : d > 0) {
            const double root = std::sqrt(d);
            const double rcp = 1 / (2 * a);
            take((-b + root) * rcp);
            take((-b - root) * rcp);
        }
    };
    turns(x1, x2, x3, x4, true);
    turns(y1, y2, y3, y4, false);
    return box;
}

}  // namespace

QRectF KeptPath::boundingRect() const
{
    if (!m_block)
        return QRectF();
    if (m_block->whole)
        return m_block->path().boundingRect();
    const uint32_t n = m_block->count;
    if (n <= 1)
        return QRectF();  // as for an empty QPainterPath: a lone move has no extent
    const double* xy = m_block->points();
    const uint8_t* kinds = m_block->kinds();
    double minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (uint32_t i = 1; i < n; ++i) {
        const double x = xy[2 * i], y = xy[2 * i + 1];
        switch (QPainterPath::ElementType(kinds[i])) {
        case QPainterPath::MoveToElement:
        case QPainterPath::LineToElement:
            if (x > maxX)
                maxX = x;
            else if (x < minX)
                minX = x;
            if (y > maxY)
                maxY = y;
            else if (y < minY)
                minY = y;
            break;
        case QPainterPath::CurveToElement: {
            const CurveBox c = curveBox(xy + 2 * (i - 1));
            // As a QRectF holds it: the right and bottom edges are recomputed from the width.
            const double right = c.minX + (c.maxX - c.minX), bottom = c.minY + (c.maxY - c.minY);
            if (c.minX < minX)
                minX = c.minX;
            if (right > maxX)
                maxX = right;
            if (c.minY < minY)
                minY = c.minY;
            if (bottom > maxY)
                maxY = bottom;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

size_t KeptPath::heapBytes() const
{
    if (!m_block)
        return 0;
    return m_block->whole ? Block::kHeader + sizeof(QPainterPath) : Block::bytesFor(m_block->count);
}

}  // namespace host
