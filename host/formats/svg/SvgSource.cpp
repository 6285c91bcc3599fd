#include "host/formats/svg/SvgSource.h"

#include "host/formats/svg/SvgEntities.h"
#include "host/formats/svg/SvgError.h"
#include "host/formats/svg/SvgStyleSheet.h"

#include <algorithm>
#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <sstream>

namespace host::svg {

namespace {

// Room for size bytes of text (not yet written) and the bytes the tree reads past its end,
// zero.
QByteArray paddedText(qint64 size)
{
    QByteArray text(qsizetype(size) + qsizetype(xml::kTextPadding), Qt::Uninitialized);
    std::memset(text.data() + size, 0, xml::kTextPadding);
    text.resize(qsizetype(size));  // keeps the room
    return text;
}

QString parseStatusText(xml::xml_parse_status status)
{
    switch (status) {
    case xml::status_io_error:
    case xml::status_file_not_found: return QStringLiteral("soubor nelze přečíst");
    case xml::status_out_of_memory: return QStringLiteral("nedostatek paměti");
    case xml::status_unrecognized_tag: return QStringLiteral("nerozpoznaná značka");
    case xml::status_bad_pi: return QStringLiteral("chybná instrukce pro zpracování");
    case xml::status_bad_comment: return QStringLiteral("chybný komentář");
    case xml::status_bad_cdata: return QStringLiteral("chybný oddíl CDATA");
    case xml::status_bad_doctype: return QStringLiteral("chybná deklarace typu dokumentu");
    case xml::status_bad_pcdata: return QStringLiteral("chybný text");
    case xml::status_bad_start_element: return QStringLiteral("chybná počáteční značka prvku");
    case xml::status_bad_attribute: return QStringLiteral("chybný atribut");
    case xml::status_bad_end_element: return QStringLiteral("chybná koncová značka prvku");
    case xml::status_end_element_mismatch:
        return QStringLiteral("neukončený prvek nebo nesouhlasná koncová značka (soubor může být zkrácený)");
    case xml::status_append_invalid_root: return QStringLiteral("chybný kořen dokumentu");
    case xml::status_no_document_element: return QStringLiteral("soubor neobsahuje žádný prvek XML");
    default: return QStringLiteral("chyba XML");
    }
}

bool isUtf8(const QByteArray& b)
{
    if (b.size() >= 2 && ((uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF) || (uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE)))
        return false;
    if (b.size() >= 4 && b[0] == 0 && b[1] == '<')
        return false;
    if (b.size() >= 2 && b[0] == '<' && b[1] == 0)
        return false;
    // An explicit non-UTF-8 declaration makes the XML reader convert the text.
    if (b.startsWith("<?xml")) {
        const int end = b.indexOf("?>");
        const QByteArray decl = b.left(end < 0 ? 200 : end).toLower();
        const int enc = decl.indexOf("encoding");
        if (enc >= 0) {
            const QByteArray rest = decl.mid(enc);
            return rest.contains("utf-8") || rest.contains("utf8");
        }
    }
    return true;
}

// The name of a node for messages, "<use>".
QString tagText(xml::xml_node n)
{
    return QStringLiteral("<%1>").arg(QString::fromUtf8(n.name()));
}

}  // namespace

void SvgSource::load(SvgSource& out, const QString& path, const SvgLimits& limits)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor %1 nebyl nalezen.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Soubor %1 nelze otevřít pro čtení: %2").arg(path, file.errorString()));
    if (file.size() > limits.maxFileBytes)
        throwBadFile(name,
                     QStringLiteral("soubor je příliš velký (%1 MB, nejvýše %2 MB)")
                         .arg(file.size() / (1024 * 1024))
                         .arg(limits.maxFileBytes / (1024 * 1024)));
    // Read at the file's own size: the drawing keeps these bytes for as long as it is open,
    // and readAll() would keep them in a buffer grown up to twice as large. The room the tree
    // reads past the end of the text comes with them, so that it parses them in place.
    QByteArray bytes = paddedText(file.size());
    if (file.read(bytes.data(), bytes.size()) != bytes.size())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor %1 nelze přečíst: %2").arg(path, file.errorString()));
    parse(out, std::move(bytes), name, limits);
}

