#pragma once
// The attributes particular to each kind of SVG filter primitive element.
#include "host/model/FilterEffect.h"

#include "host/formats/xml/XmlTree.h"

namespace host::svg {

// A presentation property given as an attribute or in the style attribute (the latter wins).
QString propertyOf(xml::xml_node el, const char* name);

// Reads the element's kind and the attributes of that kind into p (lengths in primitive
// units, as written). False when it is no primitive read here, or one in error (a lighting
// primitive without a light, a convolution whose kernel does not fit its order): such an
// element is passed over. feImage's picture or content is left to the caller.
bool readPrimitiveAttributes(xml::xml_node el, FilterPrimitive& p);

}  // namespace host::svg
