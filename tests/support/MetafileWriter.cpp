/*
 * Builds WMF and EMF byte streams for tests. Bytes appends little-endian values through chained
 * calls. Each writer appends records to a Bytes buffer and tracks what its header needs: the
 * largest record and object count for WMF, the record count for EMF. bytes() then puts the header
 * in front and can add an end record. record() pads the parameters and computes the size field,
 * while rawRecord() writes any size it is given, so files with inconsistent sizes can be made.
 * dib2x2 builds a tiny bitmap for tests.
 */
#include "MetafileWriter.h"

#include <cstring>

namespace metafiletest {

Bytes& Bytes::u16(uint16_t v)
{
    // Low byte first: 0x1234 is written as 34 12.
    m_b.append(char(v & 0xFF)).append(char(v >> 8));
    return *this;
}

Bytes& Bytes::u32(uint32_t v)
{
    // Low half first, so 0x12345678 becomes 78 56 34 12.
    return u16(uint16_t(v & 0xFFFF)).u16(uint16_t(v >> 16));
}

Bytes& Bytes::f32(float v)
{
    uint32_t bits;
    // memcpy copies the float's bit pattern, which is then written as a u32.
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

QByteArray dib2x2(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight)
{
    Bytes b;
    // A 40-byte header for a 2×2, 24-bit image. The 16 is the pixel data size: each row is 2×3
    // bytes plus 2 bytes of padding, so 8 bytes, times two rows.
    b.u32(40).i32(2).i32(2).u16(1).u16(24).u32(0).u32(16).u32(0).u32(0).u32(0).u32(0);
    const auto px = [&](uint32_t rgb) {
        // Writes the three low bytes of rgb from highest to lowest: 0x112233 gives 11 22 33.
        b.raw(QByteArray(1, char((rgb >> 16) & 0xFF)) + char((rgb >> 8) & 0xFF) + char(rgb & 0xFF));
    };
    // The bottom row is written first, as bottom-up storage requires; the comma operators run left
    // to right.
    px(bottomLeft), px(bottomRight), b.u16(0);  // rows are padded to four bytes
    px(topLeft), px(topRight), b.u16(0);
    return b.data();
}

WmfWriter::WmfWriter(QRect frame, int inch) : m_placeable(true), m_frame(frame), m_inch(inch)
{
}
WmfWriter::WmfWriter() : m_placeable(false)
{
}

// Each int is truncated to 16 bits.
WmfWriter& WmfWriter::record(uint16_t function, std::initializer_list<int> words)
{
    Bytes p;
    for (int w : words)
        p.i16(int16_t(w));
    return record(function, p.data());
}

// Odd-length parameters get one zero byte. The size is 3 words of record header plus the parameter
// words: 3 bytes pad to 4, giving 5.
WmfWriter& WmfWriter::record(uint16_t function, const QByteArray& params)
{
    QByteArray padded = params;
    if (padded.size() % 2)
        padded.append('\0');
    return rawRecord(uint32_t(3 + padded.size() / 2), function, padded);
}

// m_maxRecord keeps the largest size field, even one that does not match the content. The listed
// function codes, including the ones pen() and brush() write, each add one to m_objects.
WmfWriter& WmfWriter::rawRecord(uint32_t words, uint16_t function, const QByteArray& params)
{
    m_records.u32(words).u16(function).raw(params);
    m_maxRecord = std::max(m_maxRecord, words);
    if (function == 0x02FA || function == 0x02FC || function == 0x02FB || function == 0x0142)
        ++m_objects;
    return *this;
}

WmfWriter& WmfWriter::pen(int style, int width, uint32_t color)
{
    return record(0x02FA, Bytes().u16(uint16_t(style)).i16(int16_t(width)).i16(0).u32(color).data());
}

WmfWriter& WmfWriter::brush(int style, uint32_t color, int hatch)
{
    return record(0x02FC, Bytes().u16(uint16_t(style)).u32(color).u16(uint16_t(hatch)).data());
}

WmfWriter& WmfWriter::polygon(const QPolygon& points, uint16_t function)
{
    Bytes p;
    // The point count comes first, then x,y pairs, each truncated to 16 bits.
    p.i16(int16_t(points.size()));
    for (QPoint pt : points)
        p.i16(int16_t(pt.x())).i16(int16_t(pt.y()));
    return record(function, p.data());
}

// All polygon sizes come first, then all points in the same order.
WmfWriter& WmfWriter::polyPolygon(const std::vector<QPolygon>& polygons)
{
    Bytes p;
    p.u16(uint16_t(polygons.size()));
    for (const QPolygon& poly : polygons)
        p.u16(uint16_t(poly.size()));
    for (const QPolygon& poly : polygons)
        for (QPoint pt : poly)
            p.i16(int16_t(pt.x())).i16(int16_t(pt.y()));
    return record(0x0538, p.data());
}

// The length field keeps the unpadded length while the text itself is padded to even; y is stored
// before x.
WmfWriter& WmfWriter::textOut(int x, int y, const QByteArray& text)
{
    QByteArray s = text;
    if (s.size() % 2)
        s.append('\0');
    return record(0x0521, Bytes().i16(int16_t(text.size())).raw(s).i16(int16_t(y)).i16(int16_t(x)).data());
}

qsizetype WmfWriter::nextOffset() const
{
    // A 22-byte placeable header when present, then the 18-byte standard header.
    return (m_placeable ? 22 : 0) + 18 + m_records.size();
}

QByteArray WmfWriter::bytes(bool end) const
{
    Bytes out;
    if (m_placeable) {
        Bytes p;
        // The checksum is the XOR of the 20 bytes written so far, read as ten 16-bit words, and is
        // stored right after them.
        p.u32(0x9AC6CDD7).u16(0).i16(int16_t(m_frame.left())).i16(int16_t(m_frame.top()));
        p.i16(int16_t(m_frame.left() + m_frame.width())).i16(int16_t(m_frame.top() + m_frame.height()));
        p.u16(uint16_t(m_inch)).u32(0);
        uint16_t sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= uint16_t(uint8_t(p.data()[2 * i]) | (uint8_t(p.data()[2 * i + 1]) << 8));
        out.raw(p.data()).u16(sum);
    }
    // Size in words: 9 for the header, half the record bytes, and 3 for the end record.
    const uint32_t words = uint32_t(9 + m_records.size() / 2 + (end ? 3 : 0));
    out.u16(1).u16(9).u16(0x0300).u32(words).u16(uint16_t(m_objects)).u32(m_maxRecord).u16(0);
    out.raw(m_records.data());
    // End record: size 3 words, function 0.
    if (end)
        out.u32(3).u16(0);
    return out.data();
}

EmfWriter::EmfWriter(QRect frame, int handles) : m_frame(frame), m_handles(handles)
{
}

// Pads to a multiple of 4. The size adds 8 for the type and size fields: a 6-byte payload pads to
// 8, giving size 16.
EmfWriter& EmfWriter::record(uint32_t type, const QByteArray& payload)
{
    QByteArray padded = payload;
    while (padded.size() % 4)
        padded.append('\0');
    return rawRecord(type, uint32_t(8 + padded.size()), padded);
}

// m_count counts every record, including raw ones, for the header's record count.
EmfWriter& EmfWriter::rawRecord(uint32_t type, uint32_t size, const QByteArray& payload)
{
    m_records.u32(type).u32(size).raw(payload);
    ++m_count;
    return *this;
}

EmfWriter& EmfWriter::pen(uint32_t index, int style, int width, uint32_t color)
{
    return record(38, Bytes().u32(index).u32(uint32_t(style)).i32(width).i32(0).u32(color).data());
}

EmfWriter& EmfWriter::extPen(uint32_t index, int style, int width, uint32_t color, const std::vector<uint32_t>& entries)
{
    Bytes p;
    p.u32(index).u32(0).u32(0).u32(0).u32(0);  // no brush bitmap
    p.u32(uint32_t(style)).u32(uint32_t(width)).u32(0).u32(color).u32(0).u32(uint32_t(entries.size()));
    for (uint32_t e : entries)
        p.u32(e);
    return record(95, p.data());
}

EmfWriter& EmfWriter::brush(uint32_t index, int style, uint32_t color, int hatch)
{
    return record(39, Bytes().u32(index).u32(uint32_t(style)).u32(color).u32(uint32_t(hatch)).data());
}

EmfWriter& EmfWriter::polygon16(const QPolygon& points, uint32_t type)
{
    Bytes p;
    const QRect b = points.boundingRect();
    // The bounding box uses QRect's inclusive right() and bottom(), followed by the count and
    // 16-bit points.
    p.i32(b.left()).i32(b.top()).i32(b.right()).i32(b.bottom()).u32(uint32_t(points.size()));
    for (QPoint pt : points)
        p.i16(int16_t(pt.x())).i16(int16_t(pt.y()));
    return record(type, p.data());
}

EmfWriter& EmfWriter::polyPolygon16(const std::vector<QPolygon>& polygons)
{
    Bytes p;
    // Bounds are written as zeros, then the polygon count, the total point count, each polygon's
    // count, and the points.
    p.i32(0).i32(0).i32(0).i32(0).u32(uint32_t(polygons.size()));
    uint32_t total = 0;
    for (const QPolygon& poly : polygons)
        total += uint32_t(poly.size());
    p.u32(total);
    for (const QPolygon& poly : polygons)
        p.u32(uint32_t(poly.size()));
    for (const QPolygon& poly : polygons)
        for (QPoint pt : poly)
            p.i16(int16_t(pt.x())).i16(int16_t(pt.y()));
    return record(91, p.data());
}

EmfWriter& EmfWriter::rectangle(int left, int top, int right, int bottom)
{
    return record(43, Bytes().i32(left).i32(top).i32(right).i32(bottom).data());
}

EmfWriter& EmfWriter::worldTransform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    return record(35, Bytes().f32(m11).f32(m12).f32(m21).f32(m22).f32(dx).f32(dy).data());
}

QByteArray EmfWriter::bytes(bool end) const
{
    // A 96-dpi reference device.
    const int devX = 960, devY = 480;  // 254 × 127 mm exactly
    // 960 × 25.4 / 96 gives exactly 254 mm, and 480 gives 127.
    const double mmX = devX * 25.4 / 96, mmY = devY * 25.4 / 96;
    // Converts pixels to hundredths of a millimetre: 96 px gives 2540.
    const auto hundredths = [](double px) { return int32_t(std::lround(px * 2540.0 / 96)); };
    // An 88-byte header, the records, and a 20-byte end record.
    const uint32_t total = uint32_t(88 + m_records.size() + (end ? 20 : 0));
    Bytes h;
    h.u32(1).u32(88);
    h.i32(m_frame.left()).i32(m_frame.top()).i32(m_frame.right()).i32(m_frame.bottom());
    h.i32(hundredths(m_frame.left())).i32(hundredths(m_frame.top()));
    // The frame holds both its edges, as GDI writes it.
    h.i32(hundredths(m_frame.left() + m_frame.width()) - 1).i32(hundredths(m_frame.top() + m_frame.height()) - 1);
    // The record count adds the header itself and, when written, the end record.
    h.u32(0x464D4520).u32(0x10000).u32(total).u32(m_count + 1 + (end ? 1 : 0)).u16(uint16_t(m_handles)).u16(0);
    h.u32(0).u32(0).u32(0).i32(devX).i32(devY).i32(int32_t(std::lround(mmX))).i32(int32_t(std::lround(mmY)));
    h.raw(m_records.data());
    if (end)
        h.u32(14).u32(20).u32(0).u32(16).u32(20);
    return h.data();
}

}  // namespace metafiletest
