#pragma once
// Changes of attributes written into the file's own text: only the changed attribute values
// are replaced, so quoting, spacing, entities and everything around stay byte for byte.
#include <map>
#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

namespace host::svg {

struct TextEdit {
    qint64 from = 0;  // byte range of the original text replaced
    qint64 to = 0;
    QByteArray text;
};

// Attribute changes of one element: a value, or nullopt to remove the attribute.
using AttributeChanges = std::map<QByteArray, std::optional<QString>>;

// The edits that apply changes to the start tag opening at tagStart ('<'). False when the
// text there is no start tag.
bool startTagEdits(const QByteArray& text, qint64 tagStart, const AttributeChanges& changes,
                   std::vector<TextEdit>& out);
// Where the start tag opening at tagStart ends (just after '>'), and whether it is empty ("/>").
bool startTagEnd(const QByteArray& text, qint64 tagStart, qint64& end, bool& selfClosing);
// The text with the edits applied (edits must not overlap).
QByteArray applyEdits(const QByteArray& text, std::vector<TextEdit> edits);
// An attribute value escaped for the quote character.
QByteArray escapeAttribute(const QString& value, char quote = '"');

}  // namespace host::svg