void SvgSource::parse(SvgSource& out, QByteArray bytes, const QString& fileName, const SvgLimits& limits)
{
    out.m_doc.reset();
    out.m_styleElements.clear();
    out.m_useElements.clear();
    out.m_elementCount = 0;
    out.m_starts.clear();
    out.m_fileName = fileName;
    if (bytes.size() > limits.maxFileBytes)
        throwBadFile(fileName, QStringLiteral("soubor je příliš velký"));
    QString fault;
    out.m_bytes = out.m_form.decode(std::move(bytes), limits.maxFileBytes, fault);
    if (!fault.isEmpty())
        throwBadFile(fileName, fault + QLatin1Char('.'));
    // The text is kept while the drawing is open: no spare room (unpacked files grew) beyond
    // what parsing in place reads. Bytes read with that room are moved through as they are.
    const qsizetype spare = out.m_bytes.capacity() - out.m_bytes.size();
    if (spare < qsizetype(xml::kTextPadding) || spare > 4 * qsizetype(xml::kTextPadding) || !out.m_bytes.isDetached()) {
        QByteArray own = paddedText(out.m_bytes.size());
        std::memcpy(own.data(), out.m_bytes.constData(), size_t(out.m_bytes.size()));
        out.m_bytes = std::move(own);
    }
    out.m_offsetsValid = out.m_form.transcoded() || isUtf8(out.m_bytes);

    const xml::xml_parse_result result = out.parseTree(true);
    if (!result) {
        out.m_doc.reset();
        out.throwParseFault(result.offset, result.status);
    }

    out.expandEntities();

    const xml::xml_node root = out.root();
    const char* rootName = root.name();
    const char* colon = std::strrchr(rootName, ':');
    if (std::strcmp(colon ? colon + 1 : rootName, "svg") != 0)
        throwBadFile(fileName, QStringLiteral("nejde o kresbu SVG (kořenový prvek je %1).").arg(tagText(root)));

    // Nesting depth, without recursion; on the way, the <style> and <use> elements and where
    // each element opens.
    bool starts = out.m_offsetsValid && !out.m_entities && out.m_bytes.size() < qsizetype(UINT32_MAX);
    int depth = 0;
    for (xml::xml_node n = root; n;) {
        if (n.type() == xml::node_element) {
            ++out.m_elementCount;
            if (starts) {
                const qint64 at = out.startOf(n);
                starts = at >= 0 && (out.m_starts.empty() || at > qint64(out.m_starts.back()));
                out.m_starts.push_back(uint32_t(at));
            }
            const char* local = localName(n);
            if (local[0] == 'u' && !std::strcmp(local, "use"))
                out.m_useElements.push_back(n);
            else if (local[0] == 's' && !std::strcmp(local, "style"))
                out.m_styleElements.push_back(n);
        }
        if (const xml::xml_node child = n.first_child()) {
            n = child;
            if (++depth > limits.maxDepth)
                throwBadFile(fileName,
                             QStringLiteral("prvky jsou vnořeny příliš hluboko (více než %1 úrovní)%2.")
                                 .arg(limits.maxDepth)
                                 .arg(placeText(out.lineOf(n), 0)));
            continue;
        }
        // On to the next sibling of the node or of its nearest ancestor below the root.
        xml::xml_node next = n == root ? xml::xml_node() : n.next_sibling();
        while (!next && n != root) {
            n = n.parent();
            --depth;
            next = n == root ? xml::xml_node() : n.next_sibling();
        }
        n = next;
    }
    if (starts)
        out.m_starts.shrink_to_fit();
    else
        out.m_starts = {};
}

xml::xml_parse_result SvgSource::parseTree(bool inPlace)
{
    // The tree expands predefined and character references only; declared entities are
    // expanded afterwards, from text parsed with every reference left as written.
    const unsigned flags = xml::parse_full | xml::parse_ws_pcdata_single;
    // Transcoded text still declares its old encoding: it is UTF-8 all the same.
    const xml::xml_encoding encoding = m_form.transcoded() ? xml::encoding_utf8 : xml::encoding_auto;
    xml::xml_parse_result result = loadTree(flags, encoding, inPlace);
    m_entities = false;
    if (result)
        for (xml::xml_node n = m_doc.first_child(); n; n = n.next_sibling())
            if (n.type() == xml::node_doctype && std::strstr(n.value(), "<!ENTITY")) {
                result = loadTree(flags & ~xml::parse_escapes, encoding, inPlace);
                m_entities = true;
                break;
            }
    return result;
}

xml::xml_parse_result SvgSource::loadTree(unsigned flags, xml::xml_encoding encoding, bool inPlace)
{
    // The text's own bytes are written only while nobody else holds them; data() then
    // hands them out without a copy.
    xml::xml_parse_result result = inPlace && m_bytes.isDetached()
        ? m_doc.load_buffer_inplace(m_bytes.data(), size_t(m_bytes.size()), flags, encoding)
        : m_doc.load_buffer(m_bytes.constData(), size_t(m_bytes.size()), flags, encoding);
    if (result.status != xml::status_internal_error || m_offsetsValid)
        return result;
    // UTF-16 or UTF-32 that did not convert back exactly (offsets are not trusted there):
    // pugixml reads it, and its tree written as UTF-8 is what the tree reads. Values that
    // references were left in are written escaped, so they come back as they were.
    pugi::xml_document doc;
    const pugi::xml_parse_result read =
        doc.load_buffer(m_bytes.constData(), size_t(m_bytes.size()), flags, pugi::xml_encoding(encoding));
    if (!read) {
        result.status = xml::xml_parse_status(read.status);
        result.offset = read.offset;
        return result;
    }
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string utf8 = text.str();
    return m_doc.load_buffer(utf8.data(), utf8.size(), flags | xml::parse_escapes, xml::encoding_utf8);
}

