// Our XML tree against pugixml on real files: reads file paths on standard input, parses each
// with both (the reader's flags, with and without parse_escapes) and prints every file whose
// results or trees differ, with the first difference, then a summary. Files pugixml reads as
// UTF-16 or UTF-32 are counted apart: the reader transcodes those before parsing.
//
//     find /usr/share/openclipart -name '*.svg' | xml_tree_check
//
// Exit status 1 when any file differs.
#include "tests/formats/XmlTreeCompare.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main()
{
    const unsigned int flags = pugi::parse_full | pugi::parse_ws_pcdata_single;
    long files = 0, differ = 0, otherEncoding = 0, failedBoth = 0;
    std::string path;
    while (std::getline(std::cin, path)) {
        if (path.empty())
            continue;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        pugi::xml_document probe;
        const pugi::xml_parse_result pr = probe.load_buffer(bytes.data(), bytes.size(), flags, pugi::encoding_auto);
        if (pr.encoding != pugi::encoding_utf8 && pr.encoding != pugi::encoding_latin1) {
            ++otherEncoding;
            continue;
        }
        failedBoth += !pr;
        for (const unsigned int f : {flags, flags & ~pugi::parse_escapes}) {
            const std::string d = xmltreecheck::compare(bytes.data(), bytes.size(), f);
            if (!d.empty()) {
                ++differ;
                std::cout << path << '\t' << (f & pugi::parse_escapes ? "escapes" : "no escapes") << '\t' << d << '\n';
                break;
            }
        }
    }
    std::cout << "files " << files << ", differ " << differ << ", UTF-16/32 (skipped) " << otherEncoding
              << ", malformed (same error in both) " << failedBoth << '\n';
    return differ ? 1 : 0;
}
