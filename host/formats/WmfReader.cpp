/*
 * Reads Windows metafiles, either standard or with a placeable header, into a document by
 * replaying their records on a MetafileCanvas. readWmf checks the headers and, for placeable
 * files, sets up the canvas mapping from the frame and its units per inch. It then steps through
 * the records by their size in words, gives the canvas each record's offset, and hands the record
 * to WmfPlayer::play. play decodes the record's parameters from byte 6 onwards and either updates
 * device-context state or calls a canvas drawing operation. The result is the page in points for
 * placeable files, and an empty rectangle otherwise.
 */
#include "host/formats/WmfReader.h"

#include "host/formats/MetafileCanvas.h"
#include "host/formats/MetafileDib.h"
#include "host/formats/MetafileRecord.h"

namespace host::metafile {

namespace {

// These are the first four bytes of a placeable file, read as one 32-bit value.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
// The standard header is 9 words, which matches the headerWords check in readWmf.
constexpr size_t kHeaderSize = 18;
constexpr size_t kMaxObjects = 65535;  // indices are 16-bit
constexpr double kPointsPerPixel = 0.75;  // 96 pixels per inch

// These are the function words of records; any not handled in play is skipped.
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

// Reads x, then y, as signed 16-bit values.
QPointF point(const MetafileRecord& r, size_t at)
{
    return QPointF(r.i16(at), r.i16(at + 2));
}

// The four coordinates GDI stores as bottom, right, top, left.
QRectF box(const MetafileRecord& r, size_t at)
{
    // Example: the values 100, 200, 10, 20 give the rectangle from (20,10) to (200,100). The
    // rectangle is not normalized.
    const double bottom = r.i16(at), right = r.i16(at + 2), top = r.i16(at + 4), left = r.i16(at + 6);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Reads count points of 4 bytes each, x before y.
QPolygonF points(const MetafileRecord& r, size_t at, uint64_t count)
{
    r.needArray(at, count, 4);
    QPolygonF poly;
    poly.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i)
        poly << point(r, at + 4 * i);
    return poly;
}

// The monochrome or colour bitmap of an old pattern brush (a Bitmap16).
QImage bitmap16(const MetafileRecord& r)
{
    // Only one-plane, one-bit bitmaps of at most 4096 by 4096 are decoded; anything else returns
    // an 8 by 8 image without reading the bits.
    const int width = r.i16(8), height = r.i16(10), widthBytes = r.i16(12);
    const int planes = r.u8(14), bpp = r.u8(15);
    const size_t bits = 6 + 10 + 22;  // header, bitmap fields, reserved
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || widthBytes <= 0 || planes != 1 || bpp != 1)
        return QImage(8, 8, QImage::Format_RGB32);
    r.needArray(bits, uint64_t(height), size_t(widthBytes));
    if (widthBytes * 8 < width)
        r.bad(QStringLiteral("bitmapa má nepřípustné rozměry"));
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Each row is widthBytes long, and bit 7 holds the leftmost pixel; set bits are white and
        // clear bits black. Example: x=10 reads byte 1, shifted right by 5.
        for (int x = 0; x < width; ++x)
            out[x] = (r.u8(bits + size_t(y) * size_t(widthBytes) + size_t(x / 8)) >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return img;
}

// Reads length bytes as Latin-1 and cuts the text at the first NUL.
QString ansi(const MetafileRecord& r, size_t at, size_t length)
{
    r.need(at, length);
    QString s = QString::fromLatin1(reinterpret_cast<const char*>(r.data() + at), qsizetype(length));
    const qsizetype nul = s.indexOf(QChar(0));
    return nul >= 0 ? s.left(nul) : s;
}

// m_viewportSet records that a standard file gave its own viewport extent. After that, window
// extents are no longer copied into the viewport.
class WmfPlayer {
public:
    WmfPlayer(MetafileCanvas& canvas, bool placeable) : m_canvas(canvas), m_placeable(placeable) {}
    void play(const MetafileRecord& r, uint16_t function);

private:
    // A null image leaves the brush without a texture.
    void texture(Brush& brush, QImage image)
    {
        if (!image.isNull())
            brush.texture = std::make_shared<const FillImage>(FillImage{QString(), false, std::move(image)});
    }
    void setWindowExt(QSizeF ext)
    {
        m_canvas.dc().windowExt = ext;
        // A standard file has no frame: until it sets a viewport, one unit is one pixel.
        if (!m_placeable && !m_viewportSet)
            m_canvas.dc().viewportExt = ext;
        m_canvas.mappingChanged();
    }
    void picture(const MetafileRecord& r, size_t destAt, size_t dibAt, bool paletteIndices)
    {
        // The destination is stored as height, width, y, x.
        const double h = r.i16(destAt), w = r.i16(destAt + 2), y = r.i16(destAt + 4), x = r.i16(destAt + 6);
        m_canvas.picture(QRectF(x, y, w, h), decodeDib(r, dibAt, -1, paletteIndices));
    }

