#pragma once
// Small writers of WMF and EMF files for the tests: records are appended as they are given,
// so a test can also write damaged files on purpose.
#include <cstdint>
#include <initializer_list>
#include <QByteArray>
#include <QPolygon>
#include <QRect>
#include <vector>

namespace metafiletest {

// Little-endian bytes.
class Bytes {
public:
    Bytes& u16(uint16_t v);
    Bytes& i16(int16_t v) { return u16(uint16_t(v)); }
    Bytes& u32(uint32_t v);
    Bytes& i32(int32_t v) { return u32(uint32_t(v)); }
    Bytes& f32(float v);
    Bytes& raw(const QByteArray& b)
    {
        m_b += b;
        return *this;
    }
    const QByteArray& data() const { return m_b; }
    qsizetype size() const { return m_b.size(); }

private:
    QByteArray m_b;
};

// A 2×2 24-bit DIB (BITMAPINFOHEADER and pixels), rows bottom-up.
QByteArray dib2x2(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);

class WmfWriter {
public:
    // A placeable file with this frame (logical units, inch units per inch), or a standard one.
    WmfWriter(QRect frame, int inch);
    WmfWriter();

    // A record of 16-bit parameters, in the order they are stored.
    WmfWriter& record(uint16_t function, std::initializer_list<int> words);
    WmfWriter& record(uint16_t function, const QByteArray& params);
    // A record whose size field says `words` whatever its content.
    WmfWriter& rawRecord(uint32_t words, uint16_t function, const QByteArray& params);

    WmfWriter& pen(int style, int width, uint32_t color);
    WmfWriter& brush(int style, uint32_t color, int hatch = 0);
    WmfWriter& select(int index) { return record(0x012D, {index}); }
    WmfWriter& remove(int index) { return record(0x01F0, {index}); }
    WmfWriter& rectangle(int left, int top, int right, int bottom)
    {
        return record(0x041B, {bottom, right, top, left});
    }
    WmfWriter& ellipse(int left, int top, int right, int bottom) { return record(0x0418, {bottom, right, top, left}); }
    WmfWriter& polygon(const QPolygon& points, uint16_t function = 0x0324);
    WmfWriter& polyPolygon(const std::vector<QPolygon>& polygons);
    WmfWriter& textOut(int x, int y, const QByteArray& text);

    // The file: headers with the sizes filled in, then an end record unless `end` is false.
    QByteArray bytes(bool end = true) const;
    // Byte offset the next record will have.
    qsizetype nextOffset() const;

private:
    bool m_placeable;
    QRect m_frame;
    int m_inch = 1440;
    Bytes m_records;
    uint32_t m_maxRecord = 3;
    int m_objects = 0;
};

class EmfWriter {
public:
    // frame in logical (device) pixels of a 96-dpi reference device.
    explicit EmfWriter(QRect frame, int handles = 16);

    EmfWriter& record(uint32_t type, const QByteArray& payload);
    EmfWriter& rawRecord(uint32_t type, uint32_t size, const QByteArray& payload);

    EmfWriter& pen(uint32_t index, int style, int width, uint32_t color);
    // An extended pen with a solid brush; style entries are written for PS_USERSTYLE.
    EmfWriter& extPen(uint32_t index, int style, int width, uint32_t color, const std::vector<uint32_t>& entries = {});
    EmfWriter& brush(uint32_t index, int style, uint32_t color, int hatch = 0);
    EmfWriter& select(uint32_t index) { return record(37, Bytes().u32(index).data()); }
    EmfWriter& polygon16(const QPolygon& points, uint32_t type = 86);
    EmfWriter& polyPolygon16(const std::vector<QPolygon>& polygons);
    EmfWriter& rectangle(int left, int top, int right, int bottom);
    EmfWriter& worldTransform(float m11, float m12, float m21, float m22, float dx, float dy);

    QByteArray bytes(bool end = true) const;
    qsizetype nextOffset() const { return 88 + m_records.size(); }

private:
    QRect m_frame;
    int m_handles;
    Bytes m_records;
    uint32_t m_count = 0;
};

}  // namespace metafiletest
