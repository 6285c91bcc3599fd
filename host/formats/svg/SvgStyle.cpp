#include "host/formats/svg/SvgStyle.h"

#include "host/formats/svg/SvgAttributeWalk.h"
#include "host/formats/svg/SvgFillRecord.h"
#include "host/formats/svg/SvgNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <QVarLengthArray>
#include <string_view>

namespace host::svg {

namespace {

// The properties we read; other attributes and declarations never take part in the cascade.
enum class Prop {
    Other,
    Fill,
    FillOpacity,
    FillRule,
    Stroke,
    StrokeOpacity,
    StrokeWidth,
    StrokeDasharray,
    StrokeDashoffset,
    StrokeLinejoin,
    StrokeLinecap,
    StrokeMiterlimit,
    ClipPath,
    Color,
    Opacity,
    Display,
    Visibility,
    StopColor,
    StopOpacity,
    FontSize,
    FontFamily,
    FontWeight,
    FontStyle,
    Font,
    TextAnchor,
    Direction,
    BaselineShift,
    LetterSpacing,
    WordSpacing,
    PaintOrder,
    Marker,
    MarkerStart,
    MarkerMid,
    MarkerEnd,
    // Read outside the cascade (by the filter and mask readers); noted only.
    Filter,
    Mask
};

// The names of the properties, each once.
struct PropertyName {
    std::string_view name;
    Prop prop;
};
constexpr PropertyName kProperties[] = {
    {"fill", Prop::Fill},
    {"fill-opacity", Prop::FillOpacity},
    {"fill-rule", Prop::FillRule},
    {"stroke", Prop::Stroke},
    {"stroke-opacity", Prop::StrokeOpacity},
    {"stroke-width", Prop::StrokeWidth},
    {"stroke-dasharray", Prop::StrokeDasharray},
    {"stroke-dashoffset", Prop::StrokeDashoffset},
    {"stroke-linejoin", Prop::StrokeLinejoin},
    {"stroke-linecap", Prop::StrokeLinecap},
    {"stroke-miterlimit", Prop::StrokeMiterlimit},
    {"clip-path", Prop::ClipPath},
    {"color", Prop::Color},
    {"opacity", Prop::Opacity},
    {"display", Prop::Display},
    {"visibility", Prop::Visibility},
    {"stop-color", Prop::StopColor},
    {"stop-opacity", Prop::StopOpacity},
    {"font-size", Prop::FontSize},
    {"font-family", Prop::FontFamily},
    {"font-weight", Prop::FontWeight},
    {"font-style", Prop::FontStyle},
    {"font", Prop::Font},
    {"text-anchor", Prop::TextAnchor},
    {"direction", Prop::Direction},
    {"baseline-shift", Prop::BaselineShift},
    {"letter-spacing", Prop::LetterSpacing},
    {"word-spacing", Prop::WordSpacing},
    {"paint-order", Prop::PaintOrder},
    {"marker", Prop::Marker},
    {"marker-start", Prop::MarkerStart},
    {"marker-mid", Prop::MarkerMid},
    {"marker-end", Prop::MarkerEnd},
    {"filter", Prop::Filter},
    {"mask", Prop::Mask},
};
static_assert(int(Prop::Mask) < OwnDeclarations::kPropertyNumbers);
constexpr size_t kLongest = 17;  // stroke-dashoffset, stroke-miterlimit
constexpr size_t kMostOfOneLength = 5;

// Bit c1 - 'a' of entry c0 - 'a' is set when a property's name starts with the letters c0 c1.
constexpr std::array<uint32_t, 26> kFirstLetters = [] {
    std::array<uint32_t, 26> t{};
    for (const PropertyName& p : kProperties)
        t[size_t(p.name[0] - 'a')] |= 1u << (p.name[1] - 'a');
    return t;
}();

// The properties of each name length, as indices into kProperties (-1 after the last).
constexpr auto kByLength = [] {
    std::array<std::array<int8_t, kMostOfOneLength>, kLongest + 1> t{};
    for (auto& row : t)
        row.fill(-1);
    for (size_t i = 0; i < std::size(kProperties); ++i) {
        auto& row = t[kProperties[i].name.size()];
        size_t k = 0;
        while (row[k] >= 0)
            ++k;
        row[k] = int8_t(i);
    }
    return t;
}();

// Whether some property's name starts with the letters c0 c1 (lower case).
bool mayBeProperty(char c0, char c1)
{
    const unsigned first = unsigned(uchar(c0)) - 'a', second = unsigned(uchar(c1)) - 'a';
    return first < 26 && second < 26 && (kFirstLetters[first] >> second & 1);
}

// The property whose name the length bytes at name are, each byte taken through fold.
template <class Fold> Prop propertyOfLength(const char* name, size_t length, Fold fold)
{
    for (const int8_t i : kByLength[length]) {
        if (i < 0)
            break;
        // (compared in line: the names are short and mostly differ early)
        const std::string_view known = kProperties[size_t(i)].name;
        size_t k = 0;
        while (k < length && fold(name[k]) == known[k])
            ++k;
        if (k == length)
            return kProperties[size_t(i)].prop;
    }
    return Prop::Other;
}

// The property a name is. Most attribute names (x, y, d, id, width, transform ...) start with
// letters no property's name does; the rest are compared with the names of their length.
// Names longer than any property's are not measured to the end.
Prop propOf(const char* name)
{
    if (!mayBeProperty(name[0], name[1]))
        return Prop::Other;
    size_t length = 2;
    while (name[length] && length <= kLongest)
        ++length;
    if (length > kLongest)
        return Prop::Other;
    return propertyOfLength(name, length, [](char c) { return c; });
}

Prop propOf(const Declaration& d)
{
    if (d.propertyId < 0)
        d.propertyId = cascadeProperty(d.property);
    return Prop(d.propertyId);
}

// to = from, without the call that copies a reference when neither paint has one (colours
// and none, as most paints are).
void assignPaint(SvgPaint& to, const SvgPaint& from)
{
    // Every member, named: this stops compiling when a paint gains one.
    const auto& [kind, color, url, fallbackKind, fallbackColor, hasFallback] = from;
    to.kind = kind;
    to.color = color;
    if (!to.url.isNull() || !url.isNull())
        to.url = url;
    to.fallbackKind = fallbackKind;
    to.fallbackColor = fallbackColor;
    to.hasFallback = hasFallback;
}

// A fill or stroke; an invalid paint keeps what the element had.
void setPaint(SvgStyle& s, Prop prop, const SvgPaint& p, Origin origin)
{
    if (p.kind == SvgPaint::Kind::Invalid)
        return;
    if (prop == Prop::Fill) {
        assignPaint(s.fill, p);
        s.fillOrigin = origin;
    } else {
        assignPaint(s.stroke, p);
        s.strokeOrigin = origin;
    }
}

// A number as QStringView::toDouble() reads it. Plain decimals (4, 10.5), as files write
// them, are read at once, correctly rounded as toDouble() rounds them; the rest by toDouble().
double plainNumber(QStringView v, bool& ok)
{
    char digits[24];
    const qsizetype n = v.size();
    bool plain = n > 0 && n < qsizetype(sizeof digits) && (v[0] != u'0' || n == 1 || v[1] == u'.');
    qsizetype dot = -1;
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = v[i].unicode();
        if (c == u'.' && dot < 0 && i > 0 && i + 1 < n)
            dot = i;
        else if (c < u'0' || c > u'9')
            plain = false;
        digits[i] = char(c);
    }
    double value = 0;
    if (plain && std::from_chars(digits, digits + n, value).ec == std::errc()) {
        ok = true;
        return value;
    }
    return v.toDouble(&ok);
}

// A font-weight: a number, a keyword, or one relative to the parent's.
std::optional<int> fontWeightOf(QStringView v, int parentWeight)
{
    if (v == u"normal")
        return 400;
    if (v == u"bold")
        return 700;
    if (v == u"bolder")
        return parentWeight < 350 ? 400 : parentWeight < 550 ? 700 : 900;
    if (v == u"lighter")
        return parentWeight < 550 ? 100 : parentWeight < 750 ? 400 : 700;
    bool ok = false;
    const int w = v.toInt(&ok);
    if (ok && w >= 1 && w <= 1000)
        return w;
    return std::nullopt;
}

// A font-size: a length, a share of the parent's, or a keyword.
std::optional<double> fontSizeOf(QStringView v, double parentSize)
{
    // The absolute keywords from medium, a step of 1.2 apart.
    static const char16_t* const keywords[] = {u"xx-small", u"x-small", u"small",   u"medium",
                                               u"large",    u"x-large", u"xx-large"};
    constexpr double kMedium = 12.0;
    for (int k = 0; k < 7; ++k)
        if (v == QStringView(keywords[k]))
            return kMedium * std::pow(1.2, k - 3);
    if (v == u"larger")
        return parentSize * 1.2;
    if (v == u"smaller")
        return parentSize / 1.2;
    double size = 0;
    if (parseLength(v, size, parentSize, parentSize) && size > 0)
        return size;
    return std::nullopt;
}

// Whether a paint-order paints the stroke before the fill: the keywords given come first, the
// others follow in their usual order (fill, stroke, markers).
bool strokeBeforeFill(QStringView v)
{
    for (QStringView word : v.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == u"stroke")
            return true;
        if (word == u"fill")
            return false;
    }
    return false;  // normal, or markers alone: fill then stroke
}

