/*
 * Reads SVG filter elements into the FilterEffect an object is drawn through, and gives the ids
 * that an element's filter and mask properties name. readFilter finds the filter by id and works
 * out its region in document points. It then reads each child element through readPrimitive,
 * mapping lengths and offsets through the object's transform. A child that is not read turns the
 * whole filter into null, and the object is then drawn unfiltered.
 */
#include "host/formats/SvgFilters.h"

#include "host/formats/SvgNumbers.h"
#include "host/formats/SvgPaint.h"
#include "host/formats/SvgStyleSheet.h"

#include <cmath>
#include <cstring>

namespace host::svg {

namespace {

// A presentation property given as an attribute or in the style attribute (the latter wins).
QString propertyOf(pugi::xml_node el, const char* name)
{
    // The attribute value is the fallback. A matching declaration in the style attribute replaces
    // it, and of several such declarations the last one wins.
    QString value = QString::fromUtf8(el.attribute(name).value()).trimmed();
    const QString style = QString::fromUtf8(el.attribute("style").value());
    if (style.isEmpty())
        return value;
    const QLatin1String key(name);
    for (const QString& declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon > 0 && declaration.left(colon).trimmed() == key)
            value = declaration.mid(colon + 1).trimmed();
    }
    return value;
}

// A fraction of the box ("0.1" or "10%"), or the fallback.
double fraction(pugi::xml_node el, const char* name, double fallback)
{
    const QString v = QString::fromUtf8(el.attribute(name).value()).trimmed();
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    // Example: "10%" gives 0.1 and "0.1" gives 0.1. Text that does not parse, or parses to a
    // non-finite value, gives the fallback.
    const double f = v.endsWith(QLatin1Char('%')) ? v.chopped(1).toDouble(&ok) / 100.0 : v.toDouble(&ok);
    return ok && std::isfinite(f) ? f : fallback;
}

QString inputOf(pugi::xml_node el, const char* name)
{
    return QString::fromUtf8(el.attribute(name).value()).trimmed();
}

bool readPrimitive(pugi::xml_node el, const QTransform& ctm, FilterPrimitive& p)
{
    using P = FilterPrimitive;
    const char* name = localName(el);
    p.in = inputOf(el, "in");
    p.in2 = inputOf(el, "in2");
    p.result = inputOf(el, "result");
    // Each value is the length of one axis's unit vector after mapping, so blur deviations scale
    // with the object's transform but not with its rotation.
    const double scaleX = std::hypot(ctm.m11(), ctm.m12()), scaleY = std::hypot(ctm.m21(), ctm.m22());
    if (!std::strcmp(name, "feGaussianBlur")) {
        p.kind = P::Kind::GaussianBlur;
        const std::vector<double> d = parseNumberList(QString::fromUtf8(el.attribute("stdDeviation").value()));
        // A single stdDeviation value is used for both axes; a missing one gives no blur, and
        // negative values are clamped to zero.
        const double x = d.empty() ? 0.0 : d[0], y = d.size() > 1 ? d[1] : x;
        p.deviationX = std::max(0.0, x) * scaleX;
        p.deviationY = std::max(0.0, y) * scaleY;
        return true;
    }
    if (!std::strcmp(name, "feOffset")) {
        p.kind = P::Kind::Offset;
        // Both the offset and the origin are mapped and then subtracted, so translation cancels
        // while scale and rotation still apply.
        const QPointF d =
            ctm.map(QPointF(lengthOr(el.attribute("dx").value(), 0), lengthOr(el.attribute("dy").value(), 0)))
            - ctm.map(QPointF(0, 0));
        p.dx = d.x();
        p.dy = d.y();
        return true;
    }
    if (!std::strcmp(name, "feFlood")) {
        p.kind = P::Kind::Flood;
        const QString c = propertyOf(el, "flood-color");
        // A missing or unparsable flood-color gives black. The alpha is then multiplied by
        // flood-opacity, which defaults to 1.
        p.flood = c.isEmpty() ? QColor(Qt::black) : parseColor(c);
        if (!p.flood.isValid())
            p.flood = Qt::black;
        p.flood.setAlphaF(float(p.flood.alphaF() * parseOpacity(propertyOf(el, "flood-opacity"), 1.0)));
        return true;
    }
    if (!std::strcmp(name, "feComposite")) {
        p.kind = P::Kind::Composite;
        const std::string_view op = el.attribute("operator").value();
        // An unknown or missing operator falls back to Over.
        p.op = op == "in"        ? P::Operator::In
            : op == "out"        ? P::Operator::Out
            : op == "atop"       ? P::Operator::Atop
            : op == "xor"        ? P::Operator::Xor
            : op == "arithmetic" ? P::Operator::Arithmetic
                                 : P::Operator::Over;
        // Missing k values read as 0, which pugixml returns for an absent attribute.
        p.k1 = el.attribute("k1").as_double();
        p.k2 = el.attribute("k2").as_double();
        p.k3 = el.attribute("k3").as_double();
        p.k4 = el.attribute("k4").as_double();
        return true;
    }
    if (!std::strcmp(name, "feMerge")) {
        p.kind = P::Kind::Merge;
        for (pugi::xml_node n = el.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && !std::strcmp(localName(n), "feMergeNode"))
                p.merged.push_back(inputOf(n, "in"));
        return true;
    }
    if (!std::strcmp(name, "feBlend")) {
        p.kind = P::Kind::Blend;
        const std::string_view mode = el.attribute("mode").value();
        // An unknown or missing mode falls back to Normal.
        p.mode = mode == "multiply" ? P::BlendMode::Multiply
            : mode == "screen"      ? P::BlendMode::Screen
            : mode == "darken"      ? P::BlendMode::Darken
            : mode == "lighten"     ? P::BlendMode::Lighten
                                    : P::BlendMode::Normal;
        return true;
    }
    if (!std::strcmp(name, "feColorMatrix")) {
        p.kind = P::Kind::ColorMatrix;
        const std::string_view type = el.attribute("type").value();
        p.values = parseNumberList(QString::fromUtf8(el.attribute("values").value()));
        // A value count that does not fit the type is replaced: saturate gets 1, hueRotate gets 0,
        // and a plain matrix gets the 4×5 identity.
        if (type == "saturate") {
            p.matrix = P::Matrix::Saturate;
            if (p.values.size() != 1)
                p.values = {1.0};
        } else if (type == "hueRotate") {
            p.matrix = P::Matrix::HueRotate;
            if (p.values.size() != 1)
                p.values = {0.0};
        } else if (type == "luminanceToAlpha") {
            p.matrix = P::Matrix::LuminanceToAlpha;
        } else {
            p.matrix = P::Matrix::Values;
            if (p.values.size() != 20)  // the identity
                p.values = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
        }
        return true;
    }
    return false;
}

}  // namespace

