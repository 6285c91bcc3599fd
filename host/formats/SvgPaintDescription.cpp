/*
 * Turns model paint fills into short SVG text ("descriptions") and back again. describePaint
 * writes a gradient or pattern element whose id is the literal placeholder %ID%, stores its UTF-8
 * bytes on the paint and derives the paint's key from those bytes. paintTexture registers the
 * description with RememberPaint under that key and wraps the paint in a FillImage whose sample
 * picture is drawn on demand. paintTextureOf reverses the process: it parses a description and
 * either reads an <image> directly or resolves the %ID% element through PaintServers, then hands
 * the result to paintTexture. patternBase and placedPattern split a pattern into one tile
 * definition and per-box placements that refer to it by href.
 */
#include "host/formats/SvgPaintDescription.h"

#include "common/services/PaintLibrary.h"
#include "host/formats/SvgPaint.h"
#include "host/formats/SvgPaintServers.h"
#include "host/formats/SvgStyleSheet.h"
#include "host/formats/XmlPugiBridge.h"
#include "host/render/FillRenderer.h"

#include <cmath>
#include <cstring>
#include <QBuffer>
#include <QLocale>

namespace host::svg {

namespace {

// Writes the six coefficients in SVG's a b c d e f order, which is Qt's m11 m12 m21 m22 dx dy;
// each goes through descriptionNumber, so tiny values print as "0".
QString matrixText(const QTransform& t)
{
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(descriptionNumber(t.m11()), descriptionNumber(t.m12()), descriptionNumber(t.m21()),
             descriptionNumber(t.m22()), descriptionNumber(t.dx()), descriptionNumber(t.dy()));
}

QString spreadText(QGradient::Spread spread)
{
    // Pad is SVG's default, so it gets no attribute; the other results start with a space so they
    // can follow the previous attribute directly.
    switch (spread) {
    case QGradient::ReflectSpread: return QStringLiteral(" spreadMethod=\"reflect\"");
    case QGradient::RepeatSpread: return QStringLiteral(" spreadMethod=\"repeat\"");
    default: return {};
    }
}

QString stopsText(const QGradientStops& stops)
{
    QString s;
    for (const auto& st : stops) {
        s += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"")
                 .arg(descriptionNumber(st.first), colorText(st.second));
        // stop-opacity is written only for stops that are not fully opaque, rounded to three
        // decimals: alpha 128 gives alphaF about 0.50196, written as 0.502.
        if (st.second.alpha() < 255)
            s += QStringLiteral(" stop-opacity=\"%1\"")
                     .arg(descriptionNumber(std::round(st.second.alphaF() * 1000.0) / 1000.0));
        s += QStringLiteral("/>");
    }
    return s;
}

// Images of a description's content: only data: URLs (a description names no files).
std::shared_ptr<const FillImage> embeddedImage(const QString& href)
{
    // Only data: URLs are read; any other href gives null, and so does a URL without a comma.
    if (!href.startsWith(QLatin1String("data:")))
        return nullptr;
    const qsizetype comma = href.indexOf(QLatin1Char(','));
    if (comma < 0)
        return nullptr;
    // meta is the text between "data:" (five characters) and the first comma, e.g.
    // "image/png;base64"; the payload is base64-decoded only when meta ends with ";base64",
    // otherwise percent-decoded.
    const QString meta = href.mid(5, comma - 5);
    const QByteArray payload = href.mid(comma + 1).toLatin1();
    auto image = std::make_shared<FillImage>();
    image->nameKnown = false;
    image->setPicture(QImage::fromData(meta.endsWith(QLatin1String(";base64"))
                                           ? QByteArray::fromBase64(payload)
                                           : QByteArray::fromPercentEncoding(payload)));
    // A payload Qt cannot decode gives null rather than an image with an empty picture.
    return image->picture().isNull() ? nullptr : image;
}

}  // namespace

