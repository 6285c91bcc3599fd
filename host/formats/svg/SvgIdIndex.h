#pragma once
// Elements by id, indexed on the first look-up (drawings without references never pay for
// it). Keys point into the tree's own strings.
#include "host/formats/xml/XmlTree.h"
#include <cstdint>
#include <QStringView>
#include <string_view>
#include <vector>

namespace host::svg {

class IdIndex {
public:
    explicit IdIndex(xml::xml_node root) : m_root(root) { }
    xml::xml_node find(QStringView id) const;

private:
    struct Named {
        std::string_view id;
        xml::xml_node element;
    };
    // An open-addressing table of places in m_named, at most half full; the first element of
    // an id wins, as in browsers.
    struct Slot {
        uint32_t hash = 0;
        uint32_t entry = 0;  // 1 + the place in m_named; 0: empty
    };
    void build() const;
    size_t slotOf(std::string_view id, uint32_t hash) const;  // its slot, or the empty one ending the probe

    xml::xml_node m_root;
    mutable bool m_built = false;
    mutable std::vector<Named> m_named;  // elements with an id, in document order
    mutable std::vector<Slot> m_slots;
};

}  // namespace host::svg
