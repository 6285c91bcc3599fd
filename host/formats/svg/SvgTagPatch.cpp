/*
 * Patches XML start tags in place. StartTag scans one tag's attributes as byte offsets into the
 * text, and AttributeChanges keeps the wanted values and removals sorted by name. startTagEdits
 * turns the two into TextEdits, which are replacement bytes plus the ranges they replace, and
 * applyTo splices them into a copy of the text in one pass. ChangesByPlace packs change lists per
 * numbered place into byte records, and startTagEdits can fill it with the values a tag held
 * before. Its entries become searchable only after commit, which shift also runs first.
 */
#include "host/formats/svg/SvgTagPatch.h"

#include "host/formats/xml/XmlTree.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace host::svg {

namespace {

// Bytes by kind: 1 ends a tag name (white space, '>', '/', '=', the end of the text), 2 ends
// an attribute name (the same but '/'), 4 is white space.
constexpr std::array<unsigned char, 256> kByteKind = [] {
    // A zero entry ends nothing and is not space. 3 sets both name-ending bits and 7 sets all
    // three, so '/' ends a tag name but stays inside an attribute name.
    std::array<unsigned char, 256> t{};
    for (const unsigned char c : {'=', '>', '\0'})
        t[c] = 3;
    for (const unsigned char c : {' ', '\t', '\n', '\r'})
        t[c] = 7;
    t['/'] = 1;
    return t;
}();

bool nameEnds(char c)
{
    return kByteKind[static_cast<unsigned char>(c)] & 1;
}

bool attributeNameEnds(char c)
{
    return kByteKind[static_cast<unsigned char>(c)] & 2;
}

bool isSpace(char c)
{
    return kByteKind[static_cast<unsigned char>(c)] & 4;
}

// One of 64 bits for a (non-empty) name, from its size and its first and last bytes.
uint64_t nameBit(QByteArrayView name)
{
    const auto byte = [](char c) { return unsigned(static_cast<unsigned char>(c)); };
    // The sum is taken mod 64: "x" (byte 120) gives 120 + 360 + 5 = 485, which is bit 37; "id"
    // gives 105 + 300 + 10 = 415, which is bit 31. Different names can share a bit.
    return uint64_t(1) << ((byte(name.front()) + 3 * byte(name.back()) + 5 * unsigned(name.size())) & 63);
}

bool nameLess(QByteArrayView a, QByteArrayView b)
{
    // Names compare byte by byte as unsigned, and on a shared prefix the shorter comes first, so
    // "x" sorts before "x1".
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return c < 0 || (c == 0 && a.size() < b.size());
}

}  // namespace

const AttributeChanges::Item* AttributeChanges::find(QByteArrayView name) const
{
    for (const Item& item : m_items)
        if (sameName(item.name, name))
            return &item;
    return nullptr;
}

void AttributeChanges::set(QByteArrayView name, std::optional<QByteArrayView> value)
{
    // Most changes come one name at a time, or in name order.
    Item* place = nullptr;
    // Items stay sorted by nameLess. A name past the last is appended without a search; otherwise
    // the name is no greater than the last, so lower_bound cannot return the end and at may be
    // dereferenced.
    if (m_items.empty() || nameLess(m_items.back().name, name))
        place = &m_items.emplace_back(Item{name});
    else if (const auto at =
                 std::lower_bound(m_items.begin(), m_items.end(), name,
                                  [](const Item& item, QByteArrayView n) { return nameLess(item.name, n); });
             sameName(at->name, name))
        place = &*at;
    else
        place = &*m_items.insert(at, Item{name});
    Item& item = *place;
    // Size -1 marks a removal. Value bytes stored before for this name are left in m_values,
    // unused.
    if (!value) {
        item.size = -1;
        return;
    }
    const QByteArrayView v = *value;
    // The value is kept as an offset and size into m_values, because appending may move the
    // buffer.
    item.at = qint32(m_values.size());
    item.size = qint32(v.size());
    // A value of this very buffer is copied before the buffer may move.
    if (v.data() >= m_values.data() && v.data() < m_values.data() + m_values.size())
        m_values += std::string(v.data(), size_t(v.size()));
    else
        m_values.append(v.data(), size_t(v.size()));
}

