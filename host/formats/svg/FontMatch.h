#pragma once
// The installed font a list of font families (as CSS writes it) stands for, chosen as the
// system's font configuration chooses it for other renderers: the first family of the list
// that is installed or that the configuration firmly maps to an installed font ("Helvetica"
// to a font with its metrics); a generic family (serif, sans-serif, monospace) as configured.
#include <QString>

namespace host::svg {

// The family to give Qt for a font-family value; empty when the list names none (Qt's
// default font then).
QString matchFontFamily(const QString& familyList);

}  // namespace host::svg
