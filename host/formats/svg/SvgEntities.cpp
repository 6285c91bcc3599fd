/*
 * Reads the internal entity declarations of a document type into a name-to-text map, then walks a
 * parsed tree and replaces entity references in its text nodes and attribute values. declare()
 * must run before expandTree(), because expansion looks names up in the map that declare() fills.
 * Expansion recurses through entities that name other entities. One running byte count covers the
 * whole tree, so both the nesting depth and the total size stay under the limits. A refusal comes
 * back as an EntityFault: parameter entities, external entities, too deep nesting and too large
 * output are marked unsafe, while malformed declarations are not.
 */
#include "host/formats/svg/SvgEntities.h"
#include "host/formats/svg/SvgTreeWalk.h"

#include <cstring>

namespace host::svg {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// These are the bytes that can continue an entity name; the name ends at the first whitespace
// byte, delimiter or NUL.
bool isNameChar(char c)
{
    return c && !isSpace(c) && !std::strchr("<>\"'%&;[]", c);
}

const char* skipSpace(const char* p)
{
    while (isSpace(*p))
        ++p;
    return p;
}

// Past the end of a markup declaration or comment starting at p, quotes respected.
const char* skipDeclaration(const char* p)
{
    // A comment runs to the first '-->'. When there is none, everything to the end of the text is
    // skipped.
    if (!std::strncmp(p, "<!--", 4)) {
        const char* end = std::strstr(p + 4, "-->");
        return end ? end + 3 : p + std::strlen(p);
    }
    // Any other declaration ends at the first '>' outside quotes, so a '>' inside a quoted literal
    // does not end it. The scan starts past the '<' at p.
    char quote = 0;
    for (++p; *p; ++p) {
        if (quote) {
            if (*p == quote)
                quote = 0;
        } else if (*p == '"' || *p == '\'')
            quote = *p;
        else if (*p == '>')
            return p + 1;
    }
    // When the declaration is unterminated, this returns the end of the text, so declare()'s loop
    // stops there.
    return p;
}

// The caller passes only code points from 1 to 0x10FFFF. The character is turned into UTF-8 by way
// of QString.
void appendUtf8(std::string& out, char32_t c)
{
    const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
    out.append(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

EntityFault Entities::declare(const char* subset)
{
    // Without a '[' there is no internal subset, so nothing is declared. Each loop pass skips
    // whitespace and handles one declaration, until ']' or the end of the text.
    const char* open = std::strchr(subset, '[');
    if (!open)
        return {};
    const char* p = open + 1;
    while (*(p = skipSpace(p)) && *p != ']') {
        if (*p == '%')
            return {QStringLiteral("soubor odkazuje na parametrickou entitu XML"), true};
        if (*p != '<')
            return {QStringLiteral("chybná deklarace typu dokumentu")};
        // Declarations other than ENTITY are passed over without being checked.
        if (std::strncmp(p, "<!ENTITY", 8) != 0) {
            p = skipDeclaration(p);
            continue;
        }
        p = skipSpace(p + 8);
        if (*p == '%')
            return {QStringLiteral("soubor deklaruje parametrickou entitu XML"), true};
        // Example: '<!ENTITY a "b&c;">' gives the name 'a' and the raw value 'b&c;'. That value is
        // expanded only where 'a' is referenced.
        const char* nameStart = p;
        while (isNameChar(*p))
            ++p;
        const std::string name(nameStart, size_t(p - nameStart));
        p = skipSpace(p);
        if (name.empty())
            return {QStringLiteral("chybná deklarace entity XML")};
        // Anything but a quoted literal here, such as SYSTEM or PUBLIC, is taken as an external
        // entity and refused as unsafe.
        if (*p != '"' && *p != '\'')
            return {QStringLiteral("soubor deklaruje externí entitu XML %1").arg(QString::fromStdString(name)), true};
        const char quote = *p++;
        const char* end = std::strchr(p, quote);
        if (!end)
            return {QStringLiteral("chybná deklarace entity XML %1").arg(QString::fromStdString(name))};
        // The first declaration of a name is the one that holds.
        m_values.emplace(name, std::string(p, size_t(end - p)));
        p = skipSpace(end + 1);
        // Anything other than '>' after the value is treated as damage, not as a safety refusal.
        if (*p != '>')
            return {QStringLiteral("chybná deklarace entity XML %1").arg(QString::fromStdString(name))};
        ++p;
    }
    return {};
}

// Appends text to out with its references replaced, recursing into declared values with nesting +
// 1. m_expanded is shared by every call of one expandNodes() run, so the size bound covers the
// whole tree rather than each value. Example: with maxNesting 16, an entity that refers to itself
// recurses until nesting reaches 17 and then fails as unsafe.
bool Entities::expand(const char* text, std::string& out, int nesting, const EntityLimits& limits, EntityFault& fault)
{
    if (nesting > limits.maxNesting) {
        fault = {QStringLiteral("entity XML se na sebe odkazují příliš hluboko nebo v kruhu"), true};
        return false;
    }
    for (const char* p = text; *p;) {
        const char* amp = std::strchr(p, '&');
        const char* semi = amp ? std::strchr(amp, ';') : nullptr;
        // A '&' with no ';' anywhere after it leaves the rest of the text as written.
        if (!amp || !semi) {
            out.append(p);
            m_expanded += qint64(std::strlen(p));
            break;
        }
        out.append(p, size_t(amp - p));
        m_expanded += amp - p;
        // Example: for 'a&lt;b' the name is 'lt', out gets 'a<', and p resumes at 'b'.
        const std::string_view name(amp + 1, size_t(semi - amp - 1));
        p = semi + 1;
        static const std::pair<std::string_view, char> predefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& [n, c] : predefined)
            if (name == n) {
                out.push_back(c);
                ++m_expanded;
                done = true;
            }
        if (done)
            continue;
        // A character reference is '#' followed by decimal digits, or '#x'/'#X' followed by hex
        // digits. Example: '&#65;' gives code 65 and appends 'A'. Zero, values above the range, or
        // digits that do not parse fall through and are kept as written.
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            bool ok = false;
            const uint code = QByteArray(name.data() + (hex ? 2 : 1), qsizetype(name.size() - (hex ? 2 : 1)))
                                  .toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                appendUtf8(out, char32_t(code));
                ++m_expanded;
                continue;
            }
        } else if (const auto it = m_values.find(name); it != m_values.end()) {
            // A declared value is itself expanded, so references inside it resolve too. A failure
            // deeper down returns with fault already set.
            if (!expand(it->second.c_str(), out, nesting + 1, limits, fault))
                return false;
            continue;
        }
        // Anything else stays as written.
        out.append(amp, size_t(p - amp));
        // An unknown name is copied with its '&' and ';'. The bound is checked here to stop early;
        // every other branch is covered by the check after the loop.
        m_expanded += p - amp;
        if (m_expanded > limits.maxExpandedBytes)
            break;
    }
    // Example: with the default bound of 1024 * 1024 bytes, the message reports 1024 kB.
    if (m_expanded > limits.maxExpandedBytes) {
        fault = {QStringLiteral("rozvinuté entity XML by byly příliš velké (více než %1 kB)")
                     .arg(limits.maxExpandedBytes / 1024),
                 true};
        return false;
    }
    return true;
}

