// Primitives that look at each pixel's neighbourhood: the convolution by a kernel and the
// erosion or dilation of the picture.
#include "host/render/FilterPrimitives.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace host::render::filter {

namespace {

// The convolution of the picture inside its rectangle `area` (what lies outside is not
// seen: the edge mode says what is there instead), written into out.
void convolveArea(const QImage& in, const QRect& area, const P& p, QImage& out)
{
    const int w = area.width(), h = area.height();
    auto sample = [&](int x, int y, QRgb& pixel) {
        switch (p.edgeMode) {
        case P::EdgeMode::Duplicate:
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            break;
        case P::EdgeMode::Wrap:
            x = ((x % w) + w) % w;
            y = ((y % h) + h) % h;
            break;
        case P::EdgeMode::None:
            if (x < 0 || y < 0 || x >= w || y >= h) {
                pixel = 0;
                return;
            }
            break;
        }
        pixel = reinterpret_cast<const QRgb*>(in.constScanLine(area.top() + y))[area.left() + x];
    };
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(area.top() + y));
        for (int x = 0; x < w; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int i = 0; i < p.orderY; ++i) {
                for (int j = 0; j < p.orderX; ++j) {
                    // The kernel is turned half round: its last value weighs the first pixel.
                    const double k = p.kernel[size_t((p.orderY - 1 - i) * p.orderX + (p.orderX - 1 - j))];
                    if (k == 0)
                        continue;
                    QRgb s;
                    sample(x - p.targetX + j, y - p.targetY + i, s);
                    if (p.preserveAlpha)
                        s = qUnpremultiply(s);
                    sum[0] += k * qRed(s);
                    sum[1] += k * qGreen(s);
                    sum[2] += k * qBlue(s);
                    sum[3] += k * qAlpha(s);
                }
            }
            const QRgb self = reinterpret_cast<const QRgb*>(in.constScanLine(area.top() + y))[area.left() + x];
            // The bias is weighed by the opacity before it is clamped, as premultiplied
            // colours are.
            const double rawAlpha = p.preserveAlpha ? qAlpha(self) / 255.0 : sum[3] / 255.0 / p.divisor + p.bias;
            const double alpha = std::clamp(rawAlpha, 0.0, 1.0);
            auto channel = [&](double s) {
                const double v = s / 255.0 / p.divisor + p.bias * rawAlpha;
                // Unpremultiplied values are premultiplied again; premultiplied ones stay
                // within the opacity.
                const double c = p.preserveAlpha ? std::clamp(v, 0.0, 1.0) * alpha : std::clamp(v, 0.0, alpha);
                return int(std::lround(c * 255));
            };
            row[area.left() + x] =
                qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), int(std::lround(alpha * 255)));
        }
    }
}

// The part of the picture inside area, scaled to size.
QImage resampled(const QImage& in, const QRect& area, QSize size)
{
    return in.copy(area).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The minimum (erode) or maximum (dilate) of each channel over a window reaching `radius`
// pixels each way along rows (vertical: columns), inside area (transparent beyond it). Each
// line is cut into blocks as long as the window, whose running extremes from either end
// give any window's extreme from two values.
void extremeAlong(QImage& image, const QRect& area, int radius, bool dilate, Qt::Orientation along)
{
    if (radius <= 0)
        return;
    const bool rows = along == Qt::Horizontal;
    const int lines = rows ? area.height() : area.width(), length = rows ? area.width() : area.height();
    radius = std::min(radius, length);
    const int window = 2 * radius + 1, padded = length + 2 * radius;
    const int blocks = (padded + window - 1) / window;
    auto pick = [dilate](uchar a, uchar b) { return dilate ? std::max(a, b) : std::min(a, b); };
    std::vector<uchar> value(size_t(blocks * window)), fromStart(value.size()), fromEnd(value.size());
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return rows ? reinterpret_cast<QRgb*>(image.scanLine(area.top() + l))[area.left() + i]
                        : reinterpret_cast<QRgb*>(image.scanLine(area.top() + i))[area.left() + l];
        };
        std::vector<QRgb> result(size_t(length), 0);
        for (int channel = 0; channel < 4; ++channel) {
            const int shift = channel * 8;
            std::fill(value.begin(), value.end(), uchar(0));
            for (int i = 0; i < length; ++i)
                value[size_t(i + radius)] = uchar(at(i) >> shift);
            for (int b = 0; b < blocks; ++b) {
                const size_t first = size_t(b * window), last = first + size_t(window) - 1;
                fromStart[first] = value[first];
                for (size_t k = first + 1; k <= last; ++k)
                    fromStart[k] = pick(fromStart[k - 1], value[k]);
                fromEnd[last] = value[last];
                for (size_t k = last; k > first; --k)
                    fromEnd[k - 1] = pick(fromEnd[k], value[k - 1]);
            }
            for (int i = 0; i < length; ++i) {
                // The window over padded positions i .. i + 2 * radius.
                const uchar v = pick(fromEnd[size_t(i)], fromStart[size_t(i + window - 1)]);
                result[size_t(i)] |= QRgb(v) << shift;
            }
        }
        for (int i = 0; i < length; ++i)
            at(i) = result[size_t(i)];
    }
}

}  // namespace

QImage convolve(const QImage& in, const P& p, const Frame& frame)
{
    QImage out = blank(in.size());
    const QRect b = frame.bounds;
    if (b.isEmpty())
        return out;
    // With a kernel unit length the kernel steps over that length, not over pixels: the
    // picture is scaled to one pixel a step, convolved and scaled back.
    const QSize steps = frame.steps(p);
    if (steps.isEmpty()) {
        convolveArea(in, b, p, out);
        return out;
    }
    const QImage small = resampled(in, b, steps);
    QImage done = blank(steps);
    convolveArea(small, small.rect(), p, done);
    QPainter painter(&out);
    painter.drawImage(b, done.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

QImage morphology(const QImage& in, const P& p, const Frame& frame)
{
    QImage out = in.copy();
    clipTo(out, frame.bounds);
    // The window reaches every pixel the radius touches.
    const int rx = int(std::ceil(std::min(p.radiusX * frame.scaleX(), 4096.0) - 1e-9));
    const int ry = int(std::ceil(std::min(p.radiusY * frame.scaleY(), 4096.0) - 1e-9));
    if (p.radiusX <= 0 || p.radiusY <= 0)
        return out;  // no window: the input as it is
    extremeAlong(out, frame.bounds, rx, p.dilate, Qt::Horizontal);
    extremeAlong(out, frame.bounds, ry, p.dilate, Qt::Vertical);
    return out;
}

}  // namespace host::render::filter
