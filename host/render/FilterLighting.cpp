// Diffuse and specular lighting: the input's opacity is a surface (its height the opacity
// times the surface scale), lit by a distant, point or spot light.
#include "host/render/FilterPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QPainter>

namespace host::render::filter {

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec unit() const
    {
        const double l = length();
        return l > 0 ? Vec{x / l, y / l, z / l} : *this;
    }
};

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The light in the pixels of the picture it lights: positions mapped by toPixels, heights
// scaled by its mean scale.
struct PlacedLight {
    FilterLight::Type type;
    Vec direction;  // distant: towards the light; spot: from the light to where it points
    Vec origin;
    double exponent = 1, cosCone = -2;

    PlacedLight(const FilterLight& l, const QTransform& toPixels) : type(l.type)
    {
        const double zScale =
            std::sqrt(toPixels.m11() * toPixels.m11() + toPixels.m22() * toPixels.m22()) / std::numbers::sqrt2;
        if (type == FilterLight::Type::Distant) {
            const double a = radians(l.azimuth), e = radians(l.elevation);
            direction = {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
            return;
        }
        const QPointF at = toPixels.map(QPointF(l.x, l.y));
        origin = {at.x(), at.y(), l.z * zScale};
        const QPointF to = toPixels.map(QPointF(l.pointsAtX, l.pointsAtY));
        direction = (Vec{to.x(), to.y(), l.pointsAtZ * zScale} - origin).unit();
        exponent = l.spotExponent;
        if (l.coneAngle >= 0)
            cosCone = std::cos(radians(l.coneAngle));
    }

    // The unit vector from the surface point towards the light, and how much of the light's
    // colour reaches it.
    Vec toward(const Vec& surface, double& strength) const
    {
        strength = 1;
        if (type == FilterLight::Type::Distant)
            return direction;
        const Vec l = (origin - surface).unit();
        if (type == FilterLight::Type::Spot) {
            const double along = -l.dot(direction);
            strength = along <= 0 || along < cosCone ? 0.0 : std::pow(along, exponent);
        }
        return l;
    }
};

// The lit picture of the opacity of `in` inside area, one pixel a kernel step; pixel (x, y)
// of the area lies at (x * ux, y * uy) in the light's pixels.
void light(const QImage& in, const QRect& area, const P& p, const PlacedLight& source, double ux, double uy,
           QImage& out)
{
    const int w = area.width(), h = area.height();
    if (w < 2 || h < 2)
        return;  // too small a surface to have a slope
    auto height = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(in.constScanLine(area.top() + y))[area.left() + x]) / 255.0;
    };
    const bool specular = p.kind == P::Kind::SpecularLighting;
    const double colour[3] = {double(p.flood.red()), double(p.flood.green()), double(p.flood.blue())};
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(area.top() + y));
        // Sobel slopes: where a neighbour is missing at the edge, the nearer difference is
        // taken twice as much.
        const int up = std::max(0, y - 1), down = std::min(h - 1, y + 1);
        for (int x = 0; x < w; ++x) {
            const int left = std::max(0, x - 1), right = std::min(w - 1, x + 1);
            double gx = 0, wx = 0, gy = 0, wy = 0;
            for (int r = up; r <= down; ++r) {
                const double weight = r == y ? 2 : 1;
                gx += weight * (height(right, r) - height(left, r));
                wx += weight;
            }
            for (int c = left; c <= right; ++c) {
                const double weight = c == x ? 2 : 1;
                gy += weight * (height(c, down) - height(c, up));
                wy += weight;
            }
            const double fx = (right - left == 2 ? 1.0 : 2.0) / wx, fy = (down - up == 2 ? 1.0 : 2.0) / wy;
            const Vec normal = Vec{-p.surfaceScale * fx * gx, -p.surfaceScale * fy * gy, 1}.unit();
            double strength = 1;
            const Vec l = source.toward(Vec{x * ux, y * uy, p.surfaceScale * height(x, y)}, strength);
            double factor;
            if (specular) {
                const Vec half = (l + Vec{0, 0, 1}).unit();
                const double nh = normal.dot(half);
                factor = half.length() > 0 && nh > 0 ? p.lightConstant * std::pow(nh, p.specularExponent) : 0;
            } else {
                factor = p.lightConstant * normal.dot(l);
            }
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = int(std::clamp(factor * strength * colour[i], 0.0, 255.0) + 0.5);
            // Diffuse light is opaque; specular light is as opaque as its brightest channel.
            const int a = specular ? std::max({c[0], c[1], c[2]}) : 255;
            row[area.left() + x] = qRgba(c[0], c[1], c[2], a);
        }
    }
}

}  // namespace

QImage lighting(const QImage& in, const P& p, const Frame& frame)
{
    QImage out = blank(in.size());
    const QRect b = frame.bounds;
    if (b.isEmpty())
        return out;
    // The light placed on the area's pixels: pixel (x, y) of the area is pixel
    // (b.left() + x, b.top() + y) of the layer.
    const PlacedLight source(p.light, frame.toLayer * QTransform::fromTranslate(-b.left(), -b.top()));
    const QSize steps = frame.steps(p);
    if (steps.isEmpty()) {
        light(in, b, p, source, 1, 1, out);
        return out;
    }
    // With a kernel unit length the slopes are taken over that length: the opacity is
    // scaled to one pixel a step, lit, and scaled back.
    const QImage small = in.copy(b).scaled(steps, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage lit = blank(steps);
    light(small, small.rect(), p, source, double(b.width()) / steps.width(), double(b.height()) / steps.height(), lit);
    QPainter painter(&out);
    painter.drawImage(b, lit.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

}  // namespace host::render::filter