// First resets the shared byte count, then visits every node under root in tree order through
// NextInTree. Values without '&' are left untouched. Other values are expanded into the one reused
// buffer and written back. The first refusal stops the walk and is returned, and values changed
// before it keep their expansions.
template <class Node> EntityFault Entities::expandNodes(Node root, const EntityLimits& limits)
{
    m_expanded = 0;
    EntityFault fault;
    std::string out;
    auto expandValue = [&](const char* value, auto&& set) {
        if (!std::strchr(value, '&'))
            return true;
        out.clear();
        if (!expand(value, out, 0, limits, fault))
            return false;
        set(out.c_str());
        return true;
    };
    for (Node n = root; n; n = NextInTree(n, root)) {
        // The comparison goes through the node's own type enum, so one template serves both tree
        // kinds.
        if (n.type() == decltype(n.type())(xml::node_pcdata)) {
            if (!expandValue(n.value(), [&](const char* v) { n.set_value(v); }))
                return fault;
            continue;
        }
        // Only element nodes are searched for attributes; every other node kind is skipped.
        if (n.type() != decltype(n.type())(xml::node_element))
            continue;
        for (auto a = n.first_attribute(); a; a = a.next_attribute())
            if (!expandValue(a.value(), [&](const char* v) { a.set_value(v); }))
                return fault;
    }
    return {};
}

EntityFault Entities::expandTree(xml::xml_node root, const EntityLimits& limits)
{
    return expandNodes(root, limits);
}

EntityFault Entities::expandTree(pugi::xml_node root, const EntityLimits& limits)
{
    return expandNodes(root, limits);
}

}  // namespace host::svg
