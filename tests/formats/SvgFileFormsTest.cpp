// Files as users have them: compressed (.svgz), in other encodings than UTF-8, with Windows
// line ends, with internal entity declarations. They open, an unchanged save gives their
// bytes back, and recolouring changes only the recoloured paint, in the file's own form.
#include "SvgTestFiles.h"

#include <QStringEncoder>
#include <zlib.h>

namespace {

QByteArray gzipped(const QByteArray& in)
{
    z_stream z{};
    // Passing 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib one,
    // which is the wrapping the .svgz tests expect; 6 and 8 are zlib's usual level and memory
    // settings.
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most bytes this input can compress to, so one deflate call with
    // Z_FINISH fits the whole stream into the buffer.
    QByteArray out(qsizetype(deflateBound(&z, uLong(in.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case; cutting it to total_out leaves just the gzip bytes
    // written.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Inflates a gzip stream into a fixed 1 MiB buffer and gives back an empty array unless the whole
// stream was decoded, so a bad or oversized stream fails the comparison instead of matching a
// truncated prefix.
QByteArray gunzipped(const QByteArray& in)
{
    z_stream z{};
    inflateInit2(&z, 16 + MAX_WBITS);
    QByteArray out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    // Z_STREAM_END comes back only when the trailer was reached; any other code, such as a full
    // buffer or damaged data, empties the result.
    out.resize(rc == Z_STREAM_END ? qsizetype(z.total_out) : 0);
    inflateEnd(&z);
    return out;
}

// Makes the rectangle "r" blue and saves the drawing to out.
void recolour(host::SvgDrawing& d, const QString& out)
{
    // The fill is copied as read so every other field stays as it was; only the fore colour is
    // changed.
    host::FillData blue = shapeNamed(*d.document(), "r").fill;
    blue.foreColor = rgb(0, 0, 255);
    d.document()->setFill(shapeNamed(*d.document(), "r"), blue);
    host::saveSvg(d, out);
}

}  // namespace

// Each case builds one text, encodes it, opens it, then checks that an unchanged save gives back
// the same bytes and that recolouring changes nothing but the colour literal.
TEST(SvgFileFormsTest, EncodingsAndLineEndsKeepTheirBytes)
{
    // One drawing with Czech and West European text, in several encodings and line ends.
    struct Case {
        const char* name;
        const char* encoding;  // as declared and as written
        bool byteOrderMark;
        const char* lineEnd;
    };
    const Case cases[] = {
        {"latin1.svg", "ISO-8859-1", false, "\r\n"},
        {"utf8-crlf.svg", "UTF-8", false, "\r\n"},
        {"cp1250.svg", "windows-1250", false, "\n"},
        {"utf16.svg", "UTF-16LE", true, "\r\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ISO-8859-1 cannot hold letters such as ť, ů or ž, so that encoding gets West European
        // text instead of Czech.
        const bool czech = QByteArray(c.encoding) != "ISO-8859-1";
        // The double space, the tab between attributes and the single-quoted attributes are kept
        // because the byte-for-byte checks demand they survive a save as written.
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n"
                                      "<!-- %2 -->\n"
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\"  width=\"10\"\theight=\"10\">\n"
                                      "  <rect id=\"r\" fill=\"#aabbcc\" width=\"5\" height=\"5\" />\n"
                                      "  <text x='1' y='9'>%2</text>\n"
                                      "</svg>\n")
                           .arg(QLatin1String(c.encoding),
                                czech ? QStringLiteral("Žluťoučký kůň") : QStringLiteral("Café façade"));
        // The replacement also reaches the XML declaration and the comment, so every line end in
        // the file is the case's own.
        text.replace(QLatin1Char('\n'), QLatin1String(c.lineEnd));
        if (c.byteOrderMark)
            text.prepend(QChar(0xFEFF));
        QStringEncoder encoder(c.encoding, QStringConverter::Flag::ConvertInitialBom);
        const QByteArray file = encoder.encode(text);
        // The expected recoloured file is the same text with only the hex value swapped, encoded
        // with the same flags, so its BOM and line ends match the original's.
        const QByteArray blueFile =
            QStringEncoder(c.encoding, QStringConverter::Flag::ConvertInitialBom)
                .encode(QString(text).replace(QLatin1String("#aabbcc"), QLatin1String("#0000ff")));

        auto app = host::HostApplication::create();
        auto d = host::openSvg(writeFile(dir, QString::fromLatin1(c.name), file), *app);
        EXPECT_EQ(shapeNamed(*d->document(), "r").fill.foreColor, rgb(0xAA, 0xBB, 0xCC));
        const QString same = dir.filePath(QStringLiteral("same-") + QLatin1String(c.name));
        host::saveSvg(*d, same);
        // Byte equality here means nothing is rewritten, neither the encoding, the declaration,
        // the whitespace nor the line ends.
        EXPECT_EQ(readFile(same), file);
        const QString out = dir.filePath(QStringLiteral("blue-") + QLatin1String(c.name));
        recolour(*d, out);
        EXPECT_EQ(readFile(out), blueFile);
        auto again = host::openSvg(out, *app);
        EXPECT_EQ(shapeNamed(*again->document(), "r").fill.foreColor, rgb(0, 0, 255));
    }
}

TEST(SvgFileFormsTest, CompressedDrawingsOpenAndAreSavedCompressed)
{
    const QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n"
                            "<rect id=\"r\" fill=\"#aabbcc\" width=\"5\" height=\"5\"/>\n</svg>\n";
    const QByteArray file = gzipped(text);
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    auto d = host::openSvg(writeFile(dir, QStringLiteral("a.svgz"), file), *app);
    EXPECT_EQ(shapeNamed(*d->document(), "r").fill.foreColor, rgb(0xAA, 0xBB, 0xCC));

    const QString same = dir.filePath(QStringLiteral("same.svgz"));
    host::saveSvg(*d, same);
    EXPECT_EQ(readFile(same), file);

    const QString out = dir.filePath(QStringLiteral("blue.svgz"));
    recolour(*d, out);
    const QByteArray saved = readFile(out);
    // 1f 8b are the gzip magic bytes, showing that the recoloured file was written compressed
    // again.
    ASSERT_TRUE(saved.startsWith("\x1f\x8b"));
    // Only the decompressed content is compared with the expected text; the compressed bytes are
    // not checked against any fixed value.
    EXPECT_EQ(gunzipped(saved), QByteArray(text).replace("#aabbcc", "#0000ff"));
    auto again = host::openSvg(out, *app);
    EXPECT_EQ(shapeNamed(*again->document(), "r").fill.foreColor, rgb(0, 0, 255));
    // Saved again unchanged: the bytes just written.
    host::saveSvg(*d, same);
    // After the recoloured save, an unchanged save gives back exactly the bytes just written, not
    // the bytes of the first file opened.
    EXPECT_EQ(readFile(same), saved);
}

TEST(SvgFileFormsTest, InternalEntitiesAreExpandedAndKeptAsWritten)
{
    // As a widespread commercial editor exports: namespaces and paint through entities.
    const QByteArray file =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
        "\t<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">\n"
        "\t<!ENTITY ns_xlink \"http://www.w3.org/1999/xlink\">\n"
        "\t<!ENTITY red \"#ff0000\">\n"
        "\t<!ENTITY paint \"&red;\">\n"
        "\t<!-- a comment with <!ENTITY in it -->\n"
        "\t<!ENTITY red \"#00ff00\">\n"
        "]>\n"
        "<svg version=\"1.1\" xmlns=\"&ns_svg;\" xmlns:xlink=\"&ns_xlink;\" width=\"20\" height=\"20\">\n"
        "<rect id=\"a\" fill=\"&paint;\" width=\"5\" height=\"5\"/>\n"
        "<rect id=\"r\" fill=\"#aabbcc\" data-note=\"&amp;red; &#65;&#x42;\" width=\"5\" height=\"5\"/>\n"
        "<text x=\"1\" y=\"9\">&amp;lt;&unknown;</text>\n"
        "</svg>\n";
    QTemporaryDir dir;
    auto app = host::HostApplication::create();
    auto d = host::openSvg(writeFile(dir, QStringLiteral("exported.svg"), file), *app);
    EXPECT_EQ(shapeNamed(*d->document(), "a").fill.foreColor, rgb(255, 0, 0));  // the first declaration holds
    EXPECT_EQ(shapeNamed(*d->document(), "r").fill.foreColor, rgb(0xAA, 0xBB, 0xCC));
    // The three objects are the two rects and the text; &amp;lt; is decoded once to "&lt;", and
    // the undeclared &unknown; stays as written.
    ASSERT_EQ(d->document()->count(), 3u);
    EXPECT_EQ(d->document()->shapes()[2]->text(), QStringLiteral("&lt;&unknown;"));

    const QString same = dir.filePath(QStringLiteral("same.svg"));
    host::saveSvg(*d, same);
    // The saved file keeps the DOCTYPE, all entity declarations and the entity references
    // unexpanded, including the duplicate declaration and the comment that contains <!ENTITY.
    EXPECT_EQ(readFile(same), file);
    const QString out = dir.filePath(QStringLiteral("blue.svg"));
    recolour(*d, out);
    // Only the literal colour on "r" changes; rect "a", whose paint comes through an entity, is
    // written back untouched.
    EXPECT_EQ(readFile(out), QByteArray(file).replace("#aabbcc", "#0000ff"));
}