uint8_t ChangesByPlace::nameIndex(QByteArrayView name)
{
    // The names are the writer's literals: most are the very same bytes.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].data() == name.data() && m_names[i].size() == name.size())
            return uint8_t(i);
    // An unknown name is appended, and records store its index in a single byte.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (sameName(m_names[i], name))
            return uint8_t(i);
    m_names.push_back(name);
    return uint8_t(m_names.size() - 1);
}

bool ChangesByPlace::find(uint32_t place, AttributeChanges& out) const
{
    // out is cleared even when nothing is found. m_items is kept sorted by commit, so places put
    // since the last commit are not found here.
    out.clear();
    const auto at =
        std::lower_bound(m_items.begin(), m_items.end(), place, [](const Entry& e, uint32_t p) { return e.place < p; });
    if (at == m_items.end() || at->place != place)
        return false;
    // A record is a count byte, then for each change a name index byte, a native qint32 size and,
    // when the size is not negative, that many value bytes. Going through set leaves out sorted by
    // name.
    const char* p = m_records.data() + at->at;
    const int count = uint8_t(*p++);
    for (int i = 0; i < count; ++i) {
        const uint8_t name = uint8_t(*p++);
        qint32 size = 0;
        std::memcpy(&size, p, sizeof size);
        p += sizeof size;
        out.set(m_names[name], size < 0 ? std::nullopt : std::optional<QByteArrayView>(QByteArrayView(p, size)));
        p += std::max(size, 0);
    }
    return true;
}

void ChangesByPlace::put(uint32_t place, const AttributeChanges& changes)
{
    start(place, changes.size());
    for (const AttributeChanges::Item& item : changes)
        add(item.name, changes.value(item));
}

void ChangesByPlace::start(uint32_t place, size_t changes)
{
    // The entry waits in m_new until commit. find reads back exactly as many changes as the count
    // byte says, so this count must match the add calls that follow.
    m_new.push_back({place, uint32_t(m_records.size())});
    m_records += char(uint8_t(changes));
}

void ChangesByPlace::add(QByteArrayView name, std::optional<QByteArrayView> value)
{
    // A removal is written as size -1 with no value bytes.
    const qint32 size = value ? qint32(value->size()) : -1;
    char head[1 + sizeof size];
    head[0] = char(nameIndex(name));
    std::memcpy(head + 1, &size, sizeof size);
    m_records.append(head, sizeof head);
    if (value)
        m_records.append(value->data(), size_t(value->size()));
}

void ChangesByPlace::reserve(size_t places, size_t bytes)
{
    m_new.reserve(m_new.size() + places);
    // Bytes are reserved only while no record has been written yet.
    if (m_records.empty())
        m_records.reserve(bytes);
}

void ChangesByPlace::commit()
{
    if (m_new.empty())
        return;
    const auto before = [](const Entry& a, const Entry& b) { return a.place < b.place; };
    // A save adds places in document order, usually.
    if (!std::is_sorted(m_new.begin(), m_new.end(), before))
        std::stable_sort(m_new.begin(), m_new.end(), before);
    // Of one place put twice, the last; of a place known already, the new one.
    std::vector<Entry> merged;
    merged.reserve(m_items.size() + m_new.size());
    size_t k = 0;
    // The stable sort keeps the puts of one place in call order, so skipping an entry whose
    // successor has the same place keeps the latest. For example, items at 2 and 5 with new puts
    // 5, 3, 5 merge into 2, 3 and the second 5.
    for (size_t i = 0; i < m_new.size(); ++i) {
        if (i + 1 < m_new.size() && m_new[i + 1].place == m_new[i].place)
            continue;
        for (; k < m_items.size() && m_items[k].place <= m_new[i].place; ++k)
            if (m_items[k].place != m_new[i].place)
                merged.push_back(m_items[k]);
        merged.push_back(m_new[i]);
    }
    // Records of replaced entries stay in m_records; only the index changes.
    merged.insert(merged.end(), m_items.begin() + qsizetype(k), m_items.end());
    m_items = std::move(merged);
    m_new = {};
}

void ChangesByPlace::shift(uint32_t by)
{
    // Pending entries are committed first so that they move too. Place 0 stays put while every
    // other place grows by the same amount, which keeps the items sorted.
    commit();
    for (Entry& e : m_items)
        if (e.place > 0)
            e.place += by;
}

