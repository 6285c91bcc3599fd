#include "host/model/KeptPath.h"

#include "host/model/NodeBlocks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <QTransform>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

namespace {

constexpr uint64_t bitsOf(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// How the coordinates of one axis after the first are kept: as their low `width` bytes, the
// high ones taken from the first coordinate, or (difference) as the `width` bytes of the
// distance of their bits from the first's, zigzagged so that small steps either way are
// small. Both keep every bit; whichever is narrower is used.
struct Axis {
    uint64_t first = 0;
    uint8_t width = 8;
    bool difference = false;

    static uint64_t lowMask(unsigned width) { return width >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * width)) - 1; }
    // The fewest bytes (at least one) that hold every bit set in `bits`.
    static unsigned widthFor(uint64_t bits) { return std::max(1u, 8u - unsigned(std::countl_zero(bits)) / 8); }
    static uint64_t zigzag(uint64_t distance) { return (distance << 1) ^ uint64_t(int64_t(distance) >> 63); }

    // The narrower way to keep coordinates that differ from the first in the bits of
    // `differing` (or of the distances, zigzagged, in `distances`).
    static Axis of(uint64_t first, uint64_t differing, uint64_t distances)
    {
        const unsigned byBits = widthFor(differing), byDistance = widthFor(distances);
        return byDistance < byBits ? Axis{first, uint8_t(byDistance), true} : Axis{first, uint8_t(byBits), false};
    }
    uint8_t code() const { return uint8_t(width | (difference ? 0x10 : 0)); }
    static Axis decode(uint64_t first, uint8_t code) { return {first, uint8_t(code & 0xF), (code & 0x10) != 0}; }

    // What is kept of a coordinate's bits (its low `width` bytes).
    uint64_t kept(uint64_t bits) const { return difference ? zigzag(bits - first) : bits; }
    double value(uint64_t kept) const
    {
        if (!difference)
            return std::bit_cast<double>(kept | (first & ~lowMask(width)));
        return std::bit_cast<double>(first + ((kept >> 1) ^ (0 - (kept & 1))));
    }
};

// Reads a compact block's points.
class Points {
public:
    Points(const uint8_t* data, const uint8_t* kinds, uint32_t count, uint8_t codeX, uint8_t codeY)
        : m_kinds(kinds)
        , m_count(count)
        , m_rest(data + 16)
    {
        uint64_t x0 = 0, y0 = 0;
        if (count) {
            std::memcpy(&x0, data, 8);
            std::memcpy(&y0, data + 8, 8);
        }
        m_x = Axis::decode(x0, codeX);
        m_y = Axis::decode(y0, codeY);
        m_entry = m_x.width + m_y.width;
    }
    uint32_t count() const { return m_count; }
    double x(uint32_t i) const { return i ? m_x.value(at(i, 0, m_x.width)) : std::bit_cast<double>(m_x.first); }
    double y(uint32_t i) const { return i ? m_y.value(at(i, m_x.width, m_y.width)) : std::bit_cast<double>(m_y.first); }
    QPainterPath::ElementType kind(uint32_t i) const
    {
        return QPainterPath::ElementType((m_kinds[i / 4] >> (2 * (i % 4))) & 3);
    }

private:
    // What is kept of a coordinate of point i that lies `skip` bytes into its entry and is
    // `width` bytes long: eight bytes that end where it ends are read (the first point lies
    // before), and its bytes are the high ones.
    uint64_t at(uint32_t i, unsigned skip, unsigned width) const
    {
        const uint8_t* end = m_rest + size_t(i - 1) * m_entry + skip + width;
        uint64_t v;
        std::memcpy(&v, end - 8, 8);
        return v >> (64 - 8 * width);
    }

    const uint8_t* m_kinds;
    uint32_t m_count;
    const uint8_t* m_rest;
    Axis m_x, m_y;
    unsigned m_entry = 0;
};

}  // namespace

