/*
 * Computes one SVG element's style from its parent's. computeStyle copies the parent's style and
 * resets the properties that do not inherit. It then applies, in rising precedence, the
 * presentation attributes, the sheet's normal declarations, the style attribute's normal ones, the
 * sheet's important ones and the style attribute's important ones, so each later step overwrites
 * an earlier one. propOf turns property names into Prop values, and apply turns one value into
 * SvgStyle fields. applyDeclaration does the same for sheet declarations, caching their parsed
 * paint or number in the Declaration so a rule reaching many elements is parsed once. The
 * element's id, transform, style, filter, mask and condition attributes are noted for the caller
 * along the way.
 */
#include "host/formats/SvgStyle.h"

#include "host/formats/SvgNumbers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <strings.h>

namespace host::svg {

namespace {

// The properties we read; other attributes and declarations never take part in the cascade.
enum class Prop {
    // Other is zero. propOf(Declaration) stores these values in an int8_t where a negative number
    // means not yet looked up, so the enumerators must stay within int8_t's positive range.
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

// By length: most attributes (x, y, d, id, cx ...) have a length no property has; the rest
// take at most five comparisons. Names longer than any property's are not measured to the end.
Prop propOf(const char* name)
{
    // The scan stops one byte past this length. A longer name such as requiredExtensions therefore
    // measures 18 and lands in the default case.
    constexpr size_t kLongest = 17;  // stroke-dashoffset, stroke-miterlimit
    size_t length = 0;
    while (name[length] && length <= kLongest)
        ++length;
    // Matching is exact and case-sensitive. forEachDeclaration lowercases names before calling;
    // attribute names are passed as written.
    const std::string_view n(name, length);
    auto is = [&](std::string_view candidate) { return n == candidate; };
    switch (n.size()) {
    case 4: return is("fill") ? Prop::Fill : is("font") ? Prop::Font : is("mask") ? Prop::Mask : Prop::Other;
    case 5: return is("color") ? Prop::Color : Prop::Other;
    case 6:
        return is("stroke") ? Prop::Stroke : is("marker") ? Prop::Marker : is("filter") ? Prop::Filter : Prop::Other;
    case 7: return is("opacity") ? Prop::Opacity : is("display") ? Prop::Display : Prop::Other;
    case 9:
        return is("fill-rule") ? Prop::FillRule
            : is("font-size")  ? Prop::FontSize
            : is("clip-path")  ? Prop::ClipPath
            : is("direction")  ? Prop::Direction
                               : Prop::Other;
    case 10:
        return is("font-style") ? Prop::FontStyle
            : is("stop-color")  ? Prop::StopColor
            : is("visibility")  ? Prop::Visibility
            : is("marker-mid")  ? Prop::MarkerMid
            : is("marker-end")  ? Prop::MarkerEnd
                                : Prop::Other;
    case 11:
        return is("font-family") ? Prop::FontFamily
            : is("font-weight")  ? Prop::FontWeight
            : is("text-anchor")  ? Prop::TextAnchor
            : is("paint-order")  ? Prop::PaintOrder
                                 : Prop::Other;
    case 12:
        return is("fill-opacity") ? Prop::FillOpacity
            : is("stroke-width")  ? Prop::StrokeWidth
            : is("stop-opacity")  ? Prop::StopOpacity
            : is("marker-start")  ? Prop::MarkerStart
            : is("word-spacing")  ? Prop::WordSpacing
                                  : Prop::Other;
    case 14:
        return is("stroke-opacity") ? Prop::StrokeOpacity
            : is("stroke-linecap")  ? Prop::StrokeLinecap
            : is("baseline-shift")  ? Prop::BaselineShift
            : is("letter-spacing")  ? Prop::LetterSpacing
                                    : Prop::Other;
    case 15: return is("stroke-linejoin") ? Prop::StrokeLinejoin : Prop::Other;
    case 16: return is("stroke-dasharray") ? Prop::StrokeDasharray : Prop::Other;
    case 17:
        return is("stroke-dashoffset") ? Prop::StrokeDashoffset
            : is("stroke-miterlimit")  ? Prop::StrokeMiterlimit
                                       : Prop::Other;
    default: return Prop::Other;
    }
}

// Caches the Prop in the declaration's propertyId, which is negative until first asked. Each sheet
// declaration's name is therefore matched once, however many elements it reaches. The name goes
// through Latin-1 so the byte overload can do the matching.
Prop propOf(const Declaration& d)
{
    if (d.propertyId < 0)
        d.propertyId = int8_t(propOf(d.property.toLatin1().constData()));
    return Prop(d.propertyId);
}

bool isSpace(char c)
{
    // Space plus the bytes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Text without the spaces around it, as [begin, end).
void trim(const char*& begin, const char*& end)
{
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
}

// Whether a style attribute can be read in place: ASCII without comments (the rest, rare,
// goes through parseDeclarations). bang tells whether it has a '!' (may have !important).
bool plainStyle(const char* text, bool& bang)
{
    bang = false;
    for (const char* p = text; *p; ++p) {
        if (uchar(*p) >= 0x80 || (p[0] == '/' && p[1] == '*'))
            return false;
        bang = bang || *p == '!';
    }
    return true;
}

// Calls f(prop, value, length) for each declaration of a plain style attribute of a known
// property whose importance is important.
template <class F> void forEachDeclaration(const char* text, bool important, F&& f)
{
    // Each pass takes one part up to the next ';'. A part without ':' or with nothing before it is
    // skipped. Example: 'Fill: red !important; stroke:blue' yields Fill with value 'red' as
    // important, and Stroke with 'blue' as normal. A call with important false reports only the
    // stroke.
    for (const char* p = text; *p;) {
        const char* part = p;
        while (*p && *p != ';')
            ++p;
        const char* partEnd = p;
        if (*p)
            ++p;
        const char* colon = part;
        while (colon < partEnd && *colon != ':')
            ++colon;
        if (colon == partEnd || colon == part)
            continue;
        const char* name = part;
        const char* nameEnd = colon;
        trim(name, nameEnd);
        // Names are lowercased into a fixed buffer. Since 23 bytes is more than the longest
        // property name (17), a longer name can be dropped, as it cannot be a property.
        char lower[24];
        const size_t n = size_t(nameEnd - name);
        if (n == 0 || n >= sizeof lower)
            continue;
        for (size_t i = 0; i < n; ++i)
            lower[i] = char(name[i] >= 'A' && name[i] <= 'Z' ? name[i] + ('a' - 'A') : name[i]);
        lower[n] = 0;
        const Prop prop = propOf(lower);
        if (prop == Prop::Other)
            continue;
        const char* value = colon + 1;
        const char* valueEnd = partEnd;
        trim(value, valueEnd);
        bool isImportant = false;
        // Only the text after the last '!' is tested. If it is not the word important, the '!'
        // stays part of the value, so 'red!foo' is passed whole.
        const char* bang = valueEnd;
        while (bang > value && bang[-1] != '!')
            --bang;
        if (bang > value) {
            const char* word = bang;
            const char* wordEnd = valueEnd;
            trim(word, wordEnd);
            if (wordEnd - word == 9 && strncasecmp(word, "important", 9) == 0) {
                isImportant = true;
                valueEnd = bang - 1;
                trim(value, valueEnd);
            }
        }
        // Each declaration is reported only in the pass whose importance matches. The caller's two
        // passes therefore apply each one exactly once.
        if (isImportant == important)
            f(prop, value, size_t(valueEnd - value));
    }
}

// A fill or stroke; an invalid paint keeps what the element had.
void setPaint(SvgStyle& s, Prop prop, const SvgPaint& p, Origin origin)
{
    // Any prop other than Fill is taken as the stroke. The origin is stored with the paint, so a
    // paint that is set can be told apart by where it came from.
    if (p.kind == SvgPaint::Kind::Invalid)
        return;
    if (prop == Prop::Fill) {
        s.fill = p;
        s.fillOrigin = origin;
    } else {
        s.stroke = p;
        s.strokeOrigin = origin;
    }
}

// A font-weight: a number, a keyword, or one relative to the parent's.
std::optional<int> fontWeightOf(QStringView v, int parentWeight)
{
    if (v == u"normal")
        return 400;
    if (v == u"bold")
        return 700;
    // The relative weights step from the parent's. With bolder, 300 gives 400, 400 gives 700 and
    // 600 gives 900. With lighter, 400 gives 100, 600 gives 400 and 800 gives 700.
    if (v == u"bolder")
        return parentWeight < 350 ? 400 : parentWeight < 550 ? 700 : 900;
    if (v == u"lighter")
        return parentWeight < 550 ? 100 : parentWeight < 750 ? 400 : 700;
    // Only an integer from 1 to 1000 is taken. Text that toInt cannot read gives nullopt, and
    // callers then keep their weight.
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
    // k runs from 0 to 6 with medium at 3. So medium is 12, large is 14.4, xx-small is 12/1.728 ≈
    // 6.94 and xx-large is ≈ 20.74.
    constexpr double kMedium = 12.0;
    for (int k = 0; k < 7; ++k)
        if (v == QStringView(keywords[k]))
            return kMedium * std::pow(1.2, k - 3);
    // larger and smaller scale the parent's size by the same step of 1.2, so 10 becomes 12 or
    // about 8.33.
    if (v == u"larger")
        return parentSize * 1.2;
    if (v == u"smaller")
        return parentSize / 1.2;
    double size = 0;
    // Anything else goes to parseLength with the parent's size as both of its reference values. A
    // result of zero or below is refused.
    if (parseLength(v, size, parentSize, parentSize) && size > 0)
        return size;
    return std::nullopt;
}

// Whether a paint-order paints the stroke before the fill: the keywords given come first, the
// others follow in their usual order (fill, stroke, markers).
bool strokeBeforeFill(QStringView v)
{
    // Whichever of stroke or fill comes first decides. 'markers stroke' gives true and 'fill
    // markers' gives false.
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
    // Works on a copy so that an invalid value changes nothing. The shorthand resets style and
    // weight before its words are read, so 'large serif' on a bold element yields weight 400 and
    // size 14.4.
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
        // Reached when only spaces remain, meaning every word was a style, variant, weight or
        // stretch and no size came. s is then left as it was.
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
            // The first word that is none of those must be the size; any '/line-height' part is
            // dropped, and everything after the word is the family. Example: 'italic bold large
            // serif' gives italic, weight 700, size 14.4 and family 'serif'.
            const qsizetype slash = word.indexOf(QLatin1Char('/'));
            const std::optional<double> size = fontSizeOf(slash < 0 ? word : word.left(slash), parent.fontSize);
            const QStringView family = v.mid(end).trimmed();
            if (!size || family.isEmpty())
                return;
            font.fontSize = *size;
            font.fontFamily = family.toString();
            s = font;
            return;
        }
        i = end;
    }
}

// Sets the fields governed by one property from its value v, and 'inherit' copies the parent's
// field for most properties. Since s starts as a copy of the parent, a value that cannot be read
// mostly leaves the inherited or earlier-applied value in place. fill-opacity, stroke-opacity and
// stroke-width record their origin even when the value was unreadable; fill and stroke do not.
void apply(SvgStyle& s, const SvgStyle& parent, Prop prop, QStringView v, Origin origin)
{
    const bool inherit = v == u"inherit";
    switch (prop) {
    // Filter and mask are only flagged by computeStyle and set nothing here.
    case Prop::Other:
    case Prop::Filter:
    case Prop::Mask: break;
    case Prop::Fill: {
        setPaint(s, prop, inherit ? parent.fill : parsePaint(v), origin);
        break;
    }
    case Prop::FillOpacity: {
        // The current value is passed as parseOpacity's fallback, so an unreadable opacity keeps
        // what s had.
        s.fillOpacity = inherit ? parent.fillOpacity : parseOpacity(v, s.fillOpacity);
        s.fillOpacityOrigin = origin;
        break;
    }
    case Prop::FillRule: {
        // Any value but evenodd, nonzero included, selects the nonzero rule.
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
        // The width is read with 100 and the element's current font size as parseLength's
        // reference values. A negative width is ignored, but the origin is still recorded.
        double w = 0;
        if (inherit)
            s.strokeWidth = parent.strokeWidth;
        else if (parseLength(v, w, 100.0, s.fontSize) && w >= 0)
            s.strokeWidth = w;
        s.strokeWidthOrigin = origin;
        break;
    }
    case Prop::StrokeDasharray: {
        // none clears the dash list so lines are drawn solid; any other text is read as a list of
        // numbers.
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
        // An unknown keyword keeps the join s already has; the caps below follow the same rule.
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
        const double limit = inherit ? parent.miterLimit : v.toDouble(&ok);
        if (inherit || (ok && limit >= 1.0))
            s.miterLimit = limit;
        break;
    }
    case Prop::ClipPath: {
        // Only a url reference survives; any other value leaves no clip path. clipPath is reset
        // for each element in computeStyle, so it never carries over from the parent.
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
        // There is no inherit case here: the text goes straight to parseOpacity, and an unreadable
        // value gives 1, the same as the per-element reset.
        s.opacity = parseOpacity(v, 1.0);
        break;
    }
    case Prop::Display: {
        // Every value but none shows the element, inherit included.
        s.display = v != u"none";
        break;
    }
    case Prop::Visibility: {
        s.visible = inherit ? parent.visible : !(v == u"hidden" || v == u"collapse");
        break;
    }
    case Prop::StopColor: {
        // currentColor takes the color s holds at the moment this declaration is applied.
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
        s.fontFamily = inherit ? parent.fontFamily : v.toString();
        break;
    }
    case Prop::FontWeight: {
        // value_or keeps the current weight when the value cannot be read.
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
            s.fontFamily = parent.fontFamily;
            s.fontWeight = parent.fontWeight;
            s.italic = parent.italic;
        } else
            applyFont(s, parent, v);
        break;
    }
    case Prop::TextAnchor: {
        s.textAnchor = inherit ? parent.textAnchor : v.toString();
        break;
    }
    case Prop::Direction: {
        s.rightToLeft = inherit ? parent.rightToLeft : v == u"rtl" ? true : v == u"ltr" ? false : s.rightToLeft;
        break;
    }
    case Prop::BaselineShift: {
        s.baselineShift = inherit ? parent.baselineShift : v.toString();
        break;
    }
    case Prop::LetterSpacing:
    case Prop::WordSpacing: {
        // letter-spacing and word-spacing share this code through a reference to the field being
        // set. normal means no extra space, and lengths are read against the element's font size.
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
        // The marker shorthand from a sheet or style attribute sets start, mid and end together.
        // For example, 'marker: url(#m)' gives all three the id that parseUrlRef returns.
        if (all || prop == Prop::MarkerStart)
            s.markerStart = inherit ? parent.markerStart : id;
        if (all || prop == Prop::MarkerMid)
            s.markerMid = inherit ? parent.markerMid : id;
        if (all || prop == Prop::MarkerEnd)
            s.markerEnd = inherit ? parent.markerEnd : id;
        break;
    }
    }
}

// Reads a stroke width or an opacity of a declaration once, as apply reads it, when the value
// reads the same whatever the element's font size.
void readNumber(const Declaration& d, Prop prop)
{
    using N = Declaration::Number;
    // NaN as the fallback lets an unreadable opacity be told apart from every real value.
    constexpr double kUnread = std::numeric_limits<double>::quiet_NaN();
    // PerElement is assumed until shown otherwise. inherit, and a width that depends on the font,
    // go through apply for each element.
    d.numberRead = N::PerElement;
    if (d.value == QLatin1String("inherit"))
        return;
    if (prop == Prop::StrokeWidth) {
        // Reading with font sizes 1 and 2 shows whether the value depends on the font. '3' reads
        // as 3 both times and is cached as Valid, while a value whose two readings differ stays
        // PerElement. A negative width, or one both readings reject, is cached as Invalid.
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
        // The paint is parsed on first use and kept, invalid ones too; setPaint then ignores
        // those. inherit is never parsed, so it falls through to apply, which copies the parent's
        // paint.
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
        // A cached Invalid mirrors apply. Stroke width and the fill and stroke opacities keep
        // their value but record the origin, while opacity and stop-opacity fall back to 1.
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
            // The only property left here is StopOpacity.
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
    // The loop includes the word's terminating zero, so 'styles' does not match 'style'. A shorter
    // name differs at its own zero, where the comparison stops, so no byte past its end is read.
    for (size_t i = 0; i < N; ++i)
        if (name[i] != word[i])
            return false;
    return true;
}

// Notes an attribute that is no property in seen.
void note(ElementAttributes& seen, const char* name, const char* value, bool& styleSeen)
{
    // Only the first id, transform and style are kept. style uses styleSeen rather than its value,
    // because the first style attribute may be empty. Any systemLanguage, requiredFeatures or
    // requiredExtensions attribute sets conditions.
    switch (name[0]) {
    case 'i':
        if (name[1] == 'd' && !name[2] && !*seen.id)
            seen.id = value;
        break;
    case 't':
        if (!*seen.transform && same(name, "transform"))
            seen.transform = value;
        break;
    case 's':
        if (!styleSeen && same(name, "style")) {
            seen.style = value;
            styleSeen = true;
        } else
            seen.conditions = seen.conditions || same(name, "systemLanguage");
        break;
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

// The stop colour every element starts from before its own declarations.
const QColor kBlack = QColor(Qt::black);

}  // namespace

SvgStyle computeStyle(const SvgStyle& parent, pugi::xml_node el, const StyleSheet& sheet,
                      std::vector<const Declaration*>& scratch, ElementAttributes* seen)
{
    // Starts from the parent's style. The fields reset next do not inherit, so each element begins
    // them afresh: opacity 1, no baseline shift or clip path, displayed, and a black stop colour
    // with opacity 1.
    SvgStyle s = parent;
    s.opacity = 1.0;
    s.baselineShift.clear();
    s.clipPath.clear();
    s.display = true;
    s.stopColor = kBlack;
    s.stopOpacity = 1.0;
    // Origins start as Inherited. The apply functions overwrite them when this element sets fill,
    // stroke, their opacities or the stroke width.
    s.fillOrigin = s.fillOpacityOrigin = s.strokeOrigin = s.strokeOpacityOrigin = s.strokeWidthOrigin =
        Origin::Inherited;

    ElementAttributes local;
    // seen is cleared even when the caller passes one, so it describes only this element.
    ElementAttributes& at = seen ? *seen : local;
    at = ElementAttributes();
    const char* style = "";
    // The first id and class attributes, which the sheet's rules are found by.
    const char* id = nullptr;
    const char* classes = nullptr;
    bool styleSeen = false;
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const char* value = a.value();
        // Presentation attributes are applied as they are met, before any sheet or style
        // declaration, which then override them. filter and mask attributes are only flagged.
        if (const Prop p = propOf(name); p == Prop::Filter || p == Prop::Mask) {
            (p == Prop::Filter ? at.filter : at.mask) = true;
        } else if (p != Prop::Other) {
            // Trimmed as bytes; a value with other than ASCII at an end may have other spaces.
            const char* begin = value;
            const char* end = value + std::strlen(value);
            trim(begin, end);
            const Utf16Text text(begin, size_t(end - begin));
            // QStringView::trimmed also removes non-ASCII white space that the byte trim cannot
            // see. It is only needed when a byte at either end is not ASCII.
            const bool asciiEnds = begin == end || (uchar(*begin) < 0x80 && uchar(end[-1]) < 0x80);
            apply(s, parent, p, asciiEnds ? text.view() : text.view().trimmed(), Origin::Attribute);
        } else {
            // The style attribute and the first id and class are not applied here; they are kept
            // for the later steps.
            if (!*style && name[0] == 's' && same(name, "style"))
                style = value;
            if (name[0] == 'i' && name[1] == 'd' && !name[2]) {
                if (!id)
                    id = value;
            } else if (!classes && name[0] == 'c' && same(name, "class"))
                classes = value;
            note(at, name, value, styleSeen);
        }
    }

    // The sheet fills scratch with the declarations that match this element, using the id and
    // class gathered above. The vector comes from the caller so its storage can serve many
    // elements. Normal sheet declarations go first, so the style attribute's normal ones override
    // them.
    sheet.match(el, id ? id : "", classes ? classes : "", scratch);
    for (const Declaration* d : scratch)
        if (!d->important)
            applyDeclaration(s, parent, *d, Origin::Sheet);
    bool bang = false;
    const bool plain = plainStyle(style, bang);
    // Applies one declaration read in place from the style attribute. filter and mask are only
    // flagged, as they are for attributes.
    auto applyOwn = [&](Prop p, const char* value, size_t length) {
        if (p == Prop::Filter || p == Prop::Mask)
            (p == Prop::Filter ? at.filter : at.mask) = true;
        else
            apply(s, parent, p, Utf16Text(value, length).view(), Origin::StyleAttribute);
    };
    // own keeps the parsed declarations of a style attribute that is not plain, so its important
    // ones can be applied after the sheet's.
    std::vector<Declaration> own;
    if (plain)
        forEachDeclaration(style, false, applyOwn);
    else {
        // The filter and mask readers split the text their own way: any mention may be theirs.
        at.filter = at.filter || std::strstr(style, "filter");
        at.mask = at.mask || std::strstr(style, "mask");
        own = parseDeclarations(QString::fromUtf8(style));
        for (const Declaration& d : own)
            if (!d.important)
                apply(s, parent, propOf(d), d.value, Origin::StyleAttribute);
    }
    // Important sheet declarations override the style attribute's normal ones. The style
    // attribute's important ones come last and override everything.
    for (const Declaration* d : scratch)
        if (d->important)
            applyDeclaration(s, parent, *d, Origin::SheetImportant);
    // The second in-place pass runs only when a '!' was seen, since without one nothing can be
    // important.
    if (plain && bang)
        forEachDeclaration(style, true, applyOwn);
    else if (!plain)
        for (const Declaration& d : own)
            if (d.important)
                apply(s, parent, propOf(d), d.value, Origin::StyleAttribute);
    return s;
}

}  // namespace host::svg
