#pragma once
// What each object of an SVG drawing came from, found through the object itself: a shape
// recorded here keeps its place in the table as its fileIndex. A flat array of (shape,
// source) pairs in reading order costs 56 bytes an object and a lookup is one index, where
// a hash of shapes cost nearly twice that and a probe.
#include "host/model/ShapeNode.h"

#include <cstdint>
#include <vector>

namespace host::svg {

template <class Source> class ShapeSources {
public:
    struct Entry {
        const ShapeNode* shape;
        Source source;
    };

    void reserve(size_t shapes) { m_entries.reserve(shapes); }
    // Gives back the room reserved beyond the shapes recorded.
    void shrinkToFit() { m_entries.shrink_to_fit(); }
    size_t size() const { return m_entries.size(); }
    // Records the source of a shape (once for each shape) and numbers the shape with its place.
    void add(ShapeNode& shape, const Source& source)
    {
        shape.fileIndex = uint32_t(m_entries.size());
        m_entries.push_back({&shape, source});
    }
    // The source of a shape recorded here, or nullptr (a shape made in the program, or one
    // another drawing numbered).
    Source* find(const ShapeNode* shape)
    {
        const uint32_t k = shape->fileIndex;
        return k < m_entries.size() && m_entries[k].shape == shape ? &m_entries[k].source : nullptr;
    }
    const Source* find(const ShapeNode* shape) const { return const_cast<ShapeSources*>(this)->find(shape); }

    // The source recorded at a place of the table.
    Source& at(size_t entry) { return m_entries[entry].source; }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace host::svg
