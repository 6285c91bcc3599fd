/*
 * Reads an SVG filter primitive element into a FilterPrimitive: its input and result names, its
 * kind from the element's local name, and the numbers, colours and child elements that kind uses.
 * readPrimitiveAttributes() dispatches on the name to one reader per kind. Each reader applies the
 * defaults for attributes left out and puts neutral values in place of unusable ones. It returns
 * false only where the values cannot make a usable primitive. Colour properties come from
 * attributes or the style attribute through propertyOf(), and currentColor is resolved up the
 * ancestors.
 */
#include "host/formats/svg/SvgFilterPrimitives.h"

#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgStyleSheet.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace host::svg {

namespace {

using P = FilterPrimitive;

// An input name is trimmed of surrounding whitespace.
QString inputOf(xml::xml_node el, const char* name)
{
    return QString::fromUtf8(el.attribute(name).value()).trimmed();
}

std::vector<double> numbersOf(xml::xml_node el, const char* name)
{
    return parseNumberList(QString::fromUtf8(el.attribute(name).value()));
}

double numberOf(xml::xml_node el, const char* name, double fallback)
{
    // Only a single finite number is kept. Example: '2' gives 2, while '2 3' gives the fallback
    // because two numbers were read.
    const std::vector<double> v = numbersOf(el, name);
    return v.size() == 1 && std::isfinite(v[0]) ? v[0] : fallback;
}

// A number and an optional second one (the first again when it is left out); false when
// the attribute is given but is no such pair.
bool numberPair(xml::xml_node el, const char* name, double& x, double& y)
{
    // An absent attribute leaves x and y as the caller set them. Example: '2' gives x = y = 2, '2
    // 5' gives x = 2 and y = 5, and three numbers refuse the pair.
    if (!el.attribute(name))
        return true;
    const std::vector<double> v = numbersOf(el, name);
    if (v.empty() || v.size() > 2 || !std::isfinite(v[0]) || !std::isfinite(v.back()))
        return false;
    x = v[0];
    y = v.back();
    return true;
}

// A colour property (flood-color, lighting-color) with its fallback; currentColor is the
// color property of the element or its nearest ancestor that gives one.
QColor colorProperty(xml::xml_node el, const char* name, QColor fallback)
{
    // The lookup follows propertyOf(), so a declaration in the style attribute beats the plain
    // attribute.
    const QString text = propertyOf(el, name);
    if (text.compare(QLatin1String("currentColor"), Qt::CaseInsensitive) == 0) {
        // Walks up to the nearest element whose color is set and is not inherit. An unparsable
        // colour there gives the fallback, and when no element sets color the result is black.
        for (xml::xml_node n = el; n && n.type() == xml::node_element; n = n.parent()) {
            const QString color = propertyOf(n, "color");
            if (!color.isEmpty() && color != QLatin1String("inherit")) {
                const QColor c = parseColor(color);
                return c.isValid() ? c : fallback;
            }
        }
        return Qt::black;
    }
    const QColor c = text.isEmpty() ? fallback : parseColor(text);
    return c.isValid() ? c : fallback;
}

bool readComposite(xml::xml_node el, P& p)
{
    // An unknown or absent operator means over. k1 to k4 are read whatever the operator is, with 0
    // where they are left out.
    const std::string_view op = el.attribute("operator").value();
    p.op = op == "in"        ? P::Operator::In
        : op == "out"        ? P::Operator::Out
        : op == "atop"       ? P::Operator::Atop
        : op == "xor"        ? P::Operator::Xor
        : op == "arithmetic" ? P::Operator::Arithmetic
                             : P::Operator::Over;
    p.k1 = numberOf(el, "k1", 0);
    p.k2 = numberOf(el, "k2", 0);
    p.k3 = numberOf(el, "k3", 0);
    p.k4 = numberOf(el, "k4", 0);
    return true;
}

bool readColorMatrix(xml::xml_node el, P& p)
{
    // A value list that does not fit the type is replaced by that type's neutral setting: 1 for
    // saturate, 0 for hueRotate, and the 4×5 identity for a matrix. An absent or unknown type is
    // read as a matrix, and luminanceToAlpha keeps whatever was read.
    const std::string_view type = el.attribute("type").value();
    p.values = numbersOf(el, "values");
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

bool readComponentTransfer(xml::xml_node el, P& p)
{
    static const char* const kFunctions[4] = {"feFuncR", "feFuncG", "feFuncB", "feFuncA"};
    for (xml::xml_node n = el.first_child(); n; n = n.next_sibling()) {
        if (n.type() != xml::node_element)
            continue;
        // Each feFuncR, feFuncG, feFuncB and feFuncA child fills channel slot 0 to 3 respectively.
        // A later function for the same channel replaces an earlier one, and a channel with no
        // function keeps p.transfer's existing entry.
        for (size_t c = 0; c < 4; ++c) {
            if (std::strcmp(localName(n), kFunctions[c]) != 0)
                continue;
            TransferFunction f;
            const std::string_view type = n.attribute("type").value();
            f.table = numbersOf(n, "tableValues");
            f.type = type == "table" ? TransferFunction::Type::Table
                : type == "discrete" ? TransferFunction::Type::Discrete
                : type == "linear"   ? TransferFunction::Type::Linear
                : type == "gamma"    ? TransferFunction::Type::Gamma
                                     : TransferFunction::Type::Identity;
            // A table or discrete function with no tableValues acts as the identity.
            if ((f.type == TransferFunction::Type::Table || f.type == TransferFunction::Type::Discrete)
                && f.table.empty())
                f.type = TransferFunction::Type::Identity;
            f.slope = numberOf(n, "slope", 1);
            f.intercept = numberOf(n, "intercept", 0);
            f.amplitude = numberOf(n, "amplitude", 1);
            f.exponent = numberOf(n, "exponent", 1);
            f.offset = numberOf(n, "offset", 0);
            p.transfer[c] = std::move(f);
        }
    }
    return true;
}

bool readConvolveMatrix(xml::xml_node el, P& p)
{
    double ox = 3, oy = 3;
    // The order defaults to 3×3. An order that is not whole, is below 1, or has more than 4096
    // cells refuses the primitive, and so does a kernelMatrix whose length is not orderX × orderY.
    // Example: order '3 2' needs 6 kernel values.
    if (!numberPair(el, "order", ox, oy) || ox < 1 || oy < 1 || ox != std::floor(ox) || oy != std::floor(oy)
        || ox * oy > 4096)
        return false;
    p.orderX = int(ox);
    p.orderY = int(oy);
    p.kernel = numbersOf(el, "kernelMatrix");
    if (p.kernel.size() != size_t(p.orderX) * size_t(p.orderY))
        return false;
    // Example: kernel '1 2 1' with order '3 1' and no divisor divides by 4, while '-1 0 1' sums to
    // 0 and divides by 1.
    double sum = 0;
    for (double k : p.kernel)
        sum += k;
    p.divisor = numberOf(el, "divisor", 0);
    if (p.divisor == 0)  // left out or zero: the kernel's sum, or 1 when that is zero
        p.divisor = sum != 0 ? sum : 1;
    p.bias = numberOf(el, "bias", 0);
    // The targets default to the centre by integer division: order 3 gives 1 and order 4 gives 2.
    // The int cast truncates fractions, and the result must lie inside the kernel.
    p.targetX = int(numberOf(el, "targetX", p.orderX / 2));
    p.targetY = int(numberOf(el, "targetY", p.orderY / 2));
    if (p.targetX < 0 || p.targetX >= p.orderX || p.targetY < 0 || p.targetY >= p.orderY)
        return false;
    const std::string_view edge = el.attribute("edgeMode").value();
    // The edge mode defaults to duplicate. preserveAlpha is set only by the exact text 'true'.
    p.edgeMode = edge == "wrap" ? P::EdgeMode::Wrap : edge == "none" ? P::EdgeMode::None : P::EdgeMode::Duplicate;
    p.preserveAlpha = std::string_view(el.attribute("preserveAlpha").value()) == "true";
    return numberPair(el, "kernelUnitLength", p.kernelUnitX, p.kernelUnitY);
}

// Takes the first light source child and skips other elements. With no light source it returns
// false, which refuses the lighting primitive. limitingConeAngle is kept as its absolute value, or
// as -1 when it is absent.
bool readLight(xml::xml_node el, FilterLight& light)
{
    for (xml::xml_node n = el.first_child(); n; n = n.next_sibling()) {
        if (n.type() != xml::node_element)
            continue;
        const char* name = localName(n);
        if (!std::strcmp(name, "feDistantLight")) {
            light.type = FilterLight::Type::Distant;
            light.azimuth = numberOf(n, "azimuth", 0);
            light.elevation = numberOf(n, "elevation", 0);
            return true;
        }
        const bool spot = !std::strcmp(name, "feSpotLight");
        if (!spot && std::strcmp(name, "fePointLight") != 0)
            continue;
        light.type = spot ? FilterLight::Type::Spot : FilterLight::Type::Point;
        light.x = numberOf(n, "x", 0);
        light.y = numberOf(n, "y", 0);
        light.z = numberOf(n, "z", 0);
        light.pointsAtX = numberOf(n, "pointsAtX", 0);
        light.pointsAtY = numberOf(n, "pointsAtY", 0);
        light.pointsAtZ = numberOf(n, "pointsAtZ", 0);
        light.spotExponent = numberOf(n, "specularExponent", 1);
        light.coneAngle = n.attribute("limitingConeAngle") ? std::abs(numberOf(n, "limitingConeAngle", 90)) : -1;
        return true;
    }
    return false;
}

bool readLighting(xml::xml_node el, P& p, bool specular)
{
    p.kind = specular ? P::Kind::SpecularLighting : P::Kind::DiffuseLighting;
    p.surfaceScale = numberOf(el, "surfaceScale", 1);
    p.lightConstant = numberOf(el, specular ? "specularConstant" : "diffuseConstant", 1);
    p.specularExponent = numberOf(el, "specularExponent", 1);
    // The lighting colour is made fully opaque. A negative constant refuses the primitive, and for
    // specular lighting so does an exponent outside 1 to 128.
    p.flood = colorProperty(el, "lighting-color", Qt::white);
    p.flood.setAlpha(255);
    if (p.lightConstant < 0 || (specular && !(p.specularExponent >= 1 && p.specularExponent <= 128)))
        return false;
    return numberPair(el, "kernelUnitLength", p.kernelUnitX, p.kernelUnitY) && readLight(el, p.light);
}

bool readTurbulence(xml::xml_node el, P& p)
{
    // baseFrequency must be a non-negative pair. The seed is truncated toward zero and clamped to
    // the int range before the cast, so a huge value still converts to an int.
    if (!numberPair(el, "baseFrequency", p.frequencyX, p.frequencyY) || p.frequencyX < 0 || p.frequencyY < 0)
        return false;
    p.octaves = int(numberOf(el, "numOctaves", 1));
    p.seed = int(std::clamp(std::trunc(numberOf(el, "seed", 0)), -2147483647.0, 2147483647.0));
    p.stitchTiles = std::string_view(el.attribute("stitchTiles").value()) == "stitch";
    p.fractalNoise = std::string_view(el.attribute("type").value()) == "fractalNoise";
    return true;
}

// R, G and B give 0, 1 and 2. Anything else, an absent attribute included, gives 3.
int channelOf(xml::xml_node el, const char* name)
{
    const std::string_view c = el.attribute(name).value();
    return c == "R" ? 0 : c == "G" ? 1 : c == "B" ? 2 : 3;
}

}  // namespace

// Returns the attribute's value, replaced by a declaration of the same name in the style
// attribute; when there are several such declarations, the last one wins. Example: fill='red' with
// style='fill: blue' gives 'blue'. The property name is compared exactly, case included.
QString propertyOf(xml::xml_node el, const char* name)
{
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

// in, in2 and result are read for every element, so an unknown name returns false with these
// already set.
bool readPrimitiveAttributes(xml::xml_node el, FilterPrimitive& p)
{
    const std::string_view name = localName(el);
    p.in = inputOf(el, "in");
    p.in2 = inputOf(el, "in2");
    p.result = inputOf(el, "result");
    if (name == "feGaussianBlur") {
        p.kind = P::Kind::GaussianBlur;
        // One stdDeviation number blurs both axes alike, and a negative value refuses the
        // primitive.
        if (!numberPair(el, "stdDeviation", p.deviationX, p.deviationY) || p.deviationX < 0 || p.deviationY < 0)
            return false;
        return true;
    }
    if (name == "feOffset") {
        p.kind = P::Kind::Offset;
        p.dx = lengthOr(el.attribute("dx").value(), 0);
        p.dy = lengthOr(el.attribute("dy").value(), 0);
        return true;
    }
    if (name == "feFlood") {
        p.kind = P::Kind::Flood;
        p.flood = colorProperty(el, "flood-color", Qt::black);
        // flood-opacity, with 1.0 as its fallback, multiplies the colour's own alpha. Example: a
        // colour alpha of 0.5 with flood-opacity 0.5 gives 0.25.
        p.flood.setAlphaF(float(p.flood.alphaF() * parseOpacity(propertyOf(el, "flood-opacity"), 1.0)));
        return true;
    }
    if (name == "feComposite") {
        p.kind = P::Kind::Composite;
        return readComposite(el, p);
    }
    if (name == "feMerge") {
        p.kind = P::Kind::Merge;
        // Only feMergeNode children count, in document order. Each adds its in, which is empty
        // when the child has none.
        for (xml::xml_node n = el.first_child(); n; n = n.next_sibling())
            if (n.type() == xml::node_element && !std::strcmp(localName(n), "feMergeNode"))
                p.merged.push_back(inputOf(n, "in"));
        return true;
    }
    if (name == "feBlend") {
        p.kind = P::Kind::Blend;
        const std::string_view mode = el.attribute("mode").value();
        // Any mode other than the four listed, an absent one included, blends as normal.
        p.mode = mode == "multiply" ? P::BlendMode::Multiply
            : mode == "screen"      ? P::BlendMode::Screen
            : mode == "darken"      ? P::BlendMode::Darken
            : mode == "lighten"     ? P::BlendMode::Lighten
                                    : P::BlendMode::Normal;
        return true;
    }
    if (name == "feColorMatrix") {
        p.kind = P::Kind::ColorMatrix;
        return readColorMatrix(el, p);
    }
    if (name == "feComponentTransfer") {
        p.kind = P::Kind::ComponentTransfer;
        return readComponentTransfer(el, p);
    }
    if (name == "feConvolveMatrix") {
        p.kind = P::Kind::ConvolveMatrix;
        return readConvolveMatrix(el, p);
    }
    if (name == "feDiffuseLighting" || name == "feSpecularLighting")
        return readLighting(el, p, name == "feSpecularLighting");
    if (name == "feTurbulence") {
        p.kind = P::Kind::Turbulence;
        return readTurbulence(el, p);
    }
    if (name == "feMorphology") {
        p.kind = P::Kind::Morphology;
        // Only 'dilate' sets dilate. The radius must be a non-negative pair.
        p.dilate = std::string_view(el.attribute("operator").value()) == "dilate";
        return numberPair(el, "radius", p.radiusX, p.radiusY) && p.radiusX >= 0 && p.radiusY >= 0;
    }
    if (name == "feTile") {
        p.kind = P::Kind::Tile;
        return true;
    }
    if (name == "feDisplacementMap") {
        p.kind = P::Kind::DisplacementMap;
        // The scale defaults to 0, and the channel selectors default to 3.
        p.scale = numberOf(el, "scale", 0);
        p.xChannel = channelOf(el, "xChannelSelector");
        p.yChannel = channelOf(el, "yChannelSelector");
        return true;
    }
    if (name == "feImage") {
        p.kind = P::Kind::Image;
        return true;
    }
    // Any other element name is not a primitive this reader knows, so it returns false.
    return false;
}

}  // namespace host::svg
