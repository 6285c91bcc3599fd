#pragma once
// An SVG file as read: its exact bytes (kept so that saving can change only what changed)
// and its XML tree. Loading is safe for hostile input: nothing is fetched, entity
// declarations are refused, and size and nesting are limited.
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace host::svg {

struct SvgLimits {
    qint64 maxFileBytes = 512ll * 1024 * 1024;
    int maxDepth = 1024;              // element nesting in the file
    qint64 maxInstances = 4'000'000;  // objects after expanding every <use>
    int maxUseDepth = 64;             // <use> inside what a <use> shows, nested
};

class SvgSource {
public:
    // Reads and checks the file; throws Error with the place of the fault. fileName is
    // used in messages.
    static void load(SvgSource& out, const QString& path, const SvgLimits& limits = {});
    // The same for bytes already in memory.
    static void parse(SvgSource& out, QByteArray bytes, const QString& fileName, const SvgLimits& limits = {});

    const QByteArray& bytes() const { return m_bytes; }
    pugi::xml_document& doc() { return m_doc; }
    pugi::xml_node root() const { return m_doc.document_element(); }
    const QString& fileName() const { return m_fileName; }
    // True when byte offsets of elements point into bytes() (UTF-8 input).
    bool offsetsValid() const { return m_offsetsValid; }
    // 1-based line and column of a byte offset, or of an element's start.
    void lineColumn(qint64 offset, long& line, long& column) const;
    long lineOf(pugi::xml_node node) const;
    // Byte offset of the '<' that opens an element, or -1.
    qint64 startOf(pugi::xml_node node) const;

private:
    QByteArray m_bytes;
    pugi::xml_document m_doc;
    QString m_fileName;
    bool m_offsetsValid = false;
    std::vector<qint64> m_lineStarts;
};

}  // namespace host::svg
