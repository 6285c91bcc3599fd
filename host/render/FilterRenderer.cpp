/*
 * Runs a filter's primitives in order over pictures the size of the layer and returns the last
 * result. Each primitive reads inputs by name: the source, a named or previous result, or a
 * standard input built on first use. Every result is tagged as linear light or as stored, so an
 * input is converted only when its tag differs from the primitive's, and the final picture is
 * converted back to stored colours. A chained filter then runs on that picture. Helpers here do
 * the blurs, compositing and colour tables, and estimate the chain's region and reach.
 */
#include "host/render/FilterRenderer.h"

#include "host/render/FillPainting.h"
#include "host/render/FilterPrimitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <QPainter>

namespace host::render {

using namespace filter;

namespace {

// One box blur of `size` pixels along rows (vertical: along columns) inside area, its window
// reaching `left` pixels before the pixel and size - 1 - left after it.
void boxBlur(QImage& image, const QRect& area, int size, int left, Qt::Orientation along)
{
    // A window of one pixel or less leaves the picture as it is.
    if (size <= 1)
        return;
    const bool rows = along == Qt::Horizontal;
    const int lines = rows ? area.height() : area.width(), length = rows ? area.width() : area.height();
    std::vector<QRgb> line(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return rows ? reinterpret_cast<QRgb*>(image.scanLine(area.top() + l))[area.left() + i]
                        : reinterpret_cast<QRgb*>(image.scanLine(area.top() + i))[area.left() + l];
        };
        // The line is copied first because the loop below writes each pixel while later windows
        // still need its old value.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        // The sums hold alpha, red, green, blue in that order, matching the qRgba call below.
        // Positions outside the area add nothing, so the area counts as transparent beyond its
        // edge.
        long sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb p = line[size_t(i)];
            sum[0] += sign * long(qAlpha(p));
            sum[1] += sign * long(qRed(p));
            sum[2] += sign * long(qGreen(p));
            sum[3] += sign * long(qBlue(p));
        };
        // Prefills the window with positions -left .. size - left - 2, one short of the first full
        // window.
        for (int i = -left; i < size - left - 1; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            // Each step adds the pixel entering at the far end, writes the mean, then drops the
            // pixel leaving at the near end. Example: size 3, left 1 starts with -1 and 0, adds 1
            // for pixel 0, then drops -1.
            add(i + size - left - 1, 1);
            // Rounds to nearest by adding half the size before the division. The divisor stays the
            // full size at the edges, so edge pixels fade towards transparent.
            const auto mean = [&](long s) { return int((s + size / 2) / size); };
            at(i) = qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), mean(sum[0]));
            add(i - left, -1);
        }
    }
}

// The Gaussian blur as three box blurs, as SVG describes it.
void gaussianBlur(QImage& image, const QRect& area, double deviation, Qt::Orientation along)
{
    if (!(deviation > 0))
        return;
    // Example: deviation 2 gives 2 · 3 · 2.5066 / 4 = 3.76, plus 0.5 and floored, so d = 4.
    const int d = int(std::floor(deviation * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
    if (d <= 1)
        return;
    // An odd d gives three centred boxes. An even d has no centre, so the boxes of d reach one
    // pixel further left (-2 .. 1 for d = 4) and then right (-1 .. 2), and a box of d + 1 is
    // centred, so the shifts cancel.
    if (d % 2) {
        for (int i = 0; i < 3; ++i)
            boxBlur(image, area, d, d / 2, along);
    } else {
        boxBlur(image, area, d, d / 2, along);
        boxBlur(image, area, d, d / 2 - 1, along);
        boxBlur(image, area, d + 1, d / 2, along);
    }
}

// Colour is set to zero and opacity kept, which is still a valid premultiplied pixel.
QImage alphaOf(const QImage& source)
{
    QImage alpha = source.copy();
    for (int y = 0; y < alpha.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            row[x] = qRgba(0, 0, 0, qAlpha(row[x]));
    }
    return alpha;
}

// `top` drawn onto `bottom` by the composition mode.
QImage composed(const QImage& top, const QImage& bottom, QPainter::CompositionMode mode)
{
    // The result starts from a copy of bottom, so the mode decides what stays of bottom where top
    // is drawn.
    QImage result = bottom.copy();
    QPainter p(&result);
    p.setCompositionMode(mode);
    p.drawImage(0, 0, top);
    return result;
}

// Works on premultiplied values in 0 .. 1. Example: k2 = k3 = 0.5 with opacities 255 and 0 gives
// 0.5, stored as 128. Pixels outside bounds stay transparent.
QImage arithmetic(const QImage& a, const QImage& b, const P& f, const QRect& bounds)
{
    QImage result = blank(a.size());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            auto channel = [&](int i1, int i2) {
                const double u = i1 / 255.0, v = i2 / 255.0;
                return std::clamp(f.k1 * u * v + f.k2 * u + f.k3 * v + f.k4, 0.0, 1.0);
            };
            const double alpha = channel(qAlpha(ra[x]), qAlpha(rb[x]));
            auto premultiplied = [&](int i1, int i2) {
                // A colour is capped at the opacity so the pixel stays valid premultiplied.
                return int(std::lround(std::min(channel(i1, i2), alpha) * 255));
            };
            out[x] = qRgba(premultiplied(qRed(ra[x]), qRed(rb[x])), premultiplied(qGreen(ra[x]), qGreen(rb[x])),
                           premultiplied(qBlue(ra[x]), qBlue(rb[x])), int(std::lround(alpha * 255)));
        }
    }
    return result;
}

