#pragma once
// The shapes of a document by name: an open-addressing table of (hash, shape) pairs whose
// key is the shape's own name, so no name is copied. A shape's name must not change while
// it is in the index (remove it, rename, insert it again).
#include <cstdint>
#include <QString>
#include <QStringView>
#include <vector>

namespace host {

struct ShapeNode;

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
    size_t hashOf(QStringView name) const;
    static const QString& nameOf(const ShapeNode* shape);
    static const void* nameData(const ShapeNode* shape) { return nameOf(shape).constData(); }
    bool insertHashed(ShapeNode* shape, size_t hash);  // false when the name is taken
    size_t slotOf(QStringView name, size_t hash) const;  // its slot, or the empty one ending the probe
    void grow(size_t capacity);

    std::vector<Slot> m_slots;  // a power of two in size, at most 7/8 full
    size_t m_size = 0;
    size_t m_seed;
};

template <class F> void NameIndex::insertEach(ShapeNode* const* shapes, size_t count, F&& refused)
{
    reserve(m_size + count);
    // Three stages ahead of the insert: the shape, then its name's text, then the slot.
    constexpr size_t kAhead = 8;
    std::vector<size_t> hashes(count);
    auto stage = [&](size_t k) {
        if (k + 2 * kAhead < count)
            __builtin_prefetch(shapes[k + 2 * kAhead]);
        if (k + kAhead < count)
            __builtin_prefetch(nameData(shapes[k + kAhead]));
        if (k < count) {
            hashes[k] = hashOf(nameOf(shapes[k]));
            __builtin_prefetch(&m_slots[hashes[k] & (m_slots.size() - 1)]);
        }
    };
    for (size_t k = 0; k < kAhead; ++k)
        stage(k);
    for (size_t k = 0; k < count; ++k) {
        stage(k + kAhead);
        // refused() renames only its own shape: the hashes read ahead stay right.
        if (nameOf(shapes[k]).isEmpty() || !insertHashed(shapes[k], hashes[k]))
            refused(shapes[k]);
    }
}

}  // namespace host
