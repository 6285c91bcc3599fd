#pragma once
// How far two pictures of one drawing agree where there is ink: of the pixels that are not
// white in either picture (both on white), the share whose colour channels all differ by at
// most 12/255. The one measure the corpus checks print and the tests that hold our renderer
// against another one use.
#include <algorithm>
#include <cstdlib>
#include <QImage>
#include <QPainter>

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

// b is scaled to a's size. marks, when given, gets a map of disagreeing pixels (red).
inline InkAgreement inkAgreement(const QImage& a, const QImage& b, QImage* marks = nullptr)
{
    const QImage x = onWhite(a, a.size()), y = onWhite(b, a.size());
    if (marks) {
        *marks = QImage(a.size(), QImage::Format_RGB32);
        marks->fill(Qt::white);
    }
    InkAgreement r;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb u = p[col] | 0xFF000000u, v = q[col] | 0xFF000000u;
            if (u == 0xFFFFFFFFu && v == 0xFFFFFFFFu)
                continue;
            ++r.ink;
            const int d =
                std::max({std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v))});
            if (d <= 12)
                ++r.agree;
            else if (marks)
                marks->setPixel(col, row, qRgb(220, 0, 0));
        }
    }
    return r;
}

}  // namespace tinto_check
