#include "host/formats/svg/SvgDescriptionTexture.h"

#include "common/services/PaintLibrary.h"
#include "host/formats/svg/SvgPaintDescription.h"
#include "host/formats/svg/SvgPaintServers.h"
#include "host/formats/svg/SvgStyleSheet.h"
#include "host/formats/xml/XmlPugiBridge.h"

#include <cstring>

namespace host::svg {

namespace {

// Images of a description's content: only data: URLs (a description names no files).
std::shared_ptr<const FillImage> embeddedImage(const QString& href)
{
    if (!href.startsWith(QLatin1String("data:")))
        return nullptr;
    const qsizetype comma = href.indexOf(QLatin1Char(','));
    if (comma < 0)
        return nullptr;
    const QString meta = href.mid(5, comma - 5);
    const QByteArray payload = href.mid(comma + 1).toLatin1();
    auto image = std::make_shared<FillImage>();
    image->nameKnown = false;
    image->setPicture(QImage::fromData(meta.endsWith(QLatin1String(";base64"))
                                           ? QByteArray::fromBase64(payload)
                                           : QByteArray::fromPercentEncoding(payload)));
    return image->picture().isNull() ? nullptr : image;
}

}  // namespace

std::shared_ptr<const FillImage> paintTextureOf(const QString& description)
{
    xml::xml_document doc;
    QByteArray utf8 = description.toUtf8();
    utf8.squeeze();  // kept by the paint: converting leaves room for three bytes a character
    if (!loadAsPugixmlDefault(doc, utf8.constData(), size_t(utf8.size())))
        return nullptr;
    if (!std::strcmp(doc.document_element().name(), "image")) {
        // A picture tiled at its own size.
        const std::shared_ptr<const FillImage> read =
            embeddedImage(QString::fromUtf8(doc.document_element().attribute("href").value()));
        if (!read)
            return nullptr;
        auto image = std::make_shared<FillImage>();
        image->fileName = PaintKey(description);
        image->nameKnown = true;
        image->setPicture(read->picture());
        return image;
    }
    const IdIndex ids(doc.document_element());
    const StyleSheet sheet;
    PaintServers servers(ids, sheet, embeddedImage);
    std::shared_ptr<const PaintFill> read = servers.paintOf(QStringLiteral("%ID%"), QRectF(0, 0, 1, 1));
    if (!read)
        return nullptr;
    // The description as it was kept names the fill, whatever reading it again rounds.
    auto paint = std::make_shared<PaintFill>(*read);
    paint->description = utf8;
    paint->key = PaintKey(utf8);
    return paintTexture(paint);
}

}  // namespace host::svg