// Operators other than In, Out, Atop and Xor draw as source over. Arithmetic never reaches here,
// because applyFilter handles it separately.
QPainter::CompositionMode compositionOf(P::Operator op)
{
    switch (op) {
    case P::Operator::In: return QPainter::CompositionMode_SourceIn;
    case P::Operator::Out: return QPainter::CompositionMode_SourceOut;
    case P::Operator::Atop: return QPainter::CompositionMode_SourceAtop;
    case P::Operator::Xor: return QPainter::CompositionMode_Xor;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QPainter::CompositionMode compositionOf(P::BlendMode mode)
{
    switch (mode) {
    case P::BlendMode::Multiply: return QPainter::CompositionMode_Multiply;
    case P::BlendMode::Screen: return QPainter::CompositionMode_Screen;
    case P::BlendMode::Darken: return QPainter::CompositionMode_Darken;
    case P::BlendMode::Lighten: return QPainter::CompositionMode_Lighten;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Converts red, green and blue through the table; alpha is kept.
QColor linearColor(QColor c)
{
    const auto& t = linearFromSrgb();
    return QColor(t[size_t(c.red())], t[size_t(c.green())], t[size_t(c.blue())], c.alpha());
}

// A picture with the colours it holds: linear light or as stored; what lies outside bounds
// is transparent.
struct Result {
    QImage image;
    QRect bounds;
    bool linear = false;
};

}  // namespace

namespace filter {

// Example: bounds 100×50 with a step of 2 pixels along x and 1 along y give 50×50. Each side is at
// least one pixel.
QSize Frame::steps(const FilterPrimitive& p) const
{
    const double ux = stepX(p), uy = stepY(p);
    if (std::abs(ux - 1) < 1e-6 && std::abs(uy - 1) < 1e-6)
        return {};
    const QSize size(std::max(1, int(std::lround(bounds.width() / ux))),
                     std::max(1, int(std::lround(bounds.height() / uy))));
    // The area is computed in 64 bits. Over 4096×4096 pixels the empty size makes callers work at
    // one pixel a pixel.
    return qint64(size.width()) * size.height() > 4096ll * 4096 ? QSize() : size;
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// An empty keep clears every row. Rows inside keep are cleared only left and right of it.
void clipTo(QImage& image, const QRect& keep)
{
    const QRect k = keep.intersected(image.rect());
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (y < k.top() || y > k.bottom() || k.isEmpty()) {
            std::fill(row, row + image.width(), 0);
            continue;
        }
        std::fill(row, row + k.left(), 0);
        std::fill(row + k.right() + 1, row + image.width(), 0);
    }
}

void convertColors(QImage& image, const QRect& area, const std::array<uchar, 256>& table)
{
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) {
            // Fully transparent pixels hold no colour to convert.
            if (qAlpha(row[x]) == 0)
                continue;
            const QRgb p = qUnpremultiply(row[x]);
            row[x] = qPremultiply(qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p)));
        }
    }
}

const std::array<uchar, 256>& linearFromSrgb()
{
    // Built once on the first call, since the table is a function-local static. This is the sRGB
    // decoding curve.
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = uchar(std::lround(255.0 * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4))));
        }
        return t;
    }();
    return table;
}

const std::array<uchar, 256>& srgbFromLinear()
{
    // The inverse: the sRGB encoding curve.
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] =
                uchar(std::lround(255.0 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055)));
        }
        return t;
    }();
    return table;
}

}  // namespace filter

