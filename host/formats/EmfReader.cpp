/*
 * Reads an EMF byte stream into shapes inside a group. readEmf checks the header, derives a
 * transform from device pixels to points out of the header's frame and reference-device sizes,
 * then walks the records, checking each record's length, and hands each to EmfPlayer. The player
 * either changes the device-context state held by the MetafileCanvas, telling it when the mapping
 * changed, or calls the canvas's drawing, path and object-table methods. The helpers read points,
 * rectangles, transforms and polygon lists out of a MetafileRecord after its need and needArray
 * checks, and reject broken data through bad or fault with the record's offset.
 */
#include "host/formats/EmfReader.h"

#include "host/formats/MetafileCanvas.h"
#include "host/formats/MetafileDib.h"
#include "host/formats/MetafileRecord.h"

#include <algorithm>
#include <cmath>

namespace host::metafile {

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
// Both looksLikeEmf and readEmf require this many bytes before reading the header's fields, the
// last of which sits at offset 84.
constexpr size_t kHeaderSize = 88;

enum Type : uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
    EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45,
    EMR_CHORD = 46, EMR_PIE = 47, EMR_CREATEPALETTE = 49, EMR_LINETO = 54, EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64, EMR_SETMITERLIMIT = 58, EMR_ABORTPATH = 68, EMR_BITBLT = 76, EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91, EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95, EMR_CREATECOLORSPACE = 99, EMR_CREATECOLORSPACEW = 122,
};

QPointF pointl(const MetafileRecord& r, size_t at)
{
    return QPointF(r.i32(at), r.i32(at + 4));
}

QRectF rectl(const MetafileRecord& r, size_t at)
{
    // The second point is the opposite corner, so (10,20) and (30,60) give a box 20 wide and 40
    // high.
    return QRectF(pointl(r, at), pointl(r, at + 8));
}

// count points of 16-bit (small) or 32-bit coordinates.
QPolygonF points(const MetafileRecord& r, size_t at, uint64_t count, bool small)
{
    // A 16-bit point takes 4 bytes and a 32-bit one 8; the whole array is checked before any point
    // is read.
    const size_t item = small ? 4 : 8;
    r.needArray(at, count, item);
    QPolygonF poly;
    poly.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i) {
        const size_t p = at + size_t(i) * item;
        poly << (small ? QPointF(r.i16(p), r.i16(p + 2)) : pointl(r, p));
    }
    return poly;
}

std::vector<QPolygonF> polyPoints(const MetafileRecord& r, bool small)
{
    // Layout: the polygon count at 24, the total point count at 28, one count per polygon from 32,
    // then all points. Two 32-bit polygons of 3 and 4 points put the points at 40 and the second
    // polygon at 40 + 3 × 8 = 64.
    const uint32_t n = r.u32(24);
    const uint32_t total = r.u32(28);
    r.needArray(32, n, 4);
    const size_t at = 32 + 4 * size_t(n);
    r.needArray(at, total, small ? 4 : 8);
    std::vector<QPolygonF> polys;
    polys.reserve(n);
    uint64_t used = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t count = r.u32(32 + 4 * size_t(i));
        // Comparing with what is left rather than adding to used cannot overflow; a count running
        // past the total is rejected, while counts summing below it leave the rest unread.
        if (count > total - used)
            r.bad(QStringLiteral("počty bodů nesouhlasí s jejich součtem"));
        polys.push_back(points(r, at + size_t(used) * (small ? 4 : 8), count, small));
        used += count;
    }
    return polys;
}

QTransform xform(const MetafileRecord& r, size_t at)
{
    // Six floats in QTransform's order: m11, m12, m21, m22, dx, dy.
    return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16), r.f32(at + 20));
}

// Data a record points to must lie after its own fields and inside it.
void checkData(const MetafileRecord& r, uint32_t offset, uint32_t length, size_t fixed)
{
    // An offset below the fixed part would point back into the record's own fields.
    if (offset < fixed)
        r.bad(QStringLiteral("záznam odkazuje sám do sebe"));
    r.need(offset, length);
}

