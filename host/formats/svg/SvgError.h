#pragma once
// Failures of reading and writing SVG drawings, as the one error type with a message a user
// can act on.
#include "common/Error.h"

#include <QString>

namespace host::svg {

// "Invalid file format": the file is not a drawing we can read safely.
constexpr int32_t ErrBadFormat = 321;

// Throws Error(ErrBadFormat) with "Soubor <name> nelze otevřít: <what>".
[[noreturn]] void throwBadFile(const QString& fileName, const QString& what);
// The place of a fault for messages: " (řádek L, sloupec C)".
QString placeText(long line, long column);

}  // namespace host::svg
