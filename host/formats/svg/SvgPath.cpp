#include "host/formats/svg/SvgPath.h"

#include "host/formats/svg/SvgNumbers.h"

#include <cmath>
#include <type_traits>

namespace host::svg {

namespace {

// Path is a QPainterPath or a KeptPath::Builder, which make the same elements.
template <class Path>
void arcOnto(Path& path, double rx, double ry, double phiDeg, bool largeArc, bool sweep, double x2, double y2)
{
    const QPointF p1 = path.currentPosition();
    const double x1 = p1.x(), y1 = p1.y();
    if (x1 == x2 && y1 == y2)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(x2, y2);
        return;
    }
    const double phi = phiDeg * M_PI / 180.0;
    const double cphi = std::cos(phi), sphi = std::sin(phi);
    // Endpoint to centre parameterisation.
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1p = cphi * dx + sphi * dy;
    const double y1p = -sphi * dx + cphi * dy;
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cphi * cxp - sphi * cyp + (x1 + x2) / 2;
    const double cy = sphi * cxp + cphi * cyp + (y1 + y2) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double dtheta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    if (!sweep && dtheta > 0)
        dtheta -= 2 * M_PI;
    else if (sweep && dtheta < 0)
        dtheta += 2 * M_PI;
    // Cubic pieces of at most a quarter turn.
    const int segments = int(std::ceil(std::fabs(dtheta) / (M_PI / 2) - 1e-9));
    const double delta = dtheta / std::max(segments, 1);
    const double t = 4.0 / 3.0 * std::tan(delta / 4);
    double th = theta1;
    auto point = [&](double a, double& px, double& py) {
        const double ex = rx * std::cos(a), ey = ry * std::sin(a);
        px = cphi * ex - sphi * ey + cx;
        py = sphi * ex + cphi * ey + cy;
    };
    auto deriv = [&](double a, double& px, double& py) {
        const double ex = -rx * std::sin(a), ey = ry * std::cos(a);
        px = cphi * ex - sphi * ey;
        py = sphi * ex + cphi * ey;
    };
    for (int i = 0; i < segments; ++i) {
        double ax, ay, bx, by, dax, day, dbx, dby;
        point(th, ax, ay);
        point(th + delta, bx, by);
        deriv(th, dax, day);
        deriv(th + delta, dbx, dby);
        if (i == segments - 1) {
            bx = x2;
            by = y2;
        }
        path.cubicTo(ax + t * dax, ay + t * day, bx - t * dbx, by - t * dby, bx, by);
        th += delta;
    }
}

}  // namespace

void arcTo(QPainterPath& path, double rx, double ry, double phiDeg, bool largeArc, bool sweep, double x2, double y2)
{
    arcOnto(path, rx, ry, phiDeg, largeArc, sweep, x2, y2);
}