// The font shorthand: [style || variant || weight || stretch] size[/line-height] family. A
// system font name or a value without size and family leaves the font as it was.
void applyFont(SvgStyle& s, const SvgStyle& parent, QStringView v)
{
    SvgStyle font = s;
    font.italic = false;
    font.fontWeight = 400;
    qsizetype i = 0;
    while (i < v.size()) {
        while (i < v.size() && v[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end < v.size() && !v[end].isSpace())
            ++end;
        const QStringView word = v.mid(i, end - i);
        if (word.isEmpty())
            return;
        // Small capitals are drawn as other renderers draw them with fonts that have none:
        // as the letters are.
        if (word == u"normal" || word == u"small-caps" || word.endsWith(u"condensed") || word.endsWith(u"expanded")) {
        } else if (word == u"italic" || word == u"oblique")
            font.italic = true;
        else if (const std::optional<int> weight = fontWeightOf(word, parent.fontWeight))
            font.fontWeight = *weight;
        else {
            const qsizetype slash = word.indexOf(QLatin1Char('/'));
            const std::optional<double> size = fontSizeOf(slash < 0 ? word : word.left(slash), parent.fontSize);
            const QStringView family = v.mid(end).trimmed();
            if (!size || family.isEmpty())
                return;
            font.fontSize = *size;
            font.changeTextAndMarkers().fontFamily = family.toString();
            s = font;
            return;
        }
        i = end;
    }
}

// (Kept out of applyDeclaration: most declarations it applies are read already and need none
// of this.)
[[gnu::noinline]] void apply(SvgStyle& s, const SvgStyle& parent, Prop prop, QStringView v, Origin origin)
{
    const bool inherit = v == u"inherit";
    switch (prop) {
    case Prop::Other:
    case Prop::Filter:
    case Prop::Mask: break;
    case Prop::Fill: {
        setPaint(s, prop, inherit ? parent.fill : parsePaint(v), origin);
        break;
    }
    case Prop::FillOpacity: {
        s.fillOpacity = inherit ? parent.fillOpacity : parseOpacity(v, s.fillOpacity);
        s.fillOpacityOrigin = origin;
        break;
    }
    case Prop::FillRule: {
        s.evenOdd = inherit ? parent.evenOdd : v == u"evenodd";
        break;
    }
    case Prop::Stroke: {
        setPaint(s, prop, inherit ? parent.stroke : parsePaint(v), origin);
        break;
    }
    case Prop::StrokeOpacity: {
        s.strokeOpacity = inherit ? parent.strokeOpacity : parseOpacity(v, s.strokeOpacity);
        s.strokeOpacityOrigin = origin;
        break;
    }
    case Prop::StrokeWidth: {
        double w = 0;
        if (inherit)
            s.strokeWidth = parent.strokeWidth;
        else if (parseLength(v, w, 100.0, s.fontSize) && w >= 0)
            s.strokeWidth = w;
        s.strokeWidthOrigin = origin;
        break;
    }
    case Prop::StrokeDasharray: {
        if (inherit)
            s.dashes = parent.dashes;
        else if (v == u"none")
            s.dashes.clear();
        else
            s.dashes = parseNumberList(v);
        break;
    }
    case Prop::StrokeDashoffset: {
        double offset = 0;
        if (inherit)
            s.dashOffset = parent.dashOffset;
        else if (parseLength(v, offset, 100.0, s.fontSize))
            s.dashOffset = offset;
        break;
    }
    case Prop::StrokeLinejoin: {
        s.lineJoin = inherit ? parent.lineJoin
            : v == u"round"  ? Qt::RoundJoin
            : v == u"bevel"  ? Qt::BevelJoin
            : v == u"miter"  ? Qt::SvgMiterJoin
                             : s.lineJoin;
        break;
    }
    case Prop::StrokeLinecap: {
        s.lineCap = inherit  ? parent.lineCap
            : v == u"round"  ? Qt::RoundCap
            : v == u"square" ? Qt::SquareCap
            : v == u"butt"   ? Qt::FlatCap
                             : s.lineCap;
        break;
    }
    case Prop::StrokeMiterlimit: {
        bool ok = false;
        const double limit = inherit ? parent.miterLimit : plainNumber(v, ok);
        if (inherit || (ok && limit >= 1.0))
            s.miterLimit = limit;
        break;
    }
    case Prop::ClipPath: {
        const SvgPaint p = parsePaint(v);
        s.clipPath = p.kind == SvgPaint::Kind::Url ? p.url : QString();
        break;
    }
    case Prop::Color: {
        const QColor c = inherit ? parent.color : parseColor(v);
        if (c.isValid())
            s.color = c;
        break;
    }
    case Prop::Opacity: {
        s.opacity = parseOpacity(v, 1.0);
        break;
    }
    case Prop::Display: {
        s.display = v != u"none";
        break;
    }
    case Prop::Visibility: {
        s.visible = inherit ? parent.visible : !(v == u"hidden" || v == u"collapse");
        break;
    }
    case Prop::StopColor: {
        const QColor c = inherit ? parent.stopColor : v == u"currentColor" ? s.color : parseColor(v);
        if (c.isValid())
            s.stopColor = c;
        break;
    }
    case Prop::StopOpacity: {
        s.stopOpacity = inherit ? parent.stopOpacity : parseOpacity(v, 1.0);
        break;
    }
    case Prop::FontSize: {
        if (const std::optional<double> size = fontSizeOf(v, parent.fontSize))
            s.fontSize = *size;
        break;
    }
    case Prop::FontFamily: {
        s.changeTextAndMarkers().fontFamily = inherit ? parent.fontFamily() : v.toString();
        break;
    }
    case Prop::FontWeight: {
        s.fontWeight = inherit ? parent.fontWeight : fontWeightOf(v, parent.fontWeight).value_or(s.fontWeight);
        break;
    }
    case Prop::FontStyle: {
        s.italic = inherit ? parent.italic : v == u"italic" || v == u"oblique";
        break;
    }
    case Prop::Font: {
        if (inherit) {
            s.fontSize = parent.fontSize;
            if (s.fontFamily() != parent.fontFamily())
                s.changeTextAndMarkers().fontFamily = parent.fontFamily();
            s.fontWeight = parent.fontWeight;
            s.italic = parent.italic;
        } else
            applyFont(s, parent, v);
        break;
    }
    case Prop::TextAnchor: {
        s.changeTextAndMarkers().textAnchor = inherit ? parent.textAnchor() : v.toString();
        break;
    }
    case Prop::Direction: {
        s.rightToLeft = inherit ? parent.rightToLeft : v == u"rtl" ? true : v == u"ltr" ? false : s.rightToLeft;
        break;
    }
    case Prop::BaselineShift: {
        s.changeTextAndMarkers().baselineShift = inherit ? parent.baselineShift() : v.toString();
        break;
    }
    case Prop::LetterSpacing:
    case Prop::WordSpacing: {
        double& spacing = prop == Prop::LetterSpacing ? s.letterSpacing : s.wordSpacing;
        double length = 0;
        if (inherit)
            spacing = prop == Prop::LetterSpacing ? parent.letterSpacing : parent.wordSpacing;
        else if (v == u"normal")
            spacing = 0;
        else if (parseLength(v, length, s.fontSize, s.fontSize))
            spacing = length;
        break;
    }
    case Prop::PaintOrder: {
        s.strokeFirst = inherit ? parent.strokeFirst : strokeBeforeFill(v);
        break;
    }
    case Prop::Marker:
    case Prop::MarkerStart:
    case Prop::MarkerMid:
    case Prop::MarkerEnd: {
        // The id a marker property names; none: empty. marker sets all three, in style sheets
        // and style attributes only (it is no presentation attribute).
        const bool all = prop == Prop::Marker;
        if (all && origin == Origin::Attribute)
            break;
        const QString id = v == u"none" ? QString() : parseUrlRef(v);
        if (!inherit && v != u"none" && !v.startsWith(u"url("))
            break;  // not a reference: ignored
        SvgTextMarkers& m = s.changeTextAndMarkers();
        if (all || prop == Prop::MarkerStart)
            m.markerStart = inherit ? parent.markerStart() : id;
        if (all || prop == Prop::MarkerMid)
            m.markerMid = inherit ? parent.markerMid() : id;
        if (all || prop == Prop::MarkerEnd)
            m.markerEnd = inherit ? parent.markerEnd() : id;
        break;
    }
    }
}

// Reads a stroke width or an opacity of a declaration once, as apply reads it, when the value
// reads the same whatever the element's font size.
void readNumber(const Declaration& d, Prop prop)
{
    using N = Declaration::Number;
    constexpr double kUnread = std::numeric_limits<double>::quiet_NaN();
    d.numberRead = N::PerElement;
    if (d.value == QLatin1String("inherit"))
        return;
    if (prop == Prop::StrokeWidth) {
        double small = 0, large = 0;
        const bool ok = parseLength(d.value, small, 100.0, 1.0);
        if (ok != parseLength(d.value, large, 100.0, 2.0) || (ok && small != large))
            return;  // relative to the font
        d.number = small;
        d.numberRead = ok && small >= 0 ? N::Valid : N::Invalid;
    } else {
        d.number = parseOpacity(d.value, kUnread);
        d.numberRead = std::isnan(d.number) ? N::Invalid : N::Valid;
    }
}

// A declaration of a sheet: its paint, stroke width or opacity is read once for all the
// elements it applies to.
void applyDeclaration(SvgStyle& s, const SvgStyle& parent, const Declaration& d, Origin origin)
{
    const Prop prop = propOf(d);
    if (prop == Prop::Fill || prop == Prop::Stroke) {
        if (!d.paint && d.value != QLatin1String("inherit"))
            d.paint = parsePaint(d.value);
        if (d.paint) {  // (an inherited one is never kept)
            setPaint(s, prop, *d.paint, origin);
            return;
        }
    }
    if (prop == Prop::StrokeWidth || prop == Prop::FillOpacity || prop == Prop::StrokeOpacity || prop == Prop::Opacity
        || prop == Prop::StopOpacity) {
        using N = Declaration::Number;
        if (d.numberRead == N::Unread)
            readNumber(d, prop);
        if (d.numberRead != N::PerElement) {
            const bool valid = d.numberRead == N::Valid;
            switch (prop) {
            case Prop::StrokeWidth:
                if (valid)
                    s.strokeWidth = d.number;
                s.strokeWidthOrigin = origin;
                break;
            case Prop::FillOpacity:
                if (valid)
                    s.fillOpacity = d.number;
                s.fillOpacityOrigin = origin;
                break;
            case Prop::StrokeOpacity:
                if (valid)
                    s.strokeOpacity = d.number;
                s.strokeOpacityOrigin = origin;
                break;
            case Prop::Opacity: s.opacity = valid ? d.number : 1.0; break;
            default: s.stopOpacity = valid ? d.number : 1.0; break;
            }
            return;
        }
    }
    apply(s, parent, prop, d.value, origin);
}

// Whether name is word: compared in line, it stops at the first letter that differs (most
// names differ in their first few).
template <size_t N> bool same(const char* name, const char (&word)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (name[i] != word[i])
            return false;
    return true;
}

// Notes an attribute that is no property, no id, class or style and none of a shape's own in
// seen.
void note(ElementAttributes& seen, const char* name, const char* value)
{
    switch (name[0]) {
    case 't':
        if (!*seen.transform && same(name, "transform"))
            seen.transform = value;
        else
            seen.fillRecord = seen.fillRecord || !std::strcmp(name, kFillAttribute);
        break;
    case 's': seen.conditions = seen.conditions || same(name, "systemLanguage"); break;
    case 'r':
        seen.conditions = seen.conditions || same(name, "requiredFeatures") || same(name, "requiredExtensions");
        break;
    case 'm':
        if (!std::strncmp(name, "marker", 6))
            seen.marker =
                seen.marker || !name[6] || same(name + 6, "-start") || same(name + 6, "-mid") || same(name + 6, "-end");
        break;
    default: break;
    }
}

const QColor kBlack = QColor(Qt::black);

// Whether a style is what an element that changes nothing would compute from it: its
// properties that are not inherited have their initial values.
bool startsClean(const SvgStyle& s)
{
    return s.opacity == 1.0 && s.baselineShift().isNull() && s.clipPath.isNull() && s.display && s.stopColor == kBlack
        && s.stopOpacity == 1.0 && s.fillOrigin == Origin::Inherited && s.fillOpacityOrigin == Origin::Inherited
        && s.strokeOrigin == Origin::Inherited && s.strokeOpacityOrigin == Origin::Inherited
        && s.strokeWidthOrigin == Origin::Inherited;
}

}  // namespace

