/*
 * Changes attribute values in the exact bytes of an XML file and leaves every other byte as it
 * was. StartTag::scan finds the name and the byte ranges of each quoted attribute in one start
 * tag. startTagEdits turns an AttributeChanges list, holding a value to set or none to remove,
 * into byte edits of that tag collected in TextEdits. TextEdits::applyTo then copies the original
 * text with each edit's range replaced. ChangesByPlace holds the change lists of many tags by
 * place, gathering new places apart until commit merges them in.
 */
#include "host/formats/SvgTagPatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>

namespace host::svg {

namespace {

// XML white space only; vertical tab and form feed do not count here.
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
    // Compares bytes over the shared prefix, then puts the shorter first: 'x' sorts before 'x1',
    // and 'fill' before 'fill-opacity'.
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

// Keeps m_items sorted by nameLess through a binary search. A name not yet present is inserted
// with no value, which startTagEdits reads as removing the attribute until the caller sets one.
// fresh reports whether the entry was just made.
std::optional<QString>& AttributeChanges::slot(QByteArrayView name, bool* fresh)
{
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), name,
                                     [](const Item& item, QByteArrayView n) { return nameLess(item.first, n); });
    const bool made = at == m_items.end() || at->first != name;
    if (fresh)
        *fresh = made;
    return (made ? m_items.insert(at, Item{name, std::nullopt}) : at)->second;
}

// Looks only among committed places; places added since the last commit are not found.
const AttributeChanges* ChangesByPlace::find(uint32_t place) const
{
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), place,
                                     [](const Item& item, uint32_t p) { return item.first < p; });
    return at != m_items.end() && at->first == place ? &at->second : nullptr;
}

AttributeChanges& ChangesByPlace::slot(uint32_t place)
{
    // A place not yet committed is appended to m_new even if it was asked for before, so several
    // entries may exist for it until commit.
    if (const AttributeChanges* known = find(place))
        return const_cast<AttributeChanges&>(*known);
    return m_new.emplace_back(place, AttributeChanges()).second;
}

void ChangesByPlace::commit()
{
    if (m_new.empty())
        return;
    // The stable sort keeps entries for one place in call order, which the pass below relies on to
    // keep the latest.
    const auto before = [](const Item& a, const Item& b) { return a.first < b.first; };
    // A save adds places in document order, usually.
    if (!std::is_sorted(m_new.begin(), m_new.end(), before))
        std::stable_sort(m_new.begin(), m_new.end(), before);
    // Of one place asked for twice, the last.
    std::vector<Item> fresh;
    fresh.reserve(m_new.size());
    for (size_t i = 0; i < m_new.size(); ++i)
        if (i + 1 == m_new.size() || m_new[i + 1].first != m_new[i].first)
            fresh.push_back(std::move(m_new[i]));
    m_new = {};
    if (m_items.empty()) {
        m_items = std::move(fresh);
        return;
    }
    // slot never adds a committed place to m_new, so merging the two sorted lists yields no
    // duplicate places.
    std::vector<Item> merged;
    merged.reserve(m_items.size() + fresh.size());
    std::merge(std::make_move_iterator(m_items.begin()), std::make_move_iterator(m_items.end()),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()), std::back_inserter(merged),
               before);
    m_items = std::move(merged);
}

void ChangesByPlace::shift(uint32_t by)
{
    // Commits first so pending places move too. Place 0 stays where it is and every other place
    // moves: 0, 5 and 9 shifted by 3 become 0, 8 and 12.
    commit();
    for (Item& item : m_items)
        if (item.first > 0)
            item.first += by;
}

