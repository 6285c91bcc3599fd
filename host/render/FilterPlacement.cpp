// Primitives that move or bring pixels: tiles, displacement by a map, pictures and objects.
#include "host/render/FilterPrimitives.h"

#include "host/model/ShapeNode.h"
#include "host/render/FillRenderer.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace host::render::filter {

namespace {

// The premultiplied pixel at a point between pixel centres, mixed from the four around it
// (transparent beyond the picture).
QRgb bilinear(const QImage& image, double x, double y)
{
    // Pixel centres lie at half-integers, so x0 is the pixel whose centre lies at or left of the
    // point. Example: x = 3.75 gives fx = 3.25, so pixel 3 weighs 0.75 and pixel 4 weighs 0.25.
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    double sum[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int px = x0 + dx, py = y0 + dy;
            // Neighbours outside the picture are skipped with their weight, so samples fade
            // towards transparent at the edge.
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
                continue;
            const double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const QRgb s = reinterpret_cast<const QRgb*>(image.constScanLine(py))[px];
            sum[0] += w * qRed(s);
            sum[1] += w * qGreen(s);
            sum[2] += w * qBlue(s);
            sum[3] += w * qAlpha(s);
        }
    }
    // Rounds half up and keeps each level within 0 .. 255.
    auto level = [](double v) { return std::clamp(int(v + 0.5), 0, 255); };
    return qRgba(level(sum[0]), level(sum[1]), level(sum[2]), level(sum[3]));
}

// Channels 0 to 2 are red, green and blue; any other number reads alpha.
int channelOf(QRgb p, int channel)
{
    switch (channel) {
    case 0: return qRed(p);
    case 1: return qGreen(p);
    case 2: return qBlue(p);
    default: return qAlpha(p);
    }
}

}  // namespace

QImage tile(const QImage& in, const QRect& tileArea, const QRect& bounds)
{
    QImage out = blank(in.size());
    // The tile is cut to the picture; if nothing remains, the result is all transparent.
    const QRect t = tileArea.intersected(in.rect());
    if (t.isEmpty())
        return out;
    const QRect b = bounds.intersected(in.rect());
    for (int y = b.top(); y <= b.bottom(); ++y) {
        // The positive remainder wraps rows above the tile too. Example: top 10, height 4, y = 7
        // gives -3 % 4 = -3, then +4 and %4 give 1, so row 11.
        const int sy = t.top() + (((y - t.top()) % t.height()) + t.height()) % t.height();
        const QRgb* from = reinterpret_cast<const QRgb*>(in.constScanLine(sy));
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x)
            row[x] = from[t.left() + (((x - t.left()) % t.width()) + t.width()) % t.width()];
    }
    return out;
}

QImage displacement(const QImage& in, const QImage& map, const P& p, const Frame& frame)
{
    QImage out = blank(in.size());
    const QRect b = frame.bounds.intersected(in.rect());
    // The scale along each axis in pixels.
    const QPointF s = frame.toLayer.map(QPointF(p.scale, p.scale)) - frame.toLayer.map(QPointF(0, 0));
    for (int y = b.top(); y <= b.bottom(); ++y) {
        const QRgb* m = reinterpret_cast<const QRgb*>(map.constScanLine(y));
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x) {
            // The map's colours count unpremultiplied.
            const QRgb d = qUnpremultiply(m[x]);
            // A channel of 255 moves by half the scale, 0 by minus half, and about 128 by almost
            // nothing.
            const double dx = s.x() * (channelOf(d, p.xChannel) / 255.0 - 0.5);
            const double dy = s.y() * (channelOf(d, p.yChannel) / 255.0 - 0.5);
            // The 0.5 aims at the pixel's centre, so no displacement reads the pixel itself
            // exactly.
            row[x] = bilinear(in, x + 0.5 + dx, y + 0.5 + dy);
        }
    }
    return out;
}

QImage image(QSize size, const P& p, const Frame& frame, const QTransform& documentToLayer)
{
    QImage out = blank(size);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Both the picture and the objects are cut to the subregion.
    painter.setClipRect(frame.bounds);
    if (p.picture) {
        const QTransform& t = frame.toLayer;
        const QRectF target = t.mapRect(p.imageRect);
        const QSizeF ratio(target.width() / p.picture->width(), target.height() / p.picture->height());
        // Averaging down is used only without rotation or shear, and when both sides shrink below
        // half.
        if (t.m12() == 0 && t.m21() == 0 && ratio.width() < 0.5 && ratio.height() < 0.5) {
            // Much smaller: the picture is first averaged down to about twice the size it
            // is drawn at, so that each pixel shows what it covers rather than a sample.
            const QSize half(int(std::ceil(target.width() * 2)), int(std::ceil(target.height() * 2)));
            const QImage smaller = p.picture->convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       .scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(target, smaller);
        } else {
            painter.setTransform(t);
            painter.drawImage(p.imageRect, *p.picture);
        }
    }
    // Objects are drawn in document units after the picture, so they lie over it.
    painter.setTransform(documentToLayer);
    for (const auto& shape : p.content)
        paintShape(painter, *shape);
    return out;
}

}  // namespace host::render::filter
