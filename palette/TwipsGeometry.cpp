/*
 * Keeps each widget's twips rectangle in a dynamic property and sets its pixel geometry from it.
 * The single-value setters read the stored rectangle, change one value and write it back through
 * apply. Once a widget has been placed, its values are never recomputed from rounded pixels.
 */
#include "palette/TwipsGeometry.h"

#include "common/services/System.h"

#include <QVariant>
#include <QWidget>

namespace {
const char* const kProperty = "twipsRect";

void apply(QWidget* w, const QRectF& r)
{
    // The property is stored before the pixel geometry is set, so Twips reads back exactly what
    // was given rather than values rounded to pixels.
    w->setProperty(kProperty, r);
    w->setGeometry(TwipsToPixels(r.left()), TwipsToPixels(r.top()), TwipsToPixels(r.width()),
                   TwipsToPixels(r.height()));
}
}  // namespace

QRectF Twips(const QWidget* w)
{
    const QVariant stored = w->property(kProperty);
    if (stored.isValid())
        return stored.toRectF();
    const QRect g = w->geometry();
    return QRectF(PixelsToTwips(g.left()), PixelsToTwips(g.top()), PixelsToTwips(g.width()), PixelsToTwips(g.height()));
}

void SetTwips(QWidget* w, double left, double top, double width, double height)
{
    apply(w, QRectF(left, top, width, height));
}

void SetTwipsLeft(QWidget* w, double left)
{
    QRectF r = Twips(w);
    r.moveLeft(left);
    apply(w, r);
}

void SetTwipsTop(QWidget* w, double top)
{
    QRectF r = Twips(w);
    r.moveTop(top);
    apply(w, r);
}

void SetTwipsWidth(QWidget* w, double width)
{
    QRectF r = Twips(w);
    r.setWidth(width);
    apply(w, r);
}

void SetTwipsHeight(QWidget* w, double height)
{
    QRectF r = Twips(w);
    r.setHeight(height);
    apply(w, r);
}

// Containers placed in twips have no border: their inner size is the size they were given.
double InnerTwipsWidth(const QWidget* w)
{
    // A widget never placed in twips has only its pixel size, so that is converted instead.
    return w->property(kProperty).isValid() ? Twips(w).width() : PixelsToTwips(w->width());
}

double InnerTwipsHeight(const QWidget* w)
{
    return w->property(kProperty).isValid() ? Twips(w).height() : PixelsToTwips(w->height());
}
