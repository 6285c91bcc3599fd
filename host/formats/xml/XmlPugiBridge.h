#pragma once
// Between our read-only XML tree and pugixml's. Where text is written from a tree (a paint
// server's description, the content a <use> gets a copy of), parts of ours are copied into
// a pugixml tree that writes them, so the text is byte for byte the one it always wrote.
// Small documents read with pugixml's default flags (a description kept in a palette, a
// drawing a <tref> names) reach our tree through pugixml.
#include "host/formats/xml/XmlTree.h"

#include <pugixml.hpp>

namespace host::svg {

// Appends a copy of node and everything below it to parent: elements with their
// attributes, text, CDATA, comments, processing instructions, declarations and document
// types, names and values as they are. Returns the copy (null when parent takes no child).
pugi::xml_node appendCopy(pugi::xml_node parent, xml::xml_node node);

// Loads text into doc as pugixml reads it with its default flags (no comments, processing
// instructions, declaration, document type nor text of white space only; any encoding it
// detects). False when pugixml refuses the text.
bool loadAsPugixmlDefault(xml::xml_document& doc, const char* text, size_t size);

}  // namespace host::svg
