#pragma once
// The shapes of a document by name: an open-addressing table of (hash, shape) pairs whose
// key is the shape's own name, so no name is copied. A shape's name must not change while
// it is in the index (remove it, rename, insert it again).
#include "host/model/ShapeNode.h"

#include <cstdint>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <vector>

namespace host {

class NameIndex {
public:
    NameIndex();

    size_t size() const { return m_size; }
    // Room for that many names without growing.
    void reserve(size_t names);
    void clear();

    ShapeNode* find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    // Adds the shape under its name unless another shape has it; returns the shape that
    // has the name afterwards.
    ShapeNode* insert(ShapeNode* shape);
    // Removes the entry of that name (whichever shape has it).
    void remove(QStringView name);
    // insert() for each shape in turn, reading ahead so that a long run of shapes fresh from
    // a file waits less on memory; refused(shape) is called at once for a shape whose name is
    // empty or taken (it may rename the shape and insert it).
    template <class F> void insertEach(ShapeNode* const* shapes, size_t count, F&& refused);

private:
    struct Slot {
        size_t hash = 0;
        ShapeNode* shape = nullptr;  // nullptr: empty
    };
    // The hash of a name, seeded per run as QHash's are: each four UTF-16 units in turn are
    // mixed in by a 128-bit product of the kind fast string hashes use.
    size_t hashOf(QStringView name) const;
    bool insertHashed(ShapeNode* shape, size_t hash);  // false when the name is taken
    size_t slotOf(QStringView name, size_t hash) const;  // its slot, or the empty one ending the probe
    void grow(size_t capacity);

    std::vector<Slot> m_slots;  // a power of two in size, at most 7/8 full
    size_t m_size = 0;
    size_t m_seed;
};

inline size_t NameIndex::hashOf(QStringView name) const
{
#if defined(__SIZEOF_INT128__)
    static_assert(sizeof(size_t) == 8);
    const auto mix = [](uint64_t a, uint64_t b) {
        const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
        return uint64_t(r) ^ uint64_t(r >> 64);
    };
    const char16_t* p = name.utf16();
    qsizetype n = name.size();
    uint64_t h = mix(m_seed ^ 0xa0761d6478bd642full, uint64_t(n) ^ 0xe7037ed1a0b428dbull);
    for (; n >= 4; n -= 4, p += 4) {
        const uint64_t word = uint64_t(p[0]) | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 32 | uint64_t(p[3]) << 48;
        h = mix(h ^ word, 0x8ebc6af09c88c6e3ull);
    }
    uint64_t rest = 0;
    for (qsizetype i = 0; i < n; ++i)
        rest |= uint64_t(p[i]) << (16 * i);
    return mix(h ^ rest, 0x589965cc75374cc3ull);
#else
    return qHash(name, m_seed);
#endif
}

template <class F> void NameIndex::insertEach(ShapeNode* const* shapes, size_t count, F&& refused)
{
    reserve(m_size + count);
    // Three stages ahead of the insert: the shape, then its name's text, then the slot. The
    // hashes found ahead wait in a ring of more than kAhead.
    constexpr size_t kAhead = 8, kRing = 16;
    size_t hashes[kRing];
    auto stage = [&](size_t k) {
        if (k + 2 * kAhead < count)
            __builtin_prefetch(shapes[k + 2 * kAhead]);
        if (k + kAhead < count)
            __builtin_prefetch(shapes[k + kAhead]->name.constData());
        if (k < count) {
            const size_t hash = hashOf(shapes[k]->name);
            hashes[k % kRing] = hash;
            __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
        }
    };
    for (size_t k = 0; k < kAhead; ++k)
        stage(k);
    for (size_t k = 0; k < count; ++k) {
        stage(k + kAhead);
        ShapeNode* const shape = shapes[k];
        const size_t hash = hashes[k % kRing];
        // The probe of insertHashed(), in line: the table has room for them all already.
        const size_t mask = m_slots.size() - 1;
        Slot* const table = m_slots.data();
        size_t i = hash & mask;
        bool taken = shape->name.isEmpty();
        for (; !taken && table[i].shape; i = (i + 1) & mask)
            taken = table[i].hash == hash && table[i].shape->name == shape->name;
        if (taken) {
            // refused() renames only its own shape: the hashes read ahead stay right.
            refused(shape);
            continue;
        }
        table[i] = {hash, shape};
        ++m_size;
    }
}

}  // namespace host
