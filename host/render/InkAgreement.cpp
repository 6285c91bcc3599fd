/*
 * Composes both pictures on white over their common size. It then counts the ink pixels, those not
 * within tolerance of white in either picture, and how many of them differ by at most the
 * tolerance in every channel.
 */
#include "host/render/InkAgreement.h"

#include <algorithm>
#include <cstdlib>
#include <QPainter>

namespace host::render {
namespace {

QImage onWhite(const QImage& image, QSize size)
{
    // Transparent areas read as white once painted onto this opaque white image, and anything
    // beyond size is cut off.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

bool white(QRgb p, int tolerance)
{
    // With tolerance 12, a red of 243 still counts as white, while 242 does not.
    return 255 - qRed(p) <= tolerance && 255 - qGreen(p) <= tolerance && 255 - qBlue(p) <= tolerance;
}

}  // namespace

InkAgreement inkAgreement(const QImage& a, const QImage& b, int tolerance)
{
    const QSize size(std::min(a.width(), b.width()), std::min(a.height(), b.height()));
    const QImage x = onWhite(a, size), y = onWhite(b, size);
    qint64 ink = 0, agree = 0;
    for (int row = 0; row < size.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < size.width(); ++col) {
            if (white(p[col], tolerance) && white(q[col], tolerance))
                continue;
            ++ink;
            // The largest channel gap decides: a gap of (10, 0, 13) fails a tolerance of 12.
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            agree += d <= tolerance;
        }
    }
    return {ink ? double(agree) / double(ink) : 1.0, ink};
}

}  // namespace host::render
