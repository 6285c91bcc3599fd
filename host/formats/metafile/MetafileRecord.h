#pragma once
// One record of a metafile as a bounds-checked view of its bytes, and a cursor that reads its
// fields in the order they are stored. A read outside the record fails with the record's
// offset in the file. Values are little-endian as the formats store them.
#include "host/formats/metafile/MetafileError.h"

#include <cstdint>
#include <cstring>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace host::metafile {

class MetafileRecord {
public:
    MetafileRecord(const uint8_t* data, size_t size, int64_t offset) : m_data(data), m_size(size), m_offset(offset) { }

    size_t size() const { return m_size; }
    int64_t offset() const { return m_offset; }
    const uint8_t* data() const { return m_data; }

    // Fails unless [at, at + length) lies in the record.
    void need(size_t at, size_t length) const
    {
        if (at > m_size || length > m_size - at)
            fault(m_offset, QStringLiteral("záznam je kratší, než jeho obsah vyžaduje"));
    }
    uint8_t u8(size_t at) const
    {
        need(at, 1);
        return m_data[at];
    }
    uint16_t u16(size_t at) const
    {
        need(at, 2);
        return uint16_t(m_data[at] | (m_data[at + 1] << 8));
    }
    int16_t i16(size_t at) const { return int16_t(u16(at)); }
    uint32_t u32(size_t at) const
    {
        need(at, 4);
        return uint32_t(m_data[at]) | (uint32_t(m_data[at + 1]) << 8) | (uint32_t(m_data[at + 2]) << 16)
            | (uint32_t(m_data[at + 3]) << 24);
    }
    int32_t i32(size_t at) const { return int32_t(u32(at)); }
    float f32(size_t at) const
    {
        const uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // count items of itemSize bytes from at, checked without overflow.
    void needArray(size_t at, uint64_t count, size_t itemSize) const
    {
        if (at > m_size || count > (m_size - at) / itemSize)
            fault(m_offset, QStringLiteral("počet položek záznamu přesahuje jeho délku"));
    }
    [[noreturn]] void bad(const QString& what) const { fault(m_offset, what); }

private:
    const uint8_t* m_data;
    size_t m_size;
    int64_t m_offset;
};

// Reads a record's fields one after the other from a starting byte.
class FieldCursor {
public:
    explicit FieldCursor(const MetafileRecord& r, size_t at = 0) : m_r(r), m_at(at) { }

    const MetafileRecord& record() const { return m_r; }
    size_t at() const { return m_at; }
    // Bytes left in the record after the cursor.
    size_t left() const { return m_at < m_r.size() ? m_r.size() - m_at : 0; }
    FieldCursor& skip(size_t bytes)
    {
        m_r.need(m_at, bytes);
        m_at += bytes;
        return *this;
    }

    uint8_t u8() { return take(m_r.u8(m_at), 1); }
    uint16_t u16() { return take(m_r.u16(m_at), 2); }
    int16_t i16() { return take(m_r.i16(m_at), 2); }
    uint32_t u32() { return take(m_r.u32(m_at), 4); }
    int32_t i32() { return take(m_r.i32(m_at), 4); }
    float f32() { return take(m_r.f32(m_at), 4); }

    // 16-bit x then y.
    QPointF point16()
    {
        const double x = i16();
        return QPointF(x, i16());
    }
    // 16-bit y then x, as WMF stores most points.
    QPointF pointYX16()
    {
        const double y = i16();
        return QPointF(i16(), y);
    }
    // 32-bit x then y (POINTL).
    QPointF pointl()
    {
        const double x = i32();
        return QPointF(x, i32());
    }
    // Left, top, right, bottom in 32 bits (RECTL).
    QRectF rectl()
    {
        const QPointF topLeft = pointl();
        return QRectF(topLeft, pointl());
    }
    // Bottom, right, top, left in 16 bits, as WMF stores rectangles.
    QRectF boxBRTL16()
    {
        const double bottom = i16(), right = i16(), top = i16();
        return QRectF(QPointF(i16(), top), QPointF(right, bottom));
    }
    // Six floats of an XFORM: m11, m12, m21, m22, dx, dy.
    QTransform xform()
    {
        const double m11 = f32(), m12 = f32(), m21 = f32(), m22 = f32(), dx = f32();
        return QTransform(m11, m12, m21, m22, dx, f32());
    }

private:
    template <class T> T take(T value, size_t bytes)
    {
        m_at += bytes;
        return value;
    }

    const MetafileRecord& m_r;
    size_t m_at;
};

}  // namespace host::metafile