QImage applyFilter(const FilterEffect& filter, const QImage& source, const QTransform& documentToLayer,
                   const QImage& background)
{
    const QSize size = source.size();
    const QRect whole(QPoint(0, 0), size);
    // Rounded outward to whole pixels and kept inside the picture.
    const QRect region = documentToLayer.mapRect(filter.region).toAlignedRect().intersected(whole);
    // Qt applies the left transform first: primitive units go to the document, then to the layer.
    const QTransform primitiveToLayer = filter.primitiveToDocument * documentToLayer;
    const Result graphic{source.convertToFormat(QImage::Format_ARGB32_Premultiplied), region, false};
    // results holds primitives' named outputs. standard caches built-in inputs such as SourceAlpha
    // or FillPaint.
    std::map<QString, Result> results, standard;
    std::optional<Result> last;
    // A paint over the whole picture: a colour, or a gradient or pattern laid out on the
    // object's box.
    auto flat = [&](QColor c, const std::shared_ptr<const FillData>& server = nullptr) {
        QImage image = blank(size);
        if (server) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(documentToLayer);
            QPainterPath all;
            all.addRect(documentToLayer.inverted().mapRect(QRectF(whole)));
            paintFill(painter, all, filter.paintBox.mapRect(QRectF(0, 0, 1, 1)), *server, TileScale::Drawing,
                      &filter.paintBox);
        } else if (c.isValid()) {
            image.fill(c);
        }
        return Result{image, region, false};
    };
    // The input by its name, in the colours it holds.
    auto raw = [&](const QString& name) -> Result {
        // An unnamed input takes the previous result; the first primitive gets the source.
        if (name.isEmpty() && last)
            return *last;
        // SourceGraphic always means the source. Other standard names are shadowed by a
        // primitive's result of the same name, since results is searched first.
        if (name.isEmpty() || name == QLatin1String("SourceGraphic"))
            return graphic;
        if (auto it = results.find(name); it != results.end())
            return it->second;
        if (auto it = standard.find(name); it != standard.end())
            return it->second;
        // The object's opacity, its paints, what lies beneath it, or nothing (a result no
        // primitive gave).
        const bool behind = name.startsWith(QLatin1String("Background")) && background.size() == size;
        const QImage beneath = behind ? background.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
        const Result r = name == QLatin1String("SourceAlpha")    ? Result{alphaOf(graphic.image), region, false}
            : name == QLatin1String("FillPaint")                 ? flat(filter.fillPaint, filter.fillServer)
            : name == QLatin1String("StrokePaint")               ? flat(filter.strokePaint, filter.strokeServer)
            : name == QLatin1String("BackgroundImage") && behind ? Result{beneath, region, false}
            : name == QLatin1String("BackgroundAlpha") && behind ? Result{alphaOf(beneath), region, false}
                                                                 : flat(QColor());
        // Each standard input is built at most once per call.
        standard[name] = r;
        return r;
    };
    // The input in the colours the primitive works on.
    auto input = [&](const QString& name, bool linear) -> QImage {
        const Result r = raw(name);
        if (r.linear == linear)
            return r.image;
        QImage converted = r.image.copy();
        // Only pixels inside the input's bounds are converted; the rest are already transparent.
        convertColors(converted, r.bounds, linear ? linearFromSrgb() : srgbFromLinear());
        return converted;
    };
    for (const P& f : filter.primitives) {
        const Frame frame{documentToLayer.mapRect(f.subregion).toAlignedRect().intersected(whole), primitiveToLayer};
        const bool linear = f.linearRgb;
        QImage out;
        // A primitive's output is tagged in its own colours unless a case below keeps its input's.
        bool outLinear = linear;
        switch (f.kind) {
        case P::Kind::GaussianBlur:
            out = input(f.in, linear).copy();
            // Clipping before the blur keeps pixels outside the subregion out of the sums.
            clipTo(out, frame.bounds);
            // Deviations in primitive units are turned into pixels along each axis.
            gaussianBlur(out, frame.bounds, f.deviationX * frame.scaleX(), Qt::Horizontal);
            gaussianBlur(out, frame.bounds, f.deviationY * frame.scaleY(), Qt::Vertical);
            break;
        case P::Kind::Offset: {
            out = blank(size);
            // Subtracting the mapped origin cancels translation, leaving the offset in pixels.
            const QPointF d = primitiveToLayer.map(QPointF(f.dx, f.dy)) - primitiveToLayer.map(QPointF(0, 0));
            QPainter p(&out);
            p.drawImage(d, input(f.in, linear));
            break;
        }
        case P::Kind::Flood:
            out = blank(size);
            out.fill(linear ? linearColor(f.flood) : f.flood);
            break;
        case P::Kind::Composite:
            out = f.op == P::Operator::Arithmetic
                ? arithmetic(input(f.in, linear), input(f.in2, linear), f, frame.bounds)
                : composed(input(f.in, linear), input(f.in2, linear), compositionOf(f.op));
            break;
        case P::Kind::Merge: {
            out = blank(size);
            QPainter p(&out);
            // Inputs are drawn source over in list order, so later ones lie on top.
            for (const QString& name : f.merged)
                p.drawImage(0, 0, input(name, linear));
            break;
        }
        case P::Kind::Blend: out = composed(input(f.in, linear), input(f.in2, linear), compositionOf(f.mode)); break;
        case P::Kind::ColorMatrix: out = colorMatrix(input(f.in, linear), f, frame.bounds); break;
        case P::Kind::ComponentTransfer: out = componentTransfer(input(f.in, linear), f, frame.bounds); break;
        case P::Kind::ConvolveMatrix: out = convolve(input(f.in, linear), f, frame); break;
        case P::Kind::DiffuseLighting:
        case P::Kind::SpecularLighting: {
            // A copy, so the flood colour can be converted without changing the filter.
            P lit = f;
            if (linear)
                lit.flood = linearColor(f.flood);
            out = lighting(input(f.in, linear), lit, frame);
            break;
        }
        case P::Kind::Turbulence: out = turbulence(size, f, frame); break;
        case P::Kind::Morphology: {
            // Minima and maxima are the same in either colours: the input keeps its own.
            const Result in = raw(f.in);
            out = morphology(in.image, f, frame);
            outLinear = in.linear;
            break;
        }
        // The tile is the input's own bounds, the subregion of whatever produced it.
        case P::Kind::Tile: out = tile(input(f.in, linear), raw(f.in).bounds, frame.bounds); break;
        case P::Kind::DisplacementMap: {
            // The pixels moved keep their colours; the map is read in the primitive's.
            const Result moved = raw(f.in);
            out = displacement(moved.image, input(f.in2, linear), f, frame);
            outLinear = moved.linear;
            break;
        }
        case P::Kind::Image:
            out = image(size, f, frame, documentToLayer);
            outLinear = false;
            break;
        }
        // Every result is clipped to its subregion, so later primitives see transparency beyond
        // it.
        clipTo(out, frame.bounds);
        Result r{std::move(out), frame.bounds, outLinear};
        // A later primitive with the same result name replaces the earlier one.
        if (!f.result.isEmpty())
            results[f.result] = r;
        last = std::move(r);
    }
    // With no primitives the result is transparent.
    QImage result = last ? std::move(last->image) : blank(size);
    if (last && last->linear)
        convertColors(result, last->bounds, srgbFromLinear());
    // The chained filter takes this result as its source.
    return filter.then ? applyFilter(*filter.then, result, documentToLayer, background) : result;
}

