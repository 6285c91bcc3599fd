/*
 * Turns CSS text into selector rules and matches them against the elements of an XML tree, and
 * parses declaration lists such as style attributes. addSheet strips comments, follows @import up
 * to a fixed depth, splits each block's selector list, and files every rule under one key of its
 * rightmost compound (id, else first class, else tag, else universal). match gathers the lists the
 * element's id, classes and tag find, tests each rule right to left through matchLeft, and returns
 * the rules' declarations from lowest weight up. OwnDeclarations caches parsed style texts and
 * per-property attribute values in one memory pool until forget drops them all, so references it
 * has handed out do not outlive forget.
 */
#include "host/formats/svg/SvgStyleSheet.h"

#include "host/formats/svg/SvgNumbers.h"

#include <algorithm>
#include <cstring>

namespace host::svg {

namespace {

// Removes /* comments */.
QString withoutComments(QStringView css)
{
    QString out;
    out.reserve(css.size());
    qsizetype i = 0;
    while (i < css.size()) {
        if (i + 1 < css.size() && css[i] == QLatin1Char('/') && css[i + 1] == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(u"*/", i + 2);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        out += css[i++];
    }
    return out;
}

// What separates the classes of a class list.
bool isClassSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Each run of non-space bytes is one class, compared whole: "ab" is not found in "abc d".
bool classListHas(const char* list, const std::string& want)
{
    const char* p = list;
    while (*p) {
        while (isClassSpace(*p))
            ++p;
        const char* s = p;
        while (*p && !isClassSpace(*p))
            ++p;
        if (size_t(p - s) == want.size() && std::memcmp(s, want.data(), want.size()) == 0)
            return true;
    }
    return false;
}

}  // namespace

// The returned pointer is into the node's own name, after its last ':': "svg:rect" gives "rect",
// and a name with no colon is returned whole.
const char* localName(xml::xml_node node)
{
    // Names are short and asked for often: one pass in line beats a call to strrchr.
    const char* name = node.name();
    const char* local = name;
    for (const char* c = name; *c; ++c)
        if (*c == ':')
            local = c + 1;
    return local;
}

namespace {

// Where c is in text from `from` on, or text.size().
qsizetype positionOf(QStringView text, qsizetype from, char16_t c)
{
    // A missing character gives text.size(), so callers treat it like the end of the text.
    while (from < text.size() && text[from].unicode() != c)
        ++from;
    return from;
}

bool hasComment(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].unicode() == u'/' && text[i + 1].unicode() == u'*')
            return true;
    return false;
}

// A property name in lower case: most are written so already and are only copied.
QString lowerName(QStringView name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z'))
            return name.toString().toLower();
    return name.toString();
}

}  // namespace

// Example: "fill: red ; stroke:blue !important;;x" gives fill "red" and stroke "blue" marked
// important. The empty part is passed over, and "x" has no colon so it makes nothing.
std::vector<Declaration> parseDeclarations(QStringView text)
{
    std::vector<Declaration> out;
    QString clean;
    if (hasComment(text)) {
        clean = withoutComments(text);
        text = clean;
    }
    // One more than the number of semicolons is the most declarations the text can hold.
    size_t parts = 1;
    for (const QChar c : text)
        parts += c.unicode() == u';';
    out.reserve(parts);
    // The parts between semicolons, empty ones passed over.
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = positionOf(text, start, u';');
        const QStringView part = text.mid(start, end - start);
        // When no ';' is left, end is text.size(), so start passes the end and the loop stops.
        start = end + 1;
        const qsizetype colon = positionOf(part, 0, u':');
        // A part starting with ':' or with no colon at all is not a declaration.
        if (colon == 0 || colon == part.size())
            continue;
        Declaration d;
        d.property = lowerName(part.left(colon).trimmed());
        QStringView value = part.mid(colon + 1).trimmed();
        // The last '!' is taken, so "a ! IMPORTANT" is important with value "a", while
        // "!importantx" stays part of the value.
        const qsizetype bang = value.lastIndexOf(QLatin1Char('!'));
        if (bang >= 0 && value.mid(bang + 1).trimmed().compare(u"important", Qt::CaseInsensitive) == 0) {
            d.important = true;
            value = value.left(bang).trimmed();
        }
        d.value = value.toString();
        // A name that trims to nothing, as in "  : red", is dropped here, after the value was
        // read.
        if (!d.property.isEmpty())
            out.push_back(std::move(d));
    }
    return out;
}