namespace {

// Character classes as QChar has them; ASCII text has the same ones.
bool isLetter(QChar c)
{
    return c.isLetter();
}
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isLower(QChar c)
{
    return c.isLower();
}
bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
char upperLatin1(QChar c)
{
    return c.toUpper().toLatin1();
}
char upperLatin1(char c)
{
    return isLower(c) ? char(c - 'a' + 'A') : c;
}
// A subpath whose segments all have no length is left out of a QPainterPath; SVG draws its
// line's caps there all the same (a square or a dot). It is kept as a segment too short to see
// along the x axis, which the caps are laid on as SVG lays them.
template <class Path> class ZeroLengthSubpaths {
public:
    explicit ZeroLengthSubpaths(Path& path) : m_path(path) { }
    // A subpath starts at to (after the path's moveTo).
    void moved(QPointF to)
    {
        m_start = to;
        m_afterMove = m_path.elementCount();
        m_segments = false;
    }
    void segment() { m_segments = true; }
    // The subpath ends (a new one starts, or the data ends).
    void end()
    {
        if (m_segments && m_path.elementCount() == m_afterMove)
            m_path.lineTo(m_start.x() + 1e-6 * std::max(1.0, std::fabs(m_start.x())), m_start.y());
        m_segments = false;
    }

private:
    Path& m_path;
    QPointF m_start;
    int m_afterMove = 0;
    bool m_segments = false;
};

// Reads count numbers into v, inline where path data is read.
template <class Scanner> [[gnu::always_inline]] inline bool readNumbers(Scanner& s, double* v, int count)
{
    for (int i = 0; i < count; ++i)
        if (!s.number(v[i]))
            return false;
    return true;
}

// Adds the path data that s reads to path (a QPainterPath or a KeptPath::Builder), which is
// empty (new or cleared). s is a NumberScanner or an AsciiNumberScanner, left where the data
// ends, at its end or at a fault. firstElement: only as far as the path gets an element past
// its first move (a path never loses one), to tell whether it draws anything.
template <class Scanner, class Path, bool firstElement = false> void pathData(Scanner& scanner, Path& path)
{
    using Char = std::conditional_t<std::is_same_v<Scanner, NumberScanner>, QChar, char>;
    ZeroLengthSubpaths<Path> zeroLength(path);
    // A copy of the function's own, which can stay in registers, given back at every end.
    Scanner s = scanner;
    struct GiveBack {
        Scanner& to;
        const Scanner& from;
        ~GiveBack() { to = from; }
    } giveBack{scanner, s};
    QPointF cur, start, lastControl;
    char last = 0;  // the last command, upper case: 'M' after a move, 'Z' after a close
    bool started = false;
    Char c{};
    const auto enough = [&] {
        if constexpr (firstElement)
            return !path.isEmpty();
        else
            return false;
    };
    // Whether the command goes on with another set of arguments (the next is not a letter).
    const auto repeats = [&] { return !enough() && s.next(c) && !isLetter(c); };
    // Each command letter, then its arguments as often as they are given. Anything else where a
    // letter is due (numbers before the first command or after a close) ends the path.
    while (!enough() && s.next(c) && isLetter(c)) {
        s.skip();
        const char command = upperLatin1(c);
        const bool rel = isLower(c);
        if (command == 'Z') {
            if (started) {
                path.closeSubpath();
                zeroLength.segment();
                zeroLength.end();
                cur = start;
            }
            last = 'Z';
            continue;
        }
        if (!started && command != 'M')
            break;
        double v[7];
        // Point i of the arguments: relative ones from where the repetition before ended, and
        // absolute ones from (0, 0), as adding them to it gives them (-0 as 0).
        const auto at = [&](int i) {
            const QPointF base = rel ? cur : QPointF(0, 0);
            return QPointF(base.x() + v[i], base.y() + v[i + 1]);
        };
        switch (command) {
        case 'M':
            if (!readNumbers(s, v, 2))
                return zeroLength.end();
            cur = at(0);
            zeroLength.end();
            path.moveTo(cur);
            zeroLength.moved(cur);
            start = cur;
            started = true;
            last = 'M';
            // Further pairs are lines.
            while (repeats()) {
                if (!readNumbers(s, v, 2))
                    return zeroLength.end();
                cur = at(0);
                path.lineTo(cur);
                zeroLength.segment();
                last = 'L';
            }
            continue;
        case 'L':
            do {
                if (!readNumbers(s, v, 2))
                    return zeroLength.end();
                cur = at(0);
                path.lineTo(cur);
                zeroLength.segment();
            } while (repeats());
            break;
        case 'H':
            do {
                if (!readNumbers(s, v, 1))
                    return zeroLength.end();
                cur.setX(rel ? cur.x() + v[0] : v[0]);
                path.lineTo(cur);
                zeroLength.segment();
            } while (repeats());
            break;
        case 'V':
            do {
                if (!readNumbers(s, v, 1))
                    return zeroLength.end();
                cur.setY(rel ? cur.y() + v[0] : v[0]);
                path.lineTo(cur);
                zeroLength.segment();
            } while (repeats());
            break;
        case 'C':
            do {
                if (!readNumbers(s, v, 6))
                    return zeroLength.end();
                const QPointF c1 = at(0), c2 = at(2);
                cur = at(4);
                path.cubicTo(c1, c2, cur);
                lastControl = c2;
                zeroLength.segment();
            } while (repeats());
            break;
        case 'S':
            do {
                if (!readNumbers(s, v, 4))
                    return zeroLength.end();
                const QPointF c1 = (last == 'C' || last == 'S') ? 2 * cur - lastControl : cur;
                const QPointF c2 = at(0);
                cur = at(2);
                path.cubicTo(c1, c2, cur);
                lastControl = c2;
                zeroLength.segment();
                last = 'S';
            } while (repeats());
            break;
        case 'Q':
            do {
                if (!readNumbers(s, v, 4))
                    return zeroLength.end();
                const QPointF c1 = at(0);
                cur = at(2);
                path.quadTo(c1, cur);
                lastControl = c1;
                zeroLength.segment();
            } while (repeats());
            break;
        case 'T':
            do {
                if (!readNumbers(s, v, 2))
                    return zeroLength.end();
                const QPointF c1 = (last == 'Q' || last == 'T') ? 2 * cur - lastControl : cur;
                cur = at(0);
                path.quadTo(c1, cur);
                lastControl = c1;
                zeroLength.segment();
                last = 'T';
            } while (repeats());
            break;
        case 'A':
            do {
                bool large = false, sweep = false;
                if (!readNumbers(s, v, 3) || !s.flag(large) || !s.flag(sweep) || !s.number(v[3]) || !s.number(v[4]))
                    return zeroLength.end();
                const QPointF end = at(3);
                arcOnto(path, v[0], v[1], v[2], large, sweep, end.x(), end.y());
                cur = end;
                zeroLength.segment();
            } while (repeats());
            break;
        default: return zeroLength.end();
        }
        last = command;
        // (the loop's next() finds the letter repeats() stopped at again, at once)
    }
    zeroLength.end();
}

// Adds the points s reads to path (a QPainterPath or a KeptPath::Builder), which is empty (new
// or cleared); s is left where they end. firstElement: as for pathData().
template <class Scanner, class Path, bool firstElement = false> void points(Scanner& s, bool close, Path& path)
{
    double x = 0, y = 0;
    bool first = true;
    while (!(firstElement && !path.isEmpty()) && s.number(x) && s.number(y)) {
        if (first)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
        first = false;
    }
    if (close && !path.isEmpty())
        path.closeSubpath();
}

// The thread's builder, cleared: it keeps the room it grew for the next path.
KeptPath::Builder& clearedBuilder()
{
    thread_local KeptPath::Builder builder;
    builder.clear();
    return builder;
}

// Reads text with read(scanner, builder) into the thread's builder, cleared first, and gives
// the builder.
template <class Read> KeptPath::Builder& readInto(std::string_view utf8, const Read& read)
{
    KeptPath::Builder& builder = clearedBuilder();
    // The bytes are read as ASCII first. That reader takes no other byte: it stops at the first
    // one, if not before. So the text is ASCII, and the path read as UTF-16 would read it, when
    // what it leaves is; else the text is read again through UTF-16.
    AsciiNumberScanner bytes(utf8);
    read(bytes, builder);
    if (!isAscii(utf8.substr(size_t(bytes.position())))) {
        builder.clear();
        const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        NumberScanner chars(text);
        read(chars, builder);
    }
    return builder;
}

// Reads text with read(scanner, builder) into the thread's builder, and keeps it.
template <class Read>
bool keep(std::string_view utf8, const Read& read, const QTransform& to, Qt::FillRule rule, KeptPath& kept,
          QRectF& bounds, QRectF* userBounds)
{
    const KeptPath::Builder& builder = readInto(utf8, read);
    if (builder.isEmpty()) {
        kept = KeptPath();
        return true;
    }
    if (!builder.keep(to, rule, kept, bounds))
        return false;
    if (userBounds)
        *userBounds = builder.boundingRect();
    return true;
}

}  // namespace

