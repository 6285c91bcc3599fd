#pragma once
// Elements by id, indexed on the first look-up (drawings without references never pay for
// it). Keys point into the tree's own strings.
#include <pugixml.hpp>
#include <QString>
#include <string_view>
#include <unordered_map>

namespace host::svg {

class IdIndex {
public:
    explicit IdIndex(pugi::xml_node root) : m_root(root) { }
    pugi::xml_node find(const QString& id) const;

private:
    pugi::xml_node m_root;
    mutable bool m_built = false;
    mutable std::unordered_map<std::string_view, pugi::xml_node> m_ids;
};

}  // namespace host::svg