int8_t cascadeProperty(std::string_view name)
{
    // As propOf reads names, in any case.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; };
    if (name.size() < 2 || name.size() > kLongest || !mayBeProperty(lower(name[0]), lower(name[1])))
        return 0;
    return int8_t(propertyOfLength(name.data(), name.size(), lower));
}

int8_t cascadeProperty(const QString& name)
{
    char bytes[kLongest];
    if (name.size() > qsizetype(kLongest))
        return 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].unicode() >= 0x80)
            return 0;
        bytes[i] = char(name[i].unicode());
    }
    return cascadeProperty(std::string_view(bytes, size_t(name.size())));
}

const char* cascadePropertyName(int8_t property)
{
    for (const PropertyName& p : kProperties)
        if (int8_t(p.prop) == property)
            return p.name.data();  // (the names are literals, NUL-terminated)
    return "";
}

SvgTextMarkers& SvgStyle::changeTextAndMarkers()
{
    // A block only this style holds was made here, not const, and is changed in place.
    if (textMarkers && textMarkers.use_count() == 1)
        return const_cast<SvgTextMarkers&>(*textMarkers);
    auto own = std::make_shared<SvgTextMarkers>(textAndMarkers());
    SvgTextMarkers& changed = *own;
    textMarkers = std::move(own);
    return changed;
}

