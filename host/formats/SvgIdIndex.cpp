/*
 * Looks up elements by id with an open-addressing table that is built on the first find. The build
 * walks the tree once and keeps each element that has an id. It stores the hash, a view of the
 * tree's own id text, and the node. A find converts the requested id to UTF-8 and probes linearly
 * until it reaches either the matching slot or an empty one, whose null element becomes the
 * result.
 */
#include "host/formats/SvgIdIndex.h"
#include "host/formats/SvgTreeWalk.h"

#include <functional>
#include <QByteArray>
#include <QVarLengthArray>

namespace host::svg {

namespace {

size_t hashOf(std::string_view id)
{
    return std::hash<std::string_view>{}(id);
}

// The value of an element's first id attribute ("" when it has none).
const char* idOf(xml::xml_node element)
{
    // Only an attribute named exactly "id" matches; the first one an element has is used.
    for (xml::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (const char* name = a.name(); name[0] == 'i' && name[1] == 'd' && !name[2])
            return a.value();
    return "";
}

}  // namespace

void IdIndex::build() const
{
    m_built = true;
    std::vector<xml::xml_node> named;
    for (xml::xml_node n = m_root; n; n = NextInTree(n, m_root))
        if (n.type() == xml::node_element && *idOf(n))
            named.push_back(n);
    if (named.empty())
        return;
    // The capacity is a power of two, at least 16 and at least twice the number of ids. Example:
    // 20 ids give 16, then 32, then 64.
    size_t capacity = 16;
    while (capacity < 2 * named.size())
        capacity *= 2;
    m_slots.resize(capacity);
    for (const xml::xml_node n : named) {
        const std::string_view id(idOf(n));
        const size_t hash = hashOf(id);
        // When an id repeats, slotOf lands on the occupied slot and it is kept, so the first
        // element in tree order wins.
        if (Slot& slot = m_slots[slotOf(id, hash)]; !slot.element)
            slot = {hash, id, n};
    }
}

size_t IdIndex::slotOf(std::string_view id, size_t hash) const
{
    // The mask works because the size is a power of two; the load stays at most one half, so the
    // probe always reaches an empty slot.
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].element && !(m_slots[i].hash == hash && m_slots[i].id == id))
        i = (i + 1) & mask;
    return i;
}

xml::xml_node IdIndex::find(QStringView id) const
{
    if (!m_built)
        build();
    // A tree with no ids never allocates slots, so every find gives a null node.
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
    return m_slots[slotOf(key, hashOf(key))].element;
}

}  // namespace host::svg
