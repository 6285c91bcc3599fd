/*
 * A tool button whose icon is a swatch of an object-model colour; clicking it opens the standard
 * colour dialog and stores the chosen colour.
 */
#include "host/app/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace desktop {

// Red sits in the low byte, green in the next and blue in the third, so 0x0000FF is pure red. The
// top byte is ignored.
QColor toQColor(int32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int32_t toRgb(const QColor& c)
{
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

ColorButton::ColorButton(const QString& objectName, QWidget* parent) : QToolButton(parent)
{
    setObjectName(objectName);
    setIconSize(QSize(40, 14));
    connect(this, &QToolButton::clicked, this, &ColorButton::choose);
    setRgb(0);
}

// The swatch is redrawn on every call, but colorChanged fires only for a new value. The
// constructor's setRgb(0) therefore emits nothing.
void ColorButton::setRgb(int32_t rgb)
{
    const bool changed = rgb != m_rgb;
    m_rgb = rgb;
    QPixmap swatch(iconSize());
    swatch.fill(toQColor(rgb));
    QPainter(&swatch).drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    setIcon(QIcon(swatch));
    if (changed)
        emit colorChanged(rgb);
}

void ColorButton::choose()
{
    const QColor c = QColorDialog::getColor(toQColor(m_rgb), this, QStringLiteral("Barva"));
    // A cancelled dialog returns an invalid colour, which leaves the button unchanged.
    if (c.isValid())
        setRgb(toRgb(c));
}

}  // namespace desktop
