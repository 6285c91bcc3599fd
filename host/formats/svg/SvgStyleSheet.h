#pragma once
// CSS as SVG exporters write it: <style> sheets with type, class, id and attribute selectors,
// the structural pseudo-classes (:root, :empty, the -child and -of-type kinds), :lang(), :link
// and :not(), compound and with descendant, child and sibling combinators; @import of sheets
// the reader gives; and declaration lists of style attributes.
#include "host/formats/svg/SvgPaint.h"

#include "host/formats/xml/XmlTree.h"
#include <array>
#include <functional>
#include <map>
#include <memory_resource>
#include <optional>
#include <QHash>
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host::svg {

struct Declaration {
    QString property;  // lower case
    QString value;  // trimmed, without !important
    bool important = false;
    // Which property this is, as the cascade numbers them; filled in on first use.
    mutable int8_t propertyId = -1;
    // A fill or stroke value as read on first use (a rule applies to many elements).
    mutable std::optional<SvgPaint> paint;
    // A stroke width or an opacity as read on first use, when it reads the same for every
    // element (no unit relative to the font, not inherit).
    enum class Number : int8_t { Unread, PerElement, Invalid, Valid };
    mutable Number numberRead = Number::Unread;
    mutable double number = 0.0;
};

std::vector<Declaration> parseDeclarations(QStringView text);

// The number the cascade gives a property's name (lower case), or 0 for a property it does
// not read; and the name of a number it gives.
int8_t cascadeProperty(std::string_view name);
int8_t cascadeProperty(const QString& name);
const char* cascadePropertyName(int8_t property);

// Hashes UTF-8 text, so that maps keyed by std::string are searched with a std::string_view.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// What elements declare in their own text (style attributes, presentation attributes), read
// once per distinct text: drawings repeat them, and a declaration keeps the paint and number
// read from it. Past a bound the texts kept are forgotten (by prune) and read again.
class OwnDeclarations {
public:
    static constexpr int kPropertyNumbers = 64;  // more than the cascade has
    OwnDeclarations();
    struct Style {
        struct Entry {
            const Declaration* declaration;  // shared with presentation attributes of its value
            bool important;
        };
        // Those of the properties the cascade reads, in their order.
        std::pmr::vector<Entry> declarations;
        // The text names a filter or a mask somewhere (their readers split it their own way).
        bool mentionsFilter = false;
        bool mentionsMask = false;
    };
    // A style attribute's declarations; the reference holds until prune.
    const Style& style(const char* text);
    // A presentation attribute of the property the cascade numbers propertyId, as a
    // declaration; the reference holds until prune.
    const Declaration& attribute(int8_t propertyId, const char* name, const char* value);
    // Forgets the texts kept when there are more than the bound (asked for every element):
    // the styles' with the attributes', whose declarations they point to.
    void prune()
    {
        if (m_styles.size() > kMaxTexts || m_attributeCount > kMaxTexts)
            forget();
    }

private:
    // The texts kept and their entries come from one pool, let go of at once: a drawing's
    // elements bring thousands.
    template <class T> using ByText = std::pmr::unordered_map<std::pmr::string, T, TextHash, std::equal_to<>>;
    std::pmr::monotonic_buffer_resource m_memory;
    static constexpr size_t kMaxTexts = 4096;
    void forget();
    // attribute() for a value's text (trimmed in the declaration), the reference as long.
    const Declaration& declaration(int8_t propertyId, const char* name, std::string_view value);
    // The declarations of a style attribute's text.
    void read(std::string_view text, Style& out);
    ByText<Style> m_styles{&m_memory};
    std::vector<ByText<Declaration>> m_attributes;  // by property number, then value
    size_t m_attributeCount = 0;
    // The entries found last, for each property and for style texts: neighbouring elements
    // mostly repeat a value, which one comparison finds again without hashing it.
    std::array<const ByText<Declaration>::value_type*, kPropertyNumbers> m_lastAttribute{};
    // The name of each property, made once and shared by its declarations.
    std::array<QString, kPropertyNumbers> m_names;
    const ByText<Style>::value_type* m_lastStyle = nullptr;
};

// The local name of an element ("svg:rect" → "rect").
const char* localName(xml::xml_node node);

class StyleSheet {
public:
    // The text of the sheet an @import names, or nothing when it is not to be read.
    using Importer = std::function<std::optional<QString>(const QString& href)>;
    // Adds the rules of one sheet, those of the sheets it imports first (read through
    // import, when given); rules it cannot understand (pseudo-elements, other at-rules) are
    // skipped, and pseudo-classes of a pointer or focus never match a drawing at rest.
    void add(QStringView css, const Importer& import = {});
    bool empty() const { return m_rules.empty(); }
    // The declarations of the elements styled with this sheet, kept beside it.
    OwnDeclarations& ownDeclarations() const { return m_own; }
    // The declarations of every rule matching the element, weakest first (specificity,
    // then order in the sheets). id and classes are the values of the element's first id and
    // class attributes ("" when absent), which the caller has read on its own pass.
    void match(xml::xml_node element, const char* id, const char* classes, std::vector<const Declaration*>& out) const;

private:
    // [name], [name=value], [name~=value], [name|=value], [name^=value], [name$=value], [name*=value].
    struct AttributeTest {
        std::string name;
        char op = 0;  // 0: present; else the character before '=' ('=' for plain equality)
        std::string value;
    };
    // :nth-child(a n + b) and its kin: the element is the (a k + b)-th child for some k >= 0,
    // counted from the first or the last element child (of its own name only: -of-type).
    struct PositionTest {
        int a = 0;
        int b = 1;
        bool fromEnd = false;
        bool ofType = false;
    };
    struct Compound {
        std::string tag;  // UTF-8; empty: any
        std::string id;
        std::vector<std::string> classes;
        std::vector<AttributeTest> attributes;
        std::vector<PositionTest> positions;
        std::vector<std::vector<std::string>> languages;  // each :lang(): any of its list, lower case
        std::vector<Compound> negations;  // :not(): none of them
        bool root = false;  // :root
        bool empty = false;  // :empty
        bool link = false;  // :link, :any-link
        bool never = false;  // :hover and its kin
    };
    struct Rule {
        std::vector<Compound> compounds;  // left to right
        std::vector<char> combinators;  // between compounds: ' ', '>', '+' or '~'
        int specificity = 0;
        int order = 0;
        // One compound testing nothing but what the rule is indexed by (an id, one class, a
        // tag, or nothing): every element the index offers the rule to matches it.
        bool keyOnly = false;
        std::vector<Declaration> declarations;
    };
    static bool parseSelector(QStringView text, Rule& rule);
    // Reads one compound from text at i up to white space, a combinator or the end; adds its
    // weight to specificity.
    static bool parseCompound(QStringView text, qsizetype& i, Compound& c, int& specificity);
    static bool parseAttribute(QStringView text, AttributeTest& test);
    static bool parsePseudoClass(QStringView name, QStringView argument, Compound& c, int& specificity);
    void addSheet(QStringView css, const Importer& import, int depth);
    static bool matches(const Compound& c, xml::xml_node el);
    static bool matches(const Rule& r, xml::xml_node el);
    // How a try at the compounds left of one step ended. Missed: a farther candidate for the
    // step may still match. Hopeless: none can, as each farther one has fewer ancestors and
    // earlier siblings to offer (this keeps `a b c d e` over deep nesting from going exponential).
    enum class LeftMatch { Matched, Missed, Hopeless };
    // Whether compounds 0 .. k-1 of r match going left from cur, which matched compound k.
    static LeftMatch matchLeft(const Rule& r, int k, xml::xml_node cur);

    // Rules by the id, first class or tag of their last compound (UTF-8).
    using Index = std::unordered_map<std::string, std::vector<int>, TextHash, std::equal_to<>>;
    // The rules key finds in index, or nullptr.
    static const std::vector<int>* rulesOf(const Index& index, std::string_view key)
    {
        const auto it = index.find(key);
        return it == index.end() ? nullptr : &it->second;
    }

    std::vector<Rule> m_rules;
    Index m_byId, m_byClass, m_byTag;
    std::vector<int> m_universal;
    // Reused by match().
    mutable std::vector<int> m_candidates;
    mutable std::vector<const Rule*> m_hits;
    mutable OwnDeclarations m_own;
};

}  // namespace host::svg
