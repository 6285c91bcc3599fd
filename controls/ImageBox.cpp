/*
 * Shows one picture, either stretched over the widget or at its own logical size, with an optional
 * light checkerboard under see-through pictures and an optional one-pixel border drawn over it.
 * Each setter stores its value and calls update(), so paintEvent draws from the current state.
 */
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

void ImageBox::setBackdrop(ImageBackdrop backdrop)
{
    m_backdrop = backdrop;
    update();
}

namespace {
// Light squares of 4 pixels, made once.
const QBrush& checkerboard()
{
    // The lambda runs once, on the first call. It builds an 8x8 white tile with grey squares at
    // the top left and bottom right, which the brush repeats.
    static const QBrush brush = [] {
        constexpr int kSquare = 4;
        QPixmap tile(2 * kSquare, 2 * kSquare);
        tile.fill(QColor(0xFF, 0xFF, 0xFF));
        QPainter p(&tile);
        const QColor grey(0xD8, 0xD8, 0xD8);
        p.fillRect(0, 0, kSquare, kSquare, grey);
        p.fillRect(kSquare, kSquare, kSquare, kSquare, grey);
        return QBrush(tile);
    }();
    return brush;
}
}  // namespace

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // The checkerboard covers the whole widget, but only under pictures that have an alpha
        // channel.
        if (m_backdrop == ImageBackdrop::Checkerboard && m_picture.hasAlphaChannel())
            painter.fillRect(rect(), checkerboard());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_stretch)
            painter.drawImage(rect(), m_picture);
        else
            painter.drawImage(QPoint(0, 0), m_picture);
    }
    if (m_borderStyle == 1) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one pixel at the right and bottom so that the one-pixel pen
        // stays inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
