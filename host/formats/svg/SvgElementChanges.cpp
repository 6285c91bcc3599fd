/*
 * Paint edits as text and as a tree: setDeclaration rewrites one property inside a style
 * attribute, and applyToDom writes a set of attribute changes onto an element.
 */
#include "host/formats/svg/SvgElementChanges.h"

namespace host::svg {

QString setDeclaration(const QString& style, const QString& property, const QString& value)
{
    QStringList parts = style.split(QLatin1Char(';'));
    bool done = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(QLatin1Char(':'));
        // Names are trimmed and lowered before comparing, so property must be in lower case to
        // match; parts without a name before a colon stay as they are.
        if (colon <= 0 || parts[i].left(colon).trimmed().toLower() != property)
            continue;
        // Only the first match takes the value, and later duplicates are dropped:
        // "fill:red;fill:blue" with "#000" gives "fill:#000". An empty value removes every match.
        if (done || value.isEmpty()) {
            parts.removeAt(i--);
            continue;
        }
        parts[i] = parts[i].left(colon + 1) + value;
        done = true;
    }
    QString out = parts.join(QLatin1Char(';'));
    // An absent property is appended, with a ';' first unless the text is blank or already ends
    // with one.
    if (!done && !value.isEmpty()) {
        if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(QLatin1Char(';')))
            out += QLatin1Char(';');
        out += property + QLatin1Char(':') + value;
    }
    return out;
}

void applyToDom(pugi::xml_node el, const AttributeChanges& changes)
{
    for (const AttributeChanges::Item& item : changes) {
        const QByteArray name = item.name.toByteArray();
        const std::optional<QByteArrayView> value = changes.value(item);
        // No value means the attribute goes.
        if (!value) {
            el.remove_attribute(name.constData());
            continue;
        }
        pugi::xml_attribute a = el.attribute(name.constData());
        if (!a)
            a = el.append_attribute(name.constData());
        a.set_value(value->data(), size_t(value->size()));
    }
}

}  // namespace host::svg
