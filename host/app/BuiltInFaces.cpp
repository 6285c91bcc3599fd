/*
 * Supplies captions and icons for the few built-in controls the program draws itself, plus local
 * titles for the standard bar names. Each icon is painted from vector shapes into one pixmap per
 * device pixel ratio, and the pixmaps are gathered into a QIcon. An identifier with no face here
 * gets an empty caption and a null icon.
 */
#include "host/app/BuiltInFaces.h"

#include "common/word/Word.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace desktop {

QString builtInCaption(int id)
{
    switch (id) {
    case word::control::FillColor: return QStringLiteral("Barva výplně");
    case word::control::FillEffects: return QStringLiteral("Vzhled výplně...");
    case word::dialog::FormatDrawingObject: return QStringLiteral("Formát objektu...");
    default: return {};
    }
}

namespace {

// Draws face id in logical 16 × 16 pixels onto p; false when id has no face of ours.
bool drawFace(QPainter& p, int id)
{
    // Antialiasing smooths the fractional coordinates used by the shapes below.
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case word::control::FillColor:
        // A tilted bucket over a colour bar.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(8, 1.5), QPointF(13, 6), QPointF(8, 10.5)}));
        // A colour bar along the bottom, from y 12 to 15.5.
        p.fillRect(QRectF(1, 12, 14, 3.5), QColor(0xE0, 0x20, 0x20));
        return true;
    case word::control::FillEffects: {
        // The gradient runs diagonally across the whole 16-unit face.
        QLinearGradient g(0, 0, 16, 16);
        g.setColorAt(0, QColor(0x20, 0x40, 0xC0));
        g.setColorAt(1, QColor(0xF0, 0xE0, 0x40));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(g);
        // The half-unit offset centres the 1-pixel outline on pixel rows at a ratio of 1.
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        return true;
    }
    case word::dialog::FormatDrawingObject:
        p.setPen(QPen(QColor(0x20, 0x20, 0x80), 2));
        p.setBrush(QColor(0x90, 0xC0, 0xF0));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        return true;
    default: return false;
    }
}

}  // namespace

QList<qreal> faceRatios()
{
    // Ratios 1, 1.5 and 2 are always drawn. The application's ratio is added when it differs: 1.25
    // gives four pixmaps. Without an application only three are drawn.
    QList<qreal> ratios{1.0, 1.5, 2.0};
    if (qGuiApp && !ratios.contains(qGuiApp->devicePixelRatio()))
        ratios.append(qGuiApp->devicePixelRatio());
    return ratios;
}

QIcon builtInFace(int id)
{
    // Drawn from vectors once for each screen ratio: sharp at 1×, 1.5× and 2×.
    QIcon icon;
    for (const qreal ratio : faceRatios()) {
        // The size is rounded up. At 1.5 the pixmap is 24 × 24 and at 1.25 it is 20 × 20, while
        // drawing still uses 16 × 16 logical units.
        QPixmap pixmap(QSize(qCeil(16 * ratio), qCeil(16 * ratio)));
        // Setting the ratio makes the painter work in logical units, so drawFace needs no scaling.
        pixmap.setDevicePixelRatio(ratio);
        // A new QPixmap has undefined contents, so it is cleared to transparent first.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // An unknown id already fails on the first pixmap, which gives a null icon.
        if (!drawFace(p, id))
            return {};
        // Painting must end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString barTitle(const QString& name)
{
    if (name == QLatin1String("Standard"))
        return QStringLiteral("Standardní");
    if (name == QLatin1String("Formatting"))
        return QStringLiteral("Formát");
    if (name == QLatin1String("Drawing"))
        return QStringLiteral("Kreslení");
    // Names without a local title are returned unchanged.
    return name;
}

}  // namespace desktop