GdiObject stockObject(uint32_t index)
{
    // The high bit only marks a stock object; it is masked off before choosing one. Any index not
    // listed gives a default Font.
    switch (index & 0x7FFFFFFF) {
    case 0: return Brush{gdi::BS_SOLID, 0xFFFFFF, 0, {}};
    case 1: return Brush{gdi::BS_SOLID, 0xC0C0C0, 0, {}};
    case 2: return Brush{gdi::BS_SOLID, 0x808080, 0, {}};
    case 3: return Brush{gdi::BS_SOLID, 0x404040, 0, {}};
    case 4: return Brush{gdi::BS_SOLID, 0x000000, 0, {}};
    case 5: return Brush{gdi::BS_NULL, 0, 0, {}};
    case 6: return Pen{gdi::PS_SOLID, 0, 0xFFFFFF};
    case 7: return Pen{gdi::PS_SOLID, 0, 0x000000};
    case 8: return Pen{gdi::PS_NULL, 0, 0};
    case 18: return Brush{gdi::BS_SOLID, 0xFFFFFF, 0, {}};
    case 19: return Pen{gdi::PS_SOLID, 0, 0x000000};
    default: return Font{};
    }
}

class EmfPlayer {
public:
    explicit EmfPlayer(MetafileCanvas& canvas) : m_canvas(canvas) {}
    void play(const MetafileRecord& r, uint32_t type);

private:
    // fields is where four words start: the bitmap-info offset and size, then the bits offset and
    // size; fixed is the length of the record's own fields. With no bitmap info a null image is
    // returned and passed on.
    QImage dib(const MetafileRecord& r, size_t fields, size_t fixed, uint32_t usage)
    {
        const uint32_t offBmi = r.u32(fields), cbBmi = r.u32(fields + 4);
        const uint32_t offBits = r.u32(fields + 8), cbBits = r.u32(fields + 12);
        if (!cbBmi)
            return {};
        checkData(r, offBmi, cbBmi, fixed);
        checkData(r, offBits, cbBits, fixed);
        return decodeDib(r, offBmi, offBits, usage == 1);
    }
    // The pen is set to null for the rectangle so only the brush paints, then restored so later
    // outlines keep it.
    void patternFill(const QRectF& box)
    {
        const Pen pen = m_canvas.dc().pen;
        m_canvas.dc().pen.style = gdi::PS_NULL;
        m_canvas.rectangle(box);
        m_canvas.dc().pen = pen;
    }
    void text(const MetafileRecord& r, bool wide);

    MetafileCanvas& m_canvas;
};

void EmfPlayer::text(const MetafileRecord& r, bool wide)
{
    constexpr size_t fixed = 76;
    const QPointF at = pointl(r, 36);
    const uint32_t chars = r.u32(44), offString = r.u32(48);
    // An empty string draws nothing and returns before its offset is checked.
    if (!chars)
        return;
    if (offString < fixed)
        r.bad(QStringLiteral("záznam odkazuje sám do sebe"));
    r.needArray(offString, chars, wide ? 2 : 1);
    QString s;
    if (wide) {
        s.resize(qsizetype(chars));
        for (uint32_t i = 0; i < chars; ++i)
            s[qsizetype(i)] = QChar(r.u16(offString + 2 * size_t(i)));
    } else {
        // Narrow text is one Latin-1 byte per character; wide text is read one UTF-16 unit at a
        // time.
        s = QString::fromLatin1(reinterpret_cast<const char*>(r.data() + offString), qsizetype(chars));
    }
    m_canvas.text(at, s);
}

