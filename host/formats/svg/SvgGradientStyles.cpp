#include "host/formats/svg/SvgGradientStyles.h"

#include <algorithm>
#include <cmath>

namespace host::svg {

GradientGeometry modelGradientGeometry(int style, int variant)
{
    GradientGeometry g;
    const bool second = variant == 2 || variant == 4;
    g.mirrored = variant >= 3;
    switch (style) {
    case 1:  // horizontal bands: colour changes from top to bottom
        g.from = {0, 0};
        g.to = {0, 1};
        break;
    case 2:  // vertical bands: from left to right
        g.from = {0, 0};
        g.to = {1, 0};
        break;
    case 3:  // diagonal up: bands rise to the right, colour changes from top left
        g.from = {0, 0};
        g.to = {1, 1};
        break;
    case 4:  // diagonal down: from top right
        g.from = {1, 0};
        g.to = {0, 1};
        break;
    case 5: {  // from a corner: variant picks the corner
        g.radial = true;
        g.mirrored = false;
        static const QPointF corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        g.centre = corners[std::clamp(variant, 1, 4) - 1];
        g.radius = M_SQRT2;  // the box's diagonal
        return g;
    }
    case 6:  // from the title: rectangular bands, no SVG gradient says it
        g.radial = true;
        g.mirrored = false;
        g.centre = {0.5, 0.5};
        g.radius = -1.0;
        g.reversed = second;
        return g;
    default:  // from the centre
        g.radial = true;
        g.mirrored = false;
        g.centre = {0.5, 0.5};
        g.radius = M_SQRT1_2;  // half the diagonal
        g.reversed = variant == 2;
        return g;
    }
    g.reversed = second;
    if (g.mirrored)
        g.reversed = variant == 4;
    return g;
}

QGradientStops modelGradientStops(const GradientGeometry& g, const QGradientStops& foreToBack)
{
    QGradientStops s = foreToBack;
    if (g.reversed) {
        QGradientStops r;
        for (auto it = s.crbegin(); it != s.crend(); ++it)
            r.push_back({1.0 - it->first, it->second});
        s = r;
    }
    if (!g.mirrored)
        return s;
    QGradientStops m;
    for (const auto& st : s)
        m.push_back({st.first / 2, st.second});
    for (auto it = s.crbegin(); it != s.crend(); ++it)
        if (it->first < 1.0)
            m.push_back({1.0 - it->first / 2, it->second});
    return m;
}

namespace {

bool near(QPointF a, QPointF b)
{
    return std::fabs(a.x() - b.x()) < 1e-3 && std::fabs(a.y() - b.y()) < 1e-3;
}

bool sameStops(const QGradientStops& a, const QGradientStops& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].first - b[i].first) > 1e-3 || a[i].second.rgba() != b[i].second.rgba())
            return false;
    return true;
}

// Linear gradients are equal when their axes have the same direction and length and start
// on the same line across it.
bool sameAxis(const GradientGeometry& a, const GradientGeometry& b)
{
    const QPointF da = a.to - a.from, db = b.to - b.from;
    if (!near(da, db))
        return false;
    const QPointF shift = b.from - a.from;
    return std::fabs(shift.x() * da.x() + shift.y() * da.y()) < 1e-3;
}

}  // namespace

bool matchModelGradient(const GradientGeometry& g, const QGradientStops& stops, int& style, int& variant,
                        QGradientStops& foreToBack)
{
    if (stops.size() < 2)
        return false;
    bool found = false;
    for (int st = 1; st <= 7; ++st) {
        if (st == 6)
            continue;
        for (int v = 1; v <= (st == 7 ? 2 : 4); ++v) {
            const GradientGeometry m = modelGradientGeometry(st, v);
            if (m.radial != g.radial)
                continue;
            if (m.radial ? !(near(m.centre, g.centre) && std::fabs(m.radius - g.radius) < 1e-3) : !sameAxis(m, g))
                continue;
            // Undo the variant's arrangement and check it gives the same stops back.
            QGradientStops s = stops;
            if (m.mirrored) {
                QGradientStops half;
                for (const auto& x : s)
                    if (x.first <= 0.5 + 1e-6)
                        half.push_back({x.first * 2, x.second});
                s = half;
            }
            if (m.reversed) {
                QGradientStops r;
                for (auto it = s.crbegin(); it != s.crend(); ++it)
                    r.push_back({1.0 - it->first, it->second});
                s = r;
            }
            if (s.size() < 2 || !sameStops(modelGradientStops(m, s), stops))
                continue;
            // Every list fits variant 1; the variant that explains it with the fewest stops wins.
            if (found && s.size() >= foreToBack.size())
                continue;
            found = true;
            style = st;
            variant = v;
            foreToBack = s;
        }
    }
    return found;
}

}  // namespace host::svg
