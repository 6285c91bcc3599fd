/*
 * Converts a drawing file's bytes into the UTF-8 text that parsing and editing use, and converts
 * that text back on save. decode() unpacks gzip up to a size cap and finds the encoding from a
 * byte order mark or the XML declaration. It transcodes only when encoding the result again gives
 * exactly the input bytes. For compressed files it also keeps the file's bytes and a hash of the
 * text. encode() reverses these steps, but returns the kept compressed bytes when the text still
 * hashes the same; saved() renews that pair after each write.
 */
#include "host/formats/svg/SvgFileForm.h"

#include <QCryptographicHash>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <utility>
#include <zlib.h>

namespace host::svg {

namespace {

bool isGzip(const QByteArray& b)
{
    return b.size() >= 2 && uchar(b[0]) == 0x1F && uchar(b[1]) == 0x8B;
}

// The gzip members of the file, one after another; false past maxBytes or on damage.
bool gunzip(const QByteArray& in, qint64 maxBytes, QByteArray& out, QString& fault)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        fault = QStringLiteral("nedostatek paměti");
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    char buffer[64 * 1024];
    int rc = Z_OK;
    while (true) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (out.size() > maxBytes) {
            fault = QStringLiteral("rozbalený soubor je příliš velký (nejvýše %1 MB)").arg(maxBytes / (1024 * 1024));
            break;
        }
        // When one member ends and another gzip header follows right after, the next member is
        // read as well. Trailing bytes that do not start with a gzip header are ignored.
        if (rc == Z_STREAM_END && z.avail_in > 0
            && isGzip(QByteArray::fromRawData(reinterpret_cast<const char*>(z.next_in), 2))) {
            inflateReset(&z);
            continue;
        }
        if (rc == Z_STREAM_END)
            break;
        // A zlib error, or input used up while output room remains and the stream has not ended,
        // marks the data as damaged or cut short.
        if (rc != Z_OK || (z.avail_in == 0 && z.avail_out != 0)) {
            fault = QStringLiteral("komprimovaná data jsou poškozená nebo zkrácená");
            break;
        }
    }
    inflateEnd(&z);
    return fault.isEmpty();
}

// Compresses at level 9 with a gzip header into a buffer sized by deflateBound, so a single
// Z_FINISH call finishes the job. The result is then trimmed to total_out.
QByteArray gzip(const QByteArray& in)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    out.resize(qsizetype(deflateBound(&z, uLong(in.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// The encoding a byte order mark or the XML declaration names; empty for UTF-8.
QByteArray encodingOf(const QByteArray& b)
{
    auto starts = [&](std::initializer_list<int> bytes) {
        int i = 0;
        for (const int c : bytes)
            if (i >= b.size() || uchar(b[i++]) != c)
                return false;
        return true;
    };
    // A byte order mark, or the pattern of zero bytes around a leading '<', picks UTF-32 or UTF-16
    // first. The 4-byte patterns are tried before the 2-byte ones because FF FE 00 00 also begins
    // with FF FE.
    if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0x00, 0x00, 0x00, '<'}))
        return "UTF-32BE";
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({'<', 0x00, 0x00, 0x00}))
        return "UTF-32LE";
    if (starts({0xFE, 0xFF}) || starts({0x00, '<'}))
        return "UTF-16BE";
    if (starts({0xFF, 0xFE}) || starts({'<', 0x00}))
        return "UTF-16LE";
    if (!b.startsWith("<?xml"))
        return {};
    const qsizetype end = b.indexOf("?>");
    // The declaration is searched up to '?>', or within its first 200 bytes when '?>' is missing.
    const QByteArray decl = b.left(end < 0 ? 200 : end);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    const qsizetype open = decl.indexOf('=', at);
    qsizetype q = open + 1;
    while (q < decl.size() && (decl[q] == ' ' || decl[q] == '\t' || decl[q] == '\r' || decl[q] == '\n'))
        ++q;
    if (open < 0 || q >= decl.size() || (decl[q] != '"' && decl[q] != '\''))
        return {};
    // Example: encoding="windows-1250" gives windows-1250. Names of UTF-8 or ASCII give an empty
    // result, so the text is used as it stands.
    const qsizetype close = decl.indexOf(decl[q], q + 1);
    const QByteArray name = decl.mid(q + 1, close - q - 1).trimmed();
    const QByteArray lower = name.toLower();
    return lower == "utf-8" || lower == "utf8" || lower == "us-ascii" || lower == "ascii" ? QByteArray() : name;
}

// Text in an encoding other than UTF-8; unencodable characters (only in what was written
// into the text) become character references.
QByteArray encodeAs(const QByteArray& encoding, const QString& text)
{
    // First encodes the whole text in one go. Only when that reports an error does it encode again
    // character by character, keeping surrogate pairs together and using a fresh stateless encoder
    // for each character. Each character that cannot be encoded becomes a decimal reference such
    // as '&#269;'.
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::ConvertInitialBom);
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, n);
        QStringEncoder single(encoding.constData(), QStringConverter::Flag::Stateless);
        QByteArray bytes = single.encode(ch);
        if (single.hasError())
            bytes = single.encode(QStringLiteral("&#%1;").arg(ch.toUcs4().value(0)));
        out += bytes;
        i += n - 1;
    }
    return out;
}

}  // namespace

QByteArray FileForm::decode(QByteArray file, qint64 maxTextBytes, QString& fault)
{
    // Every field is reset first, so one FileForm can read file after file.
    m_gzip = isGzip(file);
    m_encoding.clear();
    m_fileBytes.clear();
    m_textHash.clear();
    QByteArray bytes;
    if (!m_gzip)
        bytes = std::move(file);
    else {
        if (!gunzip(file, maxTextBytes, bytes, fault))
            return {};
        m_fileBytes = std::move(file);
        // The hash pairs with m_fileBytes so that encode() can return the original compressed
        // bytes. It is computed again below when the text is transcoded.
        m_textHash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }
    const QByteArray encoding = encodingOf(bytes);
    if (encoding.isEmpty())
        return bytes;
    // An encoding Qt does not know, a decoding error, or a round trip that does not give the same
    // bytes leaves the text as the file's own bytes. transcoded() is then false, and a save writes
    // those bytes back unchanged where the text is unchanged.
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::ConvertInitialBom);
    if (!decoder.isValid())
        return bytes;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || encodeAs(encoding, text) != bytes)
        return bytes;
    m_encoding = encoding;
    QByteArray utf8 = text.toUtf8();
    if (m_gzip)
        m_textHash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
    return utf8;
}

QByteArray FileForm::encode(const QByteArray& text) const
{
    // When the text is unchanged, the kept bytes are returned, because compressing again need not
    // give the same bytes. Otherwise the text goes through UTF-16 into the remembered encoding and
    // is then compressed if the file was gzip.
    if (m_gzip && !m_textHash.isEmpty() && QCryptographicHash::hash(text, QCryptographicHash::Sha256) == m_textHash)
        return m_fileBytes;
    // A byte order mark is text like any other here.
    const QByteArray bytes = m_encoding.isEmpty()
        ? text
        : encodeAs(m_encoding,
                   QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(text));
    return m_gzip ? gzip(bytes) : bytes;
}

void FileForm::saved(const QByteArray& text, const QByteArray& file)
{
    // A plain file keeps no bytes, because encode() rebuilds it from the text alone.
    if (!m_gzip)
        return;
    m_fileBytes = file;
    m_textHash = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

}  // namespace host::svg