bool StartTag::scan(const QByteArray& text, qint64 start)
{
    m_text = &text;
    // m_start stays -1 unless the tag closes properly. start must point at a '<' inside the text.
    m_start = -1;
    m_attrs.clear();
    m_names = 0;
    if (start < 0 || start >= text.size() || text[start] != '<')
        return false;
    // The text ends in a zero byte, which no tag holds: every loop stops there.
    const char* t = text.constData();
    const char* p = t + start + 1;
    while (!nameEnds(*p))
        ++p;
    m_name = QByteArrayView(t + start + 1, p);
    // m_lastEnd is where new attributes get inserted. It starts just after the name and then
    // follows each attribute's closing quote.
    m_lastEnd = p - t;
    while (true) {
        // Removing an attribute also removes the white space before it, from this point on.
        const char* space = p;
        while (isSpace(*p))
            ++p;
        if (*p == '>' || (*p == '/' && p[1] == '>')) {
            m_empty = *p == '/';
            // This is the offset of '>' or of the '/' in "/>".
            m_close = p - t;
            m_start = start;
            return true;
        }
        const char* name = p;
        while (!attributeNameEnds(*p))
            ++p;
        // An empty name fails the scan, as from a stray '=' or from reaching the text's closing
        // zero.
        if (p == name)
            return false;
        TagAttribute& a = m_attrs.emplace_back();  // (a tag that fails is no tag at all)
        a.name = QByteArrayView(name, p);
        m_names |= nameBit(a.name);
        a.spaceStart = space - t;
        while (isSpace(*p))
            ++p;
        // Only name="value" or name='value' is accepted: a bare attribute or an unquoted value
        // fails. No white space is needed before the next attribute.
        if (*p != '=')
            return false;
        ++p;
        while (isSpace(*p))
            ++p;
        if (*p != '"' && *p != '\'')
            return false;
        a.quote = *p;
        a.valueStart = ++p - t;
        // The value runs to the next byte equal to its opening quote, searched up to the text's
        // end.
        const auto* q = static_cast<const char*>(std::memchr(p, a.quote, size_t(text.size() - a.valueStart)));
        if (!q)
            return false;
        a.valueEnd = q - t;
        a.end = a.valueEnd + 1;
        p = q + 1;
        m_lastEnd = a.end;
    }
}

const TagAttribute* StartTag::find(QByteArrayView name) const
{
    // A clear name bit rules the name out without any byte comparison. An empty name is never
    // found.
    if (name.isEmpty() || !(m_names & nameBit(name)))
        return nullptr;
    // Names are short: compared byte by byte, the first byte with the size.
    const qsizetype size = name.size();
    const char* const want = name.data();
    for (const TagAttribute& a : m_attrs) {
        if (a.name.size() != size || a.name.data()[0] != want[0])
            continue;
        qsizetype i = 1;
        while (i < size && a.name.data()[i] == want[i])
            ++i;
        if (i == size)
            return &a;
    }
    return nullptr;
}

std::optional<QString> StartTag::value(QByteArrayView name) const
{
    QByteArray room;
    const std::optional<QByteArrayView> v = utf8Value(name, room);
    return v ? std::optional<QString>(QString::fromUtf8(*v)) : std::nullopt;
}

std::optional<QByteArrayView> StartTag::utf8Value(QByteArrayView name, QByteArray& room) const
{
    const TagAttribute* a = find(name);
    if (!a)
        return std::nullopt;
    return utf8Value(*a, room);
}

QByteArrayView StartTag::utf8Value(const TagAttribute& a, QByteArray& room) const
{
    const QByteArrayView raw = this->raw(a);
    static constexpr std::array<bool, 256> kReplaced = [] {
        std::array<bool, 256> t{};
        for (const unsigned char c : {'&', '\t', '\n', '\r'})
            t[c] = true;
        return t;
    }();
    // Without '&', tab, newline or carriage return, the view points into the scanned text and room
    // is left untouched.
    if (std::none_of(raw.begin(), raw.end(), [](char c) { return kReplaced[static_cast<unsigned char>(c)]; }))
        return raw;
    // References and line breaks: read by the XML reader itself, so that the value is the
    // one a tree of the file holds, to the last odd reference.
    QByteArray tag = "<a v=";
    // The value is wrapped in a one-attribute tag with its own quote. The view returned points
    // into room and holds while room is unchanged.
    tag += a.quote;
    tag += raw;
    tag += a.quote;
    tag += "/>";
    xml::xml_document doc;
    doc.load_buffer(tag.constData(), size_t(tag.size()), xml::parse_full | xml::parse_ws_pcdata_single,
                    xml::encoding_utf8);
    room = doc.first_child().attribute("v").value();
    return QByteArrayView(room);
}