pugi::xml_encoding SvgSource::writableTree(pugi::xml_document& out) const
{
    const unsigned flags = pugi::parse_full | pugi::parse_ws_pcdata_single;
    const pugi::xml_encoding encoding = m_form.transcoded() ? pugi::encoding_utf8 : pugi::encoding_auto;
    const pugi::xml_parse_result result = out.load_buffer(m_bytes.constData(), size_t(m_bytes.size()),
                                                          m_entities ? flags & ~pugi::parse_escapes : flags, encoding);
    if (!result)
        throwParseFault(result.offset, result.status);
    if (m_entities)
        for (pugi::xml_node n = out.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_doctype)
                continue;
            Entities entities;
            EntityFault fault = entities.declare(n.value());
            if (fault.empty())
                fault = entities.expandTree(out);
            if (!fault.empty())
                throwBadFile(m_fileName, fault.what + QLatin1Char('.'));
        }
    return result.encoding;
}

void SvgSource::throwParseFault(ptrdiff_t offset, int status) const
{
    long line = 0, column = 0;
    if (m_offsetsValid)
        lineColumn(offset, line, column);
    throwBadFile(m_fileName,
                 parseStatusText(xml::xml_parse_status(status)) + placeText(line, column) + QLatin1Char('.'));
}

void SvgSource::expandEntities()
{
    if (!m_entities)
        return;
    for (xml::xml_node n = m_doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() != xml::node_doctype)
            continue;
        Entities entities;
        EntityFault fault = entities.declare(n.value());
        if (fault.empty())
            fault = entities.expandTree(m_doc);
        if (!fault.empty())
            throwBadFile(m_fileName,
                         fault.what + placeText(lineOf(n), 0)
                             + (fault.unsafe ? QStringLiteral("; takové soubory se z bezpečnostních důvodů neotvírají.")
                                             : QStringLiteral(".")));
    }
}

void SvgSource::releaseTree()
{
    m_doc.reset();
    m_styleElements.clear();
    m_useElements.clear();
    m_elementCount = 0;
}

void SvgSource::reloadTree()
{
    m_styleElements.clear();
    m_useElements.clear();
    m_elementCount = 0;
    const xml::xml_parse_result result = parseTree(false);
    if (!result)
        throwParseFault(result.offset, result.status);
    expandEntities();
}

void SvgSource::replaceBytes(QByteArray bytes, std::vector<uint32_t> starts)
{
    releaseTree();
    m_bytes = std::move(bytes);
    m_offsetsValid = m_form.transcoded() || isUtf8(m_bytes);
    m_starts = m_offsetsValid && !m_entities ? std::move(starts) : std::vector<uint32_t>();
}

void SvgSource::saved(QByteArray text, const QByteArray& file, std::vector<uint32_t> starts)
{
    m_form.saved(text, file);
    replaceBytes(std::move(text), std::move(starts));
}

void SvgSource::lineColumn(qint64 offset, long& line, long& column) const
{
    // Only messages need it: count the lines up to the offset, in the text as it was read.
    offset = std::clamp<qint64>(offset, 0, m_bytes.size());
    QByteArray read = m_bytes;
    if (m_doc.heldInPlace()) {
        read.detach();
        m_doc.putBack(read.data());
    }
    const char* data = read.constData();
    line = 1;
    qint64 lineStart = 0;
    for (const char* p = data;
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(data + offset - p)))) != nullptr; ++p) {
        ++line;
        lineStart = p - data + 1;
    }
    column = long(offset - lineStart + 1);
}

qint64 SvgSource::startOf(xml::xml_node node) const
{
    if (!m_offsetsValid)
        return -1;
    const ptrdiff_t off = node.offset_debug();
    if (off < 0 || off > m_bytes.size())
        return -1;
    // An element's name follows the '<' that opens it (which text read before may end in).
    if (node.type() == xml::node_element)
        return off > 0 ? off - 1 : -1;
    // offset_debug points at the name or the value; the tag opens before it.
    qint64 p = off;
    while (p > 0 && m_bytes[p] != '<')
        --p;
    return p;
}

qint64 SvgSource::placeOf(std::string_view value) const
{
    if (!m_offsetsValid || m_entities)
        return -1;
    const ptrdiff_t at = m_doc.offsetOf(value.data());
    if (at < 1 || !m_doc.keptInPlace(value.data(), value.size()))
        return -1;
    return at;
}

long SvgSource::lineOf(xml::xml_node node) const
{
    const qint64 start = startOf(node);
    if (start < 0)
        return 0;
    long line = 0, column = 0;
    lineColumn(start, line, column);
    return line;
}

}  // namespace host::svg
