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
    TextAnchor
};

struct PropName {
    std::string_view name;
    Prop prop;
};
constexpr PropName kProps[] = {{"fill", Prop::Fill},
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
                               {"text-anchor", Prop::TextAnchor}};

Prop propOf(const char* name)
{
    // Most attributes (x, y, width, d, id, class ...) start with a letter no property has.
    switch (name[0]) {
    case 'f':
    case 's':
    case 'c':
    case 'o':
    case 'd':
    case 'v':
    case 't': break;
    default: return Prop::Other;
    }
    const std::string_view n(name);
    for (const PropName& p : kProps)
        if (p.name.size() == n.size() && p.name[0] == n[0] && p.name == n)
            return p.prop;
    return Prop::Other;
}

Prop propOf(const Declaration& d)
{
    if (d.propertyId < 0) {
        Prop prop = Prop::Other;
        for (const PropName& p : kProps)
            if (d.property == QLatin1String(p.name.data(), qsizetype(p.name.size())))
                prop = p.prop;
        d.propertyId = int8_t(prop);
    }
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

void apply(SvgStyle& s, const SvgStyle& parent, Prop prop, QStringView v, Origin origin)
{
    const bool inherit = v == u"inherit";
    switch (prop) {
    case Prop::Other: break;
    case Prop::Fill: {
        SvgPaint p = inherit ? parent.fill : parsePaint(v);
        if (p.kind != SvgPaint::Kind::Invalid) {
            s.fill = p;
            s.fillOrigin = origin;
        }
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
        SvgPaint p = inherit ? parent.stroke : parsePaint(v);
        if (p.kind != SvgPaint::Kind::Invalid) {
            s.stroke = p;
            s.strokeOrigin = origin;
        }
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
        const QColor c = v == u"currentColor" ? s.color : parseColor(v);
        if (c.isValid())
            s.stopColor = c;
        break;
    }
    case Prop::StopOpacity: {
        s.stopOpacity = parseOpacity(v, 1.0);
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
    }
}

}  // namespace

SvgStyle computeStyle(const SvgStyle& parent, pugi::xml_node el, const StyleSheet& sheet,
                      std::vector<const Declaration*>& scratch)
{
    SvgStyle s = parent;
    s.opacity = 1.0;
    s.clipPath.clear();
    s.display = true;
    s.stopColor = Qt::black;
    s.stopOpacity = 1.0;
    s.fillOrigin = s.fillOpacityOrigin = s.strokeOrigin = s.strokeOpacityOrigin = s.strokeWidthOrigin =
        Origin::Inherited;

    // font-size and color first: other values depend on them.
    const char* style = "";
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (const Prop p = propOf(name); p != Prop::Other)
            apply(s, parent, p, Utf16Text(a.value()).view().trimmed(), Origin::Attribute);
        else if (!*style && name[0] == 's' && !std::strcmp(name, "style"))
            style = a.value();
    }

    sheet.match(el, scratch);
    for (const Declaration* d : scratch)
        if (!d->important)
            apply(s, parent, propOf(*d), d->value, Origin::Sheet);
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
            apply(s, parent, propOf(*d), d->value, Origin::SheetImportant);
    if (plain)
        forEachDeclaration(style, true, applyOwn);
    else
        for (const Declaration& d : own)
            if (d.important)
                apply(s, parent, propOf(d), d.value, Origin::StyleAttribute);
    return s;
}

}  // namespace host::svg
