#include "host/render/FillRenderer.h"

#include "host/model/ShapeNode.h"
#include "host/render/DrawnClip.h"
#include "host/render/FilterRenderer.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace host::render {

namespace {

using namespace word;

// Filters work on pictures of at most this many pixels.
constexpr qint64 kMaxFilterPixels = 4096ll * 4096;

void paintContent(QPainter& painter, const ShapeNode& shape);

// A stroke painted by a fill (a paint server's gradient or pattern): the area the line covers
// around the outline, filled as a shape's fill is, laid out in the look's box.
void paintStrokeArea(QPainter& painter, const QPainterPath& outline, const ShapeLook& look)
{
    QPen pen = linePen(*look.strokeShape, painter.worldTransform());
    if (look.dashOffset != 0.0 && !look.strokeShape->dashes.empty() && look.strokeShape->weight > 0.0f)
        pen.setDashOffset(look.dashOffset / look.strokeShape->weight);
    const QTransform device = painter.worldTransform();
    if (!device.isInvertible())
        return;
    // Made on the device, where its curves are flattened finely enough for its size there.
    const QPainterPath area = device.inverted().map(lineAreaOnDevice(pen, outline, device));
    paintFill(painter, area, look.strokeBox.mapRect(QRectF(0, 0, 1, 1)), *look.strokePaint, TileScale::Drawing,
              &look.strokeBox);
}

// Draws the object into a layer of the painter's device and composites it with the layer's
// opacity, so that its overlapping parts do not show through one another.
void paintLayer(QPainter& painter, const ShapeNode& shape)
{
    QPaintDevice* device = painter.device();
    const QRect area = painter.transform()
                           .mapRect(shape.bounds().normalized())
                           .toAlignedRect()
                           .adjusted(-64, -64, 64, 64)
                           .intersected(QRect(0, 0, device->width(), device->height()));
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(painter.transform() * QTransform::fromTranslate(-area.x(), -area.y()));
        paintContent(inner, shape);
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * shape.look->layerOpacity);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

// Draws the object into a layer over the filter's region, puts the layer through the filter
// and composites the result, with the object's opacity, inside the region.
void paintFiltered(QPainter& painter, const ShapeNode& shape, const FilterEffect& filter)
{
    QPaintDevice* device = painter.device();
    const QTransform toDevice = painter.transform();
    const int margin = int(std::ceil(filterReach(filter, toDevice)));
    const QRect region = toDevice.mapRect(filterRegion(filter)).toAlignedRect();
    const QRect area =
        region.intersected(QRect(0, 0, device->width(), device->height()).adjusted(-margin, -margin, margin, margin));
    if (area.isEmpty())
        return;
    if (qint64(area.width()) * area.height() > kMaxFilterPixels) {
        paintContent(painter, shape);  // too large a picture to filter: drawn as it is
        return;
    }
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        paintContent(inner, shape);
    }
    // What is drawn beneath so far, for the filter's BackgroundImage.
    const auto* canvas = dynamic_cast<const QImage*>(device);
    const QImage result = applyFilter(filter, layer, toDevice * QTransform::fromTranslate(-area.x(), -area.y()),
                                      canvas ? canvas->copy(area) : QImage());
    painter.save();
    painter.resetTransform();
    painter.setClipRect(region, Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * shape.look->layerOpacity);
    painter.drawImage(area.topLeft(), result);
    painter.restore();
}

// The object through its filter or its layer, without its mask.
void paintUnmasked(QPainter& painter, const ShapeNode& shape)
{
    if (shape.look && shape.look->filter)
        paintFiltered(painter, shape, *shape.look->filter);
    else if (shape.look && shape.look->layerOpacity < 1.0)
        paintLayer(painter, shape);
    else
        paintContent(painter, shape);
}

// Draws the object into a layer over the mask's region and its content into another, then
// multiplies each pixel of the first by the luminance times the opacity of the second (with
// premultiplied colours that is the luminance of the stored colour) and composites the result.
void paintMasked(QPainter& painter, const ShapeNode& shape, const ShapeMask& mask)
{
    QPaintDevice* device = painter.device();
    const QTransform toDevice = painter.transform();
    const QRect area = toDevice.map(mask.region)
                           .boundingRect()
                           .toAlignedRect()
                           .intersected(QRect(0, 0, device->width(), device->height()));
    if (area.isEmpty() || mask.content.empty())
        return;
    const QTransform toLayer = toDevice * QTransform::fromTranslate(-area.x(), -area.y());
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QImage luminance = layer;
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(toLayer);
        paintUnmasked(inner, shape);
    }
    {
        QPainter inner(&luminance);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(toLayer);
        inner.setClipPath(mask.region);
        for (const auto& c : mask.content)
            paintShape(inner, *c);
    }
    for (int y = 0; y < layer.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(luminance.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const double k = (0.2125 * qRed(in[x]) + 0.7154 * qGreen(in[x]) + 0.0721 * qBlue(in[x])) / 255.0;
            const QRgb p = out[x];
            out[x] = qRgba(int(qRed(p) * k + 0.5), int(qGreen(p) * k + 0.5), int(qBlue(p) * k + 0.5),
                           int(qAlpha(p) * k + 0.5));
        }
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

}  // namespace

void paintShape(QPainter& painter, const ShapeNode& shape)
{
    if (shape.look && shape.look->mask)
        paintMasked(painter, shape, *shape.look->mask);
    else
        paintUnmasked(painter, shape);
}