    MetafileCanvas& m_canvas;
    bool m_placeable;
    bool m_viewportSet = false;
};

void WmfPlayer::play(const MetafileRecord& r, uint16_t function)
{
    DcState& dc = m_canvas.dc();
    switch (function) {
    case META_SAVEDC: m_canvas.saveDc(); break;
    case META_RESTOREDC: m_canvas.restoreDc(r.i16(6)); break;
    case META_SETBKMODE: dc.bkMode = r.u16(6); break;
    case META_SETMAPMODE:
        dc.mapMode = r.u16(6);
        m_canvas.mappingChanged();
        break;
    case META_SETPOLYFILLMODE: dc.polyFillMode = r.u16(6); break;
    case META_SETTEXTALIGN: dc.textAlign = r.u16(6); break;
    case META_SETBKCOLOR: dc.bkColor = r.u32(6); break;
    case META_SETTEXTCOLOR: dc.textColor = r.u32(6); break;
    case META_SETWINDOWORG:
        // Origin and extent records store y before x.
        dc.windowOrg = QPointF(r.i16(8), r.i16(6));
        m_canvas.mappingChanged();
        break;
    case META_SETWINDOWEXT: setWindowExt(QSizeF(r.i16(8), r.i16(6))); break;
    case META_OFFSETWINDOWORG:
        dc.windowOrg += QPointF(r.i16(8), r.i16(6));
        m_canvas.mappingChanged();
        break;
    case META_SCALEWINDOWEXT: {
        // Scale records hold the y denominator, y numerator, x denominator and x numerator. A zero
        // denominator leaves the extent unchanged. Example: 1000 wide with 1/2 becomes 500.
        const int yDen = r.i16(6), yNum = r.i16(8), xDen = r.i16(10), xNum = r.i16(12);
        if (xDen && yDen)
            setWindowExt(QSizeF(dc.windowExt.width() * xNum / xDen, dc.windowExt.height() * yNum / yDen));
        break;
    }
    // A placeable file is drawn into its frame: the frame is the viewport, and the file's
    // own viewport records do not move it.
    case META_SETVIEWPORTORG:
        if (!m_placeable) {
            dc.viewportOrg = QPointF(r.i16(8), r.i16(6));
            m_canvas.mappingChanged();
        }
        break;
    case META_SETVIEWPORTEXT:
        if (!m_placeable) {
            dc.viewportExt = QSizeF(r.i16(8), r.i16(6));
            m_viewportSet = true;
            m_canvas.mappingChanged();
        }
        break;
    case META_OFFSETVIEWPORTORG:
        if (!m_placeable) {
            dc.viewportOrg += QPointF(r.i16(8), r.i16(6));
            m_canvas.mappingChanged();
        }
        break;
    case META_SCALEVIEWPORTEXT:
        if (!m_placeable) {
            const int yDen = r.i16(6), yNum = r.i16(8), xDen = r.i16(10), xNum = r.i16(12);
            if (xDen && yDen) {
                dc.viewportExt = QSizeF(dc.viewportExt.width() * xNum / xDen, dc.viewportExt.height() * yNum / yDen);
                m_viewportSet = true;
                m_canvas.mappingChanged();
            }
        }
        break;

    case META_SELECTOBJECT: m_canvas.selectObject(r.u16(6)); break;
    case META_DELETEOBJECT: m_canvas.deleteObject(r.u16(6)); break;
    case META_CREATEPENINDIRECT:
        // Style, then width from the 16-bit value at 8; the colour is read from byte 12, so the
        // value at 10 is not used.
        m_canvas.createInFreeSlot(Pen{r.u16(6), double(r.i16(8)), r.u32(12)}, kMaxObjects);
        break;
    case META_CREATEBRUSHINDIRECT: {
        // Style, colour and hatch, in that order.
        Brush b{r.u16(6), r.u32(8), r.u16(12), {}};
        if (b.style == gdi::BS_PATTERN || b.style >= gdi::BS_DIBPATTERN)
            b.style = gdi::BS_SOLID;  // without its bitmap the brush paints its colour
        m_canvas.createInFreeSlot(b, kMaxObjects);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        Font f;
        f.height = r.i16(6);
        // The face name starts at byte 24 and is at most 32 bytes, cut at its NUL.
        if (r.size() > 24)
            f.face = ansi(r, 24, std::min<size_t>(32, r.size() - 24));
        m_canvas.createInFreeSlot(f, kMaxObjects);
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        Brush b{gdi::BS_DIBPATTERNPT, 0, 0, {}};
        const int style = r.u16(6);
        // The DIB starts at byte 10. Its colours are palette indices only when the style is not
        // BS_PATTERN and the value at 8 is 1.
        texture(b, decodeDib(r, 10, -1, style != gdi::BS_PATTERN && r.u16(8) == 1));
        m_canvas.createInFreeSlot(b, kMaxObjects);
        break;
    }
    case META_CREATEPATTERNBRUSH: {
        Brush b{gdi::BS_PATTERN, 0, 0, {}};
        texture(b, bitmap16(r));
        m_canvas.createInFreeSlot(b, kMaxObjects);
        break;
    }
    // Palettes and regions still take a slot, so the object indices used by later select and
    // delete records line up.
    case META_CREATEPALETTE:
    case META_CREATEREGION: m_canvas.createInFreeSlot(OtherObject{}, kMaxObjects); break;

    case META_MOVETO: m_canvas.moveTo(QPointF(r.i16(8), r.i16(6))); break;
    case META_LINETO: m_canvas.lineTo(QPointF(r.i16(8), r.i16(6))); break;
    // The count is read as an unsigned 16-bit value.
    case META_POLYGON: m_canvas.polygon(points(r, 8, uint16_t(r.i16(6)))); break;
    case META_POLYLINE: m_canvas.polyline(points(r, 8, uint16_t(r.i16(6)))); break;
    case META_POLYPOLYGON: {
        // n point counts follow at byte 8, then all points back to back. Example: with counts 3
        // and 4, the first polygon starts at 12 and the second at 24.
        const uint16_t n = r.u16(6);
        r.needArray(8, n, 2);
        size_t at = 8 + 2 * size_t(n);
        std::vector<QPolygonF> polys;
        polys.reserve(n);
        for (uint16_t i = 0; i < n; ++i) {
            const uint16_t count = r.u16(8 + 2 * size_t(i));
            polys.push_back(points(r, at, count));
            at += 4 * size_t(count);
        }
        m_canvas.polyPolygon(polys);
        break;
    }
    case META_RECTANGLE: m_canvas.rectangle(box(r, 6)); break;
    case META_ELLIPSE: m_canvas.ellipse(box(r, 6)); break;
    // The corner size is stored as height at 6 and width at 8, and the box starts at 10.
    case META_ROUNDRECT: m_canvas.roundRect(box(r, 10), QSizeF(r.i16(8), r.i16(6))); break;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const auto kind = function == META_ARC   ? MetafileCanvas::ArcKind::Arc
                          : function == META_PIE ? MetafileCanvas::ArcKind::Pie
                                                 : MetafileCanvas::ArcKind::Chord;
        // The box is at 14, the start point at x 12, y 10, and the end point at x 8, y 6.
        m_canvas.arc(kind, box(r, 14), QPointF(r.i16(12), r.i16(10)), QPointF(r.i16(8), r.i16(6)));
        break;
    }
    // Fills the rectangle x, y, width, height read from 16, 14, 12 and 10 with the brush only: the
    // pen is set to PS_NULL and restored afterwards.
    case META_PATBLT: {
        const Pen pen = dc.pen;
        dc.pen.style = gdi::PS_NULL;
        m_canvas.rectangle(QRectF(r.i16(16), r.i16(14), r.i16(12), r.i16(10)));
        m_canvas.dc().pen = pen;
        break;
    }
    case META_TEXTOUT: {
        const size_t length = uint16_t(r.i16(6));
        // The string is padded to an even length, and the y, x position follows it. Example:
        // length 5 gives after = 14, with y at 14 and x at 16.
        const size_t after = 8 + ((length + 1) & ~size_t(1));
        m_canvas.text(QPointF(r.i16(after + 2), r.i16(after)), ansi(r, 8, length));
        break;
    }
    case META_EXTTEXTOUT: {
        const size_t length = uint16_t(r.i16(10));
        const uint16_t options = r.u16(12);
        const size_t at = (options & 0x0006) ? 22 : 14;  // opaque or clipped: a rectangle first
        m_canvas.text(QPointF(r.i16(8), r.i16(6)), ansi(r, at, length));
        break;
    }
    case META_STRETCHDIB: picture(r, 20, 28, r.u16(10) == 1); break;
    case META_DIBSTRETCHBLT:
        if (r.size() > 6 + 2 * 11)  // the form without a bitmap only paints with the brush
            picture(r, 18, 26, false);
        break;
    case META_DIBBITBLT:
        if (r.size() > 6 + 2 * 9)
            picture(r, 14, 22, false);
        break;
    case META_SETDIBTODEV: {
        // The destination is read as height, width, y, x from 16 to 22, and the DIB starts at 24.
        const double h = r.i16(16), w = r.i16(18), y = r.i16(20), x = r.i16(22);
        m_canvas.picture(QRectF(x, y, w, h), decodeDib(r, 24, -1, r.u16(6) == 1));
        break;
    }
    default: break;  // records that draw nothing we keep (clipping, palettes, escapes)
    }
}

}  // namespace

