/*
 * Plays an EMF metafile onto a MetafileCanvas, which builds shapes in the given document group.
 * readEmf checks the header record and derives from its frame and reference device a transform
 * from device pixels to points and the page size. It then walks the records in file order,
 * limiting each to its declared length and handing it to EmfPlayer::play until EMR_EOF or the end
 * of the data. play reads each record's fields through a FieldCursor and updates the canvas's
 * DcState or object table, or draws. Types it does not handle, and damaged values it can step
 * over, are noted in SkippedRecords; bad lengths and offsets go through fault or the record's bad,
 * need and needArray checks.
 */
#include "host/formats/metafile/EmfReader.h"

#include "host/formats/metafile/MetafileCanvas.h"
#include "host/formats/metafile/MetafileDib.h"
#include "host/formats/metafile/MetafileLog.h"
#include "host/formats/metafile/MetafileRecord.h"
#include "host/formats/svg/SvgPaintDescription.h"

#include <algorithm>
#include <cmath>

namespace host::metafile {

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr size_t kHeaderSize = 88;

// The record types play knows. They are listed out of numeric order, and any type not here falls
// to the default case of play.
enum Type : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_CREATEPALETTE = 49,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SETMITERLIMIT = 58,
    EMR_ABORTPATH = 68,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SELECTCLIPPATH = 67,
    EMR_FILLRGN = 71,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_POLYDRAW16 = 92,
    EMR_GRADIENTFILL = 118,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_CREATECOLORSPACE = 99,
    EMR_CREATECOLORSPACEW = 122,
};

// count points of 16-bit (small) or 32-bit coordinates.
QPolygonF points(FieldCursor& c, uint64_t count, bool small)
{
    // The whole array is checked against the record before reserve, so reserve is only sized by a
    // count the record has room for: 100 points of the 16-bit kind need 400 bytes from the cursor.
    c.record().needArray(c.at(), count, small ? 4 : 8);
    QPolygonF poly;
    poly.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i)
        poly << (small ? c.point16() : c.pointl());
    return poly;
}

// The points of a poly record after its bounds: a count, then the points.
QPolygonF polyPoints(FieldCursor& c, bool small)
{
    c.skip(16);  // bounds
    const uint32_t count = c.u32();
    return points(c, count, small);
}

// The figures of a poly-poly record after its bounds: their number, the total of points, each
// figure's count, then the points.
std::vector<QPolygonF> polyPolyPoints(FieldCursor& c, bool small)
{
    c.skip(16);  // bounds
    const uint32_t n = c.u32();
    const uint32_t total = c.u32();
    const MetafileRecord& r = c.record();
    r.needArray(c.at(), n, 4);
    // The points begin after the n four-byte counts, so their check starts 4 * n bytes on. Both
    // checks come before counts is allocated.
    r.needArray(c.at() + 4 * size_t(n), total, small ? 4 : 8);
    std::vector<uint32_t> counts(n);
    uint64_t used = 0;
    for (uint32_t& count : counts) {
        count = c.u32();
        // Comparing with total - used cannot wrap, since used never passes total. With total 10
        // and counts 4 and 7, the second count is tested as 7 > 6 and refused.
        if (count > total - used)
            r.bad(QStringLiteral("počty bodů nesouhlasí s jejich součtem"));
        used += count;
    }
    std::vector<QPolygonF> polys;
    polys.reserve(n);
    for (uint32_t count : counts)
        polys.push_back(points(c, count, small));
    return polys;
}

// Data a record points to must lie after its own fields and inside it.
void checkData(const MetafileRecord& r, uint32_t offset, uint32_t length, size_t fixed)
{
    // An offset below fixed would point into the record's own fields. need then checks that length
    // bytes from offset lie in the record, so even a zero length still bounds the offset.
    if (offset < fixed)
        r.bad(QStringLiteral("záznam odkazuje sám do sebe"));
    r.need(offset, length);
}

// A stock pen: one pixel wide.
Pen stockPen(int style, uint32_t color)
{
    Pen pen;
    pen.style = style;
    pen.color = color;
    return pen;
}