// A header, then either the whole QPainterPath or the elements: the first point's two
// coordinates in full, every other point's in fewer bytes, then a two-bit kind per element.
//
// The coordinates of one path lie close together, so the high bytes of their bits (sign,
// exponent, leading digits) are mostly the first point's: each axis keeps only the low bytes
// in which its coordinates differ from the first point's (see Axis). Every bit is kept; a
// path whose points are far apart simply keeps all eight bytes.
struct Mapping;

// Where a deferred path's text lies, and the path once made.
struct KeptPath::Deferred {
    QByteArray text;  // shared with whoever holds the text
    qsizetype offset = 0, length = 0;
    QTransform to;
    Maker make = nullptr;
    std::once_flag once;
    KeptPath made;
    QRectF bounds;
};

struct KeptPath::Block {
    enum Form : uint8_t {
        Compact,  // the points and kinds follow
        Whole,  // a QPainterPath follows
        FromText,  // a Deferred follows: the path is made of text when first used
    };
    std::atomic<uint32_t> refs{1};
    uint32_t count = 0;
    uint8_t rule = Qt::OddEvenFill;
    Form form = Compact;
    uint8_t axisX = 8, axisY = 8;  // Axis codes: how each x and each y after the first is kept

    static constexpr size_t kHeader = 12;  // the points follow at once
    static constexpr size_t kWholeHeader = 16;  // the whole path (or a Deferred) follows, aligned
    static size_t widthOf(uint8_t axis) { return axis & 0xF; }
    static size_t bytesFor(uint32_t count, uint8_t axisX, uint8_t axisY)
    {
        const size_t points = count ? 2 * sizeof(double) + (count - 1) * (widthOf(axisX) + widthOf(axisY)) : 0;
        return kHeader + points + (count + 3) / 4;
    }

    bool whole() const { return form == Whole; }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(this) + (form == Compact ? kHeader : kWholeHeader); }
    const uint8_t* data() const { return const_cast<Block*>(this)->data(); }
    uint8_t* kinds() { return data() + bytesFor(count, axisX, axisY) - kHeader - (count + 3) / 4; }
    const uint8_t* kinds() const { return const_cast<Block*>(this)->kinds(); }
    QPainterPath& path() { return *reinterpret_cast<QPainterPath*>(data()); }
    const QPainterPath& path() const { return const_cast<Block*>(this)->path(); }
    Qt::FillRule fillRule() const { return Qt::FillRule(rule); }
    Deferred& deferred() { return *reinterpret_cast<Deferred*>(data()); }

    // A block for count points, its points and kinds left for the caller to write.
    static Block* compact(uint32_t count, Qt::FillRule rule, uint8_t axisX, uint8_t axisY)
    {
        static_assert(kHeader >= sizeof(Block));
        auto* b = new (::operator new(bytesFor(count, axisX, axisY))) Block;
        b->count = count;
        b->rule = uint8_t(rule);
        b->axisX = axisX;
        b->axisY = axisY;
        return b;
    }
    static Block* holding(QPainterPath path)
    {
        static_assert(kWholeHeader >= sizeof(Block) && alignof(QPainterPath) <= kWholeHeader);
        auto* b = new (::operator new(kWholeHeader + sizeof(QPainterPath))) Block;
        b->form = Whole;
        b->count = uint32_t(path.elementCount());
        b->rule = uint8_t(path.fillRule());
        new (b->data()) QPainterPath(std::move(path));
        return b;
    }
    // The path's elements with each point mapped through `to`: compact when QPainterPath's
    // building calls give them back, whole otherwise. bounds, when given, gets their bounds.
    static Block* of(const QPainterPath& path, const QTransform& to, QRectF* bounds);
    // n elements, at(i) the i-th, with each point mapped: compact, or nullptr when
    // QPainterPath's building calls would not give them back.
    template <class At>
    static Block* compactOf(const At& at, int n, Qt::FillRule rule, const Mapping& map, QRectF* bounds);
    template <class At, class Map>
    static Block* compactMapped(const At& at, int n, Qt::FillRule rule, const Map& map, QRectF* bounds);
    static void release(Block* b)
    {
        if (!b || b->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (b->form == Whole)
            b->path().~QPainterPath();
        if (b->form == FromText) {
            b->deferred().~Deferred();
            b->~Block();
            nodeblocks::give(b);
            return;
        }
        b->~Block();
        ::operator delete(b);
    }

    Points points() const { return Points(data(), kinds(), count, axisX, axisY); }
    // Writes the low `width` bytes of v at out, after the first point (the eight bytes that
    // end there are read and written again, as Points reads them); returns where they end.
    static uint8_t* put(uint8_t* out, uint64_t v, unsigned width)
    {
        uint8_t* end = out + width;
        uint64_t word;
        std::memcpy(&word, end - 8, 8);
        const unsigned shift = 64 - 8 * width;
        word = (shift ? word & ((uint64_t(1) << shift) - 1) : 0) | (v << shift);
        std::memcpy(end - 8, &word, 8);
        return end;
    }
};
static_assert(sizeof(KeptPath) == sizeof(void*));
static_assert(std::endian::native == std::endian::little, "coordinates are kept as their low bytes first");

