#pragma once
// SVG <filter> elements read into the filter an object is drawn through, and the names of the
// filter and mask an element is drawn through.
#include "host/formats/SvgIdIndex.h"
#include "host/model/FilterEffect.h"

#include <memory>
#include <pugixml.hpp>
#include <QTransform>

namespace host::svg {

// The id of the filter an element names in its filter attribute or style property, or empty.
QString filterReference(pugi::xml_node element);
// The id of the mask an element names in its mask attribute or style property, or empty.
QString maskReference(pugi::xml_node element);
// The filter with that id for an object whose box (document points) is box and whose user
// units ctm maps to document points; null when there is none or it has no primitive read
// here (the object is then drawn as it is).
std::shared_ptr<const FilterEffect> readFilter(const IdIndex& ids, const QString& id, const QRectF& box,
                                               const QTransform& ctm);

}  // namespace host::svg
