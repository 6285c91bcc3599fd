#pragma once
// Failures of reading metafiles. Inside the readers a fault is a MetafileFault with the byte
// offset of the record it was found in; openMetafile turns it into the one error type with a
// message that names the file and the place.
#include "common/Error.h"

#include <cstdint>
#include <QString>

namespace host::metafile {

// "Invalid file format": the same number the other drawing readers give.
constexpr int32_t ErrBadFormat = 321;

struct MetafileFault {
    int64_t offset = -1;  // byte offset of the record in the file, -1 for the file as a whole
    QString what;
};

[[noreturn]] void fault(int64_t offset, const QString& what);

// Error(ErrBadFormat) with "Soubor <name> nelze otevřít: <what> (záznam na pozici <offset>)".
Error badFile(const QString& fileName, const MetafileFault& f);

}  // namespace host::metafile
