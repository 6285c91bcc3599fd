#pragma once
// Changes of attributes written into the file's own text: only the changed attribute values
// are replaced, so quoting, spacing, entities and everything around stay byte for byte.
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <utility>
#include <vector>

namespace host::svg {

// Replacements of byte ranges of a text. Their new texts share one buffer.
class TextEdits {
public:
    struct Edit {
        qint64 from = 0;  // byte range of the original text replaced
        qint64 to = 0;
        qint64 at = 0;  // the new text in the buffer
        qint64 size = 0;
        qint64 growth() const { return size - (to - from); }
    };

    void reserve(size_t edits, qint64 bytes);
    void add(qint64 from, qint64 to, QByteArrayView text)
    {
        const qint64 at = m_text.size();
        m_text += text;
        m_edits.push_back({from, to, at, m_text.size() - at});
    }
    // New text written to buffer() since mark (its size then) replaces from..to.
    qint64 mark() const { return m_text.size(); }
    QByteArray& buffer() { return m_text; }
    void addSince(qint64 mark, qint64 from, qint64 to) { m_edits.push_back({from, to, mark, m_text.size() - mark}); }

    bool empty() const { return m_edits.empty(); }
    const std::vector<Edit>& edits() const { return m_edits; }
    // In the order of their places (edits made in that order stay as they are).
    void sort();
    // The text with the edits applied (sorted, not overlapping).
    QByteArray applyTo(const QByteArray& text) const;

private:
    std::vector<Edit> m_edits;
    QByteArray m_text;
};

// Attribute changes of one element, in name order: a value, or nullopt to remove the
// attribute. Names are viewed, not copied: they are the writer's string literals.
class AttributeChanges {
public:
    using Item = std::pair<QByteArrayView, std::optional<QString>>;

    std::optional<QString>* find(QByteArrayView name);
    const std::optional<QString>* find(QByteArrayView name) const
    {
        return const_cast<AttributeChanges*>(this)->find(name);
    }
    bool contains(QByteArrayView name) const { return find(name) != nullptr; }
    // The slot of a name, made (empty) in its place when missing; fresh tells which.
    std::optional<QString>& slot(QByteArrayView name, bool* fresh = nullptr);
    std::optional<QString>& operator[](QByteArrayView name) { return slot(name); }
    bool empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Item> m_items;
};

// Attribute changes by element place, kept flat and sorted. Places new to it are gathered
// apart and merged by commit(), so that adding many stays cheap.
class ChangesByPlace {
public:
    // The changes of place (nullptr: none), as of the last commit().
    const AttributeChanges* find(uint32_t place) const;
    // The changes of place, made empty when missing; the reference holds until the next
    // slot() or commit(). A new place is asked for once between commits (or the last wins).
    AttributeChanges& slot(uint32_t place);
    void commit();
    // Every place but the root's (0) moves on by.
    void shift(uint32_t by);

private:
    using Item = std::pair<uint32_t, AttributeChanges>;
    std::vector<Item> m_items;
    std::vector<Item> m_new;
};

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
    // The value as the XML reader gives it (references replaced, line breaks and tabs as
    // spaces), or nullopt when the tag has no such attribute.
    std::optional<QString> value(QByteArrayView name) const;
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
    qint64 m_lastEnd = 0, m_close = 0;
    bool m_empty = false;
};

// The edits that apply changes to a scanned start tag.
void startTagEdits(const StartTag& tag, const AttributeChanges& changes, TextEdits& out);
// Appends an attribute value escaped for the quote character, in UTF-8.
void appendEscaped(QByteArray& out, QStringView value, char quote = '"');

}  // namespace host::svg
