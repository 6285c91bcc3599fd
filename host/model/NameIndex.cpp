/*
 * Maps names to shapes by linear probing over a power-of-two vector of (hash, shape) slots,
 * doubled before it passes 7/8 full. find, insert and remove all probe through slotOf, which stops
 * at the matching slot or at the first empty one; remove shifts later entries back, so the gap it
 * leaves never cuts a probe short.
 */
#include "host/model/NameIndex.h"

namespace host {

NameIndex::NameIndex() : m_seed(QHashSeed::globalSeed())
{
}

void NameIndex::clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_size = 0;
}

void NameIndex::reserve(size_t names)
{
    size_t capacity = 16;
    // For example, 100 names: 16 slots hold 14, 32 hold 28, 64 hold 56, and 128 hold 112, so the
    // capacity becomes 128.
    while (capacity - capacity / 8 < names)
        capacity *= 2;
    if (capacity > m_slots.size())
        grow(capacity);
}

void NameIndex::grow(size_t capacity)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    const size_t mask = capacity - 1;
    for (const Slot& s : old) {
        if (!s.shape)
            continue;
        size_t i = s.hash & mask;
        // Entries already held have distinct names, so only an empty slot is looked for here.
        while (m_slots[i].shape)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

size_t NameIndex::slotOf(QStringView name, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].shape && !(m_slots[i].hash == hash && m_slots[i].shape->name == name))
        i = (i + 1) & mask;
    return i;
}

ShapeNode* NameIndex::find(QStringView name) const
{
    if (m_size == 0)
        return nullptr;
    return m_slots[slotOf(name, hashOf(name))].shape;
}

bool NameIndex::insertHashed(ShapeNode* shape, size_t hash)
{
    if (m_slots.empty() || m_size + 1 > m_slots.size() - m_slots.size() / 8)
        grow(m_slots.empty() ? 16 : m_slots.size() * 2);
    Slot& slot = m_slots[slotOf(shape->name, hash)];
    if (slot.shape)
        return false;
    slot = {hash, shape};
    ++m_size;
    return true;
}

ShapeNode* NameIndex::insert(ShapeNode* shape)
{
    const size_t hash = hashOf(shape->name);
    if (insertHashed(shape, hash))
        return shape;
    // A refused shape yields the one already under its name.
    return find(shape->name);
}

void NameIndex::remove(QStringView name)
{
    if (m_size == 0)
        return;
    const size_t mask = m_slots.size() - 1;
    size_t i = slotOf(name, hashOf(name));
    if (!m_slots[i].shape)
        return;
    // Backward shift: later entries of the probe move into the gap when their home allows.
    for (size_t j = (i + 1) & mask; m_slots[j].shape; j = (j + 1) & mask) {
        const size_t home = m_slots[j].hash & mask;
        // j's entry may fill i when its home is not in (i, j] (cyclically).
        const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!homeBetween) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_size;
}

}  // namespace host