// The top bit, which marks a stock object in a select, is masked off. The listed indices give a
// brush or pen of the colour shown, and every other index is taken as a default Font.
GdiObject stockObject(uint32_t index)
{
    switch (index & 0x7FFFFFFF) {
    case 0: return Brush{gdi::BS_SOLID, 0xFFFFFF, 0, {}};
    case 1: return Brush{gdi::BS_SOLID, 0xC0C0C0, 0, {}};
    case 2: return Brush{gdi::BS_SOLID, 0x808080, 0, {}};
    case 3: return Brush{gdi::BS_SOLID, 0x404040, 0, {}};
    case 4: return Brush{gdi::BS_SOLID, 0x000000, 0, {}};
    case 5: return Brush{gdi::BS_NULL, 0, 0, {}};
    case 6: return stockPen(gdi::PS_SOLID, 0xFFFFFF);
    case 7: return stockPen(gdi::PS_SOLID, 0x000000);
    case 8: return stockPen(gdi::PS_NULL, 0);
    case 18: return Brush{gdi::BS_SOLID, 0xFFFFFF, 0, {}};
    case 19: return stockPen(gdi::PS_SOLID, 0x000000);
    default: return Font{};
    }
}

// The rectangles of region data (RGNDATA) at the cursor, size bytes long.
std::vector<QRectF> regionRects(FieldCursor& c, uint32_t size)
{
    // Fewer than 32 bytes cannot hold the region header read below, so the region counts as empty.
    // Each rectangle after the header is 16 bytes.
    if (size < 32)
        return {};
    c.skip(4 + 4);  // header size, type
    const uint32_t count = c.u32();
    c.skip(4 + 16);  // data size, bounds
    c.record().needArray(c.at(), count, 16);
    std::vector<QRectF> rects;
    rects.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        rects.push_back(c.rectl());
    return rects;
}

// Plays one record per call, in file order. DC state and objects carry over between calls through
// the canvas, and anything damaged or unknown goes to the skipped-record log.
class EmfPlayer {
public:
    EmfPlayer(MetafileCanvas& canvas, SkippedRecords& skipped) : m_canvas(canvas), m_skipped(skipped) { }
    void play(const MetafileRecord& r, uint32_t type);

private:
    // A bitmap given by the four fields at the cursor (offset and size of its header, offset
    // and size of its bits); fixed: the size of the record's own fields.
    QImage dib(FieldCursor& c, size_t fixed, uint32_t usage)
    {
        const MetafileRecord& r = c.record();
        const uint32_t offBmi = c.u32(), cbBmi = c.u32(), offBits = c.u32(), cbBits = c.u32();
        // A zero header size means the record carries no bitmap: an empty image is returned before
        // any offset is checked.
        if (!cbBmi)
            return {};
        checkData(r, offBmi, cbBmi, fixed);
        checkData(r, offBits, cbBits, fixed);
        QImage image = decodeDib(r, offBmi, offBits, usage == 1);
        if (image.isNull())
            m_skipped.damaged(m_type, r.offset(), QStringLiteral("bitmap of an unsupported kind"));
        return image;
    }
    void patternFill(const QRectF& box)
    {
        // The pen is made PS_NULL for the rectangle so only the brush fills the box, then the
        // saved pen is put back.
        const Pen pen = m_canvas.dc().pen;
        m_canvas.dc().pen.style = gdi::PS_NULL;
        m_canvas.rectangle(box);
        m_canvas.dc().pen = pen;
    }
    void text(FieldCursor& c, bool wide);
    QSizeF size(FieldCursor& c)
    {
        // cx is read in its own statement because the order in which the two arguments of
        // QSizeF(c.i32(), c.i32()) would be evaluated is unspecified.
        const double cx = c.i32();
        return QSizeF(cx, c.i32());
    }
    void mapping() { m_canvas.mappingChanged(); }

    MetafileCanvas& m_canvas;
    SkippedRecords& m_skipped;
    // The type of the record being played, kept so that dib can name it when it reports a bitmap
    // it cannot decode.
    uint32_t m_type = 0;
};

