#include "host/formats/metafile/WmfReader.h"

#include "host/formats/metafile/MetafileCanvas.h"
#include "host/formats/metafile/MetafileDib.h"
#include "host/formats/metafile/MetafileLog.h"
#include "host/formats/metafile/MetafileRecord.h"
#include "host/formats/svg/SvgPaintDescription.h"

namespace host::metafile {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
constexpr size_t kMaxObjects = 65535;  // indices are 16-bit
constexpr double kPointsPerPixel = 0.75;  // 96 pixels per inch

enum Function : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

QPolygonF points(FieldCursor& c, uint64_t count)
{
    c.record().needArray(c.at(), count, 4);
    QPolygonF poly;
    poly.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i)
        poly << c.point16();
    return poly;
}

// The monochrome bitmap of an old pattern brush (a Bitmap16 and its bits).
QImage bitmap16(FieldCursor& c)
{
    c.skip(2);  // type
    const int width = c.i16(), height = c.i16(), widthBytes = c.i16();
    const int planes = c.u8(), bpp = c.u8();
    const MetafileRecord& r = c.record();
    const size_t bits = c.at() + 4 + 18;  // after the bits' in-memory address and a reserved part
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || widthBytes <= 0 || planes != 1 || bpp != 1)
        return QImage(8, 8, QImage::Format_RGB32);
    r.needArray(bits, uint64_t(height), size_t(widthBytes));
    if (widthBytes * 8 < width)
        r.bad(QStringLiteral("bitmapa má nepřípustné rozměry"));
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = (r.u8(bits + size_t(y) * size_t(widthBytes) + size_t(x / 8)) >> (7 - x % 8)) & 1
                ? qRgb(255, 255, 255)
                : qRgb(0, 0, 0);
    }
    return img;
}

// length bytes of text in the record's code page (Latin-1), up to a NUL.
QString ansi(FieldCursor& c, size_t length)
{
    const MetafileRecord& r = c.record();
    r.need(c.at(), length);
    QString s = QString::fromLatin1(reinterpret_cast<const char*>(r.data() + c.at()), qsizetype(length));
    c.skip(length);
    const qsizetype nul = s.indexOf(QChar(0));
    return nul >= 0 ? s.left(nul) : s;
}

class WmfPlayer {
public:
    WmfPlayer(MetafileCanvas& canvas, bool placeable, SkippedRecords& skipped)
        : m_canvas(canvas)
        , m_placeable(placeable)
        , m_skipped(skipped)
    {
    }
    void play(const MetafileRecord& r, uint16_t function);

private:
    void texture(Brush& brush, QImage image)
    {
        if (!image.isNull())
            brush.texture = brushTexture(std::move(image));
    }
    void setWindowExt(QSizeF ext)
    {
        m_canvas.dc().windowExt = ext;
        // A standard file has no frame: until it sets a viewport, one unit is one pixel.
        if (!m_placeable && !m_viewportSet)
            m_canvas.dc().viewportExt = ext;
        m_canvas.mappingChanged();
    }
    // Extents are scaled by yNum/yDen and xNum/xDen, stored in that order.
    bool scaled(FieldCursor& c, QSizeF& ext)
    {
        const int yDen = c.i16(), yNum = c.i16(), xDen = c.i16(), xNum = c.i16();
        if (!xDen || !yDen)
            return false;
        ext = QSizeF(ext.width() * xNum / xDen, ext.height() * yNum / yDen);
        return true;
    }
    // The destination (height, width, y, x) and a bitmap right after it.
    void picture(FieldCursor& c, bool paletteIndices)
    {
        const double h = c.i16(), w = c.i16(), y = c.i16(), x = c.i16();
        const QImage image = decodeDib(c.record(), c.at(), -1, paletteIndices);
        if (image.isNull())
            m_skipped.damaged(m_function, c.record().offset(), QStringLiteral("bitmap of an unsupported kind"));
        m_canvas.picture(QRectF(x, y, w, h), image);
    }
    void setViewportOrg(QPointF org)
    {
        m_canvas.dc().viewportOrg = org;
        m_canvas.mappingChanged();
    }

