/*
 * Turns a model fill into SVG paint text. writePaint picks by fill type a colour, "none", a url to
 * a server of the file, or builds a paint server body whose id is written as "%ID%".
 * PaintServerSet::idFor gives each distinct body one id, puts it in place of "%ID%" and adds the
 * text to a pending buffer; take() hands that buffer over and empties it, so the caller takes it
 * after writing paints to fill a <defs>. Tiles of patterns, textures and pictures are laid out in
 * document points from the box's corner and carried into the element's user units by the inverse
 * of toPoints.
 */
#include "host/formats/svg/SvgPaintWriter.h"

#include "common/services/PaintLibrary.h"
#include "host/formats/svg/SvgGradientStyles.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgPaintDescription.h"
#include "host/render/FillDesigns.h"
#include "host/render/FillRenderer.h"

#include <cmath>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QUrl>

namespace host::svg {

namespace {

constexpr double kPointsPerPixel = 0.75;  // one tile pixel is one pixel at 96 dpi

QColor rgbColor(int32_t rgb)
{
    // Red is the low byte: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString matrixText(const QTransform& t)
{
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(numberText(t.m11()), numberText(t.m12()), numberText(t.m21()), numberText(t.m22()), numberText(t.dx()),
             numberText(t.dy()));
}

QString stopsText(const QGradientStops& stops)
{
    QString s;
    for (const auto& st : stops)
        s += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>").arg(numberText(st.first), colorText(st.second));
    return s;
}

QString pngDataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// A pattern in document points whose tile starts at the box's corner.
QString tilePattern(const QRectF& bounds, const QTransform& toPoints, double w, double h, const QString& content)
{
    // patternTransform maps the pattern's space to the element's user units, so the inverse of
    // toPoints lets x, y, width, height and the content all be said in document points.
    return QStringLiteral("<pattern id=\"%ID%\" patternUnits=\"userSpaceOnUse\" x=\"%1\" y=\"%2\" width=\"%3\" "
                          "height=\"%4\" patternTransform=\"%5\">%6</pattern>")
        .arg(numberText(bounds.left()), numberText(bounds.top()), numberText(w), numberText(h),
             matrixText(toPoints.inverted()), content);
}

QString imageTile(const QImage& image, const QString& href)
{
    // Width and height are pixel counts scaled by 0.75, so an 8 by 8 pixel tile covers 6 by 6
    // points; pixelated rendering keeps each pixel's edges hard.
    return QStringLiteral("<image width=\"%1\" height=\"%2\" preserveAspectRatio=\"none\" "
                          "style=\"image-rendering:pixelated\" transform=\"scale(%3)\" href=\"%4\"/>")
        .arg(image.width())
        .arg(image.height())
        .arg(numberText(kPointsPerPixel), href.toHtmlEscaped());
}

QString gradientServer(const FillData& f, const QRectF& bounds, const QTransform& toPoints)
{
    const QGradientStops foreToBack = render::gradientStops(f);
    const GradientGeometry g = modelGradientGeometry(f.gradientStyle, f.gradientVariant);
    const QString stops = stopsText(modelGradientStops(g, foreToBack));
    // Only when toPoints scales by positive amounts and moves, without turning or flipping, do
    // fractions of the element's own box equal fractions of the box in points, so the default
    // bounding box units can be used.
    const bool axisAligned = toPoints.m12() == 0 && toPoints.m21() == 0 && toPoints.m11() > 0 && toPoints.m22() > 0;
    if (!g.radial && axisAligned
        && (f.gradientStyle == word::fill::Horizontal || f.gradientStyle == word::fill::Vertical))
        return QStringLiteral("<linearGradient id=\"%ID%\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\">%5</linearGradient>")
            .arg(numberText(g.from.x()), numberText(g.from.y()), numberText(g.to.x()), numberText(g.to.y()), stops);
    const QString transform = matrixText(toPoints.inverted());
    const QRectF& r = bounds;
    // Maps a point of the unit square into bounds: (0.5, 0.5) in a box at (10, 20) sized 100 by 40
    // gives (60, 40).
    auto at = [&](QPointF p) { return QPointF(r.left() + p.x() * r.width(), r.top() + p.y() * r.height()); };
    if (!g.radial) {
        const QPointF a = at(g.from), b = at(g.to);
        return QStringLiteral("<linearGradient id=\"%ID%\" gradientUnits=\"userSpaceOnUse\" x1=\"%1\" y1=\"%2\" "
                              "x2=\"%3\" y2=\"%4\" gradientTransform=\"%5\">%6</linearGradient>")
            .arg(numberText(a.x()), numberText(a.y()), numberText(b.x()), numberText(b.y()), transform, stops);
    }
    const QPointF c = at(g.centre);
    // Half the box's diagonal, or all of it for FromCorner: a 30 by 40 box gives 25, or 50.
    const double radius = std::hypot(r.width(), r.height()) * (f.gradientStyle == word::fill::FromCorner ? 1.0 : 0.5);
    return QStringLiteral("<radialGradient id=\"%ID%\" gradientUnits=\"userSpaceOnUse\" cx=\"%1\" cy=\"%2\" r=\"%3\" "
                          "gradientTransform=\"%4\">%5</radialGradient>")
        .arg(numberText(c.x()), numberText(c.y()), numberText(radius), transform, stops);
}

QString patternServer(const FillData& f, const QRectF& bounds, const QTransform& toPoints)
{
    const std::array<uint8_t, 8> bits = render::patternBits(f.pattern);
    QString d;
    for (int y = 0; y < 8; ++y) {
        int x = 0;
        while (x < 8) {
            // Bit 0x80 is column 0. Each run of set bits in a row becomes one rectangle one unit
            // high: row 2 with byte 0b01110000 gives "M1 2h3v1h-3z".
            if (!(bits[size_t(y)] & (0x80 >> x))) {
                ++x;
                continue;
            }
            int end = x;
            while (end < 8 && (bits[size_t(y)] & (0x80 >> end)))
                ++end;
            d += QStringLiteral("M%1 %2h%3v1h-%3z").arg(x).arg(y).arg(end - x);
            x = end;
        }
    }
    const QString content =
        QStringLiteral(
            "<g transform=\"scale(%1)\"><rect width=\"8\" height=\"8\" fill=\"%2\"/><path fill=\"%3\" d=\"%4\"/></g>")
            .arg(numberText(kPointsPerPixel), colorText(rgbColor(f.backColor)), colorText(rgbColor(f.foreColor)), d);
    return tilePattern(bounds, toPoints, 8 * kPointsPerPixel, 8 * kPointsPerPixel, content);
}

QString textureServer(const QImage& tile, const QString& href, const QRectF& bounds, const QTransform& toPoints)
{
    return tilePattern(bounds, toPoints, tile.width() * kPointsPerPixel, tile.height() * kPointsPerPixel,
                       imageTile(tile, href));
}

double fillOpacity(const FillData& f, double inherited)
{
    // Ancestors already multiply by inherited, so it is divided out: transparency 0.4 under 0.8
    // gives 0.6 / 0.8 = 0.75. Transparency 0 under 0.5 gives 2, clamped to 1; the 1e-9 floor keeps
    // an inherited 0 from dividing by zero.
    return std::clamp((1.0 - double(f.transparency)) / std::max(inherited, 1e-9), 0.0, 1.0);
}

}  // namespace

bool solidPaint(const FillData& f, double inherited, std::array<char, 7>& colour, double& opacity)
{
    // Follows writePaint's solid branch, so both give the same colour and opacity.
    if (f.visible == word::tri::False || f.type != word::fill::Solid)
        return false;
    colour = colorBytes(f.foreColor);
    opacity = fillOpacity(f, inherited);
    return true;
}

QString numberText(double v)
{
    // Residue such as 1e-17 from a transform is written as "0"; other values are written in the
    // fewest digits that read back to the same double.
    if (std::fabs(v) < 1e-12)
        return QStringLiteral("0");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString PaintServerSet::idFor(const QString& body)
{
    // An equal body gets the id it had before, and its text is not added again.
    if (auto it = m_byBody.constFind(body); it != m_byBody.constEnd())
        return *it;
    QString id;
    // Numbers go up from m_next and skip any id given to reserve(), so an id the file already has
    // is never given to a new server.
    do
        id = QStringLiteral("tinto-fill-%1").arg(m_next++);
    while (m_taken.contains(id));
    m_taken.insert(id);
    m_byBody.insert(body, id);
    // The key is kept with "%ID%" in it; only the copy added to m_pending has the id put in.
    QString text = body;
    m_pending += text.replace(QLatin1String("%ID%"), id);
    return id;
}

QString PaintServerSet::take()
{
    QString out;
    // Swapping leaves m_pending empty, so each server's text comes out of take() once.
    out.swap(m_pending);
    return out;
}

WrittenPaint writePaint(const FillData& f, const QRectF& bounds, const QTransform& toPoints, double inherited,
                        PaintServerSet& servers, const QString& baseDir)
{
    WrittenPaint w;
    if (f.visible == word::tri::False) {
        w.paint = QStringLiteral("none");
        w.record = true;  // keeps the colours and kind a hidden fill still has
        return w;
    }
    w.opacity = fillOpacity(f, inherited);
    QString server;
    switch (f.type) {
    case word::fill::Solid: w.paint = colorText(rgbColor(f.foreColor)); return w;
    case word::fill::Background:
        // A background fill is written as white; record keeps what it was.
        w.paint = QStringLiteral("#ffffff");
        w.record = true;
        return w;
    case word::fill::Gradient:
        if (f.gradientStyle == word::fill::FromTitle) {
            // Rectangular bands: a picture of the fill over the box.
            const QSize size(std::clamp(int(std::ceil(bounds.width() / kPointsPerPixel)), 2, 1024),
                             std::clamp(int(std::ceil(bounds.height() / kPointsPerPixel)), 2, 1024));
            FillData opaque = f;
            // Opacity is carried by w.opacity as fill-opacity; leaving it in the picture would
            // apply it twice.
            opaque.transparency = 0;
            const QImage image = render::renderFill(opaque, size);
            server = tilePattern(
                bounds, toPoints, bounds.width(), bounds.height(),
                QStringLiteral("<image width=\"%1\" height=\"%2\" preserveAspectRatio=\"none\" href=\"%3\"/>")
                    .arg(numberText(bounds.width()), numberText(bounds.height()), pngDataUrl(image)));
        } else
            server = gradientServer(f, bounds, toPoints);
        w.record = true;
        break;
    case word::fill::Patterned:
        server = patternServer(f, bounds, toPoints);
        w.record = true;
        break;
    case word::fill::Textured:
        if (f.textureType == word::fill::UserDefinedTexture && f.image && f.image->paint) {
            // A paint server by its description: gradients are said in the box already;
            // a pattern's tile is written once and placed on each box by a small pattern.
            const PaintFill& paint = *f.image->paint;
            if (paint.kind == PaintFill::Kind::Pattern)
                server = placedPattern(paint, servers.idFor(patternBase(paint)), toPoints.inverted().mapRect(bounds));
            else
                server = QString::fromUtf8(paint.description);
            w.record = true;
            break;
        }
        if (f.textureType == word::fill::UserDefinedTexture && f.image && f.image->nameKnown
            && f.image->fileName.startsWith(QLatin1Char('#'))) {
            // A paint server of the file, kept as it was: refer to it again.
            w.paint = QStringLiteral("url(%1)").arg(f.image->fileName);
            return w;
        }
        if (f.textureType == word::fill::PresetTexture) {
            const QImage& tile = render::presetTextureTile(f.presetTexture);
            server = textureServer(tile, pngDataUrl(tile), bounds, toPoints);
        } else if (f.image && !f.image->picture().isNull()) {
            QString href;
            if (f.image->nameKnown && !f.image->fileName.startsWith(QLatin1Char('#'))
                && !IsPaintKey(f.image->fileName)) {
                // A file inside baseDir gets a relative path; one outside it (the path starts with
                // "..") gets a file URL. Unnamed pictures, '#' names and paint keys are embedded
                // as PNG data URLs.
                const QString relative = QDir(baseDir).relativeFilePath(f.image->fileName);
                href = relative.startsWith(QLatin1String("..")) ? QUrl::fromLocalFile(f.image->fileName).toString()
                                                                : relative;
            } else
                href = pngDataUrl(f.image->picture());
            server = textureServer(f.image->picture(), href, bounds, toPoints);
        } else {
            // A texture with no picture to show is written as its foreground colour, with record
            // set so the texture comes back.
            w.paint = colorText(rgbColor(f.foreColor));
            w.record = true;
            return w;
        }
        w.record = true;
        break;
    case word::fill::Picture:
        if (f.image && !f.image->picture().isNull())
            server = tilePattern(
                bounds, toPoints, bounds.width(), bounds.height(),
                QStringLiteral("<image width=\"%1\" height=\"%2\" preserveAspectRatio=\"none\" href=\"%3\"/>")
                    .arg(numberText(bounds.width()), numberText(bounds.height()), pngDataUrl(f.image->picture())));
        w.record = true;
        break;
    default: break;
    }
    // Picture fills without a picture and any type not handled above have no server and fall back
    // to the foreground colour.
    if (server.isEmpty()) {
        w.paint = colorText(rgbColor(f.foreColor));
        return w;
    }
    w.paint = QStringLiteral("url(#%1)").arg(servers.idFor(server));
    return w;
}

}  // namespace host::svg
