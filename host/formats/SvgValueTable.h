#pragma once
// The tables of distinct values an opened drawing keeps for its objects: each transform,
// fill and line is stored once and an object holds its place (most objects share them).
#include "host/model/FillData.h"

#include <cstdint>
#include <QTransform>
#include <vector>

namespace host::svg {

// Distinct values, each stored once and named by its place. Values equal by T's == share a
// place; Hash must give them the same hash (a value that equals nothing, as one holding a
// NaN, is simply stored again).
template <class T, class Hash> class ValueTable {
public:
    uint32_t add(const T& value)
    {
        // Runs of one value are the rule (the members of a group share its transform, the
        // objects of a file are often written in runs of one colour): the last value first.
        if (m_last < m_values.size() && m_values[m_last] == value)
            return m_last;
        const size_t h = Hash{}(value);
        if (2 * (m_values.size() + 1) > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        size_t i = slotOf(h);
        for (; m_slots[i].used; i = (i + 1) & mask)
            if (m_slots[i].hash == h && m_values[m_slots[i].place] == value)
                return m_last = m_slots[i].place;
        m_values.push_back(value);
        m_last = uint32_t(m_values.size() - 1);
        m_slots[i] = {h, m_last, true};
        return m_last;
    }
    const T& operator[](uint32_t place) const { return m_values[place]; }
    size_t size() const { return m_values.size(); }

private:
    struct Slot {
        size_t hash = 0;
        uint32_t place = 0;
        bool used = false;
    };

    size_t slotOf(size_t h) const
    {
        uint64_t x = (uint64_t(h) ^ (uint64_t(h) >> 29)) * 0xBF58476D1CE4E5B9ull;
        return size_t(x ^ (x >> 32)) & (m_slots.size() - 1);
    }
    // An open-addressing table of places by hash, at most half full.
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
        const size_t mask = m_slots.size() - 1;
        for (const Slot& s : old)
            if (s.used) {
                size_t i = slotOf(s.hash);
                while (m_slots[i].used)
                    i = (i + 1) & mask;
                m_slots[i] = s;
            }
    }

    std::vector<T> m_values;
    std::vector<Slot> m_slots;
    uint32_t m_last = UINT32_MAX;  // the place add() gave last
};

struct FillHash {
    size_t operator()(const FillData& f) const;
};
struct LineHash {
    size_t operator()(const LineData& l) const;
};
// Exactly the same matrix (QTransform's own comparison allows for rounding).
struct ExactTransform {
    QTransform t;
    bool operator==(const ExactTransform& o) const;
};
struct TransformHash {
    size_t operator()(const ExactTransform& t) const;
};

}  // namespace host::svg