void EmfPlayer::play(const MetafileRecord& r, uint32_t type)
{
    DcState& dc = m_canvas.dc();
    // Called after every change to the window, viewport, map mode or world transform so the canvas
    // can recompute how coordinates map.
    const auto mapping = [&] { m_canvas.mappingChanged(); };
    switch (type) {
    case EMR_SETWINDOWEXTEX: dc.windowExt = QSizeF(r.i32(8), r.i32(12)); mapping(); break;
    case EMR_SETWINDOWORGEX: dc.windowOrg = pointl(r, 8); mapping(); break;
    case EMR_SETVIEWPORTEXTEX: dc.viewportExt = QSizeF(r.i32(8), r.i32(12)); mapping(); break;
    case EMR_SETVIEWPORTORGEX: dc.viewportOrg = pointl(r, 8); mapping(); break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        const double xNum = r.i32(8), xDen = r.i32(12), yNum = r.i32(16), yDen = r.i32(20);
        if (!xDen || !yDen)
            break;
        QSizeF& ext = type == EMR_SCALEWINDOWEXTEX ? dc.windowExt : dc.viewportExt;
        // Each extent is multiplied by its numerator over its denominator: 100 × 50 with 3/2 and
        // 1/2 becomes 150 × 25. A zero denominator leaves both extents unchanged.
        ext = QSizeF(ext.width() * xNum / xDen, ext.height() * yNum / yDen);
        mapping();
        break;
    }
    case EMR_SETMAPMODE: dc.mapMode = int(r.u32(8)); mapping(); break;
    case EMR_SETBKMODE: dc.bkMode = int(r.u32(8)); break;
    case EMR_SETPOLYFILLMODE: dc.polyFillMode = int(r.u32(8)); break;
    case EMR_SETTEXTALIGN: dc.textAlign = int(r.u32(8)); break;
    case EMR_SETTEXTCOLOR: dc.textColor = r.u32(8); break;
    case EMR_SETBKCOLOR: dc.bkColor = r.u32(8); break;
    case EMR_SETMITERLIMIT: dc.miterLimit = std::clamp(double(r.u32(8)), 1.0, 1000.0); break;
    case EMR_SAVEDC: m_canvas.saveDc(); break;
    case EMR_RESTOREDC: m_canvas.restoreDc(r.i32(8)); break;
    case EMR_SETWORLDTRANSFORM: dc.world = xform(r, 8); mapping(); break;
    case EMR_MODIFYWORLDTRANSFORM: {
        const QTransform x = xform(r, 8);
        // Mode 1 resets the world transform, 2 puts x before the current one (Qt applies the left
        // factor first), 3 after it, 4 replaces it; any other mode keeps it but still updates the
        // mapping.
        switch (r.u32(32)) {
        case 1: dc.world = QTransform(); break;
        case 2: dc.world = x * dc.world; break;
        case 3: dc.world = dc.world * x; break;
        case 4: dc.world = x; break;
        default: break;
        }
        mapping();
        break;
    }

    case EMR_SELECTOBJECT: {
        const uint32_t index = r.u32(8);
        // Without the high bit the index names a slot filled earlier by a create record.
        if (index & 0x80000000)
            m_canvas.selectStock(stockObject(index));
        else
            m_canvas.selectObject(index);
        break;
    }
    case EMR_DELETEOBJECT: m_canvas.deleteObject(r.u32(8)); break;
    // Style at 12, width at 16, colour at 24; the word at 20 is not read.
    case EMR_CREATEPEN: m_canvas.createObject(r.u32(8), Pen{int(r.u32(12)), double(r.i32(16)), r.u32(24)}); break;
    case EMR_EXTCREATEPEN: {
        // Style at 28, width at 32, brush style at 36, colour at 40; a null brush style turns the
        // pen null.
        Pen pen{int(r.u32(28)), double(r.u32(32)), r.u32(40)};
        if (r.u32(36) == uint32_t(gdi::BS_NULL))
            pen.style = gdi::PS_NULL;
        // GDI makes cosmetic pens only one unit wide; a wider one is taken as geometric.
        if (!(pen.style & gdi::PS_GEOMETRIC) && pen.width <= 1)
            pen.kind = Pen::Kind::Cosmetic;
        // The low four bits choose the style; user dash lengths follow as a count at 48 and words
        // from 52.
        if ((pen.style & 0xF) == gdi::PS_USERSTYLE) {
            const uint32_t entries = r.u32(48);
            r.needArray(52, entries, 4);
            for (uint32_t i = 0; i < entries; ++i)
                pen.userStyle.push_back(double(r.u32(52 + 4 * size_t(i))));
        }
        m_canvas.createObject(r.u32(8), pen);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        Brush b{int(r.u32(12)), r.u32(16), int(r.u32(20)), {}};
        // Only null and hatched styles are kept as given; every other style is drawn solid.
        if (b.style != gdi::BS_NULL && b.style != gdi::BS_HATCHED)
            b.style = gdi::BS_SOLID;
        m_canvas.createObject(r.u32(8), b);
        break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        Brush b{gdi::BS_DIBPATTERNPT, 0, 0, {}};
        // The usage word is at 12, the bitmap fields at 16, and the data must start after 32
        // bytes. Without a bitmap the brush keeps its pattern style and no texture.
        QImage image = dib(r, 16, 32, r.u32(12));
        if (!image.isNull())
            b.texture = std::make_shared<const FillImage>(FillImage{QString(), false, std::move(image)});
        m_canvas.createObject(r.u32(8), b);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        Font f;
        // Only the height at 12 is read; the rest of the font keeps its defaults.
        f.height = r.i32(12);
        m_canvas.createObject(r.u32(8), f);
        break;
    }
    case EMR_CREATEPALETTE:
    case EMR_CREATECOLORSPACE:
    // These are entered as OtherObject so their handle takes a slot that later select and delete
    // records can name.
    case EMR_CREATECOLORSPACEW: m_canvas.createObject(r.u32(8), OtherObject{}); break;

    case EMR_MOVETOEX: m_canvas.moveTo(pointl(r, 8)); break;
    case EMR_LINETO: m_canvas.lineTo(pointl(r, 8)); break;
    case EMR_POLYGON:
    // Each of these records has its point count at 24 and its points from 28.
    case EMR_POLYGON16: m_canvas.polygon(points(r, 28, r.u32(24), type == EMR_POLYGON16)); break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16: m_canvas.polyline(points(r, 28, r.u32(24), type == EMR_POLYLINE16)); break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16: m_canvas.polylineTo(points(r, 28, r.u32(24), type == EMR_POLYLINETO16)); break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16: m_canvas.polyBezier(points(r, 28, r.u32(24), type == EMR_POLYBEZIER16), MetafileCanvas::BezierStart::FirstPoint); break;
    case EMR_POLYBEZIERTO:
    // The -To records start the curve from the canvas's current position instead of their first
    // point.
    case EMR_POLYBEZIERTO16: m_canvas.polyBezier(points(r, 28, r.u32(24), type == EMR_POLYBEZIERTO16), MetafileCanvas::BezierStart::CurrentPosition); break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: m_canvas.polyPolygon(polyPoints(r, type == EMR_POLYPOLYGON16)); break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16: m_canvas.polyPolyline(polyPoints(r, type == EMR_POLYPOLYLINE16)); break;
    case EMR_RECTANGLE: m_canvas.rectangle(rectl(r, 8)); break;
    case EMR_ELLIPSE: m_canvas.ellipse(rectl(r, 8)); break;
    // The corner ellipse's width and height follow the box at 24 and 28.
    case EMR_ROUNDRECT: m_canvas.roundRect(rectl(r, 8), QSizeF(r.i32(24), r.i32(28))); break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        const auto kind = type == EMR_ARC   ? MetafileCanvas::ArcKind::Arc
                          : type == EMR_PIE ? MetafileCanvas::ArcKind::Pie
                                            : MetafileCanvas::ArcKind::Chord;
        // After the box come the start point at 24 and the end point at 32.
        m_canvas.arc(kind, rectl(r, 8), pointl(r, 24), pointl(r, 32));
        break;
    }

    // Path records go straight to the canvas, which gathers the figures until a fill or stroke
    // record uses them.
    case EMR_BEGINPATH: m_canvas.beginPath(); break;
    case EMR_ENDPATH: m_canvas.endPath(); break;
    case EMR_CLOSEFIGURE: m_canvas.closeFigure(); break;
    case EMR_ABORTPATH: m_canvas.abortPath(); break;
    case EMR_FILLPATH: m_canvas.drawPath(MetafileCanvas::PathUse::Fill); break;
    case EMR_STROKEPATH: m_canvas.drawPath(MetafileCanvas::PathUse::Stroke); break;
    case EMR_STROKEANDFILLPATH: m_canvas.drawPath(MetafileCanvas::PathUse::Both); break;

    case EMR_EXTTEXTOUTA: text(r, false); break;
    case EMR_EXTTEXTOUTW: text(r, true); break;

    case EMR_STRETCHDIBITS: {
        // Destination corner at 24 and 28, destination size at 72 and 76; bitmap fields at 48,
        // data after 80 bytes, usage at 64.
        const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
        m_canvas.picture(dest, dib(r, 48, 80, r.u32(64)));
        break;
    }
    case EMR_SETDIBITSTODEVICE: {
        // Destination size at 40 and 44; the data must start after 76 bytes.
        const QRectF dest(r.i32(24), r.i32(28), r.i32(40), r.i32(44));
        m_canvas.picture(dest, dib(r, 48, 76, r.u32(64)));
        break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
        // The stretching record has 8 more bytes of fields, so its data starts later.
        const size_t fixed = type == EMR_BITBLT ? 100 : 108;
        if (r.u32(88) == 0) {  // no source bitmap: a fill with the brush
            patternFill(dest);
            break;
        }
        m_canvas.picture(dest, dib(r, 84, fixed, r.u32(80)));
        break;
    }
    default: break;  // records that draw nothing we keep (clipping, palettes, comments)
    }
}

}  // namespace

