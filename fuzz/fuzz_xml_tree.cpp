// Parses any bytes with our XML tree and with pugixml, with the reader's flags (references
// decoded and left as written; our tree also in place, the bytes then given back), and stops
// at the first difference in result, tree or bytes.
#include "tests/formats/XmlTreeCompare.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const unsigned reader = host::xml::parse_full | host::xml::parse_ws_pcdata_single;
    for (const unsigned flags : {reader, reader & ~host::xml::parse_escapes}) {
        const std::string difference = xmltreecheck::compare(data, size, flags);
        // Text in UTF-16 or UTF-32 is refused on purpose: the reader converts it first.
        if (!difference.empty() && difference.find("Internal error") == std::string::npos) {
            std::fprintf(stderr, "%s\n", difference.c_str());
            std::abort();
        }
    }
    return 0;
}
