/*
 * Reads <image> elements into picture objects. image() decodes a href once, from a data: URI
 * (base64 or percent-encoded) or from a linked file read with a size cap, and caches it by the
 * href text. picture() takes the size from the attributes or from the picture's natural size, and
 * places the picture by preserveAspectRatio. When that placement overflows the viewport, picture()
 * narrows m_clip only around clipLook and restores it afterwards, so later elements never see this
 * clip.
 */
#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/io/PictureDecoding.h"
#include "host/formats/svg/SvgNumbers.h"

#include <QFileInfo>

namespace host::svg::builder {

std::shared_ptr<const FillImage> Builder::image(const QString& href)
{
    // Found once by its text (an embedded picture's is long): a href that gave no picture
    // keeps an empty place and is read again, to the same end, when named again.
    std::shared_ptr<const FillImage>& cached = m_images[href];
    if (cached)
        return cached;
    auto img = std::make_shared<FillImage>();
    if (href.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = href.indexOf(QLatin1Char(','));
        if (comma < 0)
            return nullptr;
        // meta lies between "data:" (5 characters) and the first comma:
        // "data:image/png;base64,iVBO..." gives "image/png;base64", which ends in ";base64", so
        // the payload is base64-decoded.
        const QStringView meta = QStringView(href).mid(5, comma - 5);
        QByteArray payload = QStringView(href).mid(comma + 1).toLatin1();
        img->setPicture(meta.endsWith(QLatin1String(";base64"))
                            ? decodeBase64Picture(std::move(payload))
                            : decodePicture(QByteArray::fromPercentEncoding(payload)));
        img->nameKnown = false;
    } else {
        std::optional<DrawingFolder::File> file = m_files.read(href, kMaxLinkedImageBytes);
        if (!file)
            return nullptr;
        img->fileName = file->path;
        img->nameKnown = true;
        img->setPicture(decodePicture(std::move(file->bytes), QFileInfo(img->fileName).suffix().toLatin1()));
    }
    // A payload that decodes to nothing has an empty size; it returns null and leaves the cache
    // slot empty.
    if (img->pictureSize().isEmpty())
        return nullptr;
    cached = img;
    return img;
}

void Builder::picture(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
                      std::vector<Staged>& group)
{
    if (!style.visible)
        return;
    const std::shared_ptr<const FillImage> img = image(hrefOf(el));
    const double x = lengthOr(el.attribute("x").value(), 0, m_viewport.width());
    const double y = lengthOr(el.attribute("y").value(), 0, m_viewport.height());
    double w = lengthOr(el.attribute("width").value(), 0, m_viewport.width());
    double h = lengthOr(el.attribute("height").value(), 0, m_viewport.height());
    const QSize natural = img ? img->pictureSize() : QSize();
    // A missing or non-positive size falls back to the picture's own size, one side at a time:
    // width="50" on a 200×100 picture gives 50×100. Without a picture there is no fallback, so the
    // object is dropped.
    if (img && w <= 0)
        w = natural.width();
    if (img && h <= 0)
        h = natural.height();
    if (w <= 0 || h <= 0)
        return;
    auto node = std::make_unique<ShapeNode>();
    node->name = nameFor(seen);
    node->type = word::shape::Picture;
    const QRectF viewport(x, y, w, h);
    QRectF placed = viewport;
    const std::shared_ptr<const QPainterPath> outerClip = m_clip;
    if (img && !natural.isEmpty()) {
        // The picture keeps its proportions as preserveAspectRatio says; what a slice
        // leaves outside the viewport is cut off.
        const QRectF pictureRect(QPointF(0, 0), natural);
        placed = aspectTransform(pictureRect, w, h, QString::fromUtf8(el.attribute("preserveAspectRatio").value()))
                     .mapRect(pictureRect)
                     .translated(x, y);
        // The 1e-9 inset absorbs rounding, so a placement that exactly fits counts as inside; only
        // an overflowing one (a slice) adds a clip.
        if (!viewport.contains(placed.adjusted(1e-9, 1e-9, -1e-9, -1e-9))) {
            QPainterPath rect;
            rect.addRect(viewport);
            // The viewport clip is in page points, intersected with any clip already in force from
            // enclosing elements.
            QPainterPath area = ctm.map(rect);
            if (m_clip)
                area = area.intersected(*m_clip);
            m_clip = std::make_shared<const QPainterPath>(std::move(area));
        }
    }
    node->setBounds(ctm.mapRect(placed));
    if (img)
        node->setPicture(img->lazyPicture());
    clipLook(node->look);
    // Restored after clipLook has read the viewport clip.
    m_clip = outerClip;
    // A picture object shows neither fill nor line.
    node->fill.visible = word::tri::False;
    node->line.visible = word::tri::False;
    group.push_back(std::move(node));
}

}  // namespace host::svg::builder
