/*
 * Maps id attribute values to their elements through a lazily built open-addressing hash table.
 * The first find builds it, recording every element under the root that has a non-empty id in
 * m_named in tree order. Each recorded element gets a slot holding its hash and its 1-based
 * position, so entry 0 marks an empty slot. slotOf probes linearly from the hash's low bits, and
 * find turns the QStringView into UTF-8 bytes before looking up their slot.
 */
#include "host/formats/svg/SvgIdIndex.h"
#include "host/formats/svg/SvgTreeWalk.h"

#include <cstring>
#include <QByteArray>
#include <QVarLengthArray>

namespace host::svg {

namespace {

// Eight bytes at a time, then mixed so that every byte reaches the low bits the table takes
// (the finaliser of MurmurHash3).
uint32_t hashOf(std::string_view id)
{
    constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ id.size();
    const char* p = id.data();
    size_t left = id.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kMultiplier;
    }
    // The 1 to 7 leftover bytes go into one word. Ids of eight bytes or more re-read their final
    // eight. Ids of 4 to 7 bytes use two overlapping four-byte reads, and shorter ones are packed
    // byte by byte.
    if (left) {
        uint64_t word = 0;
        if (id.size() >= 8) {
            std::memcpy(&word, id.data() + id.size() - 8, 8);  // the last eight, overlapping
        } else if (left >= 4) {
            uint32_t first, last;  // overlapping
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + left - 4, 4);
            word = first | uint64_t(last) << 32;
        } else {
            for (size_t i = 0; i < left; ++i)
                word |= uint64_t(uchar(p[i])) << (8 * i);
        }
        h = (h ^ word) * kMultiplier;
    }
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return uint32_t(h);
}

// The value of an element's first id attribute ("" when it has none).
const char* idOf(xml::xml_node element)
{
    // The name must be exactly "id", so prefixed names such as xml:id are not indexed.
    for (xml::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (const char* name = a.name(); name[0] == 'i' && name[1] == 'd' && !name[2])
            return a.value();
    return "";
}

}  // namespace

void IdIndex::build() const
{
    m_built = true;
    for (xml::xml_node n = m_root; n; n = NextInTree(n, m_root))
        if (n.type() == xml::node_element)
            if (const char* id = idOf(n); *id)
                m_named.push_back({id, n});
    if (m_named.empty())
        return;
    // Takes the smallest power of two from 16 up that is at least twice the count. That keeps the
    // table at most half full and lets slotOf mask instead of divide; 20 ids, for example, give
    // 64.
    size_t capacity = 16;
    while (capacity < 2 * m_named.size())
        capacity *= 2;
    m_slots.resize(capacity);
    for (size_t i = 0; i < m_named.size(); ++i) {
        const uint32_t hash = hashOf(m_named[i].id);
        // A duplicate id lands on the earlier entry's slot, so the first element in tree order
        // keeps the id.
        if (Slot& slot = m_slots[slotOf(m_named[i].id, hash)]; !slot.entry)
            slot = {hash, uint32_t(i + 1)};
    }
}

size_t IdIndex::slotOf(std::string_view id, uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    // Stops at an empty slot or at one with the same hash and id. The table is at most half full,
    // so an empty slot always ends the probe.
    while (m_slots[i].entry && !(m_slots[i].hash == hash && m_named[m_slots[i].entry - 1].id == id))
        i = (i + 1) & mask;
    return i;
}

xml::xml_node IdIndex::find(QStringView id) const
{
    if (!m_built)
        build();
    if (m_slots.empty())
        return {};
    // The id in UTF-8, as the tree keeps it: ASCII ids, the usual kind, are narrowed in place.
    QVarLengthArray<char, 64> ascii;
    QByteArray utf8;
    std::string_view key;
    bool isAscii = true;
    for (const QChar c : id)
        isAscii = isAscii && c.unicode() < 0x80;
    if (isAscii) {
        ascii.resize(id.size());
        for (qsizetype i = 0; i < id.size(); ++i)
            ascii[i] = char(id[i].unicode());
        key = std::string_view(ascii.constData(), size_t(ascii.size()));
    } else {
        utf8 = id.toUtf8();
        key = std::string_view(utf8.constData(), size_t(utf8.size()));
    }
    // An empty slot means no element has that id.
    const uint32_t entry = m_slots[slotOf(key, hashOf(key))].entry;
    return entry ? m_named[entry - 1].element : xml::xml_node();
}

}  // namespace host::svg
