#pragma once
// The transform attribute: matrix, translate, scale, rotate, skewX and skewY lists.
#include "host/formats/xml/XmlTree.h"
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QTransform>
#include <string_view>

namespace host::svg {

// The transform the list describes (applied to points as SVG does: the last listed first).
// ok is false, and the identity returned, when the list is malformed (SVG ignores it then).
QTransform parseTransform(QStringView text, bool* ok = nullptr);
// The same read from an attribute's UTF-8 bytes (ASCII, as a rule, is read without widening it).
QTransform parseTransform(std::string_view utf8, bool* ok = nullptr);

// The viewport transform of an element's viewBox and preserveAspectRatio into a box of
// width × height at the origin; the identity when it has no usable viewBox.
QTransform viewBoxTransform(xml::xml_node element, double width, double height);
// The transform that fits content into a box of width × height at the origin as a
// preserveAspectRatio text says (empty: xMidYMid meet); the identity for empty content.
QTransform aspectTransform(const QRectF& content, double width, double height, const QString& preserveAspectRatio);

}  // namespace host::svg
