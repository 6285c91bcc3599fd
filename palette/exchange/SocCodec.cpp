// LibreOffice colour tables: an XML "color-table" of draw:color elements, each with a name and
// a "#rrggbb" colour. The table has no name of its own: the file's name is taken. LibreOffice
// tells its colours apart by name (of two with one name it keeps one), so written names are
// unique; its own palettes put draw: in the older OpenOffice.org namespace, read as well.
#include "palette/exchange/PaletteFormats.h"

#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kOldDraw = QStringLiteral("http://openoffice.org/2000/drawing");
const QString kOoo = QStringLiteral("http://openoffice.org/2004/office");
}  // namespace

namespace palette_codec {

PaletteFile readSoc(const QByteArray& bytes, const QString& fileName)
{
    PaletteFile palette;
    palette.name = QFileInfo(fileName).completeBaseName();
    QXmlStreamReader xml(bytes);
    bool table = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!table) {
            if (xml.name() != QLatin1String("color-table"))
                invalid(fileName, QStringLiteral("kořenový prvek není color-table."));
            table = true;
            continue;
        }
        if (xml.name() != QLatin1String("color") || (xml.namespaceUri() != kDraw && xml.namespaceUri() != kOldDraw))
            continue;
        const QString draw = xml.namespaceUri().toString();
        const QString colour = xml.attributes().value(draw, QStringLiteral("color")).toString();
        int32_t rgb = 0;
        if (!ParseColorText(colour, rgb))
            invalid(
                fileName,
                QStringLiteral("barva \"%1\" na řádku %2 není ve tvaru #rrggbb.").arg(colour).arg(xml.lineNumber()));
        PaletteEntry entry;
        entry.fill = SolidFill(rgb);
        entry.name = xml.attributes().value(draw, QStringLiteral("name")).toString();
        palette.entries.append(entry);
    }
    if (xml.hasError())
        invalid(fileName, QStringLiteral("chyba XML na řádku %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!table)
        invalid(fileName, QStringLiteral("chybí prvek color-table."));
    return palette;
}

QByteArray writeSoc(const PaletteFile& palette)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"), QStringLiteral("office"));
    xml.writeNamespace(kDraw, QStringLiteral("draw"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2000/svg"), QStringLiteral("svg"));
    xml.writeNamespace(kOoo, QStringLiteral("ooo"));
    xml.writeStartElement(kOoo, QStringLiteral("color-table"));
    QSet<QString> used;
    for (const PaletteEntry& e : palette.entries)
        used.insert(e.name);
    QSet<QString> written;
    for (const PaletteEntry& e : palette.entries) {
        // A name given before gets the first free number: "#ff0000", "#ff0000 (2)"…
        QString name = e.name;
        for (int n = 2; written.contains(name); ++n)
            if (const QString numbered = QStringLiteral("%1 (%2)").arg(e.name).arg(n); !used.contains(numbered))
                name = numbered;
        written.insert(name);
        xml.writeEmptyElement(kDraw, QStringLiteral("color"));
        xml.writeAttribute(kDraw, QStringLiteral("name"), name);
        xml.writeAttribute(kDraw, QStringLiteral("color"), ColorText(e.fill.ForeColorRGB));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

}  // namespace palette_codec
