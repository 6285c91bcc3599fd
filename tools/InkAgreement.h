#pragma once
// How far two pictures of one drawing agree where there is ink: of the pixels that are not
// white in either picture (both on white), the share whose colour channels all differ by at
// most 12/255. The measure the corpus checks print and the tests that hold our renderer
// against another one use. inkAgreementAsSeen is its looser twin, which the metafile corpus
// check prints beside it, for renderers that place edges differently by a fraction of a
// pixel: the same pixels count, but their colours are compared after both pictures are
// blurred, much as an eye sees them at a normal distance.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QImage>
#include <QPainter>
#include <vector>

namespace tinto_check {

struct InkAgreement {
    qint64 ink = 0;  // pixels not white in either picture
    qint64 agree = 0;  // of those, pixels within the tolerance
    double share() const { return ink ? double(agree) / double(ink) : 1.0; }
};

// The picture over white, as RGB.
inline QImage onWhite(const QImage& image, QSize size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

// An RGB32 picture blurred by a Gaussian of the given standard deviation in pixels, in two
// passes (rows, then columns); beyond its edges the picture repeats its edge pixels.
inline QImage gaussianBlurred(const QImage& rgb, double sigma)
{
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = float(std::exp(-i * i / (2 * sigma * sigma)));
    for (float& k : kernel)
        k /= sum;
    const int w = rgb.width(), h = rgb.height();
    std::vector<float> plane(size_t(w) * h * 3), pass(plane.size());
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float* px = &plane[(size_t(y) * w + x) * 3];
            px[0] = float(qRed(line[x])), px[1] = float(qGreen(line[x])), px[2] = float(qBlue(line[x]));
        }
    }
    // One pass along rows (dx 1) or columns (dy 1), from `in` into `out`.
    const auto blur = [&](const std::vector<float>& in, std::vector<float>& out, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float acc[3] = {0, 0, 0};
                for (int i = -radius; i <= radius; ++i) {
                    const int sx = std::clamp(x + i * dx, 0, w - 1), sy = std::clamp(y + i * dy, 0, h - 1);
                    const float* px = &in[(size_t(sy) * w + sx) * 3];
                    for (int c = 0; c < 3; ++c)
                        acc[c] += kernel[i + radius] * px[c];
                }
                std::copy(acc, acc + 3, &out[(size_t(y) * w + x) * 3]);
            }
    };
    blur(plane, pass, 1, 0);
    blur(pass, plane, 0, 1);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float* px = &plane[(size_t(y) * w + x) * 3];
            line[x] = qRgb(int(std::lround(px[0])), int(std::lround(px[1])), int(std::lround(px[2])));
        }
    }
    return out;
}

namespace detail {

// Ink is where x or y is not white; there the colours of xs and ys are compared.
inline InkAgreement agreement(const QImage& x, const QImage& y, const QImage& xs, const QImage& ys, int tolerance,
                              QImage* marks)
{
    if (marks) {
        *marks = QImage(x.size(), QImage::Format_RGB32);
        marks->fill(Qt::white);
    }
    InkAgreement r;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        const QRgb* ps = reinterpret_cast<const QRgb*>(xs.constScanLine(row));
        const QRgb* qs = reinterpret_cast<const QRgb*>(ys.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if ((p[col] | 0xFF000000u) == 0xFFFFFFFFu && (q[col] | 0xFF000000u) == 0xFFFFFFFFu)
                continue;
            ++r.ink;
            const QRgb u = ps[col], v = qs[col];
            const int d =
                std::max({std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v))});
            if (d <= tolerance)
                ++r.agree;
            else if (marks)
                marks->setPixel(col, row, qRgb(220, 0, 0));
        }
    }
    return r;
}

}  // namespace detail

// b is scaled to a's size. marks, when given, gets a map of disagreeing pixels (red).
inline InkAgreement inkAgreement(const QImage& a, const QImage& b, QImage* marks = nullptr)
{
    const QImage x = onWhite(a, a.size()), y = onWhite(b, a.size());
    return detail::agreement(x, y, x, y, 12, marks);
}

// As inkAgreement, but the colours are compared after both pictures are blurred by a Gaussian
// of 1.5 pixels, and agree within 24/255: a hairline drawn half a pixel aside, or an edge
// antialiased another way, still agrees; a missing or wrongly coloured shape does not.
inline InkAgreement inkAgreementAsSeen(const QImage& a, const QImage& b, QImage* marks = nullptr)
{
    const QImage x = onWhite(a, a.size()), y = onWhite(b, a.size());
    return detail::agreement(x, y, gaussianBlurred(x, 1.5), gaussianBlurred(y, 1.5), 24, marks);
}

}  // namespace tinto_check
