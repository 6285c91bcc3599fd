/*
 * Turns an element's filter property into a chain of FilterEffect objects, one per named <filter>,
 * each passing its output on through then. readFilter builds the chain from the last id to the
 * first. For each filter, readOne fixes the filter region in document points and chooses the
 * primitive coordinate system. It then reads the child primitives in order, deriving each one's
 * default subregion from earlier named results or from the previous primitive. feImage content
 * comes from the FilterSources callbacks.
 */
#include "host/formats/svg/SvgFilters.h"

#include "host/formats/svg/SvgFilterPrimitives.h"
#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgStyleSheet.h"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace host::svg {

namespace {

using P = FilterPrimitive;

// A fraction of the box ("0.1" or "10%"), or the fallback.
std::optional<double> fraction(xml::xml_node el, const char* name)
{
    const QString v = QString::fromUtf8(el.attribute(name).value()).trimmed();
    if (v.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A trailing % divides by 100, so "10%" and "0.1" both give 0.1. A non-numeric, infinite or
    // NaN value gives nullopt, so the caller's default applies.
    const double f = v.endsWith(QLatin1Char('%')) ? v.chopped(1).toDouble(&ok) / 100.0 : v.toDouble(&ok);
    return ok && std::isfinite(f) ? std::optional(f) : std::nullopt;
}

// A length in user units, percentages of percentBase.
std::optional<double> length(xml::xml_node el, const char* name, double percentBase)
{
    const char* v = el.attribute(name).value();
    if (!*v)
        return std::nullopt;
    double units = 0;
    // parseLength resolves percentages against percentBase. A failed parse or a non-finite result
    // counts as an absent attribute.
    return parseLength(QString::fromUtf8(v), units, percentBase) && std::isfinite(units) ? std::optional(units)
                                                                                         : std::nullopt;
}

// The x, y, width and height an element gives, in box fractions or user units.
struct Placement {
    std::optional<double> x, y, width, height;
};

// With boxUnits the values are fractions of the bounding box. Otherwise x and width percentages
// are of the viewport width, and y and height of its height.
Placement placementOf(xml::xml_node el, bool boxUnits, QSizeF viewport)
{
    if (boxUnits)
        return {fraction(el, "x"), fraction(el, "y"), fraction(el, "width"), fraction(el, "height")};
    return {length(el, "x", viewport.width()), length(el, "y", viewport.height()),
            length(el, "width", viewport.width()), length(el, "height", viewport.height())};
}

// Whether the element works in linear light: its color-interpolation-filters, or its
// nearest ancestor's that gives one (linearRGB when none does).
bool linearRgbAt(xml::xml_node el)
{
    // Climbs only through element ancestors. The first sRGB, auto or linearRGB found decides, and
    // an empty or unknown value is skipped as if unset.
    for (; el && el.type() == xml::node_element; el = el.parent()) {
        const QString v = propertyOf(el, "color-interpolation-filters");
        if (v == QLatin1String("sRGB") || v == QLatin1String("auto"))
            return false;
        if (v == QLatin1String("linearRGB"))
            return true;
    }
    return true;
}

bool isStandardInput(const QString& name)
{
    static const char* const kStandard[] = {"SourceGraphic",   "SourceAlpha", "BackgroundImage",
                                            "BackgroundAlpha", "FillPaint",   "StrokePaint"};
    for (const char* s : kStandard)
        if (name == QLatin1String(s))
            return true;
    return false;
}

// The inputs a primitive reads.
std::vector<QString> inputsOf(const P& p)
{
    // An empty name stands for the previous primitive's result, or SourceGraphic on the first one;
    // readOne resolves which.
    switch (p.kind) {
    case P::Kind::Flood:
    case P::Kind::Turbulence:
    case P::Kind::Image:
    case P::Kind::Tile:  // its default subregion is the filter's, whatever it tiles
        return {};
    case P::Kind::Merge: return p.merged;
    case P::Kind::Composite:
    case P::Kind::Blend:
    case P::Kind::DisplacementMap: return {p.in, p.in2};
    default: return {p.in};
    }
}

// The rectangle a picture of that size is laid into inside box by preserveAspectRatio.
QRectF aspectFit(const QString& par, QSizeF picture, const QRectF& box)
{
    // "none" stretches the picture to the box. An empty picture also just fills the box, which
    // keeps the scale below from dividing by zero.
    if (par.startsWith(QLatin1String("none")) || picture.isEmpty())
        return box;
    const double sx = box.width() / picture.width(), sy = box.height() / picture.height();
    // meet, the default, fits inside the box and slice covers it. For example, a 100x50 picture in
    // a 200x200 box gives sx 2 and sy 4, so meet scales by 2 (200x100) and slice by 4 (400x200).
    const double s = par.contains(QLatin1String("slice")) ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF size = picture * s;
    // Only the first word gives the alignment; empty means xMidYMid. In the meet example freeY is
    // 100, so YMid puts the picture 50 below the box's top.
    const QString align = par.isEmpty() ? QStringLiteral("xMidYMid") : par.section(QLatin1Char(' '), 0, 0);
    const double freeX = box.width() - size.width(), freeY = box.height() - size.height();
    const double x = align.contains(QLatin1String("xMid")) ? freeX / 2
        : align.contains(QLatin1String("xMax"))            ? freeX
                                                           : 0;
    const double y = align.contains(QLatin1String("YMid")) ? freeY / 2
        : align.contains(QLatin1String("YMax"))            ? freeY
                                                           : 0;
    return QRectF(box.topLeft() + QPointF(x, y), size);
}

QString hrefOf(xml::xml_node el)
{
    // A non-empty xlink:href is used; href is read only when it is empty or absent.
    const char* h = el.attribute("xlink:href").value();
    if (!*h)
        h = el.attribute("href").value();
    return QString::fromUtf8(h).trimmed();
}

// The picture or drawing an feImage shows, laid into its subregion (primitive units) as it
// asks; false when it shows nothing.
bool readImage(xml::xml_node el, const IdIndex& ids, const FilterSources& sources, const QRectF& subregion,
               const QTransform& primitiveToDocument, P& p)
{
    const QString href = hrefOf(el);
    // A fragment reference draws that element through the drawn callback, mapped by
    // primitiveToDocument. It is not fitted into the subregion.
    if (href.startsWith(QLatin1Char('#'))) {
        const xml::xml_node target = ids.find(href.mid(1));
        if (!target || !sources.drawn)
            return false;
        p.content = sources.drawn(target, primitiveToDocument);
        return true;
    }
    if (href.isEmpty() || !sources.picture)
        return false;
    // A null picture means the href could not be turned into an image, and the primitive shows
    // nothing.
    p.picture = sources.picture(href);
    if (!p.picture)
        return false;
    const QString par = QString::fromUtf8(el.attribute("preserveAspectRatio").value()).simplified();
    // subregion is in primitive units here, so imageRect is in primitive units too.
    p.imageRect = aspectFit(par, QSizeF(p.picture->size()), subregion);
    return true;
}

}  // namespace

QStringList filterReferences(xml::xml_node element)
{
    // Each pass takes one url(...) up to and including the first ')', so "url(#a) url(#b)" gives
    // a, then b. A token parseUrlRef rejects, or a rest with no ')', empties the whole list.
    QString rest = propertyOf(element, "filter");
    QStringList ids;
    while (!(rest = rest.trimmed()).isEmpty()) {
        const qsizetype close = rest.indexOf(QLatin1Char(')'));
        const QString id = close > 0 ? parseUrlRef(rest.left(close + 1)) : QString();
        if (id.isEmpty())
            return {};  // "none", or something not read here
        ids << id;
        rest = rest.mid(close + 1);
    }
    return ids;
}

QString maskReference(xml::xml_node element)
{
    const QString value = propertyOf(element, "mask");
    if (value.isEmpty() || value == QLatin1String("none"))
        return {};
    return parseUrlRef(value);
}

namespace {

std::shared_ptr<FilterEffect> readOne(const IdIndex& ids, const QString& id, const QRectF& box, const QTransform& ctm,
                                      const FilterSources& sources)
{
    // Only an id naming a <filter> element counts. Anything else returns null, which readFilter
    // treats as a missing filter.
    const xml::xml_node el = ids.find(id);
    if (!el || std::strcmp(localName(el), "filter") != 0)
        return nullptr;
    auto effect = std::make_shared<FilterEffect>();
    // Percentages of user-unit lengths resolve against the given viewport, or against the object's
    // box when that is invalid.
    const QSizeF viewport = sources.viewport.isValid() ? sources.viewport : QSizeF(box.size());
    // filterUnits counts as box units for any value but userSpaceOnUse. primitiveUnits counts as
    // box units only when it is objectBoundingBox.
    const bool regionInBox = std::strcmp(el.attribute("filterUnits").value(), "userSpaceOnUse") != 0;
    const bool primitivesInBox = !std::strcmp(el.attribute("primitiveUnits").value(), "objectBoundingBox");
    const Placement r = placementOf(el, regionInBox, viewport);
    QRectF userRegion;
    if (regionInBox) {
        // Missing attributes take -10% and 120%. For example, a box at (50,50) sized 100x40 gives
        // a region at (40,46) sized 120x48 before ctm maps it.
        userRegion = QRectF(box.x() + r.x.value_or(-0.1) * box.width(), box.y() + r.y.value_or(-0.1) * box.height(),
                            r.width.value_or(1.2) * box.width(), r.height.value_or(1.2) * box.height());
    } else {
        userRegion = QRectF(r.x.value_or(-0.1 * viewport.width()), r.y.value_or(-0.1 * viewport.height()),
                            r.width.value_or(1.2 * viewport.width()), r.height.value_or(1.2 * viewport.height()));
    }
    effect->region = ctm.mapRect(userRegion);
    // The negated test also catches NaN sizes. Such a filter keeps an empty region and no
    // primitives.
    if (!(effect->region.width() > 0 && effect->region.height() > 0)) {
        effect->region = QRectF();
        return effect;  // nothing of the object shows
    }
    // Maps the unit square onto box, so box-fraction primitive coordinates pass through it before
    // ctm.
    const QTransform unitBox(box.width(), 0, 0, box.height(), box.x(), box.y());
    effect->primitiveToDocument = primitivesInBox ? unitBox * ctm : ctm;
    const QTransform toPrimitive = effect->primitiveToDocument.inverted();
    effect->fillPaint = sources.fill;
    effect->strokePaint = sources.stroke;
    effect->fillServer = sources.fillServer;
    effect->strokeServer = sources.strokeServer;
    effect->paintBox = sources.paintBox;

    // Each result's subregion (document points), for the default subregions of those that
    // read it.
    std::map<QString, QRectF> subregions;
    // The subregion of the previous accepted primitive; unset before the first.
    std::optional<QRectF> last;
    for (xml::xml_node n = el.first_child(); n; n = n.next_sibling()) {
        if (n.type() != xml::node_element)
            continue;
        P p;
        if (!readPrimitiveAttributes(n, p))
            continue;  // not a primitive, or one in error: passed over
        // By default a primitive covers what its inputs cover, or the whole region when one
        // of them is the object itself or another standard input.
        std::optional<QRectF> fromInputs;
        bool standard = false, known = true;
        for (const QString& in : inputsOf(p)) {
            // An empty in on the first accepted primitive reads SourceGraphic, so it counts as
            // standard.
            if (isStandardInput(in) || (in.isEmpty() && !last)) {
                standard = true;
            } else if (in.isEmpty()) {
                fromInputs = fromInputs ? fromInputs->united(*last) : *last;
            } else if (auto it = subregions.find(in); it != subregions.end()) {
                fromInputs = fromInputs ? fromInputs->united(it->second) : it->second;
            } else {
                // The whole primitive is skipped. Later primitives with an empty in still read the
                // last accepted one.
                known = false;  // a result no primitive before gave
            }
        }
        if (!known)
            continue;
        // The default is brought into primitive units so each attribute given replaces only its
        // own edge. With only width set, for example, the default's left and top are kept.
        QRectF rect = toPrimitive.mapRect(standard || !fromInputs ? effect->region : *fromInputs);
        const Placement s = placementOf(n, primitivesInBox, viewport);
        if (s.x)
            rect.moveLeft(*s.x);
        if (s.y)
            rect.moveTop(*s.y);
        if (s.width)
            rect.setWidth(*s.width);
        if (s.height)
            rect.setHeight(*s.height);
        // Back in document points and clipped to the filter region. The unclipped rect is what
        // feImage lays its picture into.
        p.subregion = effect->primitiveToDocument.mapRect(rect).intersected(effect->region);
        p.linearRgb = linearRgbAt(n);
        // When readImage fails, the content is cleared and the primitive yields a transparent
        // result.
        if (p.kind == P::Kind::Image && !readImage(n, ids, sources, rect, effect->primitiveToDocument, p))
            p.content.clear();  // shows nothing: a transparent result
        // A repeated result name is overwritten, so later references see the latest primitive that
        // gave it.
        if (!p.result.isEmpty())
            subregions[p.result] = p.subregion;
        last = p.subregion;
        effect->primitives.push_back(std::move(p));
    }
    return effect;
}

}  // namespace

std::shared_ptr<const FilterEffect> readFilter(const IdIndex& index, const QStringList& chain, const QRectF& box,
                                               const QTransform& ctm, const FilterSources& sources)
{
    std::shared_ptr<FilterEffect> next;
    // i-- > 0 counts from size-1 down to 0, so each effect's then points at the effect after it,
    // which is already built. An empty chain returns null.
    for (qsizetype i = chain.size(); i-- > 0;) {
        std::shared_ptr<FilterEffect> effect = readOne(index, chain[i], box, ctm, sources);
        if (!effect)
            return nullptr;  // a filter that is not there: the object is drawn as it is
        effect->then = std::move(next);
        next = std::move(effect);
    }
    return next;
}

}  // namespace host::svg
