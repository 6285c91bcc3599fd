#pragma once
// The transform attribute: matrix, translate, scale, rotate, skewX and skewY lists.
#include <QStringView>
#include <QTransform>

namespace host::svg {

// The transform the list describes (applied to points as SVG does: the last listed first).
// ok is false, and the identity returned, when the list is malformed (SVG ignores it then).
QTransform parseTransform(QStringView text, bool* ok = nullptr);

}  // namespace host::svg
