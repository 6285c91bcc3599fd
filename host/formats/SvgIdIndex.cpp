#include "host/formats/SvgIdIndex.h"
#include "host/formats/SvgTreeWalk.h"

namespace host::svg {

pugi::xml_node IdIndex::find(const QString& id) const
{
    if (!m_built) {
        m_built = true;
        for (pugi::xml_node n = m_root; n; n = NextInTree(n, m_root))
            if (n.type() == pugi::node_element)
                if (const char* v = n.attribute("id").value(); *v)
                    m_ids.emplace(std::string_view(v), n);  // the first of duplicates wins, as in browsers
    }
    const QByteArray key = id.toUtf8();
    const auto it = m_ids.find(std::string_view(key.constData(), size_t(key.size())));
    return it == m_ids.end() ? pugi::xml_node() : it->second;
}

}  // namespace host::svg
