#pragma once
// An SVG file as read: its exact text (kept so that saving can change only what changed)
// and its XML tree while it is needed (reading the drawing, saving it): the tree is several
// times the size of the file, so an open drawing keeps only the text. Loading is safe for
// hostile input: nothing is fetched, only internal entities of bounded expansion are
// accepted, and size and nesting are limited. Compressed files and files in other encodings
// are read as UTF-8 text and written back in their own form.
#include "host/formats/svg/SvgFileForm.h"

#include "host/formats/xml/XmlTree.h"

#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <string_view>
#include <vector>

namespace host::svg {

struct SvgLimits {
    qint64 maxFileBytes = 512ll * 1024 * 1024;
    int maxDepth = 1024;  // element nesting in the file
    qint64 maxInstances = 4'000'000;  // objects after expanding every <use>
    int maxUseDepth = 64;  // <use> inside what a <use> shows, nested
    // Files the drawing names are read from outside its folder too (host/formats/io/DrawingFolder.h).
    bool allowFilesOutside = false;
};

class SvgSource {
public:
    // Reads and checks the file; throws Error with the place of the fault. fileName is
    // used in messages.
    static void load(SvgSource& out, const QString& path, const SvgLimits& limits = {});
    // The same for bytes already in memory.
    static void parse(SvgSource& out, QByteArray bytes, const QString& fileName, const SvgLimits& limits = {});

    // Frees the tree; the bytes stay.
    void releaseTree();
    // Reads the tree of bytes() again (they were checked when they were loaded).
    void reloadTree();
    // Takes text written from this drawing as the new file (the tree is released). starts:
    // where its elements open, in document order (empty: not known).
    void replaceBytes(QByteArray bytes, std::vector<uint32_t> starts = {});
    // The bytes of a file holding text, in the file's own encoding and compression.
    QByteArray fileBytes(const QByteArray& text) const { return m_form.encode(text); }
    // After text was written as file; starts as for replaceBytes().
    void saved(QByteArray text, const QByteArray& file, std::vector<uint32_t> starts = {});
    const FileForm& form() const { return m_form; }

    // The text parsed by pugixml as the tree is read (the same flags, declared entities
    // expanded), for writing the drawing whole: the tree itself is read-only. Its elements
    // are the tree's, in the same document order. Returns the encoding the text was read in,
    // the one to write it back in; throws as reloadTree().
    pugi::xml_encoding writableTree(pugi::xml_document& out) const;

    // The text (UTF-8 unless offsetsValid() is false).
    const QByteArray& bytes() const { return m_bytes; }
    xml::xml_document& doc() { return m_doc; }
    xml::xml_node root() const { return m_doc.document_element(); }
    const QString& fileName() const { return m_fileName; }
    // True when byte offsets of elements point into bytes() (UTF-8 input).
    bool offsetsValid() const { return m_offsetsValid; }
    // Where a value read from the tree lies in bytes(), as the same characters (a line end or a
    // tab in the text stands where the value reads a space); -1 when it lies nowhere there
    // (references decoded, a line end of two characters joined, entities expanded, other
    // encodings).
    qint64 placeOf(std::string_view value) const;
    // 1-based line and column of a byte offset, or of an element's start.
    void lineColumn(qint64 offset, long& line, long& column) const;
    long lineOf(xml::xml_node node) const;
    // Byte offset of the '<' that opens an element, or -1.
    qint64 startOf(xml::xml_node node) const;
    // Where each element of the text opens, by its place in document order (the root is 0),
    // kept from reading so that saving finds elements without a tree. Empty when not known:
    // text that is not UTF-8, or declares entities (their elements are not in the text).
    const std::vector<uint32_t>& elementStarts() const { return m_starts; }

    // What the check of a loaded tree found on its way, so that the reader needs no walk of
    // its own for them: the <style> and the <use> elements in document order, and how many
    // elements the tree holds. None once the tree is released or read again.
    const std::vector<xml::xml_node>& styleElements() const { return m_styleElements; }
    const std::vector<xml::xml_node>& useElements() const { return m_useElements; }
    bool anyUse() const { return !m_useElements.empty(); }
    size_t elementCount() const { return m_elementCount; }

private:
    // inPlace: the tree may be parsed in the text itself (nobody else holds it yet), which it
    // gives back as it was when it is released.
    xml::xml_parse_result parseTree(bool inPlace);
    // Loads the tree; text in an encoding the tree does not read is read by pugixml and
    // handed on as UTF-8.
    xml::xml_parse_result loadTree(unsigned flags, xml::xml_encoding encoding, bool inPlace);
    void throwParseFault(ptrdiff_t offset, int status) const;
    // Expands declared entities, or throws when the file declares ones we do not accept.
    void expandEntities();

    QByteArray m_bytes;
    FileForm m_form;
    xml::xml_document m_doc;
    QString m_fileName;
    bool m_offsetsValid = false;
    bool m_entities = false;  // the tree was parsed with references left for expandEntities()
    std::vector<xml::xml_node> m_styleElements;
    std::vector<xml::xml_node> m_useElements;
    size_t m_elementCount = 0;
    std::vector<uint32_t> m_starts;
};

}  // namespace host::svg
