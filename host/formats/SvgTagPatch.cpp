#include "host/formats/SvgTagPatch.h"

#include <algorithm>
#include <cstring>

namespace host::svg {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Attr {
    QByteArrayView name;  // in the scanned text
    qint64 spaceStart, valueStart, valueEnd, end;
    char quote;
};

bool scanTag(const QByteArray& text, qint64 start, std::vector<Attr>& attrs, qint64& lastEnd, qint64& close,
             bool& empty)
{
    const char* t = text.constData();
    const qint64 n = text.size();
    if (start < 0 || start >= n || t[start] != '<')
        return false;
    qint64 p = start + 1;
    while (p < n && !isSpace(t[p]) && t[p] != '>' && t[p] != '/')
        ++p;
    lastEnd = p;
    while (true) {
        const qint64 space = p;
        while (p < n && isSpace(t[p]))
            ++p;
        if (p >= n)
            return false;
        if (t[p] == '>' || (t[p] == '/' && p + 1 < n && t[p + 1] == '>')) {
            empty = t[p] == '/';
            close = p;
            return true;
        }
        const qint64 nameStart = p;
        while (p < n && !isSpace(t[p]) && t[p] != '=' && t[p] != '>')
            ++p;
        Attr a;
        a.name = QByteArrayView(t + nameStart, p - nameStart);
        a.spaceStart = space;
        while (p < n && isSpace(t[p]))
            ++p;
        if (p >= n || t[p] != '=')
            return false;
        ++p;
        while (p < n && isSpace(t[p]))
            ++p;
        if (p >= n || (t[p] != '"' && t[p] != '\''))
            return false;
        a.quote = t[p];
        a.valueStart = p + 1;
        const auto* q = static_cast<const char*>(std::memchr(t + a.valueStart, a.quote, size_t(n - a.valueStart)));
        if (!q)
            return false;
        a.valueEnd = q - t;
        a.end = a.valueEnd + 1;
        p = a.end;
        lastEnd = p;
        attrs.push_back(a);
    }
}

}  // namespace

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

bool startTagEnd(const QByteArray& text, qint64 tagStart, qint64& end, bool& selfClosing)
{
    std::vector<Attr> attrs;
    attrs.reserve(16);
    qint64 lastEnd = 0, close = 0;
    if (!scanTag(text, tagStart, attrs, lastEnd, close, selfClosing))
        return false;
    end = close + (selfClosing ? 2 : 1);
    return true;
}

bool startTagEdits(const QByteArray& text, qint64 tagStart, const AttributeChanges& changes, std::vector<TextEdit>& out)
{
    std::vector<Attr> attrs;
    attrs.reserve(16);
    qint64 lastEnd = 0, close = 0;
    bool empty = false;
    if (!scanTag(text, tagStart, attrs, lastEnd, close, empty))
        return false;
    QByteArray added;
    for (const auto& change : changes) {
        const auto& name = change.first;
        const auto& value = change.second;
        const auto it = std::find_if(attrs.begin(), attrs.end(), [&](const Attr& a) { return a.name == name; });
        if (it != attrs.end()) {
            if (value)
                out.push_back({it->valueStart, it->valueEnd, escapeAttribute(*value, it->quote)});
            else
                out.push_back({it->spaceStart, it->end, {}});
        } else if (value) {
            added += ' ' + name + "=\"" + escapeAttribute(*value) + '"';
        }
    }
    if (!added.isEmpty())
        out.push_back({lastEnd, lastEnd, added});
    return true;
}

QByteArray applyEdits(const QByteArray& text, std::vector<TextEdit> edits)
{
    const auto before = [](const TextEdit& a, const TextEdit& b) { return a.from < b.from; };
    // Edits made element by element in document order come sorted already.
    if (!std::is_sorted(edits.begin(), edits.end(), before))
        std::stable_sort(edits.begin(), edits.end(), before);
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