// The point of a path element mapped through a transform of that type, worked out as
// QTransform::map() and QPainterPath::translate() work it out, in the same order.
struct Mapping {
    explicit Mapping(const QTransform& to)
        : type(to.type())
        , m11(to.m11())
        , m12(to.m12())
        , m21(to.m21())
        , m22(to.m22())
        , dx(to.dx())
        , dy(to.dy())
    {
    }
    QPointF operator()(const QPainterPath::Element& e) const
    {
        if (type == QTransform::TxTranslate)
            return {e.x + dx, e.y + dy};
        if (type == QTransform::TxScale)
            return {m11 * e.x + dx, m22 * e.y + dy};
        if (type != QTransform::TxNone)
            return {m11 * e.x + m21 * e.y + dx, m12 * e.x + m22 * e.y + dy};
        return {e.x, e.y};
    }
    // Calls f with a function that maps an element as operator() does, made for this type of
    // transform, so that a loop over the points tests the type once.
    template <class F> decltype(auto) visit(const F& f) const
    {
        using E = QPainterPath::Element;
        switch (type) {
        case QTransform::TxNone: return f([](const E& e) { return QPointF(e.x, e.y); });
        case QTransform::TxTranslate: return f([this](const E& e) { return QPointF(e.x + dx, e.y + dy); });
        case QTransform::TxScale: return f([this](const E& e) { return QPointF(m11 * e.x + dx, m22 * e.y + dy); });
        default: return f([this](const E& e) { return (*this)(e); });
        }
    }
    QTransform::TransformationType type;
    double m11, m12, m21, m22, dx, dy;
};

KeptPath::KeptPath(const QPainterPath& path) : KeptPath(path, QTransform())
{
}

KeptPath::KeptPath(const QPainterPath& path, const QTransform& to, QRectF* bounds)
    : m_block(Block::of(path, to, bounds))
{
}

KeptPath KeptPath::deferred(const QByteArray& text, qsizetype offset, qsizetype length, const QTransform& to,
                            Qt::FillRule rule, Maker make)
{
    // A record of a size for every path of a drawing: from the blocks shape nodes come from.
    static_assert(Block::kWholeHeader >= sizeof(Block) && alignof(Deferred) <= alignof(void*)
                  && Block::kWholeHeader + sizeof(Deferred) <= nodeblocks::kNodeSize);
    auto* b = new (nodeblocks::take(Block::kWholeHeader + sizeof(Deferred))) Block;
    b->form = Block::FromText;
    b->rule = uint8_t(rule);
    Deferred* d = new (b->data()) Deferred;
    d->text = text;
    d->offset = offset;
    d->length = length;
    d->to = to;
    d->make = make;
    KeptPath path;
    path.m_block = b;
    return path;
}

