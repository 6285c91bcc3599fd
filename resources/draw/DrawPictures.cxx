// Draws the pictures of resources/ (our own drawing). Build and run from resources/:
//   g++ -std=c++20 -fPIC draw/DrawPictures.cxx $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw-pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw-pictures .
// The pictures are drawn at twice their on-screen size; the controls stretch them.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A right-pointing block arrow: a shaft and a triangular head, within w x h.
QPainterPath blockArrow(double w, double h)
{
    const double m = 3;                 // margin for the outline
    const double headStart = w * 0.55;  // where the head begins
    const double shaftTop = h * 0.32, shaftBottom = h * 0.68;
    QPainterPath path;
    path.moveTo(m, shaftTop);
    path.lineTo(headStart, shaftTop);
    path.lineTo(headStart, m);
    path.lineTo(w - m, h / 2);
    path.lineTo(headStart, h - m);
    path.lineTo(headStart, shaftBottom);
    path.lineTo(m, shaftBottom);
    path.closeSubpath();
    return path;
}

QImage arrow(const QBrush& fill, const QColor& outline)
{
    QImage image = canvas(66, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outline, 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPath(blockArrow(image.width(), image.height()));
    return image;
}

QImage focusArrow()
{
    QLinearGradient gradient(0, 0, 66, 0);
    gradient.setColorAt(0, QColor(51, 51, 153));
    gradient.setColorAt(1, QColor(51, 102, 255));
    return arrow(gradient, QColor(0, 0, 128));
}

QImage grip()
{
    QImage image = canvas(18, 96);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, image.width(), 0);
    gradient.setColorAt(0, QColor(0, 0, 103));
    gradient.setColorAt(1, QColor(0, 0, 255));
    p.fillRect(image.rect(), gradient);
    // Three ridges to show where to take hold.
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    for (int y : {38, 48, 58})
        p.drawLine(5, y, image.width() - 5, y);
    return image;
}

// Overlapping drawing objects, some recoloured: the product in one picture.
void shapes(QPainter& p, double s)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5 * s));
    p.setBrush(QColor(230, 80, 60));
    p.drawRect(QRectF(4 * s, 6 * s, 14 * s, 14 * s));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QRectF(12 * s, 3 * s, 15 * s, 15 * s));
    QLinearGradient g(0, 14 * s, 0, 30 * s);
    g.setColorAt(0, QColor(60, 120, 230));
    g.setColorAt(1, QColor(20, 40, 140));
    p.setBrush(g);
    QPainterPath tri;
    tri.moveTo(8 * s, 29 * s);
    tri.lineTo(19 * s, 13 * s);
    tri.lineTo(29 * s, 29 * s);
    tri.closeSubpath();
    p.drawPath(tri);
}

QImage icon()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    shapes(p, 2);
    return image;
}

QImage logo()
{
    QImage image = canvas(240, 240);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient back(120, 120, 118);
    back.setColorAt(0, QColor(255, 255, 255));
    back.setColorAt(1, QColor(200, 215, 245));
    p.setPen(QPen(QColor(51, 51, 153), 4));
    p.setBrush(back);
    p.drawEllipse(QRectF(4, 4, 232, 232));
    // The same shapes twice: as they were (faded) and recoloured, with the arrow between.
    p.save();
    p.translate(12, 88);
    p.setOpacity(0.45);
    shapes(p, 2.0);
    p.restore();
    p.save();
    p.translate(162, 88);
    shapes(p, 2.0);
    p.restore();
    p.save();
    p.translate(78, 96);
    QLinearGradient gradient(0, 0, 66, 0);
    gradient.setColorAt(0, QColor(51, 51, 153));
    gradient.setColorAt(1, QColor(51, 102, 255));
    p.setPen(QPen(QColor(0, 0, 128), 2.5));
    p.setBrush(gradient);
    p.drawPath(blockArrow(84, 50));
    p.restore();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = arrow(Qt::white, Qt::black).save(dir + QStringLiteral("/Arrow.png"));
    ok &= focusArrow().save(dir + QStringLiteral("/ArrowFocus.png"));
    ok &= grip().save(dir + QStringLiteral("/Grip.png"));
    ok &= icon().save(dir + QStringLiteral("/Icon.png"));
    ok &= logo().save(dir + QStringLiteral("/Logo.png"));
    return ok ? 0 : 1;
}