void EmfPlayer::text(FieldCursor& c, bool wide)
{
    // The record has 76 bytes of fixed fields. There are 8 of type and size, 16 of bounds and 12
    // of mode and scales. Then come the reference point (ending at 44), the character count and
    // string offset (ending at 52), the options, a 16-byte rectangle and the spacing array's
    // offset.
    constexpr size_t fixed = 76;
    const MetafileRecord& r = c.record();
    c.skip(16 + 4 + 2 * 4);  // bounds, graphics mode, scales
    const QPointF at = c.pointl();
    const uint32_t chars = c.u32(), offString = c.u32();
    if (!chars)
        return;
    // A string offset below 76 would point into the fixed fields. needArray then checks room for
    // chars units of 2 bytes (wide) or 1 byte from there.
    if (offString < fixed)
        r.bad(QStringLiteral("záznam odkazuje sám do sebe"));
    r.needArray(offString, chars, wide ? 2 : 1);
    QString s;
    if (wide) {
        FieldCursor string(r, offString);
        s.resize(qsizetype(chars));
        for (uint32_t i = 0; i < chars; ++i)
            s[qsizetype(i)] = QChar(string.u16());
    } else {
        // The narrow form is taken as Latin-1, one character per byte, straight from the record's
        // bytes.
        s = QString::fromLatin1(reinterpret_cast<const char*>(r.data() + offString), qsizetype(chars));
    }
    m_canvas.text(at, s);
}