    MetafileCanvas& m_canvas;
    bool m_placeable;
    SkippedRecords& m_skipped;
    bool m_viewportSet = false;
    uint16_t m_function = 0;
};

void WmfPlayer::play(const MetafileRecord& r, uint16_t function)
{
    DcState& dc = m_canvas.dc();
    m_function = function;
    FieldCursor c(r, 6);  // the parameters follow the size and the function
    switch (function) {
    case META_SAVEDC: m_canvas.saveDc(); break;
    case META_RESTOREDC: m_canvas.restoreDc(c.i16()); break;
    case META_SETBKMODE: dc.bkMode = c.u16(); break;
    case META_SETMAPMODE:
        dc.mapMode = c.u16();
        m_canvas.mappingChanged();
        break;
    case META_SETPOLYFILLMODE: dc.polyFillMode = c.u16(); break;
    case META_SETTEXTALIGN: dc.textAlign = c.u16(); break;
    case META_SETBKCOLOR: dc.bkColor = c.u32(); break;
    case META_SETTEXTCOLOR: dc.textColor = c.u32(); break;
    case META_SETWINDOWORG:
        dc.windowOrg = c.pointYX16();
        m_canvas.mappingChanged();
        break;
    case META_SETWINDOWEXT: {
        const QPointF ext = c.pointYX16();
        setWindowExt(QSizeF(ext.x(), ext.y()));
        break;
    }
    case META_OFFSETWINDOWORG:
        dc.windowOrg += c.pointYX16();
        m_canvas.mappingChanged();
        break;
    case META_SCALEWINDOWEXT: {
        QSizeF ext = dc.windowExt;
        if (scaled(c, ext))
            setWindowExt(ext);
        else
            m_skipped.damaged(function, r.offset(), QStringLiteral("zero denominator"));
        break;
    }
    // A placeable file is drawn into its frame: the frame is the viewport, and the file's
    // own viewport records do not move it.
    case META_SETVIEWPORTORG:
        if (!m_placeable)
            setViewportOrg(c.pointYX16());
        break;
    case META_SETVIEWPORTEXT:
        if (!m_placeable) {
            const QPointF ext = c.pointYX16();
            dc.viewportExt = QSizeF(ext.x(), ext.y());
            m_viewportSet = true;
            m_canvas.mappingChanged();
        }
        break;
    case META_OFFSETVIEWPORTORG:
        if (!m_placeable)
            setViewportOrg(dc.viewportOrg + c.pointYX16());
        break;
    case META_SCALEVIEWPORTEXT:
        if (!m_placeable) {
            if (scaled(c, dc.viewportExt)) {
                m_viewportSet = true;
                m_canvas.mappingChanged();
            } else {
                m_skipped.damaged(function, r.offset(), QStringLiteral("zero denominator"));
            }
        }
        break;

    case META_SELECTOBJECT: m_canvas.selectObject(c.u16()); break;
    case META_DELETEOBJECT: m_canvas.deleteObject(c.u16()); break;
    case META_CREATEPENINDIRECT: {
        Pen pen;
        pen.style = c.u16();
        pen.width = c.i16();
        c.skip(2);  // the width's unused y
        pen.color = c.u32();
        m_canvas.createInFreeSlot(pen, kMaxObjects);
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        Brush b;
        b.style = c.u16();
        b.color = c.u32();
        b.hatch = c.u16();
        if (b.style == gdi::BS_PATTERN || b.style >= gdi::BS_DIBPATTERN) {
            m_skipped.damaged(function, r.offset(), QStringLiteral("pattern brush without its bitmap"));
            b.style = gdi::BS_SOLID;  // without its bitmap the brush paints its colour
        }
        m_canvas.createInFreeSlot(b, kMaxObjects);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        Font f;
        f.height = c.i16();
        // Width, escapement, orientation, weight; style, charset and quality bytes; the face.
        if (c.left() > 4 * 2 + 8) {
            c.skip(4 * 2 + 8);
            f.face = ansi(c, std::min<size_t>(32, c.left()));
        }
        m_canvas.createInFreeSlot(f, kMaxObjects);
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        Brush b{gdi::BS_DIBPATTERNPT, 0, 0, {}};
        const int style = c.u16(), usage = c.u16();
        QImage image = decodeDib(r, c.at(), -1, style != gdi::BS_PATTERN && usage == 1);
        if (image.isNull())
            m_skipped.damaged(function, r.offset(), QStringLiteral("bitmap of an unsupported kind"));
        texture(b, std::move(image));
        m_canvas.createInFreeSlot(b, kMaxObjects);
        break;
    }
    case META_CREATEPATTERNBRUSH: {
        Brush b{gdi::BS_PATTERN, 0, 0, {}};
        texture(b, bitmap16(c));
        m_canvas.createInFreeSlot(b, kMaxObjects);
        break;
    }
    case META_CREATEPALETTE:
    case META_CREATEREGION: m_canvas.createInFreeSlot(OtherObject{}, kMaxObjects); break;

    case META_MOVETO: m_canvas.moveTo(c.pointYX16()); break;
    case META_LINETO: m_canvas.lineTo(c.pointYX16()); break;
    case META_POLYGON:
    case META_POLYLINE: {
        const uint16_t count = c.u16();
        const QPolygonF poly = points(c, count);
        function == META_POLYGON ? m_canvas.polygon(poly) : m_canvas.polyline(poly);
        break;
    }
    case META_POLYPOLYGON: {
        const uint16_t n = c.u16();
        r.needArray(c.at(), n, 2);
        std::vector<uint16_t> counts(n);
        for (uint16_t& count : counts)
            count = c.u16();
        std::vector<QPolygonF> polys;
        polys.reserve(n);
        for (uint16_t count : counts)
            polys.push_back(points(c, count));
        m_canvas.polyPolygon(polys);
        break;
    }
    case META_INTERSECTCLIPRECT: m_canvas.intersectClip(c.boxBRTL16()); break;
    case META_EXCLUDECLIPRECT: m_canvas.excludeClip(c.boxBRTL16()); break;
    case META_RECTANGLE: m_canvas.rectangle(c.boxBRTL16()); break;
    case META_ELLIPSE: m_canvas.ellipse(c.boxBRTL16()); break;
    case META_ROUNDRECT: {
        const double h = c.i16(), w = c.i16();
        m_canvas.roundRect(c.boxBRTL16(), QSizeF(w, h));
        break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const auto kind = function == META_ARC ? MetafileCanvas::ArcKind::Arc
            : function == META_PIE             ? MetafileCanvas::ArcKind::Pie
                                               : MetafileCanvas::ArcKind::Chord;
        const QPointF end = c.pointYX16(), start = c.pointYX16();
        m_canvas.arc(kind, c.boxBRTL16(), start, end);
        break;
    }
    case META_PATBLT: {
        c.skip(4);  // raster operation
        const double h = c.i16(), w = c.i16(), y = c.i16(), x = c.i16();
        const Pen pen = dc.pen;
        dc.pen.style = gdi::PS_NULL;
        m_canvas.rectangle(QRectF(x, y, w, h));
        m_canvas.dc().pen = pen;
        break;
    }
    case META_TEXTOUT: {
        const size_t length = uint16_t(c.i16());
        const QString text = ansi(c, length);
        c.skip(length & 1);  // the string is padded to whole words
        m_canvas.text(c.pointYX16(), text);
        break;
    }
    case META_EXTTEXTOUT: {
        const QPointF at = c.pointYX16();
        const size_t length = uint16_t(c.i16());
        const uint16_t options = c.u16();
        if (options & 0x0006)  // opaque or clipped: a rectangle first
            c.skip(8);
        m_canvas.text(at, ansi(c, length));
        break;
    }
    case META_STRETCHDIB: {
        c.skip(4);  // raster operation
        const bool indices = c.u16() == 1;
        c.skip(4 * 2);  // source rectangle
        picture(c, indices);
        break;
    }
    case META_DIBSTRETCHBLT:
        if (r.size() > 6 + 2 * 11) {  // the form without a bitmap only paints with the brush
            c.skip(4 + 4 * 2);  // raster operation, source rectangle
            picture(c, false);
        }
        break;
    case META_DIBBITBLT:
        if (r.size() > 6 + 2 * 9) {
            c.skip(4 + 2 * 2);  // raster operation, source corner
            picture(c, false);
        }
        break;
    case META_SETDIBTODEV: {
        const bool indices = c.u16() == 1;
        c.skip(4 * 2);  // scan count, first scan, source corner
        picture(c, indices);
        break;
    }
    default: m_skipped.unsupported(function, r.offset()); break;
    }
}

}  // namespace