bool keepPathData(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds,
                  QRectF* userBounds)
{
    const auto read = [](auto& scanner, KeptPath::Builder& builder) { pathData(scanner, builder); };
    return keep(utf8, read, to, rule, kept, bounds, userBounds);
}

bool keepPoints(std::string_view utf8, bool close, const QTransform& to, Qt::FillRule rule, KeptPath& kept,
                QRectF& bounds, QRectF* userBounds)
{
    const auto read = [close](auto& scanner, KeptPath::Builder& builder) { points(scanner, close, builder); };
    return keep(utf8, read, to, rule, kept, bounds, userBounds);
}

namespace {

// Coordinates a path takes, far from where rounding or QPainterPath's limits decide anything.
bool ordinary(QPointF p)
{
    return std::fabs(p.x()) < 1e100 && std::fabs(p.y()) < 1e100;
}

// Points apart by far more than QPainterPath's building calls allow for rounding.
bool surelyApart(QPointF p, QPointF q)
{
    const auto apart = [](double a, double b) {
        return std::fabs(a - b) > 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
    };
    return apart(p.x(), q.x()) || apart(p.y(), q.y());
}

// Whether the first move and the line or curve after it, as most path data starts, surely
// make an element, told without a builder; false leaves it to pathData() (anything else, or
// points that meet).
bool firstSegmentDraws(std::string_view utf8)
{
    AsciiNumberScanner s(utf8);
    char c = 0;
    if (!s.next(c) || (c != 'M' && c != 'm'))
        return false;
    const char move = c;
    s.skip();
    double v[6];
    if (!readNumbers(s, v, 2) || !s.next(c))
        return false;
    const QPointF from(v[0], v[1]);  // a first move is from (0, 0) either way
    char command = move == 'm' ? 'l' : 'L';  // further pairs are lines
    if (isLetter(c)) {
        command = c;
        s.skip();
    }
    const bool rel = isLower(command);
    const QPointF base = rel ? from : QPointF(0, 0);
    const auto at = [&](int i) { return QPointF(base.x() + v[i], base.y() + v[i + 1]); };
    if (!ordinary(from))
        return false;
    switch (upperLatin1(command)) {
    case 'L': return readNumbers(s, v, 2) && ordinary(at(0)) && surelyApart(from, at(0));
    case 'H': {
        if (!readNumbers(s, v, 1))
            return false;
        const QPointF to(rel ? from.x() + v[0] : v[0], from.y());
        return ordinary(to) && surelyApart(from, to);
    }
    case 'V': {
        if (!readNumbers(s, v, 1))
            return false;
        const QPointF to(from.x(), rel ? from.y() + v[0] : v[0]);
        return ordinary(to) && surelyApart(from, to);
    }
    case 'C': {
        if (!readNumbers(s, v, 6))
            return false;
        const QPointF c1 = at(0), c2 = at(2), end = at(4);
        return ordinary(c1) && ordinary(c2) && ordinary(end)
            && (surelyApart(from, c1) || surelyApart(c1, c2) || surelyApart(c2, end));
    }
    default: return false;
    }
}

}  // namespace

