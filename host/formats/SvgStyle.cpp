#include "host/formats/SvgStyle.h"

#include "host/formats/SvgNumbers.h"

#include <cstring>

namespace host::svg {

namespace {

// The properties we read; other attributes and declarations never take part in the cascade.
enum class Prop {
    Other, Fill, FillOpacity, FillRule, Stroke, StrokeOpacity, StrokeWidth, StrokeDasharray, Color, Opacity, Display,
    Visibility, StopColor, StopOpacity, FontSize, FontFamily, FontWeight, FontStyle, TextAnchor
};

struct PropName {
    const char* name;
    Prop prop;
};
constexpr PropName kProps[] = {
    {"fill", Prop::Fill}, {"fill-opacity", Prop::FillOpacity}, {"fill-rule", Prop::FillRule}, {"stroke", Prop::Stroke},
    {"stroke-opacity", Prop::StrokeOpacity}, {"stroke-width", Prop::StrokeWidth}, {"stroke-dasharray", Prop::StrokeDasharray},
    {"color", Prop::Color}, {"opacity", Prop::Opacity}, {"display", Prop::Display}, {"visibility", Prop::Visibility},
    {"stop-color", Prop::StopColor}, {"stop-opacity", Prop::StopOpacity}, {"font-size", Prop::FontSize},
    {"font-family", Prop::FontFamily}, {"font-weight", Prop::FontWeight}, {"font-style", Prop::FontStyle},
    {"text-anchor", Prop::TextAnchor}};

Prop propOf(const char* name)
{
    // Most attributes (x, y, width, d, id, class ...) start with a letter no property has.
    switch (name[0]) {
    case 'f': case 's': case 'c': case 'o': case 'd': case 'v': case 't': break;
    default: return Prop::Other;
    }
    for (const PropName& p : kProps)
        if (std::strcmp(p.name, name) == 0)
            return p.prop;
    return Prop::Other;
}

Prop propOf(const QString& name)
{
    for (const PropName& p : kProps)
        if (name == QLatin1String(p.name))
            return p.prop;
    return Prop::Other;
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
    s.display = true;
    s.stopColor = Qt::black;
    s.stopOpacity = 1.0;
    s.fillOrigin = s.fillOpacityOrigin = s.strokeOrigin = s.strokeOpacityOrigin = s.strokeWidthOrigin = Origin::Inherited;

    // font-size and color first: other values depend on them.
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute())
        if (const Prop p = propOf(a.name()); p != Prop::Other)
            apply(s, parent, p, Utf16Text(a.value()).view().trimmed(), Origin::Attribute);

    sheet.match(el, scratch);
    for (const Declaration* d : scratch)
        if (!d->important)
            apply(s, parent, propOf(d->property), d->value, Origin::Sheet);
    std::vector<Declaration> own;
    if (const char* style = el.attribute("style").value(); *style) {
        own = parseDeclarations(QString::fromUtf8(style));
        for (const Declaration& d : own)
            if (!d.important)
                apply(s, parent, propOf(d.property), d.value, Origin::StyleAttribute);
    }
    for (const Declaration* d : scratch)
        if (d->important)
            apply(s, parent, propOf(d->property), d->value, Origin::SheetImportant);
    for (const Declaration& d : own)
        if (d.important)
            apply(s, parent, propOf(d.property), d.value, Origin::StyleAttribute);
    return s;
}

}  // namespace host::svg
