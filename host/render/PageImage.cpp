#include "host/render/PageImage.h"

#include "host/model/DocumentModel.h"
#include "host/render/FillRenderer.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace host::render {

namespace {

QRectF pageOf(const DocumentModel& document)
{
    if (!document.page().isEmpty())
        return document.page();
    QRectF all;
    for (const auto& s : document.shapes())
        all = all.isNull() ? s->bounds().normalized() : all.united(s->bounds().normalized());
    return all;
}

}  // namespace

QImage renderPage(const DocumentModel& document, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QRectF page = pageOf(document);
    if (page.isEmpty())
        return image;
    // The objects are drawn on nothing and then laid on the white page: what a filter takes
    // from beneath its object is what the objects before it drew, not the paper.
    QImage drawing(size, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    // One scale for both directions, as the picture's size is the page's rounded to pixels.
    const double scale = std::min(size.width() / page.width(), size.height() / page.height());
    painter.scale(scale, scale);
    painter.translate(-page.topLeft());
    for (const auto& s : document.shapes())
        paintShape(painter, *s);
    painter.end();
    QPainter(&image).drawImage(0, 0, drawing);
    return image;
}

}  // namespace host::render
