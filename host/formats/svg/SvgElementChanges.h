#pragma once
// One element's changes as a save writes them: its attributes, and declarations in its
// style attribute, each written where the element's value came from.
#include "host/formats/svg/SvgSource.h"
#include "host/formats/svg/SvgStyle.h"
#include "host/formats/svg/SvgTagPatch.h"
#include "host/formats/xml/XmlTree.h"

#include <optional>
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>

namespace host::svg {

// Whether a value of this origin is written in the style attribute.
inline bool inStyle(Origin o)
{
    return o == Origin::StyleAttribute || o == Origin::Sheet || o == Origin::SheetImportant;
}

// Sets (or with an empty value removes) one declaration in a style attribute's text,
// leaving the other declarations as they are written.
QString setDeclaration(const QString& style, const QString& property, const QString& value);

// Start tags of the file's text, read one at a time: the tag last read is kept, as an
// element's changes ask for its attributes again and again.
class TextTags {
public:
    explicit TextTags(const QByteArray& text) : m_text(text) { }
    const StartTag& at(qint64 start)
    {
        if (m_tag.start() != start || start < 0)
            m_fault = !m_tag.scan(m_text, start) || m_fault;
        return m_tag;
    }
    const QByteArray& text() const { return m_text; }
    // True when some place held no start tag.
    bool fault() const { return m_fault; }

private:
    const QByteArray& m_text;
    StartTag m_tag;
    bool m_fault = false;
};

// One element's changes, on its attributes and in its style attribute. The element's own
// attributes are read from its node in a tree, or from its start tag in the file's text.
// One object can take element after element (open()) and keeps its room.
class ElementChanges {
public:
    ElementChanges() = default;
    explicit ElementChanges(xml::xml_node el, uint32_t place = 0) { open(el, place); }
    // An element of a copy being written.
    explicit ElementChanges(pugi::xml_node el) { open(el); }
    ElementChanges(TextTags& tags, qint64 start, uint32_t place) { open(tags, start, place); }
    void open(xml::xml_node el, uint32_t place)
    {
        reset(place);
        m_el = el;
        if (const char* style = el.attribute("style").value(); *style)
            m_style = QString::fromUtf8(style);
    }
    void open(pugi::xml_node el)
    {
        reset(0);
        m_copyEl = el;
        if (const char* style = el.attribute("style").value(); *style)
            m_style = QString::fromUtf8(style);
    }
    void open(TextTags& tags, qint64 start, uint32_t place)
    {
        reset(place);
        m_tags = &tags;
        m_start = start;
        // Most elements have no style attribute.
        if (const StartTag& tag = tags.at(start); tag.find("style"))
            m_style = tag.value("style").value_or(QString());
    }

    // Writes property where the element's value came from (the style attribute beats
    // sheets; !important sheets need !important).
    void set(const char* property, QByteArrayView value, Origin origin)
    {
        if (inStyle(origin)) {
            QString text = QString::fromUtf8(value);
            if (origin == Origin::SheetImportant)
                text += QStringLiteral(" !important");
            m_style = setDeclaration(m_style, QString::fromLatin1(property), text);
            m_styleChanged = true;
        } else {
            m_attrs.set(property, value);
            // A declaration in the style attribute would hide the attribute.
            if (!m_style.isEmpty() && m_style.contains(QLatin1StringView(property))) {
                m_style = setDeclaration(m_style, QString::fromLatin1(property), {});
                m_styleChanged = true;
            }
        }
    }
    void attribute(const char* name, std::optional<QByteArrayView> value)
    {
        if (!value && !has(name) && !m_attrs.contains(name))
            return;
        m_attrs.set(name, value);
    }
    // Puts back the file's own values instead of the changes made so far.
    void restore(const AttributeChanges& own)
    {
        m_attrs.clear();
        for (const AttributeChanges::Item& item : own)
            m_attrs.set(item.name, own.value(item));
        m_styleChanged = false;
    }
    // Every change, the style attribute's among them.
    const AttributeChanges& all()
    {
        if (m_styleChanged)
            m_attrs.set("style", m_style.toUtf8());
        m_styleChanged = false;
        return m_attrs;
    }
    // The element's own value of an attribute (nullopt: absent), in UTF-8; room holds it
    // when it is not the text's own.
    std::optional<QByteArrayView> original(QByteArrayView name, QByteArray& room) const
    {
        if (m_tags)
            return m_tags->at(m_start).utf8Value(name, room);
        const QByteArray key = name.toByteArray();
        if (m_copyEl) {
            const pugi::xml_attribute a = m_copyEl.attribute(key.constData());
            return a ? std::optional<QByteArrayView>(QByteArrayView(a.value())) : std::nullopt;
        }
        const xml::xml_attribute a = m_el.attribute(key.constData());
        return a ? std::optional<QByteArrayView>(QByteArrayView(a.value())) : std::nullopt;
    }
    // Where the element opens in the text of source, or -1.
    qint64 start(const SvgSource& source) const { return m_tags ? m_start : source.startOf(m_el); }
    xml::xml_node element() const { return m_el; }
    uint32_t place() const { return m_place; }
    bool finished = false;  // its own values are kept and its edits made
    bool backToOwn = true;  // every object written there has the file's own paint again

private:
    void reset(uint32_t place)
    {
        m_el = {};
        m_copyEl = {};
        m_tags = nullptr;
        m_start = -1;
        m_place = place;
        m_style.clear();
        m_styleChanged = false;
        m_attrs.clear();
        finished = false;
        backToOwn = true;
    }
    bool has(const char* name) const
    {
        if (m_copyEl)
            return bool(m_copyEl.attribute(name));
        return m_tags ? m_tags->at(m_start).find(name) != nullptr : bool(m_el.attribute(name));
    }

    xml::xml_node m_el;
    pugi::xml_node m_copyEl;  // in a copy's tree, instead of m_el
    TextTags* m_tags = nullptr;
    qint64 m_start = -1;
    uint32_t m_place = 0;
    QString m_style;
    bool m_styleChanged = false;
    AttributeChanges m_attrs;
};

// Makes the changes on an element of a pugixml tree.
void applyToDom(pugi::xml_node el, const AttributeChanges& changes);

}  // namespace host::svg