void EmfPlayer::play(const MetafileRecord& r, uint32_t type)
{
    DcState& dc = m_canvas.dc();
    m_type = type;
    FieldCursor c(r, 8);  // the fields follow the type and the size
    switch (type) {
    case EMR_SETWINDOWEXTEX:
        dc.windowExt = size(c);
        mapping();
        break;
    case EMR_SETWINDOWORGEX:
        dc.windowOrg = c.pointl();
        mapping();
        break;
    case EMR_SETVIEWPORTEXTEX:
        dc.viewportExt = size(c);
        mapping();
        break;
    case EMR_SETVIEWPORTORGEX:
        dc.viewportOrg = c.pointl();
        mapping();
        break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        const double xNum = c.i32(), xDen = c.i32(), yNum = c.i32(), yDen = c.i32();
        // A zero denominator would make the extent infinite, so the record is logged and the
        // extent left as it was.
        if (!xDen || !yDen) {
            m_skipped.damaged(type, r.offset(), QStringLiteral("zero denominator"));
            break;
        }
        QSizeF& ext = type == EMR_SCALEWINDOWEXTEX ? dc.windowExt : dc.viewportExt;
        // For a window extent of 1000 x 500 with 3/2 and 1/4, the new extent is 1500 x 125.
        ext = QSizeF(ext.width() * xNum / xDen, ext.height() * yNum / yDen);
        mapping();
        break;
    }
    case EMR_SETMAPMODE:
        dc.mapMode = int(c.u32());
        mapping();
        break;
    case EMR_SETBKMODE: dc.bkMode = int(c.u32()); break;
    case EMR_SETPOLYFILLMODE: dc.polyFillMode = int(c.u32()); break;
    case EMR_SETTEXTALIGN: dc.textAlign = int(c.u32()); break;
    case EMR_SETTEXTCOLOR: dc.textColor = c.u32(); break;
    case EMR_SETBKCOLOR: dc.bkColor = c.u32(); break;
    // The limit is taken as a whole number and held in 1..1000: 0 becomes 1 and 5000 becomes 1000.
    case EMR_SETMITERLIMIT: dc.miterLimit = std::clamp(double(c.u32()), 1.0, 1000.0); break;
    case EMR_SAVEDC: m_canvas.saveDc(); break;
    case EMR_RESTOREDC: m_canvas.restoreDc(c.i32()); break;
    case EMR_SETWORLDTRANSFORM:
        dc.world = c.xform();
        mapping();
        break;
    case EMR_MODIFYWORLDTRANSFORM: {
        const QTransform x = c.xform();
        // Mode 1 resets to identity and mode 4 replaces world outright. Mode 2 puts x before the
        // current world transform (Qt's x * world applies x first), and mode 3 puts it after. An
        // unknown mode is logged and leaves world as it was, though the mapping is still
        // refreshed.
        switch (c.u32()) {
        case 1: dc.world = QTransform(); break;
        case 2: dc.world = x * dc.world; break;
        case 3: dc.world = dc.world * x; break;
        case 4: dc.world = x; break;
        default: m_skipped.damaged(type, r.offset(), QStringLiteral("unknown mode")); break;
        }
        mapping();
        break;
    }

    case EMR_SELECTOBJECT: {
        const uint32_t index = c.u32();
        // A stock object is made up by stockObject rather than looked up in the table.
        if (index & 0x80000000)
            m_canvas.selectStock(stockObject(index));
        else
            m_canvas.selectObject(index);
        break;
    }
    case EMR_DELETEOBJECT: m_canvas.deleteObject(c.u32()); break;
    case EMR_CREATEPEN: {
        const uint32_t index = c.u32();
        Pen pen;
        pen.style = int(c.u32());
        pen.width = c.i32();
        c.skip(4);  // the width's unused y
        pen.color = c.u32();
        m_canvas.createObject(index, pen);
        break;
    }
    case EMR_EXTCREATEPEN: {
        const uint32_t index = c.u32();
        c.skip(4 * 4);  // a brush bitmap's place: pattern pens are drawn in their colour
        Pen pen;
        pen.style = int(c.u32());
        pen.width = c.u32();
        const uint32_t brushStyle = c.u32();
        pen.color = c.u32();
        c.skip(4);  // hatch
        // A null brush style makes the whole pen draw nothing.
        if (brushStyle == uint32_t(gdi::BS_NULL))
            pen.style = gdi::PS_NULL;
        // GDI makes cosmetic pens only one unit wide; a wider one is taken as geometric.
        if (!(pen.style & gdi::PS_GEOMETRIC) && pen.width <= 1)
            pen.kind = Pen::Kind::Cosmetic;
        const uint32_t entries = c.u32();
        // Only a user style reads the dash entries. The low four bits of the style hold the dash
        // kind, and the entries are checked against the record before the loop.
        if ((pen.style & 0xF) == gdi::PS_USERSTYLE) {
            r.needArray(c.at(), entries, 4);
            for (uint32_t i = 0; i < entries; ++i)
                pen.userStyle.push_back(double(c.u32()));
        }
        m_canvas.createObject(index, pen);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        const uint32_t index = c.u32();
        Brush b;
        b.style = int(c.u32());
        b.color = c.u32();
        b.hatch = int(c.u32());
        // Pattern styles need a bitmap this record does not carry, so they are logged and drawn as
        // a solid brush in the given colour.
        if (b.style != gdi::BS_NULL && b.style != gdi::BS_HATCHED && b.style != gdi::BS_SOLID) {
            m_skipped.damaged(type, r.offset(), QStringLiteral("pattern brush without its bitmap"));
            b.style = gdi::BS_SOLID;
        }
        m_canvas.createObject(index, b);
        break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        const uint32_t index = c.u32(), usage = c.u32();
        Brush b{gdi::BS_DIBPATTERNPT, 0, 0, {}};
        // 32 is the size of this record's fixed fields: type and size, index, usage and the four
        // bitmap fields. If the bitmap fails to decode, the brush keeps its DIB pattern style with
        // no texture.
        QImage image = dib(c, 32, usage);
        if (!image.isNull())
            b.texture = brushTexture(std::move(image));
        m_canvas.createObject(index, b);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        const uint32_t index = c.u32();
        Font f;
        // Only the height of the font is read; the rest of the logical font is skipped.
        f.height = c.i32();
        m_canvas.createObject(index, f);
        break;
    }
    case EMR_CREATEPALETTE:
    case EMR_CREATECOLORSPACE:
    // These objects are entered in the table only so that their index is taken; nothing of them is
    // read.
    case EMR_CREATECOLORSPACEW: m_canvas.createObject(c.u32(), OtherObject{}); break;

    case EMR_MOVETOEX: m_canvas.moveTo(c.pointl()); break;
    case EMR_LINETO: m_canvas.lineTo(c.pointl()); break;
    case EMR_POLYGON:
    case EMR_POLYGON16: m_canvas.polygon(polyPoints(c, type == EMR_POLYGON16)); break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16: m_canvas.polyline(polyPoints(c, type == EMR_POLYLINE16)); break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16: m_canvas.polylineTo(polyPoints(c, type == EMR_POLYLINETO16)); break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
        m_canvas.polyBezier(polyPoints(c, type == EMR_POLYBEZIER16), MetafileCanvas::BezierStart::FirstPoint);
        break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        m_canvas.polyBezier(polyPoints(c, type == EMR_POLYBEZIERTO16), MetafileCanvas::BezierStart::CurrentPosition);
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: m_canvas.polyPolygon(polyPolyPoints(c, type == EMR_POLYPOLYGON16)); break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16: m_canvas.polyPolyline(polyPolyPoints(c, type == EMR_POLYPOLYLINE16)); break;
    case EMR_RECTANGLE: m_canvas.rectangle(c.rectl()); break;
    case EMR_ELLIPSE: m_canvas.ellipse(c.rectl()); break;
    case EMR_ROUNDRECT: {
        // The box is read in its own statement so that it comes before the corner size, whatever
        // order arguments are evaluated in.
        const QRectF box = c.rectl();
        m_canvas.roundRect(box, size(c));
        break;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        const auto kind = type == EMR_ARC ? MetafileCanvas::ArcKind::Arc
            : type == EMR_PIE             ? MetafileCanvas::ArcKind::Pie
                                          : MetafileCanvas::ArcKind::Chord;
        const QRectF box = c.rectl();
        // start is read in its own statement so that it precedes the end point, since argument
        // evaluation order is unspecified.
        const QPointF start = c.pointl();
        m_canvas.arc(kind, box, start, c.pointl());
        break;
    }

    case EMR_ARCTO: {
        const QRectF box = c.rectl();
        const QPointF start = c.pointl();
        m_canvas.arcTo(box, start, c.pointl());
        break;
    }
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16: {
        const QPolygonF poly = polyPoints(c, type == EMR_POLYDRAW16);
        // After the points come one kind byte per point, checked before the vector is sized.
        r.needArray(c.at(), uint64_t(poly.size()), 1);
        std::vector<uint8_t> kinds(size_t(poly.size()));
        for (uint8_t& k : kinds)
            k = c.u8();
        m_canvas.polyDraw(poly, kinds);
        break;
    }
    case EMR_GRADIENTFILL: {
        c.skip(16);  // bounds
        const uint32_t vertices = c.u32(), parts = c.u32(), mode = c.u32();
        r.needArray(c.at(), vertices, 16);
        std::vector<std::pair<QPointF, uint32_t>> vertex;
        vertex.reserve(vertices);
        for (uint32_t i = 0; i < vertices; ++i) {
            const QPointF at = c.pointl();
            // Each vertex is 16 bytes: a point, then 16-bit red, green and blue and an alpha. Only
            // the high byte of each colour is kept and packed as 0x00BBGGRR, so red 0xFF00 becomes
            // 0xFF.
            const uint32_t red = c.u16() >> 8, green = c.u16() >> 8, blue = c.u16() >> 8;
            c.skip(2);  // alpha
            vertex.emplace_back(at, red | green << 8 | blue << 16);
        }
        // Mode 2 means triangles of three vertex indices; any other mode means rectangles of two,
        // shaded vertically for mode 1 and horizontally otherwise.
        const size_t corners = mode == 2 ? 3 : 2;
        r.needArray(c.at(), parts, 4 * corners);
        for (uint32_t i = 0; i < parts; ++i) {
            std::array<uint32_t, 3> index{};
            for (size_t k = 0; k < corners; ++k)
                index[k] = c.u32();
            // A part naming a vertex past the end is logged and skipped; the remaining parts still
            // draw.
            if (index[0] >= vertices || index[1] >= vertices || (corners == 3 && index[2] >= vertices)) {
                m_skipped.damaged(type, r.offset(), QStringLiteral("vertex index outside the vertices"));
                continue;
            }
            if (corners == 3) {
                m_canvas.gradientTriangle(
                    QPolygonF({vertex[index[0]].first, vertex[index[1]].first, vertex[index[2]].first}),
                    {vertex[index[0]].second, vertex[index[1]].second, vertex[index[2]].second});
            } else {
                m_canvas.gradientRectangle(QRectF(vertex[index[0]].first, vertex[index[1]].first),
                                           vertex[index[0]].second, vertex[index[1]].second,
                                           mode == 1 ? MetafileCanvas::GradientAxis::Vertical
                                                     : MetafileCanvas::GradientAxis::Horizontal);
            }
        }
        break;
    }
    case EMR_FILLRGN:
    case EMR_PAINTRGN: {
        c.skip(16);  // bounds
        const uint32_t size = c.u32();
        // The current brush is saved and put back after the region, so a brush selected for
        // EMR_FILLRGN lasts for this record only. EMR_PAINTRGN uses whatever brush is already in
        // the DC.
        const Brush brush = dc.brush;
        if (type == EMR_FILLRGN) {
            const uint32_t index = c.u32();
            if (index & 0x80000000)
                m_canvas.selectStock(stockObject(index));
            else
                m_canvas.selectObject(index);
        }
        m_canvas.region(regionRects(c, size));
        dc.brush = brush;
        break;
    }
    case EMR_INTERSECTCLIPRECT: m_canvas.intersectClip(c.rectl()); break;
    case EMR_EXCLUDECLIPRECT: m_canvas.excludeClip(c.rectl()); break;
    case EMR_SELECTCLIPPATH: {
        const uint32_t mode = c.u32();
        // Modes outside 1..5 are logged and the clip is left as it was; the others map straight
        // onto ClipMode.
        if (mode < 1 || mode > 5) {
            m_skipped.damaged(type, r.offset(), QStringLiteral("unknown region mode"));
            break;
        }
        m_canvas.selectClipPath(MetafileCanvas::ClipMode(mode));
        break;
    }
    case EMR_EXTSELECTCLIPRGN: {
        const uint32_t size = c.u32(), mode = c.u32();
        if (mode < 1 || mode > 5) {
            m_skipped.damaged(type, r.offset(), QStringLiteral("unknown region mode"));
            break;
        }
        m_canvas.selectClipRegion(regionRects(c, size), MetafileCanvas::ClipMode(mode));
        break;
    }

    case EMR_BEGINPATH: m_canvas.beginPath(); break;
    case EMR_ENDPATH: m_canvas.endPath(); break;
    case EMR_CLOSEFIGURE: m_canvas.closeFigure(); break;
    case EMR_ABORTPATH: m_canvas.abortPath(); break;
    case EMR_FILLPATH: m_canvas.drawPath(MetafileCanvas::PathUse::Fill); break;
    case EMR_STROKEPATH: m_canvas.drawPath(MetafileCanvas::PathUse::Stroke); break;
    case EMR_STROKEANDFILLPATH: m_canvas.drawPath(MetafileCanvas::PathUse::Both); break;

    case EMR_EXTTEXTOUTA: text(c, false); break;
    case EMR_EXTTEXTOUTW: text(c, true); break;

    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE: {
        c.skip(16);  // bounds
        const QPointF at = c.pointl();
        c.skip(2 * 4);  // source corner
        const QSizeF source = size(c);
        // A second cursor stays at the four bitmap fields while c steps over them to reach usage
        // and, for stretched bits, the destination size.
        FieldCursor bitmap(r, c.at());
        c.skip(4 * 4);
        const uint32_t usage = c.u32();
        // Stretched bits end with the destination's size; device bits keep the source's.
        const bool stretched = type == EMR_STRETCHDIBITS;
        QSizeF dest = source;
        if (stretched) {
            c.skip(4);  // raster operation
            dest = size(c);
        }
        // 80 and 76 are the fixed field sizes of the two records. Both end their bitmap fields at
        // 64 and usage at 68. Device bits then hold two scan-line fields, while stretched bits
        // hold a raster operation and the destination size.
        m_canvas.picture(QRectF(at, dest), dib(bitmap, stretched ? 80 : 76, usage));
        break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        c.skip(16);  // bounds
        const QPointF at = c.pointl();
        const QRectF dest(at, size(c));
        c.skip(4 + 2 * 4 + 6 * 4 + 4);  // raster operation, source corner and transform, back colour
        const uint32_t usage = c.u32();
        // c stands at the bitmap header offset (84), so the word after it, at 88, is the header
        // size. When it is zero there is no source, and the destination is filled with the brush.
        if (r.u32(c.at() + 4) == 0) {  // no source bitmap: a fill with the brush
            patternFill(dest);
            break;
        }
        // A plain copy has 100 bytes of fixed fields; the stretched form adds the source size, for
        // 108.
        m_canvas.picture(dest, dib(c, type == EMR_BITBLT ? 100 : 108, usage));
        break;
    }
    // Any other type is logged as unsupported, and playback goes on with the next record.
    default: m_skipped.unsupported(type, r.offset()); break;
    }
}

}  // namespace

