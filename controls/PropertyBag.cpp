/*
 * Keeps a control's properties by name: values in a map, and in m_names the order in which each
 * name was first written.
 */
#include "controls/PropertyBag.h"

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    const auto it = m_values.constFind(name);
    return it == m_values.constEnd() ? defaultValue : it.value();
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    if (defaultValue.isValid() && value == defaultValue) {
        m_values.remove(name);
        m_names.removeAll(name);
        return;
    }
    // A rewrite of a stored name keeps it at its first position.
    if (!m_values.contains(name))
        m_names.append(name);
    m_values.insert(name, value);
}
