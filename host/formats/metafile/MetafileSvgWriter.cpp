// saveMetafileAsSvg: a drawing document written as a new SVG file, with the paint of the
// SVG writer (colours, paint servers and our fill record for fills SVG cannot say).
#include "host/formats/io/FileReplace.h"
#include "host/formats/metafile/MetafileDrawing.h"

#include "host/formats/svg/SvgFillRecord.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgPaintWriter.h"
#include "host/model/DocumentModel.h"
#include "host/render/FillRenderer.h"

#include <pugixml.hpp>
#include <QBuffer>
#include <QFileInfo>
#include <sstream>

namespace host {

using namespace svg;

namespace {

QString num(double v)
{
    return numberText(v);
}

void set(pugi::xml_node el, const char* name, const QString& value)
{
    el.append_attribute(name).set_value(value.toUtf8().constData());
}

// Path data; a figure that ends where it began is closed ("Z"), as it is drawn on screen,
// so its first corner is joined like the others.
QString pathData(const QPainterPath& path)
{
    QString d;
    const int n = path.elementCount();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            start = i;
        const bool lastOfFigure = i + 1 == n || path.elementAt(i + 1).isMoveTo();
        const QPainterPath::Element first = path.elementAt(start);
        const bool closes = lastOfFigure && i > start + 1 && e.x == first.x && e.y == first.y;
        if (closes && e.isLineTo()) {
            d += QLatin1Char('Z');
            continue;
        }
        switch (e.type) {
        case QPainterPath::MoveToElement: d += QLatin1Char('M'); break;
        case QPainterPath::LineToElement: d += QLatin1Char('L'); break;
        case QPainterPath::CurveToElement: d += QLatin1Char('C'); break;
        case QPainterPath::CurveToDataElement: d += QLatin1Char(' '); break;
        }
        d += num(e.x) + QLatin1Char(',') + num(e.y);
        if (closes)
            d += QLatin1Char('Z');
    }
    return d;
}

// The dashes as the screen draws them: the style's lengths in line widths, or the line's own
// pattern in points.
QString dashes(const LineData& line)
{
    QStringList lengths;
    if (!line.dashes.empty()) {
        for (float length : line.dashes)
            lengths << num(std::max(0.0f, length));
    } else {
        const double width = line.weight > 0 ? line.weight : 1.0;
        for (qreal length : render::dashPattern(line.dashStyle))
            lengths << num(length * width);
    }
    return lengths.join(QLatin1Char(' '));
}

QString capText(LineCap cap)
{
    switch (cap) {
    case LineCap::Flat: return QStringLiteral("butt");
    case LineCap::Round: return QStringLiteral("round");
    default: return QStringLiteral("square");
    }
}

QString joinText(LineJoin join)
{
    switch (join) {
    case LineJoin::Miter: return QStringLiteral("miter");
    case LineJoin::Round: return QStringLiteral("round");
    default: return QStringLiteral("bevel");
    }
}

QString color(int32_t rgb)
{
    return colorText(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
}

class Writer {
public:
    explicit Writer(const QString& baseDir) : m_baseDir(baseDir) { }
    void shape(pugi::xml_node parent, const ShapeNode& s);
    PaintServerSet& servers() { return m_servers; }

private:
    void paint(pugi::xml_node el, const ShapeNode& s);
    PaintServerSet m_servers;
    QString m_baseDir;
};

void Writer::paint(pugi::xml_node el, const ShapeNode& s)
{
    const WrittenPaint w = writePaint(s.fill, s.bounds(), QTransform(), 1.0, m_servers, m_baseDir);
    set(el, "fill", w.paint);
    if (w.opacity < 1.0)
        set(el, "fill-opacity", num(w.opacity));
    if (s.geometry == Geometry::Path && s.path && s.path.fillRule() == Qt::OddEvenFill)
        set(el, "fill-rule", QStringLiteral("evenodd"));
    if (w.record) {
        set(el, kFillAttribute, encodeFillRecord(s.fill));
        set(el, kPaintAttribute, w.paint);
    }
    const LineData& l = s.line;
    if (l.visible == word::tri::False) {
        set(el, "stroke", QStringLiteral("none"));
        return;
    }
    set(el, "stroke", color(l.foreColor));
    if (l.weight > 0) {
        set(el, "stroke-width", num(l.weight));
    } else {
        // A hairline: one pixel at any size where the viewer keeps strokes unscaled.
        set(el, "stroke-width", QStringLiteral("1"));
        set(el, "vector-effect", QStringLiteral("non-scaling-stroke"));
    }
    const bool roundDots = l.dashes.empty() && l.dashStyle == 3;
    set(el, "stroke-linecap", roundDots ? QStringLiteral("round") : capText(l.cap));
    set(el, "stroke-linejoin", joinText(l.join));
    if (l.join == LineJoin::Miter)
        set(el, "stroke-miterlimit", num(std::max(1.0f, l.miterLimit)));
    if (const QString d = dashes(l); !d.isEmpty())
        set(el, "stroke-dasharray", d);
}

void Writer::shape(pugi::xml_node parent, const ShapeNode& s)
{
    const QRectF& b = s.bounds();
    pugi::xml_node el;
    if (s.isGroup()) {
        el = parent.append_child("g");
        set(el, "id", s.name);
        for (const auto& c : s.children)
            shape(el, *c);
        return;
    }
    if (s.picture()) {
        el = parent.append_child("image");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        s.picture()->save(&buffer, "PNG");
        set(el, "id", s.name);
        set(el, "x", num(b.x()));
        set(el, "y", num(b.y()));
        set(el, "width", num(b.width()));
        set(el, "height", num(b.height()));
        set(el, "preserveAspectRatio", QStringLiteral("none"));
        set(el, "href", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
        return;
    }
    if (s.type == word::shape::TextBox) {
        el = parent.append_child("text");
        set(el, "id", s.name);
        set(el, "x", num(b.x()));
        set(el, "y", num(b.y() + b.height() * 0.8));
        set(el, "font-size", num(b.height()));
        el.append_child(pugi::node_pcdata).set_value(s.text().toUtf8().constData());
        return;
    }
    switch (s.geometry) {
    case Geometry::Rectangle:
        el = parent.append_child("rect");
        set(el, "id", s.name);
        set(el, "x", num(b.x()));
        set(el, "y", num(b.y()));
        set(el, "width", num(b.width()));
        set(el, "height", num(b.height()));
        break;
    case Geometry::Ellipse:
        el = parent.append_child("ellipse");
        set(el, "id", s.name);
        set(el, "cx", num(b.center().x()));
        set(el, "cy", num(b.center().y()));
        set(el, "rx", num(b.width() / 2));
        set(el, "ry", num(b.height() / 2));
        break;
    default:
        el = parent.append_child("path");
        set(el, "id", s.name);
        set(el, "d", s.path ? pathData(s.path.toPath()) : QString());
        break;
    }
    paint(el, s);
    if (s.geometry == Geometry::Line)
        el.attribute("fill").set_value("none");
}

// The metafile's frame; without one, the shapes with their lines from the origin.
QRectF pageOf(const DocumentModel& document)
{
    if (!document.page().isEmpty())
        return document.page();
    QRectF all(0, 0, 1, 1);
    for (const auto& top : document.shapes())
        const_cast<ShapeNode&>(*top).forEachLeaf([&](const ShapeNode& s) {
            const double half = s.line.visible == word::tri::False ? 0.0 : s.line.weight / 2.0;
            all = all.united(s.bounds().adjusted(-half, -half, half, half));
        });
    return QRectF(QPointF(0, 0), all.bottomRight());
}

}  // namespace

void saveMetafileAsSvg(const DocumentModel& document, const QString& requestedPath)
{
    const QString path = QFileInfo(requestedPath).absoluteFilePath();
    if (document.closed())
        throw Error(ErrNo::ObjectDisconnected, QStringLiteral("Kresba %1 je zavřená a nelze ji uložit.").arg(path));
    const QRectF page = pageOf(document);

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("svg");
    set(root, "xmlns", QStringLiteral("http://www.w3.org/2000/svg"));
    set(root, "xmlns:tinto", QString::fromLatin1(kNamespaceUri));
    set(root, "width", num(page.width()) + QStringLiteral("pt"));
    set(root, "height", num(page.height()) + QStringLiteral("pt"));
    set(root, "viewBox",
        QStringLiteral("%1 %2 %3 %4").arg(num(page.left()), num(page.top()), num(page.width()), num(page.height())));
    pugi::xml_node defs = root.append_child("defs");
    Writer writer(QFileInfo(path).absolutePath());
    for (const auto& s : document.shapes())
        writer.shape(root, *s);
    const QByteArray block = "<defs>" + writer.servers().take().toUtf8() + "</defs>";
    pugi::xml_document fragment;
    if (fragment.load_buffer(block.constData(), size_t(block.size())))
        for (pugi::xml_node n : fragment.first_child().children())
            defs.append_copy(n);

    std::ostringstream stream;
    doc.save(stream, "  ", pugi::format_indent, pugi::encoding_utf8);
    const QByteArray out = QByteArray::fromStdString(stream.str());
    replaceFile(path, out);
}

}  // namespace host
