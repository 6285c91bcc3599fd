/*
 * Throws reader faults and turns them into the Error that callers see.
 */
#include "host/formats/metafile/MetafileError.h"

namespace host::metafile {

void fault(int64_t offset, const QString& what)
{
    throw MetafileFault{offset, what};
}

Error badFile(const QString& fileName, const MetafileFault& f)
{
    QString text = QStringLiteral("Soubor %1 nelze otevřít: %2").arg(fileName, f.what);
    // Offset -1 stands for the whole file, so no record position is added.
    if (f.offset >= 0)
        text += QStringLiteral(" (záznam na pozici %1)").arg(f.offset);
    return Error(ErrBadFormat, text);
}

}  // namespace host::metafile