namespace {

// One run of a text: the glyphs' outlines filled, as other renderers draw text (not hinted to
// the pixel grid, so that the letters keep their shapes and places at every size), and
// stroked, in the order the run asks for.
void paintRun(QPainter& painter, const TextRun& run, const ShapeNode& shape, const QTransform* paintBox)
{
    const bool filled = run.color.isValid() || run.paint;
    const bool stroked = run.stroke.style() != Qt::NoPen && run.stroke.widthF() > 0;
    if (!filled && !stroked)
        return;
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), run.font, run.text);
    // The run's own units (the font's pixels) onto the document.
    const QTransform at = QTransform::fromScale(run.scale, run.scale) * QTransform().rotate(run.rotate)
        * QTransform::fromTranslate(run.origin.x(), run.origin.y()) * shape.look->textTransform;
    const auto fill = [&] {
        if (run.paint)
            paintFill(painter, at.map(glyphs), shape.bounds(), *run.paint, TileScale::Drawing, paintBox);
        else if (run.color.isValid())
            painter.fillPath(at.map(glyphs), run.color);
    };
    const auto stroke = [&] {
        if (!stroked)
            return;
        painter.save();
        painter.setTransform(at, true);
        QPen pen = run.stroke;
        pen.setWidthF(pen.widthF() / run.scale);
        painter.strokePath(glyphs, pen);
        painter.restore();
    };
    if (run.strokeFirst) {
        stroke();
        fill();
    } else {
        fill();
        stroke();
    }
}

void paintContent(QPainter& painter, const ShapeNode& shape)
{
    if (shape.isGroup()) {
        for (const auto& child : shape.children)
            paintShape(painter, *child);
        return;
    }
    const std::shared_ptr<const QPainterPath> clip = drawnClip(shape);
    if (clip) {
        painter.save();
        painter.setClipPath(*clip, Qt::IntersectClip);
    }
    const QPainterPath outline = shape.outline();
    const QTransform* paintBox = shape.look && shape.look->paintBox ? &*shape.look->paintBox : nullptr;
    const auto fill = [&] {
        if (shape.geometry != Geometry::Line && shape.look && shape.look->inLayers < 1.0) {
            // Inside layers that apply their opacity, the fill is as opaque as without them.
            FillData inLayers = shape.fill;
            inLayers.transparency = float(1.0 - std::min(1.0, (1.0 - inLayers.transparency) / shape.look->inLayers));
            paintFill(painter, outline, shape.bounds(), inLayers, TileScale::Drawing, paintBox);
        } else if (shape.geometry != Geometry::Line)
            paintFill(painter, outline, shape.bounds(), shape.fill, TileScale::Drawing, paintBox);
    };
    const auto line = [&] {
        if (shape.look && shape.look->strokePaint && shape.line == shape.look->strokeReadAs)
            paintStrokeArea(painter, outline, *shape.look);
        else
            paintLine(painter, outline, shape.line, shape.look.get());
    };
    const bool lineFirst = shape.look && shape.look->strokeFirst;
    if (lineFirst)
        line();
    fill();
    if (shape.picture())
        painter.drawImage(shape.bounds(), *shape.picture());
    if (shape.look && !shape.look->textRuns().empty()) {
        for (const TextRun& run : shape.look->textRuns())
            paintRun(painter, run, shape, paintBox);
    } else if (!shape.text().isEmpty()) {
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(shape.bounds().adjusted(2, 2, -2, -2), Qt::TextWordWrap, shape.text());
        painter.restore();
    }
    if (!lineFirst)
        line();
    if (shape.look)
        for (const auto& marker : shape.look->markers)
            paintShape(painter, *marker);
    if (clip)
        painter.restore();
}

}  // namespace

QImage renderFill(const FillData& fill, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF box(QPointF(0, 0), QSizeF(size));
    QPainterPath area;
    area.addRect(box);
    paintFill(painter, area, box, fill);
    return image;
}

QImage renderFillAndLine(const FillData& fill, const LineData& line, QSize size)
{
    QImage image = renderFill(fill, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = std::max(0.5, double(line.weight) / 2.0);
    QPainterPath outline;
    outline.addRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset));
    paintLine(painter, outline, line);
    return image;
}

QImage renderShapes(const std::vector<const ShapeNode*>& shapes, double scale)
{
    QRectF box;
    double margin = 0.0;
    for (const ShapeNode* s : shapes) {
        box = box.isNull() ? s->bounds() : box.united(s->bounds());
        const_cast<ShapeNode*>(s)->forEachLeaf([&](ShapeNode& leaf) {
            if (leaf.line.visible != tri::False)
                margin = std::max(margin, double(leaf.line.weight) / 2.0);
        });
    }
    if (shapes.empty())
        return {};
    box.adjust(-margin, -margin, margin, margin);
    // Keep huge drawings to a sane picture size.
    const double longest = std::max(box.width(), box.height()) * scale;
    if (longest > 4096.0)
        scale *= 4096.0 / longest;
    const QSize size(std::max(1, int(std::ceil(box.width() * scale))),
                     std::max(1, int(std::ceil(box.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    for (const ShapeNode* s : shapes)
        paintShape(painter, *s);
    painter.end();
    return image;
}

}  // namespace host::render