bool StartTag::scan(const QByteArray& text, qint64 start)
{
    m_text = &text;
    m_start = -1;
    m_attrs.clear();
    // m_start stays -1 unless the whole tag reads through to its '>' or '/>'. An unquoted value,
    // an attribute without '=' or a missing closing quote makes the scan fail.
    if (start < 0 || start >= text.size() || text[start] != '<')
        return false;
    // The text ends in a zero byte, which no tag holds: every loop stops there.
    const char* t = text.constData();
    const char* p = t + start + 1;
    while (!nameEnds(*p))
        ++p;
    m_name = QByteArrayView(t + start + 1, p);
    // m_lastEnd ends just after the name, or after the last attribute's closing quote. That is
    // where startTagEdits inserts new attributes.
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
        // spaceStart is where the white space before the name begins, so removing [spaceStart,
        // end) takes the attribute and its leading space. For example, removing b from '<g a="1"
        // b="2">' leaves '<g a="1">'.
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
        // The value runs to the next byte equal to its opening quote, so the other kind of quote
        // may appear inside it.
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
    // With no reference and no tab or line break, the raw bytes are the value.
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

// Escapes '&', '<' and the quote in use, so the result can sit between those quotes. Tab and line
// feed become character references so that they survive being read back. With quote '\'', a"b&c
// becomes a"b&amp;c.
void appendEscaped(QByteArray& out, QStringView value, char quote)
{
    const auto put = [&](char c) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += quote == '"' ? "&quot;" : "\""; break;
        case '\'': out += quote == '\'' ? "&apos;" : "'"; break;
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    };
    // Most values (colours, numbers, references) are ASCII: written as they are read;
    // the rest is converted once (the bytes of other characters need no escapes).
    const auto plain = [](char16_t u) {
        return u < 0x80 && u != '&' && u != '<' && u != '"' && u != '\'' && u != '\n' && u != '\t';
    };
    if (std::all_of(value.begin(), value.end(), [&](QChar c) { return plain(c.unicode()); })) {
        const qsizetype at = out.size();
        out.resize(at + value.size());
        std::transform(value.begin(), value.end(), out.data() + at, [](QChar c) { return char(c.unicode()); });
        return;
    }
    // The ASCII prefix goes through put character by character. From the first non-ASCII character
    // on, the rest is UTF-8 encoded once and its bytes go through put, where bytes of 0x80 and
    // above pass unchanged.
    qsizetype i = 0;
    for (; i < value.size() && value[i].unicode() < 0x80; ++i)
        put(char(value[i].unicode()));
    if (i < value.size())
        for (const char c : value.sliced(i).toUtf8())
            put(c);
}

void startTagEdits(const StartTag& tag, const AttributeChanges& changes, TextEdits& out)
{
    QByteArray& buffer = out.buffer();
    bool adds = false;
    // A present attribute with a value gets its value bytes replaced, keeping its own quote. A
    // present one without a value is removed along with its leading space, and an absent one
    // without a value is ignored. Absent ones with values are gathered below into one insertion.
    for (const auto& [name, value] : changes) {
        if (const TagAttribute* a = tag.find(name); !a)
            adds = adds || value;
        else if (value) {
            const qint64 mark = out.mark();
            appendEscaped(buffer, *value, a->quote);
            out.addSince(mark, a->valueStart, a->valueEnd);
        } else
            out.add(a->spaceStart, a->end, {});
    }
    if (!adds)
        return;
    // The attributes the tag lacks, one after its last.
    const qint64 mark = out.mark();
    // New attributes are written in the order of changes, which is sorted by name, each in double
    // quotes.
    for (const auto& [name, value] : changes)
        if (value && !tag.find(name)) {
            buffer += ' ';
            buffer += name;
            buffer += "=\"";
            appendEscaped(buffer, *value);
            buffer += '"';
        }
    out.addSince(mark, tag.lastEnd(), tag.lastEnd());
}

void TextEdits::reserve(size_t edits, qint64 bytes)
{
    m_edits.reserve(edits);
    m_text.reserve(bytes);
}

void TextEdits::sort()
{
    // Edits that start at the same byte keep the order in which they were added.
    const auto before = [](const Edit& a, const Edit& b) { return a.from < b.from; };
    if (!std::is_sorted(m_edits.begin(), m_edits.end(), before))
        std::stable_sort(m_edits.begin(), m_edits.end(), before);
}

// Expects the edits sorted by sort and not overlapping. Text between one edit's end and the next
// edit's start is copied, followed by that edit's bytes from m_text. Adding each edit's growth
// gives the exact output size to reserve.
QByteArray TextEdits::applyTo(const QByteArray& text) const
{
    QByteArray out;
    qint64 size = text.size();
    for (const Edit& e : m_edits)
        size += e.growth();
    out.reserve(size);
    qint64 pos = 0;
    for (const Edit& e : m_edits) {
        out.append(text.constData() + pos, e.from - pos);
        out.append(m_text.constData() + e.at, e.size);
        pos = e.to;
    }
    out.append(text.constData() + pos, text.size() - pos);
    return out;
}

}  // namespace host::svg
