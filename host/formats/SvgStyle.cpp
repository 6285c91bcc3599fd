#include "host/formats/SvgStyle.h"

#include "host/formats/SvgNumbers.h"

#include <cstring>
#include <string_view>
#include <strings.h>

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
    TextAnchor,
    Marker,
    MarkerStart,
    MarkerMid,
    MarkerEnd
};

// By length first: most attributes (x, y, d, id, cx ...) have a length no property has; the
// rest take at most three comparisons.
Prop propOf(const char* name)
{
    const std::string_view n(name);
    auto is = [&](std::string_view candidate) { return n == candidate; };
    switch (n.size()) {
    case 4: return is("fill") ? Prop::Fill : Prop::Other;
    case 5: return is("color") ? Prop::Color : Prop::Other;
    case 6: return is("stroke") ? Prop::Stroke : is("marker") ? Prop::Marker : Prop::Other;
    case 7: return is("opacity") ? Prop::Opacity : is("display") ? Prop::Display : Prop::Other;
    case 9:
        return is("fill-rule") ? Prop::FillRule
            : is("font-size")  ? Prop::FontSize
            : is("clip-path")  ? Prop::ClipPath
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
                                 : Prop::Other;
    case 12:
        return is("fill-opacity") ? Prop::FillOpacity
            : is("stroke-width")  ? Prop::StrokeWidth
            : is("stop-opacity")  ? Prop::StopOpacity
            : is("marker-start")  ? Prop::MarkerStart
                                  : Prop::Other;
    case 14:
        return is("stroke-opacity") ? Prop::StrokeOpacity : is("stroke-linecap") ? Prop::StrokeLinecap : Prop::Other;
    case 15: return is("stroke-linejoin") ? Prop::StrokeLinejoin : Prop::Other;
    case 16: return is("stroke-dasharray") ? Prop::StrokeDasharray : Prop::Other;
    case 17:
        return is("stroke-dashoffset") ? Prop::StrokeDashoffset
            : is("stroke-miterlimit")  ? Prop::StrokeMiterlimit
                                       : Prop::Other;
    default: return Prop::Other;
    }
}

Prop propOf(const Declaration& d)
{
    if (d.propertyId < 0)
        d.propertyId = int8_t(propOf(d.property.toLatin1().constData()));
    return Prop(d.propertyId);
}

bool isSpace(char c)
{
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
// goes through parseDeclarations).
bool plainStyle(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (uchar(*p) >= 0x80 || (p[0] == '/' && p[1] == '*'))
            return false;
    return true;
}

// Calls f(prop, value, length) for each declaration of a plain style attribute of a known
// property whose importance is important.
template <class F> void forEachDeclaration(const char* text, bool important, F&& f)
{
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
        if (isImportant == important)
            f(prop, value, size_t(valueEnd - value));
    }
}

// A fill or stroke; an invalid paint keeps what the element had.
void setPaint(SvgStyle& s, Prop prop, const SvgPaint& p, Origin origin)
{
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

void apply(SvgStyle& s, const SvgStyle& parent, Prop prop, QStringView v, Origin origin)
{
    const bool inherit = v == u"inherit";
    switch (prop) {
    case Prop::Other: break;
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
        const double limit = inherit ? parent.miterLimit : v.toDouble(&ok);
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
        double size = 0;
        if (parseLength(v, size, parent.fontSize, parent.fontSize) && size > 0)
            s.fontSize = size;
        break;
    }
    case Prop::FontFamily: {
        s.fontFamily = v.toString();
        break;
    }
    case Prop::FontWeight: {
        s.bold = v == u"bold" || v == u"bolder" || v.toInt() >= 600;
        break;
    }
    case Prop::FontStyle: {
        s.italic = v == u"italic" || v == u"oblique";
        break;
    }
    case Prop::TextAnchor: {
        s.textAnchor = v.toString();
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

// A declaration of a sheet: its paint is read once for all the elements it applies to.
void applyDeclaration(SvgStyle& s, const SvgStyle& parent, const Declaration& d, Origin origin)
{
    const Prop prop = propOf(d);
    if ((prop == Prop::Fill || prop == Prop::Stroke) && d.value != u"inherit") {
        if (!d.paint)
            d.paint = parsePaint(d.value);
        setPaint(s, prop, *d.paint, origin);
        return;
    }
    apply(s, parent, prop, d.value, origin);
}

// Notes an attribute that is no property in seen.
void note(ElementAttributes& seen, const char* name, const char* value, bool& styleSeen)
{
    switch (name[0]) {
    case 'i':
        if (name[1] == 'd' && !name[2] && !*seen.id)
            seen.id = value;
        break;
    case 't':
        if (!*seen.transform && !std::strcmp(name, "transform"))
            seen.transform = value;
        break;
    case 's':
        if (!styleSeen && !std::strcmp(name, "style")) {
            seen.style = value;
            styleSeen = true;
        }
        break;
    case 'f': seen.filter = seen.filter || !std::strcmp(name, "filter"); break;
    case 'm':
        if (!std::strncmp(name, "mask", 4))
            seen.mask = seen.mask || !name[4];
        else if (!std::strncmp(name, "marker", 6))
            seen.marker = seen.marker || !name[6] || !std::strcmp(name + 6, "-start") || !std::strcmp(name + 6, "-mid")
                || !std::strcmp(name + 6, "-end");
        break;
    default: break;
    }
}

const QColor kBlack = QColor(Qt::black);

}  // namespace

SvgStyle computeStyle(const SvgStyle& parent, pugi::xml_node el, const StyleSheet& sheet,
                      std::vector<const Declaration*>& scratch, ElementAttributes* seen)
{
    SvgStyle s = parent;
    s.opacity = 1.0;
    s.clipPath.clear();
    s.display = true;
    s.stopColor = kBlack;
    s.stopOpacity = 1.0;
    s.fillOrigin = s.fillOpacityOrigin = s.strokeOrigin = s.strokeOpacityOrigin = s.strokeWidthOrigin =
        Origin::Inherited;

    // font-size and color first: other values depend on them.
    const char* style = "";
    if (seen)
        *seen = ElementAttributes();
    bool styleSeen = false;
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (const Prop p = propOf(name); p != Prop::Other)
            apply(s, parent, p, Utf16Text(a.value()).view().trimmed(), Origin::Attribute);
        else {
            if (!*style && name[0] == 's' && !std::strcmp(name, "style"))
                style = a.value();
            if (seen)
                note(*seen, name, a.value(), styleSeen);
        }
    }

    sheet.match(el, scratch);
    for (const Declaration* d : scratch)
        if (!d->important)
            applyDeclaration(s, parent, *d, Origin::Sheet);
    const bool plain = plainStyle(style);
    auto applyOwn = [&](Prop p, const char* value, size_t length) {
        apply(s, parent, p, Utf16Text(value, length).view(), Origin::StyleAttribute);
    };
    std::vector<Declaration> own;
    if (plain)
        forEachDeclaration(style, false, applyOwn);
    else {
        own = parseDeclarations(QString::fromUtf8(style));
        for (const Declaration& d : own)
            if (!d.important)
                apply(s, parent, propOf(d), d.value, Origin::StyleAttribute);
    }
    for (const Declaration* d : scratch)
        if (d->important)
            applyDeclaration(s, parent, *d, Origin::SheetImportant);
    if (plain)
        forEachDeclaration(style, true, applyOwn);
    else
        for (const Declaration& d : own)
            if (d.important)
                apply(s, parent, propOf(d), d.value, Origin::StyleAttribute);
    return s;
}

}  // namespace host::svg