// Accepts the placeable key, or a type 1 or 2 header whose size word is 9.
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

// Calls fault with the offset when the headers are short or damaged, when a record is shorter than
// its own 6-byte head, or when a record runs past the end.
QRectF readWmf(const uint8_t* data, size_t size, DocumentModel& document, ShapeNode& group)
{
    const MetafileRecord file(data, size, 0);
    if (size < kHeaderSize)
        fault(0, QStringLiteral("hlavička metasouboru je neúplná"));
    const bool placeable = file.u32(0) == kPlaceableKey;
    size_t at = 0;
    QRectF frame;
    // Units per inch, taken from the header when it is non-zero.
    double inch = 1440;
    if (placeable) {
        if (size < kPlaceableSize + kHeaderSize)
            fault(0, QStringLiteral("hlavička metasouboru je neúplná"));
        // The frame's left, top, right and bottom are at 6 to 12, and the units per inch at 14.
        frame = QRectF(QPointF(file.i16(6), file.i16(8)), QPointF(file.i16(10), file.i16(12)));
        if (file.u16(14))
            inch = file.u16(14);
        at = kPlaceableSize;
    }
    const MetafileRecord header(data + at, size - at, int64_t(at));
    const uint16_t type = header.u16(0), headerWords = header.u16(2);
    if ((type != 1 && type != 2) || headerWords != 9)
        fault(int64_t(at), QStringLiteral("hlavička metasouboru je poškozená"));
    // The header's object count at byte 10 sizes the canvas's object table.
    const uint16_t objects = header.u16(10);
    at += 2 * size_t(headerWords);

    // Device units are pixels at 96 per inch; a placeable file's frame is its viewport.
    const QTransform toPoints = QTransform::fromScale(kPointsPerPixel, kPointsPerPixel);
    MetafileCanvas canvas(document, group, toPoints, QSizeF(96 / 25.4, 96 / 25.4));
    canvas.setTableSize(objects);
    if (placeable) {
        DcState& dc = canvas.dc();
        dc.mapMode = gdi::MM_ANISOTROPIC;
        const QRectF f = frame.normalized();
        dc.windowOrg = frame.topLeft();
        // A zero-sized axis gets extent 1. The window extent keeps the frame's sign while the
        // viewport extent is positive, so a reversed frame flips. Example: a frame of 2880×1440 at
        // 1440 per inch gives a viewport of 192×96 pixels and a page of 144×72 points.
        dc.windowExt = QSizeF(f.width() ? frame.width() : 1, f.height() ? frame.height() : 1);
        dc.viewportExt = QSizeF(f.width() ? f.width() * 96 / inch : 1, f.height() ? f.height() * 96 / inch : 1);
        canvas.mappingChanged();
    }
    // The frame's own corner is the drawing's origin.
    const QRectF page = placeable ? QRectF(0, 0, std::abs(frame.width()) * 72 / inch, std::abs(frame.height()) * 72 / inch) : QRectF();

    WmfPlayer player(canvas, placeable);
    while (at < size) {
        if (size - at < 6)
            fault(int64_t(at), QStringLiteral("záznam je useknutý"));
        const MetafileRecord head(data + at, size - at, int64_t(at));
        // The size is counted in 16-bit words and read as 32 bits, so doubling it in 64 bits
        // cannot overflow.
        const uint64_t bytes = uint64_t(head.u32(0)) * 2;
        const uint16_t function = head.u16(4);
        // The end record stops reading before its size is checked.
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