bool pathDataDraws(std::string_view utf8)
{
    if (firstSegmentDraws(utf8))
        return true;
    KeptPath::Builder& builder = clearedBuilder();
    AsciiNumberScanner s(utf8);
    pathData<AsciiNumberScanner, KeptPath::Builder, true>(s, builder);
    return !builder.isEmpty();
}

bool pointsDraw(std::string_view utf8, bool close)
{
    KeptPath::Builder& builder = clearedBuilder();
    AsciiNumberScanner s(utf8);
    points<AsciiNumberScanner, KeptPath::Builder, true>(s, close, builder);
    return !builder.isEmpty();
}

namespace {

// Reads text as keep() does and gives the bounds of what it makes; false when it makes no
// element.
template <class Read> bool boxOf(std::string_view utf8, const Read& read, QRectF& box)
{
    const KeptPath::Builder& builder = readInto(utf8, read);
    if (builder.isEmpty())
        return false;
    box = builder.boundingRect();
    return true;
}

}  // namespace

bool pathDataBox(std::string_view utf8, QRectF& box)
{
    return boxOf(
        utf8, [](auto& scanner, KeptPath::Builder& builder) { pathData(scanner, builder); }, box);
}

bool pointsBox(std::string_view utf8, bool close, QRectF& box)
{
    return boxOf(
        utf8, [close](auto& scanner, KeptPath::Builder& builder) { points(scanner, close, builder); }, box);
}

void makePathData(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds)
{
    if (keepPathData(utf8, to, rule, kept, bounds))
        return;
    QPainterPath outline;
    parsePathData(utf8, outline);
    outline.setFillRule(rule);
    kept = KeptPath(outline, to);
    bounds = kept.boundingRect();
}

namespace {

template <bool close>
void makePoints(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds)
{
    if (keepPoints(utf8, close, to, rule, kept, bounds))
        return;
    QPainterPath outline;
    parsePoints(utf8, close, outline);
    outline.setFillRule(rule);
    kept = KeptPath(outline, to);
    bounds = kept.boundingRect();
}

}  // namespace

void makePolyline(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds)
{
    makePoints<false>(utf8, to, rule, kept, bounds);
}

void makePolygon(std::string_view utf8, const QTransform& to, Qt::FillRule rule, KeptPath& kept, QRectF& bounds)
{
    makePoints<true>(utf8, to, rule, kept, bounds);
}

QPainterPath parsePathData(QStringView d)
{
    QPainterPath path;
    NumberScanner s(d);
    pathData(s, path);
    return path;
}

QPainterPath parsePathData(std::string_view utf8)
{
    QPainterPath path;
    parsePathData(utf8, path);
    return path;
}

void parsePathData(std::string_view utf8, QPainterPath& path)
{
    if (isAscii(utf8)) {
        AsciiNumberScanner s(utf8);
        return pathData(s, path);
    }
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    NumberScanner s(text);
    pathData(s, path);
}

QPainterPath parsePoints(QStringView text, bool close)
{
    QPainterPath path;
    NumberScanner s(text);
    points(s, close, path);
    return path;
}

QPainterPath parsePoints(std::string_view utf8, bool close)
{
    QPainterPath path;
    parsePoints(utf8, close, path);
    return path;
}

void parsePoints(std::string_view utf8, bool close, QPainterPath& path)
{
    if (isAscii(utf8)) {
        AsciiNumberScanner s(utf8);
        return points(s, close, path);
    }
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    NumberScanner s(text);
    points(s, close, path);
}

}  // namespace host::svg
