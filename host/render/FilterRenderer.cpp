#include "host/render/FilterRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <QPainter>

namespace host::render {

namespace {

using P = FilterPrimitive;

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// One box blur of `size` pixels along rows (vertical: along columns), its window reaching
// `left` pixels before the pixel and size - 1 - left after it.
void boxBlur(QImage& image, int size, int left, Qt::Orientation along)
{
    if (size <= 1)
        return;
    const int w = image.width(), h = image.height();
    const int lines = along == Qt::Horizontal ? h : w, length = along == Qt::Horizontal ? w : h;
    std::vector<QRgb> line(size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return along == Qt::Horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                                           : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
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
        for (int i = -left; i < size - left - 1; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + size - left - 1, 1);
            const auto mean = [&](long s) { return int((s + size / 2) / size); };
            at(i) = qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), mean(sum[0]));
            add(i - left, -1);
        }
    }
}

// The Gaussian blur as three box blurs, as SVG describes it.
void gaussianBlur(QImage& image, double deviation, Qt::Orientation along)
{
    if (!(deviation > 0))
        return;
    const int d = int(std::floor(deviation * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
    if (d <= 1)
        return;
    if (d % 2) {
        for (int i = 0; i < 3; ++i)
            boxBlur(image, d, d / 2, along);
    } else {
        boxBlur(image, d, d / 2, along);
        boxBlur(image, d, d / 2 - 1, along);
        boxBlur(image, d + 1, d / 2, along);
    }
}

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
    QImage result = bottom.copy();
    QPainter p(&result);
    p.setCompositionMode(mode);
    p.drawImage(0, 0, top);
    return result;
}

QImage arithmetic(const QImage& a, const QImage& b, const P& f)
{
    QImage result = blank(a.size());
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            auto channel = [&](int i1, int i2) {
                const double u = i1 / 255.0, v = i2 / 255.0;
                return std::clamp(f.k1 * u * v + f.k2 * u + f.k3 * v + f.k4, 0.0, 1.0);
            };
            const double alpha = channel(qAlpha(ra[x]), qAlpha(rb[x]));
            auto premultiplied = [&](int i1, int i2) {
                return int(std::lround(std::min(channel(i1, i2), alpha) * 255));
            };
            out[x] = qRgba(premultiplied(qRed(ra[x]), qRed(rb[x])), premultiplied(qGreen(ra[x]), qGreen(rb[x])),
                           premultiplied(qBlue(ra[x]), qBlue(rb[x])), int(std::lround(alpha * 255)));
        }
    }
    return result;
}

// The colour matrix's 4 by 5 rows for the primitive.
std::vector<double> matrixOf(const P& f)
{
    switch (f.matrix) {
    case P::Matrix::Saturate: {
        const double s = f.values[0];
        return {0.213 + 0.787 * s,
                0.715 - 0.715 * s,
                0.072 - 0.072 * s,
                0,
                0,
                0.213 - 0.213 * s,
                0.715 + 0.285 * s,
                0.072 - 0.072 * s,
                0,
                0,
                0.213 - 0.213 * s,
                0.715 - 0.715 * s,
                0.072 + 0.928 * s,
                0,
                0,
                0,
                0,
                0,
                1,
                0};
    }
    case P::Matrix::HueRotate: {
        const double a = f.values[0] * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        return {0.213 + c * 0.787 - s * 0.213,
                0.715 - c * 0.715 - s * 0.715,
                0.072 - c * 0.072 + s * 0.928,
                0,
                0,
                0.213 - c * 0.213 + s * 0.143,
                0.715 + c * 0.285 + s * 0.140,
                0.072 - c * 0.072 - s * 0.283,
                0,
                0,
                0.213 - c * 0.213 - s * 0.787,
                0.715 - c * 0.715 + s * 0.715,
                0.072 + c * 0.928 + s * 0.072,
                0,
                0,
                0,
                0,
                0,
                1,
                0};
    }
    case P::Matrix::LuminanceToAlpha:
        return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2125, 0.7154, 0.0721, 0, 0};
    default: return f.values;
    }
}

QImage colorMatrix(const QImage& source, const P& f)
{
    const std::vector<double> m = matrixOf(f);
    QImage result = source.copy();
    for (int y = 0; y < result.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = qUnpremultiply(row[x]);
            const double in[4] = {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, qAlpha(p) / 255.0};
            int out[4];
            for (int r = 0; r < 4; ++r) {
                const size_t k = size_t(r) * 5;  // the matrix row of this channel
                const double v = m[k] * in[0] + m[k + 1] * in[1] + m[k + 2] * in[2] + m[k + 3] * in[3] + m[k + 4];
                out[r] = int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            row[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
    return result;
}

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

// Every pixel's colour through a table of 256 levels, its opacity kept.
void convertColors(QImage& image, const std::array<uchar, 256>& table)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            const QRgb p = qUnpremultiply(row[x]);
            row[x] = qPremultiply(qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p)));
        }
    }
}

const std::array<uchar, 256>& linearFromSrgb()
{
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

QColor linearColor(QColor c)
{
    const auto& t = linearFromSrgb();
    return QColor(t[size_t(c.red())], t[size_t(c.green())], t[size_t(c.blue())], c.alpha());
}

}  // namespace

QImage applyFilter(const FilterEffect& filter, const QImage& source, double pixelsPerPointX, double pixelsPerPointY)
{
    const bool linear = filter.space == FilterEffect::ColorSpace::LinearRgb;
    QImage graphic = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (linear)
        convertColors(graphic, linearFromSrgb());
    std::map<QString, QImage> results;
    QImage last = graphic, alpha;
    auto input = [&](const QString& name) -> QImage {
        if (name.isEmpty())
            return last;
        if (name == QLatin1String("SourceGraphic"))
            return graphic;
        if (name == QLatin1String("SourceAlpha")) {
            if (alpha.isNull())
                alpha = alphaOf(graphic);
            return alpha;
        }
        if (auto it = results.find(name); it != results.end())
            return it->second;
        return blank(graphic.size());  // the background and paint inputs are not drawn
    };
    for (const P& f : filter.primitives) {
        QImage out;
        switch (f.kind) {
        case P::Kind::GaussianBlur:
            out = input(f.in).copy();
            gaussianBlur(out, f.deviationX * pixelsPerPointX, Qt::Horizontal);
            gaussianBlur(out, f.deviationY * pixelsPerPointY, Qt::Vertical);
            break;
        case P::Kind::Offset: {
            out = blank(graphic.size());
            QPainter p(&out);
            p.drawImage(QPointF(f.dx * pixelsPerPointX, f.dy * pixelsPerPointY), input(f.in));
            break;
        }
        case P::Kind::Flood:
            out = blank(graphic.size());
            out.fill(linear ? linearColor(f.flood) : f.flood);
            break;
        case P::Kind::Composite:
            out = f.op == P::Operator::Arithmetic ? arithmetic(input(f.in), input(f.in2), f)
                                                  : composed(input(f.in), input(f.in2), compositionOf(f.op));
            break;
        case P::Kind::Merge: {
            out = blank(graphic.size());
            QPainter p(&out);
            for (const QString& name : f.merged)
                p.drawImage(0, 0, input(name));
            break;
        }
        case P::Kind::Blend: out = composed(input(f.in), input(f.in2), compositionOf(f.mode)); break;
        case P::Kind::ColorMatrix: out = colorMatrix(input(f.in), f); break;
        }
        if (!f.result.isEmpty())
            results[f.result] = out;
        last = std::move(out);
    }
    if (linear)
        convertColors(last, srgbFromLinear());
    return last;
}

}  // namespace host::render