bool looksLikeEmf(const uint8_t* data, size_t size)
{
    // Data shorter than the header cannot be an EMF; otherwise the first record's type and the
    // signature at 40 decide.
    if (size < kHeaderSize)
        return false;
    const MetafileRecord r(data, size, 0);
    return r.u32(0) == EMR_HEADER && r.u32(40) == kSignature;
}

QRectF readEmf(const uint8_t* data, size_t size, DocumentModel& document, ShapeNode& group)
{
    if (size < kHeaderSize)
        fault(0, QStringLiteral("hlavička metasouboru je neúplná"));
    const MetafileRecord file(data, size, 0);
    const uint32_t headerBytes = file.u32(4);
    if (file.u32(0) != EMR_HEADER || file.u32(40) != kSignature)
        fault(0, QStringLiteral("hlavička metasouboru je poškozená"));
    // The header's own length must be at least 88, a multiple of 4 and inside the file.
    if (headerBytes < kHeaderSize || headerBytes % 4 || headerBytes > size)
        fault(0, QStringLiteral("záznam má nepřípustnou délku %1").arg(headerBytes));
    // Reading the header through a view of its own length keeps its checks from reaching into the
    // records after it.
    const MetafileRecord header(data, headerBytes, 0);
    // A description of n 16-bit units, found at the offset at 64, must lie in the header after its
    // fixed 88 bytes.
    if (const uint32_t n = header.u32(60); n) {
        checkData(header, header.u32(64), 0, kHeaderSize);
        header.needArray(header.u32(64), n, 2);
    }
    const QRectF frame = rectl(header, 24);  // 0.01 mm
    const double devX = header.i32(72), devY = header.i32(76);
    const double mmX = header.i32(80), mmY = header.i32(84);
    // The reference device: pixels per millimetre (96 dpi when the header says nothing usable).
    const bool known = devX > 0 && devY > 0 && mmX > 0 && mmY > 0;
    const QSizeF perMm = known ? QSizeF(devX / mmX, devY / mmY) : QSizeF(96 / 25.4, 96 / 25.4);
    // Points per device pixel: 72 / 25.4 points a millimetre over pixels a millimetre. At the 96
    // dpi fallback, 2.835 / 3.780 = 0.75.
    const double kx = 72 / 25.4 / perMm.width(), ky = 72 / 25.4 / perMm.height();
    // Device pixels to points, the frame's corner at the origin.
    const QTransform toPoints = QTransform::fromTranslate(-frame.left() / 100 * perMm.width(), -frame.top() / 100 * perMm.height()) *
                                QTransform::fromScale(kx, ky);
    MetafileCanvas canvas(document, group, toPoints, perMm);
    // The object table gets one slot more than the 16-bit handle count at 56.
    canvas.setTableSize(size_t(header.u16(56)) + 1);

    // The frame (0.01 mm) from the origin, where its corner is drawn.
    const QRectF page(0, 0, std::abs(frame.width()) / 100 * 72 / 25.4, std::abs(frame.height()) / 100 * 72 / 25.4);

    EmfPlayer player(canvas);
    size_t at = headerBytes;
    while (at < size) {
        // Eight bytes are needed to read a record's type and length.
        if (size - at < 8)
            fault(int64_t(at), QStringLiteral("záznam je useknutý"));
        // This view spans the rest of the file only to read type and length; the length is checked
        // before a view of the record itself is made.
        const MetafileRecord head(data + at, size - at, int64_t(at));
        const uint32_t type = head.u32(0), bytes = head.u32(4);
        // A length of at least 8 means at always moves forward, so the loop ends.
        if (bytes < 8 || bytes % 4)
            fault(int64_t(at), QStringLiteral("záznam má nepřípustnou délku %1").arg(bytes));
        if (bytes > size - at)
            fault(int64_t(at), QStringLiteral("záznam přesahuje konec souboru"));
        if (type == EMR_HEADER)
            fault(int64_t(at), QStringLiteral("druhá hlavička uvnitř metasouboru"));
        // The end record stops reading and any bytes after it are ignored; a file without one ends
        // at its last record with the same result.
        if (type == EMR_EOF)
            return page;
        // Limiting the view to the record's own bytes keeps field reads from running into the next
        // record; the canvas is told the record's offset first.
        const MetafileRecord record(data + at, bytes, int64_t(at));
        canvas.setRecord(int64_t(at));
        player.play(record, type);
        at += bytes;
    }
    return page;
}

}  // namespace host::metafile
