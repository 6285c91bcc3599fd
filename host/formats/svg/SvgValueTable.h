#pragma once
// The tables of distinct values an opened drawing keeps for its objects: each transform,
// fill and line is stored once and an object holds its place (most objects share them).
#include "host/model/FillData.h"

#include <array>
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
        // objects of a file are often written in runs of one colour): the last value first,
        // then the few values added last (objects often take turns among a few colours).
        // (A place once given stays valid: values are never taken out.)
        if (m_last != kNone && m_values[m_last] == value)
            return m_last;
        for (const uint32_t place : m_recent)
            if (place != kNone && m_values[place] == value)
                return m_last = place;
        const uint32_t place = find(value);
        m_recent[m_nextRecent] = place;
        m_nextRecent = (m_nextRecent + 1) % kRecent;
        return m_last = place;
    }
    const T& operator[](uint32_t place) const { return m_values[place]; }
    size_t size() const { return m_values.size(); }

private:
    struct Slot {
        size_t hash = 0;
        uint32_t place = 0;
        bool used = false;
    };
    static constexpr size_t kRecent = 4;
    static constexpr uint32_t kNone = UINT32_MAX;

    // The value's place by its hash; stored first when it is new.
    uint32_t find(const T& value)
    {
        const size_t h = Hash{}(value);
        if (2 * (m_values.size() + 1) > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        size_t i = slotOf(h);
        for (; m_slots[i].used; i = (i + 1) & mask)
            if (m_slots[i].hash == h && m_values[m_slots[i].place] == value)
                return m_slots[i].place;
        m_values.push_back(value);
        const auto place = uint32_t(m_values.size() - 1);
        m_slots[i] = {h, place, true};
        return place;
    }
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
    uint32_t m_last = kNone;  // the place add() gave last
    // The places of the last values add() looked up by hash (kNone: none yet), replaced in turn.
    std::array<uint32_t, kRecent> m_recent = {kNone, kNone, kNone, kNone};
    size_t m_nextRecent = 0;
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
    // In line, the move first: the transforms of neighbouring groups mostly differ there.
    bool operator==(const ExactTransform& o) const
    {
        return t.dx() == o.t.dx() && t.dy() == o.t.dy() && t.m11() == o.t.m11() && t.m22() == o.t.m22()
            && t.m12() == o.t.m12() && t.m21() == o.t.m21() && t.m13() == o.t.m13() && t.m23() == o.t.m23()
            && t.m33() == o.t.m33();
    }
};
struct TransformHash {
    size_t operator()(const ExactTransform& t) const;
};

}  // namespace host::svg
