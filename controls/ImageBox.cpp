#include "controls/ImageBox.h"

#include <QPainter>

ImageBox::ImageBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::setPicture(const ::Picture& picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull())
        resize(picture.size() / picture.devicePixelRatio());
    update();
}

void ImageBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void ImageBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_stretch)
            painter.drawImage(rect(), m_picture);
        else
            painter.drawImage(QPoint(0, 0), m_picture);
    }
    if (m_borderStyle == 1) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
