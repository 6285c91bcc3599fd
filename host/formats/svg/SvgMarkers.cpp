/*
 * Computes where an SVG path's markers go and which way each faces, from the elements of a
 * QPainterPath. markerVertices first turns move, line and cubic elements into segments, each with
 * its end points, its leaving and arriving directions, and whether it opens a subpath. A second
 * pass emits one vertex per segment end plus each subpath start. At joins inside a subpath the two
 * directions are averaged; at subpath breaks each side keeps its own direction.
 */
#include "host/formats/svg/SvgMarkers.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace host::svg {

namespace {

double degrees(QPointF d)
{
    // atan2 gives -180..180 degrees, measured from the +x axis towards +y.
    return std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
}

// The mean of two directions, the shorter way round.
double bisector(double in, double out)
{
    // Wrapping delta into -180..180 takes the shorter arc: in 170, out -170 gives delta -340, then
    // 20, so the result is 180, not 0.
    double delta = out - in;
    while (delta > 180)
        delta -= 360;
    while (delta < -180)
        delta += 360;
    return in + delta / 2;
}

}  // namespace

std::vector<MarkerVertex> markerVertices(const QPainterPath& path)
{
    struct Segment {
        QPointF from, to;
        QPointF outDir, inDir;  // the direction leaving from and arriving at to
        bool startsSubpath;
    };
    std::vector<Segment> segments;
    QPointF current, subpathStart;
    bool fresh = true;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A move starts a subpath, so the next segment is flagged as its first.
            current = subpathStart = e;
            fresh = true;
            continue;
        }
        if (e.isLineTo()) {
            const QPointF to = e;
            segments.push_back({current, to, to - current, to - current, fresh});
            current = to;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF c1 = e, c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
            // A control point that coincides with the start gives no direction, so the next
            // distinct point is used, down to the chord.
            const QPointF out = c1 != current ? c1 - current : (c2 != current ? c2 - current : to - current);
            const QPointF in = to != c2 ? to - c2 : (to != c1 ? to - c1 : to - current);
            segments.push_back({current, to, out, in, fresh});
            current = to;
            // The two further control and end elements of this curve are consumed here.
            i += 2;
        } else {
            // Any other element adds no segment and leaves fresh unchanged.
            continue;
        }
        fresh = false;
    }
    std::vector<MarkerVertex> vertices;
    if (segments.empty())
        return vertices;
    vertices.push_back({segments.front().from, degrees(segments.front().outDir)});
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        if (i + 1 < segments.size()) {
            const Segment& next = segments[i + 1];
            const double angle =
                next.startsSubpath ? degrees(s.inDir) : bisector(degrees(s.inDir), degrees(next.outDir));
            vertices.push_back({s.to, angle});
            // The next subpath's start gets its own vertex, facing its first segment's way out.
            if (next.startsSubpath)
                vertices.push_back({next.from, degrees(next.outDir)});
        } else {
            vertices.push_back({s.to, degrees(s.inDir)});
        }
    }
    return vertices;
}

}  // namespace host::svg