const SvgStyle& computeStyle(const SvgStyle& parent, xml::xml_node el, const StyleSheet& sheet,
                             std::vector<const Declaration*>& scratch, ElementAttributes& at,
                             std::optional<SvgStyle>& storage)
{
    OwnDeclarations& own = sheet.ownDeclarations();
    own.prune();
    // The presentation attributes, in their order; most elements have a few.
    QVarLengthArray<const Declaration*, 8> attributes;
    const char* style = "";
    // The first id and class attributes, which the sheet's rules are found by.
    const char* id = nullptr;
    const char* classes = nullptr;
    bool styleSeen = false;
    // Made in line where the walk calls it: it is called for every attribute of every element.
    const auto noteAttribute = [&](const char* name, const char* value) __attribute__((always_inline))
    {
        // The names most attributes have: a shape's own (x, width, d ...) and id, none of
        // them a property.
        if (const int which = ShapeAttributes::indexOf(name); which >= 0) {
            at.shape.noteAt(which, value);
            return;
        }
        if (name[0] == 'i' && name[1] == 'd' && !name[2]) {
            if (!id)
                id = value;
            if (!*at.id)
                at.id = value;
            return;
        }
        if (name[0] == 'c' && same(name, "class")) {
            if (!classes)
                classes = value;
            return;
        }
        if (name[0] == 's' && same(name, "style")) {
            if (!*style)
                style = value;
            if (!styleSeen) {
                at.style = value;
                styleSeen = true;
            }
            return;
        }
        if (const Prop p = propOf(name); p == Prop::Filter || p == Prop::Mask) {
            (p == Prop::Filter ? at.filter : at.mask) = true;
        } else if (p != Prop::Other) {
            attributes.push_back(&own.attribute(int8_t(p), name, value));
        } else {
            note(at, name, value);
        }
    };
    forEachAttribute(el, noteAttribute);
    sheet.match(el, id ? id : "", classes ? classes : "", scratch);
    const OwnDeclarations::Style* styled = *style ? &own.style(style) : nullptr;
    if (styled) {
        at.filter = at.filter || styled->mentionsFilter;
        at.mask = at.mask || styled->mentionsMask;
    }
    if (attributes.empty() && scratch.empty() && (!styled || styled->declarations.empty()) && startsClean(parent))
        return parent;

    SvgStyle& s = storage.emplace(parent);
    s.opacity = 1.0;
    if (!s.baselineShift().isNull())
        s.changeTextAndMarkers().baselineShift.clear();
    s.clipPath.clear();
    s.display = true;
    s.stopColor = kBlack;
    s.stopOpacity = 1.0;
    s.fillOrigin = s.fillOpacityOrigin = s.strokeOrigin = s.strokeOpacityOrigin = s.strokeWidthOrigin =
        Origin::Inherited;
    for (const Declaration* d : attributes)
        applyDeclaration(s, parent, *d, Origin::Attribute);
    for (const Declaration* d : scratch)
        if (!d->important)
            applyDeclaration(s, parent, *d, Origin::Sheet);
    if (styled)
        for (const OwnDeclarations::Style::Entry& e : styled->declarations)
            if (!e.important)
                applyDeclaration(s, parent, *e.declaration, Origin::StyleAttribute);
    for (const Declaration* d : scratch)
        if (d->important)
            applyDeclaration(s, parent, *d, Origin::SheetImportant);
    if (styled)
        for (const OwnDeclarations::Style::Entry& e : styled->declarations)
            if (e.important)
                applyDeclaration(s, parent, *e.declaration, Origin::StyleAttribute);
    return s;
}

SvgStyle computeStyle(const SvgStyle& parent, xml::xml_node el, const StyleSheet& sheet,
                      std::vector<const Declaration*>& scratch, ElementAttributes* seen)
{
    std::optional<ElementAttributes> local;  // made only when the caller keeps none
    std::optional<SvgStyle> storage;
    const SvgStyle& s = computeStyle(parent, el, sheet, scratch, seen ? *seen : local.emplace(), storage);
    if (storage)
        return std::move(*storage);
    return s;
}

}  // namespace host::svg
