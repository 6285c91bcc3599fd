#pragma once
// SVG <filter> elements read into the filter an object is drawn through, and the names of the
// filter and mask an element is drawn through.
#include "host/formats/svg/SvgIdIndex.h"
#include "host/model/FilterEffect.h"

#include "host/formats/xml/XmlTree.h"
#include <functional>
#include <memory>
#include <QSizeF>
#include <QStringList>
#include <QTransform>

namespace host::svg {

// What a filter takes from the rest of the drawing.
struct FilterSources {
    // The picture an image's href names (a data: URI or a file beside the drawing), or null.
    std::function<std::shared_ptr<const QImage>(const QString& href)> picture;
    // An element of the drawing drawn as its objects, its user units mapped to document
    // points by ctm.
    std::function<std::vector<std::shared_ptr<const ShapeNode>>(xml::xml_node element, const QTransform& ctm)> drawn;
    QSizeF viewport;  // user units: what percentages of user-unit lengths are of
    // The filtered object's fill and stroke as solid colours (invalid: none) or as paint
    // servers laid out on paintBox, for the FillPaint and StrokePaint inputs.
    QColor fill, stroke;
    std::shared_ptr<const FillData> fillServer, strokeServer;
    QTransform paintBox;
};

// The ids of the filters an element names, in order, in its filter attribute or style
// property ("url(#a) url(#b)"); empty when it names none or gives something else.
QStringList filterReferences(xml::xml_node element);
// The id of the mask an element names in its mask attribute or style property, or empty.
QString maskReference(xml::xml_node element);
// The filter with that id (a list: each through the next) for an object whose box (document points) is box and whose
// user units ctm maps to document points; null when there is none (the object is then drawn as it is). A filter without
// primitives, or with an empty region, leaves the object undrawn.
std::shared_ptr<const FilterEffect> readFilter(const IdIndex& index, const QStringList& chain, const QRectF& box,
                                               const QTransform& ctm, const FilterSources& sources = {});

}  // namespace host::svg
