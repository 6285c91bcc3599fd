#include "host/formats/SvgTagPatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <pugixml.hpp>

namespace host::svg {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that end a name, by kind: 1 ends a tag name (white space, '>', '/', '=', the end of
// the text), 2 ends an attribute name (the same but '/').
constexpr std::array<unsigned char, 256> kNameEnd = [] {
    std::array<unsigned char, 256> t{};
    for (const unsigned char c : {' ', '\t', '\n', '\r', '=', '>', '\0'})
        t[c] = 3;
    t['/'] = 1;
    return t;
}();

bool nameEnds(char c)
{
    return kNameEnd[static_cast<unsigned char>(c)] & 1;
}

bool attributeNameEnds(char c)
{
    return kNameEnd[static_cast<unsigned char>(c)] & 2;
}

bool nameLess(QByteArrayView a, QByteArrayView b)
{
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return c < 0 || (c == 0 && a.size() < b.size());
}

}  // namespace

std::optional<QString>* AttributeChanges::find(QByteArrayView name)
{
    for (Item& item : m_items)
        if (item.first == name)
            return &item.second;
    return nullptr;
}

std::optional<QString>& AttributeChanges::slot(QByteArrayView name, bool* fresh)
{
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), name,
                                     [](const Item& item, QByteArrayView n) { return nameLess(item.first, n); });
    const bool made = at == m_items.end() || at->first != name;
    if (fresh)
        *fresh = made;
    return (made ? m_items.insert(at, Item{name, std::nullopt}) : at)->second;
}

bool StartTag::scan(const QByteArray& text, qint64 start)
{
    m_text = &text;
    m_start = -1;
    m_attrs.clear();
    if (start < 0 || start >= text.size() || text[start] != '<')
        return false;
    // The text ends in a zero byte, which no tag holds: every loop stops there.
    const char* t = text.constData();
    const char* p = t + start + 1;
    while (!nameEnds(*p))
        ++p;
    m_name = QByteArrayView(t + start + 1, p);
    m_lastEnd = p - t;
    while (true) {
        const char* space = p;
        while (isSpace(*p))
            ++p;
        if (*p == '>' || (*p == '/' && p[1] == '>')) {
            m_empty = *p == '/';
            m_close = p - t;
            m_start = start;
            return true;
        }
        const char* name = p;
        while (!attributeNameEnds(*p))
            ++p;
        if (p == name)
            return false;
        TagAttribute a;
        a.name = QByteArrayView(name, p);
        a.spaceStart = space - t;
        while (isSpace(*p))
            ++p;
        if (*p != '=')
            return false;
        ++p;
        while (isSpace(*p))
            ++p;
        if (*p != '"' && *p != '\'')
            return false;
        a.quote = *p;
        a.valueStart = ++p - t;
        const auto* q = static_cast<const char*>(std::memchr(p, a.quote, size_t(text.size() - a.valueStart)));
        if (!q)
            return false;
        a.valueEnd = q - t;
        a.end = a.valueEnd + 1;
        p = q + 1;
        m_lastEnd = a.end;
        m_attrs.push_back(a);
    }
}

const TagAttribute* StartTag::find(QByteArrayView name) const
{
    for (const TagAttribute& a : m_attrs)
        if (a.name == name)
            return &a;
    return nullptr;
}

std::optional<QString> StartTag::value(QByteArrayView name) const
{
    const TagAttribute* a = find(name);
    if (!a)
        return std::nullopt;
    const QByteArrayView raw(m_text->constData() + a->valueStart, a->valueEnd - a->valueStart);
    if (std::none_of(raw.begin(), raw.end(), [](char c) { return c == '&' || c == '\t' || c == '\n' || c == '\r'; }))
        return QString::fromUtf8(raw);
    // References and line breaks: read by the XML reader itself, so that the value is the
    // one a tree of the file holds, to the last odd reference.
    QByteArray tag = "<a v=";
    tag += a->quote;
    tag += raw;
    tag += a->quote;
    tag += "/>";
    pugi::xml_document doc;
    doc.load_buffer(tag.constData(), size_t(tag.size()), pugi::parse_full | pugi::parse_ws_pcdata_single,
                    pugi::encoding_utf8);
    return QString::fromUtf8(doc.first_child().attribute("v").value());
}

QByteArray escapeAttribute(const QString& value, char quote)
{
    const QByteArray utf8 = value.toUtf8();
    // Most values (colours, numbers, references) have nothing to escape.
    if (std::none_of(utf8.begin(), utf8.end(),
                     [](char c) { return c == '&' || c == '<' || c == '"' || c == '\'' || c == '\n' || c == '\t'; }))
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 8);
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += quote == '"' ? "&quot;" : "\""; break;
        case '\'': out += quote == '\'' ? "&apos;" : "'"; break;
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
    return out;
}

void startTagEdits(const StartTag& tag, const AttributeChanges& changes, std::vector<TextEdit>& out)
{
    QByteArray added;
    for (const auto& [name, value] : changes) {
        if (const TagAttribute* a = tag.find(name)) {
            if (value)
                out.push_back({a->valueStart, a->valueEnd, escapeAttribute(*value, a->quote)});
            else
                out.push_back({a->spaceStart, a->end, {}});
        } else if (value) {
            added += ' ';
            added += name;
            added += "=\"";
            added += escapeAttribute(*value);
            added += '"';
        }
    }
    if (!added.isEmpty())
        out.push_back({tag.lastEnd(), tag.lastEnd(), added});
}

QByteArray applyEdits(const QByteArray& text, const std::vector<TextEdit>& edits)
{
    QByteArray out;
    qint64 size = text.size();
    for (const TextEdit& e : edits)
        size += e.text.size() - (e.to - e.from);
    out.reserve(size);
    qint64 pos = 0;
    for (const TextEdit& e : edits) {
        out.append(text.constData() + pos, e.from - pos);
        out.append(e.text);
        pos = e.to;
    }
    out.append(text.constData() + pos, text.size() - pos);
    return out;
}

}  // namespace host::svg
