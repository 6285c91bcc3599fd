/*
 * Draws a filled horizontal or vertical bar placed in its parent's coordinates, in a colour passed
 * through TranslateColor at every paint. It lets mouse events pass through and never takes the
 * focus.
 */
#include "controls/LineControl.h"

#include "controls/SystemColor.h"

#include <algorithm>
#include <QPainter>

LineControl::LineControl(const QString& name, uint32_t color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::setLine(int x1, int y1, int x2, int y2, int width)
{
    // Equal x values make a vertical bar width pixels wide; anything else makes a horizontal bar
    // at y1. The length counts both ends, so (10,5)-(10,20) gives geometry (10, 5, width, 16).
    if (x1 == x2)
        setGeometry(x1, std::min(y1, y2), width, std::abs(y2 - y1) + 1);
    else
        setGeometry(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, width);
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), TranslateColor(m_color, palette()));
}