bool KeptPath::isDeferred() const
{
    return m_block && m_block->form == Block::FromText;
}

const KeptPath::Block* KeptPath::ready() const
{
    if (!m_block || m_block->form != Block::FromText)
        return m_block;
    Deferred& d = m_block->deferred();
    std::call_once(d.once, [&d, this] {
        d.make(std::string_view(d.text.constData() + d.offset, size_t(d.length)), d.to, m_block->fillRule(), d.made,
               d.bounds);
    });
    Block* made = d.made.m_block;
    // Made, the record of where the text lies is needed no more: a path held once takes the
    // made block in its place (copies keep sharing the record until it is theirs alone).
    if (made && m_block->refs.load(std::memory_order_acquire) == 1) {
        made->refs.fetch_add(1, std::memory_order_relaxed);
        Block::release(std::exchange(m_block, made));
    }
    return made;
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
    const Block* b = ready();
    if (!b)
        return QPainterPath();
    if (b->whole())
        return b->path();
    const Points pts = b->points();
    const uint32_t n = pts.count();
    if (n == 0)
        return QPainterPath();  // a path with no elements has the default rule
    QPainterPath p(QPointF(pts.x(0), pts.y(0)));
    p.reserve(int(n));
    p.setFillRule(b->fillRule());
    for (uint32_t i = 1; i < n; ++i) {
        const QPointF at(pts.x(i), pts.y(i));
        switch (pts.kind(i)) {
        case QPainterPath::MoveToElement: p.moveTo(at); break;
        case QPainterPath::LineToElement: p.lineTo(at); break;
        case QPainterPath::CurveToElement:
            p.cubicTo(at, QPointF(pts.x(i + 1), pts.y(i + 1)), QPointF(pts.x(i + 2), pts.y(i + 2)));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement: break;  // read with its curve
        }
    }
    return p;
}

int KeptPath::elementCount() const
{
    const Block* b = ready();
    return b ? int(b->count) : 0;
}

QPainterPath::Element KeptPath::elementAt(int i) const
{
    const Block* b = ready();
    if (b->whole())
        return b->path().elementAt(i);
    const Points pts = b->points();
    return {pts.x(uint32_t(i)), pts.y(uint32_t(i)), pts.kind(uint32_t(i))};
}

Qt::FillRule KeptPath::fillRule() const
{
    return m_block ? m_block->fillRule() : Qt::OddEvenFill;
}

void KeptPath::Builder::grow(size_t n)
{
    const size_t capacity = std::max<size_t>({64, 2 * m_capacity, m_size + n});
    auto grown = std::make_unique_for_overwrite<QPainterPath::Element[]>(capacity);
    if (m_size)
        std::memcpy(grown.get(), m_elements.get(), m_size * sizeof(QPainterPath::Element));
    m_elements = std::move(grown);
    m_capacity = capacity;
}

void KeptPath::Builder::moveAgain()
{
    QPainterPath::Element e = back();
    e.type = QPainterPath::MoveToElement;
    room(1);
    m_elements[m_size++] = e;
    m_requireMove = false;
}

void KeptPath::Builder::quadTo(QPointF c, QPointF end)
{
    if (!takes(c) || !takes(end))
        return;
    const QPointF prev = currentPosition();
    if (prev == c && c == end)
        return;
    // The same cubic curve, its control points a third of the way from the ends.
    cubicTo(QPointF((prev.x() + 2 * c.x()) / 3, (prev.y() + 2 * c.y()) / 3),
            QPointF((end.x() + 2 * c.x()) / 3, (end.y() + 2 * c.y()) / 3), end);
}

void KeptPath::Builder::closeSubpath()
{
    if (isEmpty())
        return;
    m_requireMove = true;
    const QPainterPath::Element first = m_elements[m_start];
    QPainterPath::Element& last = back();
    if (first.x == last.x && first.y == last.y)
        return;
    // An end all but at the start is moved there; otherwise a line goes back to it.
    if (qFuzzyCompare(first.x, last.x) && qFuzzyCompare(first.y, last.y)) {
        last.x = first.x;
        last.y = first.y;
    } else {
        room(1);
        m_elements[m_size++] = {first.x, first.y, QPainterPath::LineToElement};
    }
}

