#include "host/formats/SvgStyle.h"

#include "host/formats/SvgNumbers.h"

#include <cstring>

namespace host::svg {

namespace {

// Presentation attributes we read; other attributes never take part in the cascade.
constexpr const char* kPresentation[] = {
    "fill", "fill-opacity", "fill-rule", "stroke", "stroke-opacity", "stroke-width", "stroke-dasharray",
    "color", "opacity", "display", "visibility", "stop-color", "stop-opacity", "font-size", "font-family",
    "font-weight", "font-style", "text-anchor"};

bool isPresentation(const char* name)
{
    for (const char* p : kPresentation)
        if (std::strcmp(p, name) == 0)
            return true;
    return false;
}

void apply(SvgStyle& s, const SvgStyle& parent, const QString& prop, const QString& value, Origin origin)
{
    const QStringView v(value);
    const bool inherit = v == u"inherit";
    if (prop == QLatin1String("fill")) {
        SvgPaint p = inherit ? parent.fill : parsePaint(v);
        if (p.kind != SvgPaint::Kind::Invalid) {
            s.fill = p;
            s.fillOrigin = origin;
        }
    } else if (prop == QLatin1String("fill-opacity")) {
        s.fillOpacity = inherit ? parent.fillOpacity : parseOpacity(v, s.fillOpacity);
        s.fillOpacityOrigin = origin;
    } else if (prop == QLatin1String("fill-rule")) {
        s.evenOdd = inherit ? parent.evenOdd : v == u"evenodd";
    } else if (prop == QLatin1String("stroke")) {
        SvgPaint p = inherit ? parent.stroke : parsePaint(v);
        if (p.kind != SvgPaint::Kind::Invalid) {
            s.stroke = p;
            s.strokeOrigin = origin;
        }
    } else if (prop == QLatin1String("stroke-opacity")) {
        s.strokeOpacity = inherit ? parent.strokeOpacity : parseOpacity(v, s.strokeOpacity);
        s.strokeOpacityOrigin = origin;
    } else if (prop == QLatin1String("stroke-width")) {
        double w = 0;
        if (inherit)
            s.strokeWidth = parent.strokeWidth;
        else if (parseLength(v, w, 100.0, s.fontSize) && w >= 0)
            s.strokeWidth = w;
        s.strokeWidthOrigin = origin;
    } else if (prop == QLatin1String("stroke-dasharray")) {
        if (inherit)
            s.dashes = parent.dashes;
        else if (v == u"none")
            s.dashes.clear();
        else
            s.dashes = parseNumberList(v);
    } else if (prop == QLatin1String("color")) {
        const QColor c = inherit ? parent.color : parseColor(v);
        if (c.isValid())
            s.color = c;
    } else if (prop == QLatin1String("opacity")) {
        s.opacity = parseOpacity(v, 1.0);
    } else if (prop == QLatin1String("display")) {
        s.display = v != u"none";
    } else if (prop == QLatin1String("visibility")) {
        s.visible = inherit ? parent.visible : !(v == u"hidden" || v == u"collapse");
    } else if (prop == QLatin1String("stop-color")) {
        const QColor c = v == u"currentColor" ? s.color : parseColor(v);
        if (c.isValid())
            s.stopColor = c;
    } else if (prop == QLatin1String("stop-opacity")) {
        s.stopOpacity = parseOpacity(v, 1.0);
    } else if (prop == QLatin1String("font-size")) {
        double size = 0;
        if (parseLength(v, size, parent.fontSize, parent.fontSize) && size > 0)
            s.fontSize = size;
    } else if (prop == QLatin1String("font-family")) {
        s.fontFamily = value;
    } else if (prop == QLatin1String("font-weight")) {
        s.bold = v == u"bold" || v == u"bolder" || v.toInt() >= 600;
    } else if (prop == QLatin1String("font-style")) {
        s.italic = v == u"italic" || v == u"oblique";
    } else if (prop == QLatin1String("text-anchor")) {
        s.textAnchor = value;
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
        if (isPresentation(a.name()))
            apply(s, parent, QString::fromUtf8(a.name()), QString::fromUtf8(a.value()).trimmed(), Origin::Attribute);

    sheet.match(el, scratch);
    for (const Declaration* d : scratch)
        if (!d->important)
            apply(s, parent, d->property, d->value, Origin::Sheet);
    std::vector<Declaration> own;
    if (const char* style = el.attribute("style").value(); *style) {
        own = parseDeclarations(QString::fromUtf8(style));
        for (const Declaration& d : own)
            if (!d.important)
                apply(s, parent, d.property, d.value, Origin::StyleAttribute);
    }
    for (const Declaration* d : scratch)
        if (d->important)
            apply(s, parent, d->property, d->value, Origin::SheetImportant);
    for (const Declaration& d : own)
        if (d.important)
            apply(s, parent, d.property, d.value, Origin::StyleAttribute);
    return s;
}

}  // namespace host::svg
