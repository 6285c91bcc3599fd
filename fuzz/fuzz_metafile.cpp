// libFuzzer target of the metafile readers: any input either opens or fails with our error,
// never crashes, hangs or reads outside the input.
#include "host/formats/metafile/MetafileDrawing.h"
#include "host/model/DocumentModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::DocumentModel document(QStringLiteral("fuzz"), false);
    try {
        host::readMetafileInto(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
                               QStringLiteral("fuzz.wmf"), document);
    } catch (const Error&) {
    }
    return 0;
}