QRectF filterRegion(const FilterEffect& filter)
{
    // The union of the regions down the chain.
    return filter.then ? filter.region.united(filterRegion(*filter.then)) : filter.region;
}

// Estimates how far, in device pixels, the filter can spread content: three deviations of blur,
// the offset's length, the morphology radius, half the displacement scale, and the kernel span for
// convolution. These are summed over primitives and the chain. Example: one blur of deviation 2 at
// scale 1 reaches 6.
double filterReach(const FilterEffect& filter, const QTransform& documentToDevice)
{
    const QTransform t = filter.primitiveToDocument * documentToDevice;
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22()), s = std::max(sx, sy);
    double reach = 0;
    for (const P& f : filter.primitives) {
        reach += 3.0 * std::max(f.deviationX * sx, f.deviationY * sy) + std::hypot(f.dx * sx, f.dy * sy)
            + std::max(f.radiusX * sx, f.radiusY * sy) + std::abs(f.scale) * s / 2;
        if (f.kind == P::Kind::ConvolveMatrix)
            reach += std::max(f.orderX, f.orderY) * std::max(1.0, std::max(f.kernelUnitX * sx, f.kernelUnitY * sy));
    }
    if (filter.then)
        reach += filterReach(*filter.then, documentToDevice);
    // Capped at 1024 pixels, however long the chain.
    return std::min(reach, 1024.0);
}

}  // namespace host::render
