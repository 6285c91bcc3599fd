#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The stored properties of a control, kept by its container: values by property name. A value
// equal to its stored default is not written, and reading a missing one gives the default.
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());

    bool contains(const QString& name) const { return m_values.contains(name); }
    QStringList names() const { return m_names; }  // in the order written

private:
    QVariantMap m_values;
    QStringList m_names;
};