bool KeptPath::Builder::keep(const QTransform& to, Qt::FillRule rule, KeptPath& path, QRectF& bounds) const
{
    const Mapping map(to);
    if (map.type >= QTransform::TxProject)
        return false;
    const QPainterPath::Element* elements = m_elements.get();
    Block* b = Block::compactOf([elements](int i) -> const QPainterPath::Element& { return elements[i]; }, int(m_size),
                                rule, map, &bounds);
    if (!b)
        return false;
    Block::release(path.m_block);
    path.m_block = b;
    return true;
}

QRectF KeptPath::controlPointRect() const
{
    const Block* b = ready();
    if (b && b->whole())
        return b->path().controlPointRect();
    if (!b || b->count <= 1)
        return QRectF();  // as for an empty QPainterPath: a lone move has no extent
    const Points pts = b->points();
    double x0 = pts.x(0), x1 = x0, y0 = pts.y(0), y1 = y0;
    for (uint32_t i = 1; i < pts.count(); ++i) {
        const double x = pts.x(i), y = pts.y(i);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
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
    // A curve whose control points run in order from one end to the other along both axes
    // turns back nowhere: along each axis its slope is a quadratic whose Bernstein coefficients
    // are the steps between the control points, all of one sign, so it has no root inside
    // (0, 1), and the box is its ends'. (The roots worked out below then fall at the ends,
    // where the point is the end itself, or outside; the box is the same to the bit, as tens of
    // millions of such curves, one-ulp steps included, confirm.) Control points that are only
    // inside the ends' box are not enough: swapped, they make the curve turn back between
    // them, and the point worked out there, rounded, can lie an ulp outside.
    const auto inOrder = [](double a, double b, double c, double d) {
        return (a <= b && b <= c && c <= d) || (a >= b && b >= c && c >= d);
    };
    if (inOrder(x1, x2, x3, x4) && inOrder(y1, y2, y3, y4))
        return box;
#if defined(__SSE2__)
    // Both axes at once where that is worked out alike on each: x in the low half of a
    // register and y in the high, the same operations on each as one at a time, the same
    // figures to the bit. (Signs are turned by their bit, as negation does.)
    const __m128d p1 = _mm_set_pd(y1, x1), p2 = _mm_set_pd(y2, x2), p3 = _mm_set_pd(y3, x3), p4 = _mm_set_pd(y4, x4);
    const auto negated = [](__m128d v) { return _mm_xor_pd(v, _mm_set1_pd(-0.0)); };
    const auto times = [](double k, __m128d v) { return _mm_mul_pd(_mm_set1_pd(k), v); };
    const auto plus = [](__m128d u, __m128d v) { return _mm_add_pd(u, v); };
    const auto minus = [](__m128d u, __m128d v) { return _mm_sub_pd(u, v); };
    // The point at t, as curveAt() finds each coordinate.
    const auto pointAt = [&](double t, double& x, double& y) {
        const __m128d vt = _mm_set1_pd(t), mt = _mm_set1_pd(1. - t);
        __m128d a = plus(_mm_mul_pd(p1, mt), _mm_mul_pd(p2, vt));
        __m128d b = plus(_mm_mul_pd(p2, mt), _mm_mul_pd(p3, vt));
        const __m128d c = plus(_mm_mul_pd(p3, mt), _mm_mul_pd(p4, vt));
        a = plus(_mm_mul_pd(a, mt), _mm_mul_pd(b, vt));
        b = plus(_mm_mul_pd(b, mt), _mm_mul_pd(c, vt));
        double at[2];
        _mm_storeu_pd(at, plus(_mm_mul_pd(a, mt), _mm_mul_pd(b, vt)));
        x = at[0];
        y = at[1];
    };
#else
    const auto pointAt = [&](double t, double& x, double& y) {
        x = curveAt(x1, x2, x3, x4, t);
        y = curveAt(y1, y2, y3, y4, t);
    };
#endif
    // A turning point at t takes in the whole point there, both coordinates.
    auto take = [&](double t) {
        if (!(t >= 0 && t <= 1))
            return;
        double x, y;
        pointAt(t, x, y);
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
#if defined(__SSE2__)
    // turns() along both axes at once, when neither is a straight run (the turning points
    // taken in the same order).
    const __m128d a = times(3, plus(minus(plus(negated(p1), times(3, p2)), times(3, p3)), p4));
    double as[2];
    _mm_storeu_pd(as, a);
    if (!fuzzyNull(as[0]) && !fuzzyNull(as[1])) {
        const __m128d b = times(6, plus(minus(p1, times(2, p2)), p3));
        const __m128d c = times(3, plus(negated(p1), p2));
        const __m128d d = minus(_mm_mul_pd(b, b), _mm_mul_pd(times(4, a), c));
        const __m128d root = _mm_sqrt_pd(d);  // (not a number where d < 0: not used)
        const __m128d rcp = _mm_div_pd(_mm_set1_pd(1), times(2, a));
        double ds[2], up[2], down[2];
        _mm_storeu_pd(ds, d);
        _mm_storeu_pd(up, _mm_mul_pd(plus(negated(b), root), rcp));
        _mm_storeu_pd(down, _mm_mul_pd(minus(negated(b), root), rcp));
        if (ds[0] >= 0) {
            take(up[0]);
            take(down[0]);
        }
        if (ds[1] > 0) {
            take(up[1]);
            take(down[1]);
        }
        return box;
    }
#endif
    turns(x1, x2, x3, x4, true);
    turns(y1, y2, y3, y4, false);
    return box;
}

// Takes a curve's box into bounds found so far, as QPainterPath does: as a QRectF holds it,
// the right and bottom edges recomputed from the width.
inline void takeCurve(const double* curve, double& minX, double& maxX, double& minY, double& maxY)
{
    const CurveBox c = curveBox(curve);
    const double right = c.minX + (c.maxX - c.minX), bottom = c.minY + (c.maxY - c.minY);
    if (c.minX < minX)
        minX = c.minX;
    if (right > maxX)
        maxX = right;
    if (c.minY < minY)
        minY = c.minY;
    if (bottom > maxY)
        maxY = bottom;
}

// The exact bounds of n elements (at least two), point i at (x(i), y(i)) of kind kind(i), as
// QPainterPath finds them.
template <class X, class Y, class Kind> QRectF boundsOf(uint32_t n, const X& x, const Y& y, const Kind& kind)
{
    double minX = x(0), maxX = minX, minY = y(0), maxY = minY;
    double atX = minX, atY = minY;  // where the last element ends
    for (uint32_t i = 1; i < n; ++i) {
        const double px = x(i), py = y(i);
        switch (kind(i)) {
        case QPainterPath::MoveToElement:
        case QPainterPath::LineToElement:
            if (px > maxX)
                maxX = px;
            else if (px < minX)
                minX = px;
            if (py > maxY)
                maxY = py;
            else if (py < minY)
                minY = py;
            atX = px;
            atY = py;
            break;
        case QPainterPath::CurveToElement: {
            const double curve[8] = {atX, atY, px, py, x(i + 1), y(i + 1), x(i + 2), y(i + 2)};
            atX = curve[6];
            atY = curve[7];
            takeCurve(curve, minX, maxX, minY, maxY);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

QRectF KeptPath::boundingRect() const
{
    // A deferred path's bounds are made with it, and kept with the record while copies share it
    // (a path held alone has let the record go: its bounds are found as any path's).
    const Block* b = ready();
    if (isDeferred())
        return m_block->deferred().bounds;
    if (!b)
        return QRectF();
    if (b->whole())
        return b->path().boundingRect();
    if (b->count <= 1)
        return QRectF();  // as for an empty QPainterPath: a lone move has no extent
    const Points pts = b->points();
    return boundsOf(
        pts.count(), [&](uint32_t i) { return pts.x(i); }, [&](uint32_t i) { return pts.y(i); },
        [&](uint32_t i) { return pts.kind(i); });
}

QRectF KeptPath::Builder::boundingRect() const
{
    if (m_size <= 1)
        return QRectF();  // as for an empty QPainterPath: a lone move has no extent
    const QPainterPath::Element* e = m_elements.get();
    return boundsOf(
        uint32_t(m_size), [e](uint32_t i) { return e[i].x; }, [e](uint32_t i) { return e[i].y; },
        [e](uint32_t i) { return e[i].type; });
}

template <class At>
KeptPath::Block* KeptPath::Block::compactOf(const At& at, int n, Qt::FillRule rule, const Mapping& map, QRectF* bounds)
{
    return map.visit([&](const auto& mapOne) { return compactMapped(at, n, rule, mapOne, bounds); });
}

template <class At, class Map>
KeptPath::Block* KeptPath::Block::compactMapped(const At& at, int n, Qt::FillRule rule, const Map& map, QRectF* bounds)
{
    // One pass maps the points, checks that QPainterPath's building calls, given them in turn,
    // would make exactly these elements, finds the bits in which each axis varies, and the
    // bounds as boundsOf() finds them. The calls drop a point that is not finite or too far
    // out, a line to the point they are at, a curve that stays there; a move replaces a move
    // just made; a curve's two data elements follow it. The mapped points wait in a buffer of
    // the thread's, kept for the next path, for the second pass, which writes them.
    thread_local std::vector<uint64_t> buffer;
    if (buffer.size() < 2 * size_t(n))
        buffer.resize(2 * size_t(n));
    uint64_t* const mapped = buffer.data();
    constexpr double kLargest = 1e128;  // QPainterPath refuses larger coordinates
    uint64_t firstX = 0, firstY = 0, differX = 0, differY = 0, distX = 0, distY = 0;
    // Maps element i, true when QPainterPath takes the point.
    const auto take = [&](int i, QPointF& p) {
        p = map(at(i));
        const uint64_t x = bitsOf(p.x()), y = bitsOf(p.y());
        // |x| < kLargest, false for NaN: the bits without the sign compare as the magnitudes.
        if ((x << 1) >= (bitsOf(kLargest) << 1) || (y << 1) >= (bitsOf(kLargest) << 1))
            return false;
        mapped[2 * size_t(i)] = x;
        mapped[2 * size_t(i) + 1] = y;
        differX |= x ^ firstX;
        differY |= y ^ firstY;
        distX |= Axis::zigzag(x - firstX);
        distY |= Axis::zigzag(y - firstY);
        return true;
    };
    QPointF last;  // where the element before ends
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (n > 0) {
        if (at(0).type != QPainterPath::MoveToElement || !take(0, last))
            return nullptr;
        firstX = mapped[0];
        firstY = mapped[1];
        differX = differY = distX = distY = 0;
        minX = maxX = last.x();
        minY = maxY = last.y();
    }
    QPainterPath::ElementType before = QPainterPath::MoveToElement;
    for (int i = 1; i < n;) {
        const QPainterPath::ElementType kind = at(i).type;
        QPointF p;
        switch (kind) {
        case QPainterPath::MoveToElement:
        case QPainterPath::LineToElement:
            if (!take(i, p) || (kind == QPainterPath::MoveToElement ? before == kind : p == last))
                return nullptr;
            if (p.x() > maxX)
                maxX = p.x();
            else if (p.x() < minX)
                minX = p.x();
            if (p.y() > maxY)
                maxY = p.y();
            else if (p.y() < minY)
                minY = p.y();
            ++i;
            break;
        case QPainterPath::CurveToElement: {
            QPointF c1, c2;
            if (i + 2 >= n || at(i + 1).type != QPainterPath::CurveToDataElement
                || at(i + 2).type != QPainterPath::CurveToDataElement || !take(i, c1) || !take(i + 1, c2)
                || !take(i + 2, p) || (last == c1 && c1 == c2 && c2 == p))
                return nullptr;
            const double curve[8] = {last.x(), last.y(), c1.x(), c1.y(), c2.x(), c2.y(), p.x(), p.y()};
            takeCurve(curve, minX, maxX, minY, maxY);
            i += 3;
            break;
        }
        case QPainterPath::CurveToDataElement: return nullptr;
        }
        before = kind;
        last = p;
    }
    const Axis ax = Axis::of(firstX, differX, distX), ay = Axis::of(firstY, differY, distY);
    Block* b = compact(uint32_t(n), rule, ax.code(), ay.code());
    uint8_t* out = b->data();
    uint8_t* const kinds = b->kinds();
    if (n > 0) {
        std::memcpy(out, mapped, 16);
        out += 16;
    }
    // Each coordinate's bytes are written as the low bytes of eight, the bytes after them
    // written over by the next (or by the kinds, written after the points); the last few,
    // with less than eight bytes of the block after them, are put in place.
    uint8_t* const blockEnd = kinds + (n + 3) / 4;
    // Point i (from 1) starts (i - 1) entries after out: those before `fast` have 16 bytes or
    // more of the block from their start.
    const ptrdiff_t entry = ax.width + ay.width, room = blockEnd - out - 16;
    const int fast = room < 0 ? 1 : int(std::min<ptrdiff_t>(n, 2 + room / entry));
    int point = 1;
    for (; point < fast; ++point) {
        const uint64_t x = ax.kept(mapped[2 * size_t(point)]), y = ay.kept(mapped[2 * size_t(point) + 1]);
        std::memcpy(out, &x, 8);
        out += ax.width;
        std::memcpy(out, &y, 8);
        out += ay.width;
    }
    for (; point < n; ++point) {
        out = put(out, ax.kept(mapped[2 * size_t(point)]), ax.width);
        out = put(out, ay.kept(mapped[2 * size_t(point) + 1]), ay.width);
    }
    // Four kinds a byte, the first in the lowest bits.
    const auto kindBits = [&](int i, int shift) { return unsigned(at(i).type) << shift; };
    int i = 0;
    for (; n - i >= 4; i += 4)
        kinds[i / 4] = uint8_t(kindBits(i, 0) | kindBits(i + 1, 2) | kindBits(i + 2, 4) | kindBits(i + 3, 6));
    if (i < n) {
        unsigned last = 0;
        for (int k = 0; i + k < n; ++k)
            last |= kindBits(i + k, 2 * k);
        kinds[i / 4] = uint8_t(last);
    }
    if (bounds)
        *bounds = n <= 1 ? QRectF() : QRectF(minX, minY, maxX - minX, maxY - minY);
    return b;
}

KeptPath::Block* KeptPath::Block::of(const QPainterPath& path, const QTransform& to, QRectF* bounds)
{
    const Mapping map(to);
    Block* b = map.type >= QTransform::TxProject
        ? nullptr
        : compactOf([&](int i) { return path.elementAt(i); }, path.elementCount(), path.fillRule(), map, bounds);
    if (!b) {
        b = holding(to.map(path));
        if (bounds)
            *bounds = b->path().boundingRect();
    }
    return b;
}

size_t KeptPath::heapBytes() const
{
    if (!m_block)
        return 0;
    switch (m_block->form) {
    case Block::Compact: return Block::bytesFor(m_block->count, m_block->axisX, m_block->axisY);
    case Block::Whole: return Block::kWholeHeader + sizeof(QPainterPath);
    case Block::FromText: break;
    }
    return deferredBytes() + m_block->deferred().made.heapBytes();
}

size_t KeptPath::deferredBytes()
{
    return Block::kWholeHeader + sizeof(Deferred);
}

}  // namespace host