QString filterReference(pugi::xml_node element)
{
    const QString value = propertyOf(element, "filter");
    // An empty value or "none" means no filter; any other value goes to parseUrlRef.
    if (value.isEmpty() || value == QLatin1String("none"))
        return {};
    return parseUrlRef(value);
}

QString maskReference(pugi::xml_node element)
{
    const QString value = propertyOf(element, "mask");
    if (value.isEmpty() || value == QLatin1String("none"))
        return {};
    return parseUrlRef(value);
}

std::shared_ptr<const FilterEffect> readFilter(const IdIndex& ids, const QString& id, const QRectF& box,
                                               const QTransform& ctm)
{
    const pugi::xml_node el = ids.find(id);
    // A missing id, or an id that names an element other than filter, gives null.
    if (!el || std::strcmp(localName(el), "filter") != 0)
        return nullptr;
    auto effect = std::make_shared<FilterEffect>();
    if (!std::strcmp(el.attribute("filterUnits").value(), "userSpaceOnUse")) {
        // Each missing coordinate falls back to the default region in user units, taken from the
        // size of box.
        const QRectF user(lengthOr(el.attribute("x").value(), -0.1 * box.width()),
                          lengthOr(el.attribute("y").value(), -0.1 * box.height()),
                          lengthOr(el.attribute("width").value(), 1.2 * box.width()),
                          lengthOr(el.attribute("height").value(), 1.2 * box.height()));
        effect->region = ctm.mapRect(user);
    } else {
        // With object-box units the region is a fraction of box. Example: a 100×50 box at the
        // origin with no attributes gives (-10, -5, 120, 60).
        effect->region =
            QRectF(box.x() + fraction(el, "x", -0.1) * box.width(), box.y() + fraction(el, "y", -0.1) * box.height(),
                   fraction(el, "width", 1.2) * box.width(), fraction(el, "height", 1.2) * box.height());
    }
    // An empty or negative region, or one that is NaN, gives null.
    if (!(effect->region.width() > 0 && effect->region.height() > 0))
        return nullptr;
    if (propertyOf(el, "color-interpolation-filters") == QLatin1String("sRGB"))
        effect->space = FilterEffect::ColorSpace::Srgb;
    for (pugi::xml_node n = el.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        FilterPrimitive p;
        if (!readPrimitive(n, ctm, p))
            return nullptr;  // a primitive not read here: the object is drawn unfiltered
        effect->primitives.push_back(std::move(p));
    }
    // A filter with no element children gives null, as if it were absent.
    if (effect->primitives.empty())
        return nullptr;
    return effect;
}

}  // namespace host::svg