namespace {

// The ASCII characters QChar::isSpace() takes.
bool isSpaceByte(char c)
{
    // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimmedBytes(std::string_view v)
{
    while (!v.empty() && isSpaceByte(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && isSpaceByte(v.back()))
        v.remove_suffix(1);
    return v;
}

// OR-ing 0x20 folds ASCII upper case onto lower case, so "IMPORTANT" and "Important" both match;
// the size test comes first so no byte is read past v.
bool isImportantBytes(std::string_view v)
{
    constexpr std::string_view word = "important";
    if (v.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((v[i] | 0x20) != word[i])
            return false;
    return true;
}

}  // namespace

// Only properties whose cascadeProperty id is above zero are kept; any other name is skipped
// before its value is looked at.
void OwnDeclarations::read(std::string_view text, Style& out)
{
    // Other text (comments, letters beyond ASCII) is read as UTF-16, as a sheet's rules are.
    if (!isAscii(text) || text.find("/*") != std::string_view::npos) {
        for (const Declaration& d : parseDeclarations(QString::fromUtf8(text.data(), qsizetype(text.size()))))
            if (const int8_t id = cascadeProperty(d.property); id > 0) {
                // The value goes back to UTF-8 so declaration() keys it the same way as values
                // read on the byte path.
                const QByteArray value = d.value.toUtf8();
                out.declarations.push_back({&declaration(id, cascadePropertyName(id),
                                                         std::string_view(value.constData(), size_t(value.size()))),
                                            d.important});
            }
        return;
    }
    // ASCII text as parseDeclarations reads it: the parts between semicolons, each a name, a
    // colon and a value, both trimmed, the value perhaps ending in !important. (Room for a
    // declaration in every part, taken at once: the list is kept for the rest of the open.)
    out.declarations.reserve(size_t(std::count(text.begin(), text.end(), ';')) + 1);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = part.find(':');
        // No colon, or a colon first, means no name and no value: the part is passed over.
        if (colon == 0 || colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmedBytes(part.substr(0, colon));
        if (name.empty())
            continue;
        const int8_t id = cascadeProperty(name);
        if (id <= 0)
            continue;
        std::string_view value = trimmedBytes(part.substr(colon + 1));
        bool important = false;
        if (const size_t bang = value.rfind('!');
            bang != std::string_view::npos && isImportantBytes(trimmedBytes(value.substr(bang + 1)))) {
            important = true;
            value = trimmedBytes(value.substr(0, bang));
        }
        // The declaration a presentation attribute of this value makes, shared: the texts of
        // a drawing's styles repeat a few values.
        out.declarations.push_back({&declaration(id, cascadePropertyName(id), value), important});
    }
}

// One map of values per property number, all drawing on m_memory; declaration() indexes this list
// by property id, so ids must lie in 0 to kPropertyNumbers - 1.
OwnDeclarations::OwnDeclarations()
{
    m_attributes.reserve(kPropertyNumbers);
    for (int i = 0; i < kPropertyNumbers; ++i)
        m_attributes.emplace_back(&m_memory);
}

// Three steps: the style text asked for last time, then the map of texts already read, then a
// fresh read that is kept in the map.
const OwnDeclarations::Style& OwnDeclarations::style(const char* text)
{
    // Neighbouring elements often carry the same style text, so this comparison spares a hash of
    // the text.
    if (m_lastStyle && !std::strcmp(m_lastStyle->first.c_str(), text))
        return m_lastStyle->second;
    const std::string_view key(text);
    if (const auto it = m_styles.find(key); it != m_styles.end()) {
        m_lastStyle = &*it;
        return it->second;
    }
    Style read{std::pmr::vector<Style::Entry>(&m_memory)};
    this->read(key, read);
    // These are plain substring tests over the whole text, so "filter" appearing inside a value or
    // another name sets the flag too.
    read.mentionsFilter = std::strstr(text, "filter");
    read.mentionsMask = std::strstr(text, "mask");
    m_lastStyle = &*m_styles.emplace(key, std::move(read)).first;
    return m_lastStyle->second;
}

void OwnDeclarations::forget()
{
    // Empty maps in place of the full ones (whose bucket arrays came from the pool too), then
    // the pool let go of.
    m_styles = ByText<Style>(&m_memory);
    for (ByText<Declaration>& values : m_attributes)
        values = ByText<Declaration>(&m_memory);
    // The remembered entries belonged to the maps just replaced, so they are cleared before the
    // pool is released.
    m_lastStyle = nullptr;
    m_lastAttribute.fill(nullptr);
    // The count of distinct declarations made, which starts again from nothing.
    m_attributeCount = 0;
    m_memory.release();
}

// A presentation attribute is keyed by its raw text under its property's id.
const Declaration& OwnDeclarations::attribute(int8_t propertyId, const char* name, const char* value)
{
    return declaration(propertyId, name, std::string_view(value));
}

// The same three steps as style(): the entry this property found last, then the property's map,
// then a new Declaration kept in the map.
const Declaration& OwnDeclarations::declaration(int8_t propertyId, const char* name, std::string_view key)
{
    const auto*& last = m_lastAttribute[size_t(propertyId)];
    if (last && last->first == key)
        return last->second;
    ByText<Declaration>& values = m_attributes[size_t(propertyId)];
    if (const auto it = values.find(key); it != values.end()) {
        last = &*it;
        return it->second;
    }
    QString& shared = m_names[size_t(propertyId)];
    // The property's name is built once and then shared by every value of that property.
    if (shared.isNull())
        shared = QString::fromLatin1(name);
    Declaration d;
    d.property = shared;
    // The stored value is trimmed but the key is not, so " red" and "red" make two entries with
    // equal values.
    d.value = QString::fromUtf8(key.data(), qsizetype(key.size())).trimmed();
    d.propertyId = propertyId;
    ++m_attributeCount;
    last = &*values.emplace(key, std::move(d)).first;
    return last->second;
}

// Example: "xlink|href^='#a'" gives op '^', name "xlink:href" and value "#a". With no '=', op
// keeps its default and only the attribute's presence is tested.
bool StyleSheet::parseAttribute(QStringView text, AttributeTest& test)
{
    // text: what is between '[' and ']'.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    QStringView name = (eq < 0 ? text : text.left(eq)).trimmed();
    // An '=' in first place leaves the name empty, and the test fails below.
    if (eq > 0 && QStringLiteral("~|^$*").contains(text[eq - 1])) {
        test.op = char(text[eq - 1].unicode());
        name = text.left(eq - 1).trimmed();
    } else if (eq >= 0)
        test.op = '=';
    if (name.isEmpty())
        return false;
    // A namespace prefix "|name" or "svg|name" is written with ':' in the tree.
    test.name = name.toString().replace(QLatin1Char('|'), QLatin1Char(':')).toUtf8().toStdString();
    // The name is not empty here, so front() has a character; "|name" loses its leading ':' and
    // becomes "name".
    if (test.name.front() == ':')
        test.name.erase(0, 1);
    if (eq >= 0) {
        QStringView value = text.mid(eq + 1).trimmed();
        // Quotes are stripped only when both ends match. An unquoted value, or a quoted value
        // followed by " i", that ends in " i" makes the whole selector fail, so its rule is
        // dropped.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        else if (value.endsWith(QLatin1String(" i"), Qt::CaseInsensitive))
            return false;  // case-insensitive matching is not offered
        test.value = value.toUtf8().toStdString();
    }
    return true;
}

namespace {

// An id weighs 10000, a class, attribute test or pseudo-class 100, and a tag 1. For example "#a
// rect" weighs 10001 and ".b.c g" weighs 201.
constexpr int kIdWeight = 10000, kClassWeight = 100, kTagWeight = 1;

// Pseudo-classes of a pointer, a focus or a visit: a drawing at rest has none of them.
bool isDynamic(QStringView name)
{
    static const char16_t* const dynamic[] = {u"hover",        u"active", u"focus",   u"visited",
                                              u"focus-within", u"target", u"checked", u"focus-visible"};
    for (const char16_t* d : dynamic)
        if (name.compare(QStringView(d), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The index of the ')' closing the '(' at open, or -1.
qsizetype closingParen(QStringView text, qsizetype open)
{
    // The character at open must be '('. Nested pairs are counted, so for "(a(b))" the result is
    // 5.
    int depth = 0;
    for (qsizetype p = open; p < text.size(); ++p) {
        if (text[p] == QLatin1Char('('))
            ++depth;
        else if (text[p] == QLatin1Char(')') && --depth == 0)
            return p;
    }
    return -1;
}

// The parts of a comma-separated list outside parentheses.
std::vector<QStringView> topLevelParts(QStringView text)
{
    // Commas inside parentheses do not split: "a, :not(b, c)" gives "a" and ":not(b, c)". Empty
    // text, or a trailing comma, yields an empty part, which callers reject.
    std::vector<QStringView> parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype p = 0; p <= text.size(); ++p) {
        if (p == text.size() || (depth == 0 && text[p] == QLatin1Char(','))) {
            parts.push_back(text.mid(start, p - start).trimmed());
            start = p + 1;
        } else if (text[p] == QLatin1Char('('))
            ++depth;
        else if (text[p] == QLatin1Char(')'))
            --depth;
    }
    return parts;
}

}  // namespace

// An unknown name returns false, and parseSelector then drops the whole selector.
bool StyleSheet::parsePseudoClass(QStringView name, QStringView argument, Compound& c, int& specificity)
{
    auto is = [&](const char16_t* candidate) { return name.compare(QStringView(candidate), Qt::CaseInsensitive) == 0; };
    if (is(u"not")) {
        // A list of compounds; it weighs as much as the heaviest of them.
        int heaviest = 0;
        for (QStringView part : topLevelParts(argument)) {
            Compound negated;
            int weight = 0;
            qsizetype at = 0;
            // at must reach the end of the part, so an argument holding a combinator or a space,
            // such as ":not(g rect)", is refused.
            if (part.isEmpty() || !parseCompound(part, at, negated, weight) || at != part.size())
                return false;
            heaviest = std::max(heaviest, weight);
            c.negations.push_back(std::move(negated));
        }
        specificity += heaviest;
        return true;
    }
    // Every pseudo-class other than :not weighs as a class, the dynamic ones included.
    specificity += kClassWeight;
    if (isDynamic(name)) {
        // The compound can never match; parseSelector drops any rule that holds it.
        c.never = true;
        return true;
    }
    // The assignment yields true, which is also the success result.
    if (is(u"root"))
        return c.root = true;
    if (is(u"empty"))
        return c.empty = true;
    if (is(u"link") || is(u"any-link"))
        return c.link = true;
    // These are position tests with a = 0 and b = 1, counted from the start for first, from the
    // end for last; "only" pushes both.
    if (is(u"first-child") || is(u"last-child") || is(u"only-child") || is(u"first-of-type") || is(u"last-of-type")
        || is(u"only-of-type")) {
        const bool ofType = name.endsWith(u"of-type", Qt::CaseInsensitive);
        const bool only = name.startsWith(u"only", Qt::CaseInsensitive);
        if (only || name.startsWith(u"first", Qt::CaseInsensitive))
            c.positions.push_back({0, 1, false, ofType});
        if (only || name.startsWith(u"last", Qt::CaseInsensitive))
            c.positions.push_back({0, 1, true, ofType});
        return true;
    }
    if (is(u"lang")) {
        std::vector<std::string> any;
        for (QStringView part : topLevelParts(argument)) {
            if (part.size() >= 2 && (part.front() == QLatin1Char('"') || part.front() == QLatin1Char('\''))
                && part.back() == part.front())
                part = part.mid(1, part.size() - 2);
            if (part.isEmpty())
                return false;
            // Languages are kept in lower case. Each :lang adds one list; every list must hold,
            // and within a list any one language is enough.
            any.push_back(part.toString().toLower().toUtf8().toStdString());
        }
        c.languages.push_back(std::move(any));
        return true;
    }
    const bool last = is(u"nth-last-child") || is(u"nth-last-of-type");
    const bool ofType = is(u"nth-of-type") || is(u"nth-last-of-type");
    if (!last && !ofType && !is(u"nth-child"))
        return false;
    // an+b, odd, even, b.
    QString arg = argument.toString().remove(QLatin1Char(' ')).toLower();
    PositionTest t{0, 0, last, ofType};
    if (arg == QLatin1String("odd"))
        t = {2, 1, last, ofType};
    else if (arg == QLatin1String("even"))
        t = {2, 0, last, ofType};
    else {
        const qsizetype nAt = arg.indexOf(QLatin1Char('n'));
        bool ok = true;
        if (nAt >= 0) {
            const QString a = arg.left(nAt);
            // "n" and "+n" give a = 1, "-n" gives a = -1, and anything else before the 'n' must be
            // a whole number.
            t.a = a.isEmpty() || a == QLatin1String("+") ? 1 : a == QLatin1String("-") ? -1 : a.toInt(&ok);
            const QString b = arg.mid(nAt + 1);
            if (ok && !b.isEmpty())
                t.b = b.toInt(&ok);
        } else
            t.b = arg.toInt(&ok);
        if (!ok)
            return false;
    }
    c.positions.push_back(t);
    return true;
}

namespace {

bool isCombinator(QChar ch)
{
    return ch == QLatin1Char('>') || ch == QLatin1Char('+') || ch == QLatin1Char('~');
}

}  // namespace

// Reads one compound from i on, up to whitespace, a combinator or the end, and leaves i after it.
// Example: "rect.a#b" gives tag rect, class a and id b, weighing 10101. The result is false for
// syntax it does not take, or when nothing was read.
bool StyleSheet::parseCompound(QStringView text, qsizetype& i, Compound& c, int& specificity)
{
    const qsizetype n = text.size();
    // Identifiers run over letters, digits, '-', '_' and any non-ASCII character.
    auto identEnd = [&](qsizetype p) {
        while (p < n
               && (text[p].isLetterOrNumber() || text[p] == QLatin1Char('-') || text[p] == QLatin1Char('_')
                   || text[p].unicode() > 127))
            ++p;
        return p;
    };
    bool any = false;
    while (i < n && !text[i].isSpace() && !isCombinator(text[i])) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('*')) {
            ++i;
            any = true;
        } else if (ch == QLatin1Char('#') || ch == QLatin1Char('.')) {
            const qsizetype e = identEnd(i + 1);
            if (e == i + 1)
                return false;
            std::string name = text.mid(i + 1, e - i - 1).toUtf8().toStdString();
            if (ch == QLatin1Char('#')) {
                c.id = std::move(name);
                specificity += kIdWeight;
            } else {
                c.classes.push_back(std::move(name));
                specificity += kClassWeight;
            }
            i = e;
            any = true;
        } else if (ch == QLatin1Char('[')) {
            // The test ends at the first ']', so spaces inside the brackets do not end the
            // compound.
            const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            AttributeTest test;
            if (close < 0 || !parseAttribute(text.mid(i + 1, close - i - 1), test))
                return false;
            c.attributes.push_back(std::move(test));
            specificity += kClassWeight;
            i = close + 1;
            any = true;
        } else if (ch == QLatin1Char(':')) {
            const qsizetype e = identEnd(i + 1);
            // In "::before" the second ':' is no identifier start, so e stays at i + 1.
            if (e == i + 1)
                return false;  // pseudo-elements (::before)
            QStringView argument;
            qsizetype next = e;
            if (e < n && text[e] == QLatin1Char('(')) {
                const qsizetype close = closingParen(text, e);
                if (close < 0)
                    return false;
                argument = text.mid(e + 1, close - e - 1);
                next = close + 1;
            }
            if (!parsePseudoClass(text.mid(i + 1, e - i - 1), argument, c, specificity))
                return false;
            i = next;
            any = true;
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            const qsizetype e = identEnd(i);
            c.tag = text.mid(i, e - i).toUtf8().toStdString();
            specificity += kTagWeight;
            i = e;
            any = true;
        } else
            return false;  // other syntax
    }
    return any;
}

// Builds compounds left to right, with one combinator between each pair (' ' for a descendant).
// Example: "g > .a rect" gives compounds g, .a and rect with combinators '>' and ' '.
bool StyleSheet::parseSelector(QStringView text, Rule& rule)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    char pending = 0;
    int specificity = 0;
    while (i < n) {
        bool space = false;
        while (i < n && text[i].isSpace()) {
            ++i;
            space = true;
        }
        if (i >= n)
            break;
        if (isCombinator(text[i])) {
            // A leading combinator, or two in a row such as "g > > rect", fails the selector.
            if (pending || rule.compounds.empty())
                return false;
            pending = char(text[i].unicode());
            ++i;
            continue;
        }
        if (!rule.compounds.empty())
            rule.combinators.push_back(pending ? pending : (space ? ' ' : 0));
        // Two compounds with nothing between them are refused.
        if (!rule.compounds.empty() && rule.combinators.back() == 0)
            return false;
        pending = 0;
        Compound c;
        if (!parseCompound(text, i, c, specificity))
            return false;
        rule.compounds.push_back(std::move(c));
    }
    // A trailing combinator such as "g >" leaves pending set, and is refused.
    if (rule.compounds.empty() || pending)
        return false;
    // A rule whose element would have to be hovered or focused never applies.
    for (const Compound& c : rule.compounds)
        if (c.never)
            return false;
    rule.specificity = specificity;
    return true;
}

namespace {

// The address of an @import statement's sheet ("x.css", url(x.css), url("x.css")); empty when
// it gives none.
QString importAddress(QStringView statement)
{
    // Example: "@import url(\"a.css\") screen" gives "a.css". A bare word after "@import" gives an
    // empty address.
    QStringView rest = statement.mid(7).trimmed();  // after "@import"
    if (rest.startsWith(u"url(", Qt::CaseInsensitive)) {
        const qsizetype close = rest.indexOf(QLatin1Char(')'));
        if (close < 0)
            return {};
        rest = rest.mid(4, close - 4).trimmed();
    } else if (!rest.isEmpty() && (rest.front() == QLatin1Char('"') || rest.front() == QLatin1Char('\''))) {
        const qsizetype close = rest.indexOf(rest.front(), 1);
        if (close < 0)
            return {};
        // The quotes are kept so the strip below handles both forms.
        rest = rest.left(close + 1);
    } else
        return {};
    if (rest.size() >= 2 && (rest.front() == QLatin1Char('"') || rest.front() == QLatin1Char('\''))
        && rest.back() == rest.front())
        rest = rest.mid(1, rest.size() - 2);
    return rest.trimmed().toString();
}

// Sheets importing sheets stop here (a sheet importing itself, too).
constexpr int kMaxImportDepth = 8;

}  // namespace

// Rules are added after those already held, so on a tie of weight a later add outranks an earlier
// one.
void StyleSheet::add(QStringView cssText, const Importer& import)
{
    addSheet(cssText, import, 0);
}

void StyleSheet::addSheet(QStringView cssText, const Importer& import, int depth)
{
    const QString css = withoutComments(cssText);
    qsizetype i = 0;
    const qsizetype n = css.size();
    while (i < n) {
        while (i < n && css[i].isSpace())
            ++i;
        // The block's '{' is found first, to tell whether a ';' ends a statement that comes before
        // any block.
        const qsizetype open = css.indexOf(QLatin1Char('{'), i);
        // A statement at-rule (@import "x.css";, @charset) ends at its ';'.
        if (i < n && css[i] == QLatin1Char('@')) {
            const qsizetype semi = css.indexOf(QLatin1Char(';'), i);
            if (semi >= 0 && (open < 0 || semi < open)) {
                const QStringView statement = QStringView(css).mid(i, semi - i).trimmed();
                // An imported sheet's rules are added at the place of its @import, so they rank
                // below the rules that follow it. Without an importer, once eight levels deep, or
                // when the import yields nothing, the statement is simply skipped.
                if (import && depth < kMaxImportDepth && statement.startsWith(u"@import", Qt::CaseInsensitive))
                    if (const QString href = importAddress(statement); !href.isEmpty())
                        if (const std::optional<QString> imported = import(href))
                            addSheet(*imported, import, depth + 1);
                i = semi + 1;
                continue;
            }
        }
        if (open < 0)
            break;
        const QStringView prelude = QStringView(css).mid(i, open - i).trimmed();
        // Find the matching close brace (at-rule blocks nest).
        int nesting = 1;
        qsizetype p = open + 1;
        while (p < n && nesting > 0) {
            if (css[p] == QLatin1Char('{'))
                ++nesting;
            else if (css[p] == QLatin1Char('}'))
                --nesting;
            ++p;
        }
        const QStringView body = QStringView(css).mid(open + 1, std::max<qsizetype>(0, p - open - 2));
        i = p;
        // Whatever ends at a ';' before the selector (a stray statement) is no part of it.
        QStringView sel = prelude;
        // Example: "foo; rect" keeps "rect".
        if (const qsizetype semi = sel.lastIndexOf(QLatin1Char(';')); semi >= 0)
            sel = sel.mid(semi + 1).trimmed();
        // The whole at-rule block is skipped, including any rules nested in @media.
        if (sel.startsWith(QLatin1Char('@')))
            continue;  // @media, @font-face: nothing we draw depends on them
        // The body is parsed once, and each selector of the list gets its own copy of the
        // declarations.
        const std::vector<Declaration> decls = parseDeclarations(body);
        for (QStringView one : topLevelParts(sel)) {
            Rule rule;
            if (one.isEmpty() || !parseSelector(one, rule))
                continue;
            // order equals the rule's index in m_rules, so sorted indices are also source order.
            rule.order = int(m_rules.size());
            rule.declarations = decls;
            const int index = int(m_rules.size());
            const Compound& key = rule.compounds.back();
            // keyOnly marks a rule its index key decides by itself, so match skips matches() for
            // it. "#a", ".a", "rect" and "*" qualify; "#a.b", ".a.b" and "rect.a" do not.
            const bool alone = rule.compounds.size() == 1 && key.attributes.empty() && key.positions.empty()
                && key.languages.empty() && key.negations.empty() && !key.root && !key.empty && !key.link && !key.never;
            rule.keyOnly = alone
                && (!key.id.empty()               ? key.classes.empty() && key.tag.empty()
                        : key.classes.size() == 1 ? key.tag.empty()
                                                  : key.classes.empty());
            // Each rule goes into exactly one list. The first class is enough for ".a.b", since
            // match looks up every class of the element and matches() then checks "b".
            if (!key.id.empty())
                m_byId[key.id].push_back(index);
            else if (!key.classes.empty())
                m_byClass[key.classes.front()].push_back(index);
            else if (!key.tag.empty())
                m_byTag[key.tag].push_back(index);
            else
                m_universal.push_back(index);
            m_rules.push_back(std::move(rule));
        }
    }
}

namespace {

// Text and comment siblings are passed over; the result is null when no element is left.
xml::xml_node previousElement(xml::xml_node el)
{
    do
        el = el.previous_sibling();
    while (el && el.type() != xml::node_element);
    return el;
}

xml::xml_node nextElement(xml::xml_node el)
{
    do
        el = el.next_sibling();
    while (el && el.type() != xml::node_element);
    return el;
}

// Example: '|' takes "en" or "en-US" for "en". '^', '$' and '*' never match an empty value, and no
// operator tests only that the attribute is there.
bool attributeMatches(const char* value, char op, const std::string& want)
{
    const std::string_view v(value);
    switch (op) {
    case '=': return v == want;
    case '~': return classListHas(value, want);
    case '|': return v == want || (v.size() > want.size() && v.substr(0, want.size()) == want && v[want.size()] == '-');
    case '^': return !want.empty() && v.substr(0, want.size()) == want;
    case '$': return !want.empty() && v.size() >= want.size() && v.substr(v.size() - want.size()) == want;
    case '*': return !want.empty() && v.find(want) != std::string_view::npos;
    default: return true;
    }
}

// The language of an element: its own or its nearest ancestor's xml:lang or lang.
std::string languageOf(xml::xml_node el)
{
    // xml:lang wins over lang on the same element, and the nearest element with either wins;
    // without any, the result is empty.
    for (; el; el = el.parent()) {
        xml::xml_attribute a = el.attribute("xml:lang");
        if (!a)
            a = el.attribute("lang");
        if (a)
            return QString::fromUtf8(a.value()).toLower().toUtf8().toStdString();
    }
    return {};
}

}  // namespace

bool StyleSheet::matches(const Compound& c, xml::xml_node el)
{
    // False for the document node, which ends '>' and descendant walks at the top of the tree.
    if (el.type() != xml::node_element)
        return false;
    if (!c.tag.empty() && c.tag != localName(el))
        return false;
    if (!c.id.empty() && c.id != el.attribute("id").value())
        return false;
    if (!c.classes.empty()) {
        const char* list = el.attribute("class").value();
        for (const std::string& cls : c.classes)
            if (!classListHas(list, cls))
                return false;
    }
    for (const AttributeTest& t : c.attributes) {
        const xml::xml_attribute a = el.attribute(t.name.c_str());
        if (!a || !attributeMatches(a.value(), t.op, t.value))
            return false;
    }
    for (const PositionTest& t : c.positions) {
        // The root's parent is the document, not an element, so it fails every position test.
        if (el.parent().type() != xml::node_element)
            return false;  // the root is no one's child
        // place is the element's 1-based position among its element siblings, or among those of
        // the same full name for the of-type forms.
        int place = 1;
        for (xml::xml_node s = t.fromEnd ? nextElement(el) : previousElement(el); s;
             s = t.fromEnd ? nextElement(s) : previousElement(s))
            if (!t.ofType || !std::strcmp(s.name(), el.name()))
                ++place;
        // place == a k + b for some k >= 0.
        const int rest = place - t.b;
        // Example: for -n+3, place 1 gives rest -2 and k = 2, a match; place 4 gives rest 1 and k
        // = -1, no match. With a = 0, place must equal b.
        if (t.a == 0 ? rest != 0 : (rest % t.a != 0 || rest / t.a < 0))
            return false;
    }
    if (!c.languages.empty()) {
        const std::string lang = languageOf(el);
        for (const std::vector<std::string>& any : c.languages)
            if (std::none_of(any.begin(), any.end(), [&](const std::string& want) {
                    return lang == want
                        || (lang.size() > want.size() && lang.compare(0, want.size(), want) == 0
                            && lang[want.size()] == '-');
                }))
                return false;
    }
    if (c.root && el.parent().type() == xml::node_element)
        return false;
    // Any child element, or any non-empty text or CDATA (whitespace included), fails :empty;
    // comments do not.
    if (c.empty)
        for (xml::xml_node k = el.first_child(); k; k = k.next_sibling())
            if (k.type() == xml::node_element
                || ((k.type() == xml::node_pcdata || k.type() == xml::node_cdata) && *k.value()))
                return false;
    // Only an element named "a" with href or xlink:href counts as a link.
    if (c.link && (std::strcmp(localName(el), "a") || (!el.attribute("href") && !el.attribute("xlink:href"))))
        return false;
    for (const Compound& negated : c.negations)
        if (matches(negated, el))
            return false;
    return !c.never;
}

// A descendant or sibling step that finds its compound but fails further left tries the next
// ancestor or earlier sibling instead (`.a > g rect` over .a › g › g › rect).
StyleSheet::LeftMatch StyleSheet::matchLeft(const Rule& r, int k, xml::xml_node cur)
{
    // k is the compound already matched at cur; this step checks compound k - 1 through
    // combinators[k - 1].
    if (k == 0)
        return LeftMatch::Matched;
    const Compound& c = r.compounds[size_t(k - 1)];
    switch (r.combinators[size_t(k - 1)]) {
    case '>': cur = cur.parent(); return matches(c, cur) ? matchLeft(r, k - 1, cur) : LeftMatch::Missed;
    case '+': cur = previousElement(cur); return cur && matches(c, cur) ? matchLeft(r, k - 1, cur) : LeftMatch::Missed;
    case '~':
        for (cur = previousElement(cur); cur; cur = previousElement(cur))
            if (matches(c, cur))
                if (const LeftMatch m = matchLeft(r, k - 1, cur); m != LeftMatch::Missed)
                    return m;
        return LeftMatch::Missed;
    default:
        for (cur = cur.parent(); cur; cur = cur.parent())
            if (matches(c, cur))
                if (const LeftMatch m = matchLeft(r, k - 1, cur); m != LeftMatch::Missed)
                    return m;
        // Hopeless rather than Missed: no ancestor at all carried this compound, and trying a
        // higher ancestor or an earlier sibling for a compound further right leaves the same or
        // fewer ancestors, so the retry loops above stop at once.
        return LeftMatch::Hopeless;
    }
}

bool StyleSheet::matches(const Rule& r, xml::xml_node el)
{
    const int last = int(r.compounds.size()) - 1;
    // The rightmost compound must match el itself before the steps to its left are tried.
    return matches(r.compounds[size_t(last)], el) && matchLeft(r, last, el) == LeftMatch::Matched;
}

void StyleSheet::match(xml::xml_node el, const char* id, const char* cls, std::vector<const Declaration*>& out) const
{
    // Declarations come out lowest weight first (specificity, then source order), each rule's in
    // their written order. m_candidates and m_hits are scratch shared by every call on this sheet,
    // so two calls must not overlap.
    out.clear();
    if (m_rules.empty() || el.type() != xml::node_element)
        return;
    // The lists of rules the element's id, classes and tag find, and the universal rules. One
    // list, as most elements find, is used as it is (its rules are in order, each once);
    // more are gathered, sorted and made unique.
    const std::vector<int>* only = nullptr;
    std::vector<int>& candidates = m_candidates;
    bool gathered = false;
    // The first non-empty list is only pointed to; a second one copies it into candidates and then
    // appends, so gathering costs nothing for most elements.
    auto add = [&](const std::vector<int>* list) __attribute__((always_inline))
    {
        if (!list || list->empty())
            return;
        if (!only && !gathered) {
            only = list;
            return;
        }
        if (only) {
            candidates.assign(only->begin(), only->end());
            only = nullptr;
            gathered = true;
        }
        candidates.insert(candidates.end(), list->begin(), list->end());
    };
    if (!m_byId.empty() && *id)
        add(rulesOf(m_byId, id));
    if (!m_byClass.empty()) {
        // Each class of the list, split as classListHas splits it.
        for (const char* p = cls; *p;) {
            while (isClassSpace(*p))
                ++p;
            const char* start = p;
            while (*p && !isClassSpace(*p))
                ++p;
            // Trailing spaces leave an empty run, which ends the class list.
            if (p == start)
                break;
            add(rulesOf(m_byClass, std::string_view(start, size_t(p - start))));
        }
    }
    if (!m_byTag.empty())
        add(rulesOf(m_byTag, localName(el)));
    add(&m_universal);
    if (!only && !gathered)
        return;
    // One rule and nothing to sort: its declarations go straight out, with no hits list.
    if (only && only->size() == 1) {  // most elements: the rule of their one class or id
        if (const Rule& r = m_rules[size_t(only->front())]; r.keyOnly || matches(r, el))
            for (const Declaration& d : r.declarations)
                out.push_back(&d);
        return;
    }
    if (gathered) {
        // A class repeated in the element's list adds its rules twice; sorting the indices also
        // puts them in source order.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    std::vector<const Rule*>& hits = m_hits;
    hits.clear();
    // A single list is already ascending and free of repeats, since rule indices were pushed in
    // increasing order.
    for (int i : gathered ? candidates : *only)
        if (const Rule& r = m_rules[size_t(i)]; r.keyOnly || matches(r, el))
            hits.push_back(&r);
    // (A stable sort takes a buffer from the heap even for one rule.)
    if (hits.size() > 1)
        std::stable_sort(hits.begin(), hits.end(), [](const Rule* a, const Rule* b) {
            return a->specificity != b->specificity ? a->specificity < b->specificity : a->order < b->order;
        });
    for (const Rule* r : hits)
        for (const Declaration& d : r->declarations)
            out.push_back(&d);
}

}  // namespace host::svg
