#pragma once
// Internal entity declarations of a document type (<!ENTITY ns_svg "http://...">), as some
// editors export them, expanded where attribute values and text refer to them. Only entities
// whose whole text is in the file are accepted: an external one (SYSTEM, PUBLIC), a parameter
// entity, an entity that refers to itself or an expansion that grows past a bound is refused.
#include "host/formats/xml/XmlTree.h"

#include <map>
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <string>

namespace host::svg {

// Why declarations or references are refused (empty when they are not).
struct EntityFault {
    QString what;
    bool unsafe = false;  // refused for the computer's safety, not as damaged
    bool empty() const { return what.isEmpty(); }
};

struct EntityLimits {
    qint64 maxExpandedBytes = 1024 * 1024;  // every reference of the document expanded, together
    int maxNesting = 16;  // entities referring to entities
};

class Entities {
public:
    // Reads the declarations of the document type's internal subset (the text between '['
    // and ']').
    EntityFault declare(const char* subset);
    bool empty() const { return m_values.empty(); }

    // Expands predefined, character and declared entity references in every attribute value
    // and text of the tree (parsed with escapes left as written).
    EntityFault expandTree(xml::xml_node root, const EntityLimits& limits = {});
    // The same in a pugixml tree, for a drawing written whole from one.
    EntityFault expandTree(pugi::xml_node root, const EntityLimits& limits = {});

private:
    template <class Node> EntityFault expandNodes(Node root, const EntityLimits& limits);
    bool expand(const char* text, std::string& out, int nesting, const EntityLimits& limits, EntityFault& fault);

    std::map<std::string, std::string, std::less<>> m_values;
    qint64 m_expanded = 0;
};

}  // namespace host::svg