bool looksLikeWmf(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return false;
    const MetafileRecord r(data, size, 0);
    if (r.u32(0) == kPlaceableKey)
        return true;
    const uint16_t type = r.u16(0);
    return (type == 1 || type == 2) && r.u16(2) == 9;
}

QRectF readWmf(const uint8_t* data, size_t size, DocumentModel& document, ShapeNode& group)
{
    if (size < kHeaderSize)
        fault(0, QStringLiteral("hlavička metasouboru je neúplná"));
    const MetafileRecord file(data, size, 0);
    FieldCursor c(file);
    const bool placeable = file.u32(0) == kPlaceableKey;
    QRectF frame;
    double inch = 1440;
    if (placeable) {
        if (size < kPlaceableSize + kHeaderSize)
            fault(0, QStringLiteral("hlavička metasouboru je neúplná"));
        c.skip(4 + 2);  // key, handle
        const QPointF topLeft = c.point16();
        frame = QRectF(topLeft, c.point16());
        if (const uint16_t units = c.u16())
            inch = units;
        c.skip(4 + 2);  // reserved, checksum
    }
    const size_t headerAt = c.at();
    const uint16_t type = c.u16(), headerWords = c.u16();
    if ((type != 1 && type != 2) || headerWords != 9)
        fault(int64_t(headerAt), QStringLiteral("hlavička metasouboru je poškozená"));
    c.skip(2 + 4);  // version, file size
    const uint16_t objects = c.u16();
    size_t at = headerAt + 2 * size_t(headerWords);

    // Device units are pixels at 96 per inch; a placeable file's frame is its viewport.
    const QTransform toPoints = QTransform::fromScale(kPointsPerPixel, kPointsPerPixel);
    MetafileCanvas canvas(document, group, toPoints, QSizeF(96 / 25.4, 96 / 25.4));
    canvas.setTableSize(objects);
    if (placeable) {
        DcState& dc = canvas.dc();
        dc.mapMode = gdi::MM_ANISOTROPIC;
        const QRectF f = frame.normalized();
        dc.windowOrg = frame.topLeft();
        dc.windowExt = QSizeF(f.width() ? frame.width() : 1, f.height() ? frame.height() : 1);
        dc.viewportExt = QSizeF(f.width() ? f.width() * 96 / inch : 1, f.height() ? f.height() * 96 / inch : 1);
        canvas.mappingChanged();
    }
    // The frame's own corner is the drawing's origin.
    const QRectF page =
        placeable ? QRectF(0, 0, std::abs(frame.width()) * 72 / inch, std::abs(frame.height()) * 72 / inch) : QRectF();

    SkippedRecords skipped("WMF");
    WmfPlayer player(canvas, placeable, skipped);
    while (at < size) {
        if (size - at < 6)
            fault(int64_t(at), QStringLiteral("záznam je useknutý"));
        const MetafileRecord head(data + at, size - at, int64_t(at));
        FieldCursor h(head);
        const uint64_t bytes = uint64_t(h.u32()) * 2;
        const uint16_t function = h.u16();
        if (function == META_EOF)
            return page;
        if (bytes < 6)
            fault(int64_t(at), QStringLiteral("záznam má nepřípustnou délku %1").arg(bytes));
        if (bytes > size - at)
            fault(int64_t(at), QStringLiteral("záznam přesahuje konec souboru"));
        const MetafileRecord record(data + at, size_t(bytes), int64_t(at));
        canvas.setRecord(int64_t(at));
        player.play(record, function);
        at += size_t(bytes);
    }
    // A file that ends without its end record keeps what it drew.
    return page;
}

}  // namespace host::metafile