QString descriptionNumber(double v)
{
    // Non-finite values and magnitudes below 1e-9 print as "0"; otherwise seven significant
    // digits, e.g. 1/3 gives "0.3333333" and 12345678 gives "1.234568e+07".
    if (!std::isfinite(v) || std::fabs(v) < 1e-9)
        return QStringLiteral("0");
    const QString text = QString::number(v, 'g', 7);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

void describePaint(PaintFill& paint)
{
    QString description;
    switch (paint.kind) {
    case PaintFill::Kind::Linear:
        description =
            QStringLiteral("<linearGradient id=\"%ID%\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5>%6</linearGradient>")
                .arg(descriptionNumber(paint.from.x()), descriptionNumber(paint.from.y()),
                     descriptionNumber(paint.to.x()), descriptionNumber(paint.to.y()), spreadText(paint.spread),
                     stopsText(paint.stops));
        break;
    case PaintFill::Kind::Radial: {
        QString focus;
        // The focus is compared as printed text, so an offset below 1e-9 counts as no focus and no
        // fx/fy attributes are written.
        if (descriptionNumber(paint.focus.x()) != QLatin1String("0")
            || descriptionNumber(paint.focus.y()) != QLatin1String("0"))
            focus = QStringLiteral(" fx=\"%1\" fy=\"%2\"")
                        .arg(descriptionNumber(paint.focus.x()), descriptionNumber(paint.focus.y()));
        // The gradient is the unit circle at the origin, and paint.circle, written as
        // gradientTransform, places it and sets its size.
        description = QStringLiteral("<radialGradient id=\"%ID%\" cx=\"0\" cy=\"0\" r=\"1\"%1 "
                                     "gradientTransform=\"%2\"%3>%4</radialGradient>")
                          .arg(focus, matrixText(paint.circle), spreadText(paint.spread), stopsText(paint.stops));
        break;
    }
    case PaintFill::Kind::Pattern:
        // paint.content is inserted as markup, unescaped; toBox becomes the patternTransform of a
        // userSpaceOnUse tile.
        description = QStringLiteral("<pattern id=\"%ID%\" patternUnits=\"userSpaceOnUse\" width=\"%1\" "
                                     "height=\"%2\" patternTransform=\"%3\">%4</pattern>")
                          .arg(descriptionNumber(paint.tile.width()), descriptionNumber(paint.tile.height()),
                               matrixText(paint.toBox), paint.content);
        break;
    }
    paint.description = description.toUtf8();
    paint.description.squeeze();  // converting leaves room for three bytes a character
    // The key comes from the exact stored bytes, so equal descriptions give equal keys; a paint of
    // any other kind gets an empty description.
    paint.key = PaintKey(paint.description);
}

std::shared_ptr<FillImage> paintTexture(std::shared_ptr<const PaintFill> paint)
{
    // Registers the description under its key before the texture is named after that key.
    RememberPaint(paint->description, paint->key);
    auto image = std::make_shared<FillImage>();
    image->fileName = paint->key;
    image->nameKnown = true;
    image->paint = paint;
    // The sample is drawn from the paint alone, so the drawing keeps no hold on the image.
    image->setPictureDrawing([paint] {
        auto painted = std::make_shared<FillImage>();
        painted->paint = paint;
        FillData fill;
        fill.setUserTextured(std::move(painted));
        // The sample is a 64 by 64 rendering of the paint used as a user texture.
        return render::renderFill(fill, QSize(64, 64));
    });
    return image;
}

std::shared_ptr<const FillImage> imageTexture(const QImage& tile)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The tile is converted to ARGB32 and saved as PNG in memory; the base64 data URL in an
    // <image> of the tile's size is the form embeddedImage reads back.
    tile.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    const QString description = QStringLiteral("<image width=\"%1\" height=\"%2\" href=\"data:image/png;base64,%3\"/>")
                                    .arg(tile.width())
                                    .arg(tile.height())
                                    .arg(QString::fromLatin1(png.toBase64()));
    auto image = std::make_shared<FillImage>();
    // Named after the description text, so tiles with identical PNG bytes share a key.
    image->fileName = PaintKey(description);
    RememberPaint(description, image->fileName);
    image->nameKnown = true;
    image->setPicture(tile);
    return image;
}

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
    // Any other root is resolved like a file's paint server: ids from the description itself, an
    // empty style sheet, pictures only from data: URLs, and a unit box of 0,0,1,1.
    const IdIndex ids(doc.document_element());
    const StyleSheet sheet;
    PaintServers servers(ids, sheet, embeddedImage);
    // "%ID%" is the literal id that the descriptions written above carry.
    std::shared_ptr<const PaintFill> read = servers.paintOf(QStringLiteral("%ID%"), QRectF(0, 0, 1, 1));
    if (!read)
        return nullptr;
    // The description as it was kept names the fill, whatever reading it again rounds.
    auto paint = std::make_shared<PaintFill>(*read);
    paint->description = utf8;
    paint->key = PaintKey(utf8);
    return paintTexture(paint);
}

QString patternBase(const PaintFill& paint)
{
    return QStringLiteral(
               "<pattern id=\"%ID%\" patternUnits=\"userSpaceOnUse\" width=\"%1\" height=\"%2\">%3</pattern>")
        .arg(descriptionNumber(paint.tile.width()), descriptionNumber(paint.tile.height()), paint.content);
}

QString placedPattern(const PaintFill& paint, const QString& baseId, const QRectF& box)
{
    // Maps the unit square onto the box; toBox is applied first, then units. For a box of (10, 20,
    // 100, 50), x is scaled by 100 and y by 50, then shifted by (10, 20).
    const QTransform units(box.width(), 0, 0, box.height(), box.x(), box.y());
    return QStringLiteral("<pattern id=\"%ID%\" href=\"#%1\" patternTransform=\"%2\"/>")
        .arg(baseId, matrixText(paint.toBox * units));
}

}  // namespace host::svg
