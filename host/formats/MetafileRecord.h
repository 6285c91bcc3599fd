#pragma once
// One record of a metafile as a bounds-checked view of its bytes: every read names the field
// offset inside the record and fails with the record's offset in the file when it lies
// outside the record. Values are little-endian as the formats store them.
#include "host/formats/MetafileError.h"

#include <QString>
#include <cstdint>
#include <cstring>

namespace host::metafile {

class MetafileRecord {
public:
    MetafileRecord(const uint8_t* data, size_t size, int64_t offset) : m_data(data), m_size(size), m_offset(offset) {}

    size_t size() const { return m_size; }
    int64_t offset() const { return m_offset; }
    const uint8_t* data() const { return m_data; }

    // Fails unless [at, at + length) lies in the record.
    void need(size_t at, size_t length) const
    {
        if (at > m_size || length > m_size - at)
            fault(m_offset, QStringLiteral("záznam je kratší, než jeho obsah vyžaduje"));
    }
    uint8_t u8(size_t at) const { need(at, 1); return m_data[at]; }
    uint16_t u16(size_t at) const { need(at, 2); return uint16_t(m_data[at] | (m_data[at + 1] << 8)); }
    int16_t i16(size_t at) const { return int16_t(u16(at)); }
    uint32_t u32(size_t at) const
    {
        need(at, 4);
        return uint32_t(m_data[at]) | (uint32_t(m_data[at + 1]) << 8) | (uint32_t(m_data[at + 2]) << 16) |
               (uint32_t(m_data[at + 3]) << 24);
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

}  // namespace host::metafile