bool looksLikeEmf(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return false;
    const MetafileRecord r(data, size, 0);
    // Only the first type word and the signature at offset 40 are tested; the header's length and
    // layout are checked by readEmf.
    return r.u32(0) == EMR_HEADER && r.u32(40) == kSignature;
}

QRectF readEmf(const uint8_t* data, size_t size, DocumentModel& document, ShapeNode& group)
{
    if (size < kHeaderSize)
        fault(0, QStringLiteral("hlavička metasouboru je neúplná"));
    const MetafileRecord file(data, size, 0);
    // The header record's own length. It may exceed 88, and the first record starts right after
    // it.
    const uint32_t headerBytes = file.u32(4);
    if (file.u32(0) != EMR_HEADER || file.u32(40) != kSignature)
        fault(0, QStringLiteral("hlavička metasouboru je poškozená"));
    // The header must hold its 88 fixed bytes, keep four-byte alignment and fit in the data.
    if (headerBytes < kHeaderSize || headerBytes % 4 || headerBytes > size)
        fault(0, QStringLiteral("záznam má nepřípustnou délku %1").arg(headerBytes));
    // Header fields are read through a record limited to headerBytes, so a description past the
    // header is refused.
    const MetafileRecord header(data, headerBytes, 0);
    FieldCursor h(header, 8);
    h.skip(16);  // bounds
    const QRectF frame = h.rectl();  // 0.01 mm
    h.skip(4 * 4);  // signature, version, file size, record count
    const uint16_t handles = h.u16();
    h.skip(2);
    // A description is checked only when it has characters. Its offset must lie past the 88 fixed
    // bytes, and n two-byte characters must fit in the header.
    if (const uint32_t n = h.u32(), offDescription = h.u32(); n) {
        checkData(header, offDescription, 0, kHeaderSize);
        header.needArray(offDescription, n, 2);
    }
    h.skip(4);  // palette entries
    const double devX = h.i32(), devY = h.i32();
    const double mmX = h.i32(), mmY = h.i32();
    // The reference device: pixels per millimetre (96 dpi when the header says nothing usable).
    const bool known = devX > 0 && devY > 0 && mmX > 0 && mmY > 0;
    // A 320 x 240 mm device of 1280 x 960 pixels gives perMm 4 x 4, and kx = 72 / 25.4 / 4 ≈ 0.709
    // points per pixel. With the 96 dpi fallback, kx is exactly 0.75.
    const QSizeF perMm = known ? QSizeF(devX / mmX, devY / mmY) : QSizeF(96 / 25.4, 96 / 25.4);
    const double kx = 72 / 25.4 / perMm.width(), ky = 72 / 25.4 / perMm.height();
    // Device pixels to points, the frame's corner at the origin.
    const QTransform toPoints =
        QTransform::fromTranslate(-frame.left() / 100 * perMm.width(), -frame.top() / 100 * perMm.height())
        * QTransform::fromScale(kx, ky);
    MetafileCanvas canvas(document, group, toPoints, perMm);
    canvas.setTableSize(size_t(handles) + 1);

    // The frame (0.01 mm) from the origin, where its corner is drawn. It holds both its edges,
    // so it is one unit wider than its corners are apart: a 16 mm frame ends at 1599.
    const auto extent = [](double from, double to) { return to > from ? to - from + 1 : std::abs(to - from); };
    // A frame from 0 to 1599 is 1600 units, or 16 mm, which is 16 × 72 / 25.4 ≈ 45.35 points. A
    // reversed frame takes the plain distance without the extra unit.
    const QRectF page(0, 0, extent(frame.left(), frame.right()) / 100 * 72 / 25.4,
                      extent(frame.top(), frame.bottom()) / 100 * 72 / 25.4);

    SkippedRecords skipped("EMF");
    EmfPlayer player(canvas, skipped);
    size_t at = headerBytes;
    while (at < size) {
        // Every record starts with a four-byte type and a four-byte length, so fewer than 8 bytes
        // left cannot hold one.
        if (size - at < 8)
            fault(int64_t(at), QStringLiteral("záznam je useknutý"));
        const MetafileRecord head(data + at, size - at, int64_t(at));
        FieldCursor fields(head);
        const uint32_t type = fields.u32(), bytes = fields.u32();
        // A length under 8 cannot cover its own type and size, and a zero length would never
        // advance at. Lengths must also keep four-byte alignment.
        if (bytes < 8 || bytes % 4)
            fault(int64_t(at), QStringLiteral("záznam má nepřípustnou délku %1").arg(bytes));
        // Comparing with size - at cannot overflow, since at < size here.
        if (bytes > size - at)
            fault(int64_t(at), QStringLiteral("záznam přesahuje konec souboru"));
        if (type == EMR_HEADER)
            fault(int64_t(at), QStringLiteral("druhá hlavička uvnitř metasouboru"));
        // EMR_EOF ends playback even with data after it. Data that runs out without it gives the
        // same page.
        if (type == EMR_EOF)
            return page;
        // The record handed to play is limited to its declared length, so its field reads stay
        // inside it.
        const MetafileRecord record(data + at, bytes, int64_t(at));
        canvas.setRecord(int64_t(at));
        player.play(record, type);
        at += bytes;
    }
    return page;
}

}  // namespace host::metafile
