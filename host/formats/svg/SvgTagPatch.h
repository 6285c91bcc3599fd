#pragma once
// Changes of attributes written into the file's own text: only the changed attribute values
// are replaced, so quoting, spacing, entities and everything around stay byte for byte.
#include <cstdint>
#include <cstring>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace host::svg {

// Replacements of byte ranges of a text. Their new texts share one buffer.
class TextEdits {
public:
    // Texts are below 4 GiB (element places in them are 32 bits too).
    struct Edit {
        uint32_t from = 0;  // byte range of the original text replaced
        uint32_t to = 0;
        uint32_t at = 0;  // the new text in the buffer
        uint32_t size = 0;
        qint64 growth() const { return qint64(size) - (qint64(to) - qint64(from)); }
    };

    void reserve(size_t edits, qint64 bytes);
    void add(qint64 from, qint64 to, QByteArrayView text)
    {
        const qint64 at = mark();
        m_text.append(text.data(), size_t(text.size()));
        addSince(at, from, to);
    }
    // New text written to buffer() since mark (its size then) replaces from..to.
    qint64 mark() const { return qint64(m_text.size()); }
    std::string& buffer() { return m_text; }
    void addSince(qint64 mark, qint64 from, qint64 to)
    {
        m_edits.push_back({uint32_t(from), uint32_t(to), uint32_t(mark), uint32_t(qint64(m_text.size()) - mark)});
    }

    bool empty() const { return m_edits.empty(); }
    const std::vector<Edit>& edits() const { return m_edits; }
    // In the order of their places (edits made in that order stay as they are).
    void sort();
    // The text with the edits applied (sorted, not overlapping).
    QByteArray applyTo(const QByteArray& text) const;

private:
    std::vector<Edit> m_edits;
    std::string m_text;
};

// Attribute changes of one element, in name order: a value (UTF-8, as the tree holds it,
// before escaping), or none to remove the attribute. Names are viewed, not copied: they are
// the writer's string literals. The values share one buffer of the object, so a cleared
// object takes new changes without allocating.
class AttributeChanges {
public:
    struct Item {
        QByteArrayView name;
        qint32 at = 0;  // the value in the buffer
        qint32 size = -1;  // -1: the attribute is removed
    };

    const Item* find(QByteArrayView name) const;
    bool contains(QByteArrayView name) const { return find(name) != nullptr; }
    // The value of an item (nullopt: removed); the view holds until the next set().
    std::optional<QByteArrayView> value(const Item& item) const
    {
        if (item.size < 0)
            return std::nullopt;
        return QByteArrayView(m_values.data() + item.at, item.size);
    }
    std::optional<QByteArrayView> value(QByteArrayView name) const
    {
        const Item* item = find(name);
        return item ? value(*item) : std::nullopt;
    }
    // Sets the value of name, in its place among the names.
    void set(QByteArrayView name, std::optional<QByteArrayView> value);
    void clear()
    {
        m_items.clear();
        m_values.clear();
    }
    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Item> m_items;
    std::string m_values;
};

// Attribute changes by element place, kept flat and sorted: each place's changes are one
// record in a shared byte buffer. Places given by put() are gathered apart and merged by
// commit(), so that adding many stays cheap.
class ChangesByPlace {
public:
    // The changes of place as of the last commit() into out; false (out empty) when none.
    bool find(uint32_t place, AttributeChanges& out) const;
    // The changes of place from the next commit() on (of one place put twice, the last).
    void put(uint32_t place, const AttributeChanges& changes);
    // The same written change by change: start() with their number, then add() each, in
    // name order.
    void start(uint32_t place, size_t changes);
    void add(QByteArrayView name, std::optional<QByteArrayView> value);
    // Room for places put before the next commit(), of about bytes in all (taken only while
    // nothing is kept: records are kept for good, and later saves add few).
    void reserve(size_t places, size_t bytes);
    void commit();
    // Every place but the root's (0) moves on by.
    void shift(uint32_t by);

private:
    struct Entry {
        uint32_t place;
        uint32_t at;  // its record in m_records
    };
    uint8_t nameIndex(QByteArrayView name);
    std::vector<Entry> m_items;
    std::vector<Entry> m_new;
    // Per record: the number of changes, then per change the name's index into m_names,
    // the value's size (-1: removed) and its bytes.
    std::string m_records;
    std::vector<QByteArrayView> m_names;
};

// Names compared the quick way: most differ in size.
inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// One attribute of a start tag, as byte ranges of the text.
struct TagAttribute {
    QByteArrayView name;
    qint64 spaceStart, valueStart, valueEnd, end;
    char quote;
};

// A start tag of the text, scanned for its attributes. One object can scan tag after tag
// and keeps its room.
class StartTag {
public:
    // False when the text at start is no start tag.
    bool scan(const QByteArray& text, qint64 start);
    qint64 start() const { return m_start; }
    QByteArrayView name() const { return m_name; }
    const TagAttribute* find(QByteArrayView name) const;
    // The value as written between its quotes.
    QByteArrayView raw(const TagAttribute& a) const
    {
        return QByteArrayView(m_text->constData() + a.valueStart, a.valueEnd - a.valueStart);
    }
    // The value as the XML reader gives it (references replaced, line breaks and tabs as
    // spaces), or nullopt when the tag has no such attribute.
    std::optional<QString> value(QByteArrayView name) const;
    // The same in UTF-8: a view of the text itself, or of room when the value has
    // references or line breaks to replace.
    std::optional<QByteArrayView> utf8Value(QByteArrayView name, QByteArray& room) const;
    QByteArrayView utf8Value(const TagAttribute& a, QByteArray& room) const;
    const std::vector<TagAttribute>& attributes() const { return m_attrs; }
    qint64 lastEnd() const { return m_lastEnd; }  // after the name or the last attribute
    qint64 close() const { return m_close; }  // the '>' or the "/>"
    bool selfClosing() const { return m_empty; }
    qint64 end() const { return m_close + (m_empty ? 2 : 1); }

private:
    const QByteArray* m_text = nullptr;
    qint64 m_start = -1;
    QByteArrayView m_name;
    std::vector<TagAttribute> m_attrs;
    uint64_t m_names = 0;  // a bit for each name's nameBit(): most names looked for are absent
    qint64 m_lastEnd = 0, m_close = 0;
    bool m_empty = false;
};

// The edits that apply changes to a scanned start tag. With own, first the tag's values of
// the changed attributes (none: absent), as utf8Value() reads them, are put for place.
void startTagEdits(const StartTag& tag, const AttributeChanges& changes, TextEdits& out, ChangesByPlace* own = nullptr,
                   uint32_t place = 0);
// Appends a UTF-8 attribute value escaped for the quote character.
void appendEscaped(std::string& out, QByteArrayView value, char quote = '"');

}  // namespace host::svg