void appendEscaped(std::string& out, QByteArrayView value, char quote)
{
    // Most values (colours, numbers, references) need no escape: copied whole. The bytes of
    // characters beyond ASCII need none either.
    static constexpr std::array<bool, 256> kEscaped = [] {
        std::array<bool, 256> t{};
        for (const unsigned char c : {'&', '<', '"', '\'', '\n', '\t'})
            t[c] = true;
        return t;
    }();
    const auto plain = [](char c) { return !kEscaped[static_cast<unsigned char>(c)]; };
    if (std::all_of(value.begin(), value.end(), plain)) {
        out.append(value.data(), size_t(value.size()));
        return;
    }
    // Newline and tab become character references because XML reads them as spaces inside
    // attribute values. The quote not delimiting the value is written as is, and so is '>'.
    for (const char c : value)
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

// An existing attribute gets the text between its quotes replaced, or is removed together with the
// white space before it. Attributes the tag lacks are gathered into one insertion. Removing an
// absent attribute does nothing. own, when given, gets a record at place holding, for each change,
// the tag's decoded value before it, or none where the tag lacks the attribute.
void startTagEdits(const StartTag& tag, const AttributeChanges& changes, TextEdits& out, ChangesByPlace* own,
                   uint32_t place)
{
    std::string& buffer = out.buffer();
    bool adds = false;
    QByteArray room;
    if (own)
        own->start(place, changes.size());
    for (const AttributeChanges::Item& item : changes) {
        const std::optional<QByteArrayView> value = changes.value(item);
        const TagAttribute* a = tag.find(item.name);
        if (own)
            own->add(item.name, a ? std::optional<QByteArrayView>(tag.utf8Value(*a, room)) : std::nullopt);
        if (!a)
            adds = adds || value;
        else if (value) {
            // A value written as the tag has it already needs no edit.
            const qint64 mark = out.mark();
            appendEscaped(buffer, *value, a->quote);
            const QByteArrayView written(buffer.data() + mark, qsizetype(buffer.size()) - mark);
            // The escaped text goes into the edit buffer first. If it equals the raw text, the
            // buffer is cut back to mark.
            if (sameName(written, tag.raw(*a)))
                buffer.resize(size_t(mark));
            else
                out.addSince(mark, a->valueStart, a->valueEnd);
        } else
            out.add(a->spaceStart, a->end, {});
    }
    if (!adds)
        return;
    // The attributes the tag lacks, one after its last.
    const qint64 mark = out.mark();
    // Each added attribute is written with double quotes and one space before it, in the order the
    // changes give.
    for (const AttributeChanges::Item& item : changes)
        if (item.size >= 0 && !tag.find(item.name)) {
            buffer += ' ';
            buffer.append(item.name.data(), size_t(item.name.size()));
            buffer += "=\"";
            appendEscaped(buffer, *changes.value(item));
            buffer += '"';
        }
    // This edit is a pure insertion: from and to are both lastEnd.
    out.addSince(mark, tag.lastEnd(), tag.lastEnd());
}

void TextEdits::reserve(size_t edits, qint64 bytes)
{
    m_edits.reserve(edits);
    m_text.reserve(size_t(bytes));
}

void TextEdits::sort()
{
    const auto before = [](const Edit& a, const Edit& b) { return a.from < b.from; };
    // The sort is stable, so edits starting at the same offset keep the order they were added in.
    if (!std::is_sorted(m_edits.begin(), m_edits.end(), before))
        std::stable_sort(m_edits.begin(), m_edits.end(), before);
}

QByteArray TextEdits::applyTo(const QByteArray& text) const
{
    // Written once into a text of its final size.
    qint64 size = text.size();
    for (const Edit& e : m_edits)
        size += e.growth();
    QByteArray out(size, Qt::Uninitialized);
    char* to = out.data();
    const auto put = [&to](const char* from, qint64 n) {
        std::memcpy(to, from, size_t(n));
        to += n;
    };
    // Each edit copies the untouched text from pos up to its from, then its replacement from
    // m_text, and pos jumps to its to. This relies on edits sorted by from and not overlapping.
    qint64 pos = 0;
    for (const Edit& e : m_edits) {
        put(text.constData() + pos, e.from - pos);
        put(m_text.data() + e.at, e.size);
        pos = e.to;
    }
    put(text.constData() + pos, text.size() - pos);
    return out;
}

}  // namespace host::svg
