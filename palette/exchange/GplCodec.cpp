// GIMP palettes: a "GIMP Palette" line, "Name:" and "Columns:" lines, comments, then one
// colour a line: red, green and blue from 0 to 255 and an optional name.
#include "palette/exchange/PaletteFormats.h"

#include <QRegularExpression>

namespace palette_codec {

PaletteFile readGpl(const QByteArray& bytes, const QString& fileName)
{
    // The check runs after decoding, where a leading UTF-8 byte order mark appears as U+FEFF.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Splitting on CRLF, LF or CR accepts line endings from any platform.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("GIMP Palette"))
        invalid(fileName, QStringLiteral("chybí úvodní řádek \"GIMP Palette\"."));
    PaletteFile palette;
    QStringList description;
    // One to three digits per channel, then an optional name; values above 255 are still refused
    // below.
    static const QRegularExpression colour(QStringLiteral("^\\s*(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})(?:\\s+(.*))?$"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char('#'))) {
            // Comments before the first colour are the palette's description.
            if (palette.entries.isEmpty() && trimmed.size() > 1)
                description.append(trimmed.mid(1).trimmed());
            continue;
        }
        if (trimmed.startsWith(QLatin1String("Name:"))) {
            // A later Name: line replaces an earlier one.
            palette.name = trimmed.mid(5).trimmed();
            continue;
        }
        if (trimmed.startsWith(QLatin1String("Columns:")))
            continue;
        const QRegularExpressionMatch m = colour.match(line);
        // On a failed match the captures are empty and toInt gives 0, but hasMatch is tested next,
        // so such a line is refused.
        const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
        if (!m.hasMatch() || r > 255 || g > 255 || b > 255)
            invalid(fileName, QStringLiteral("řádek %1 není barva (\"%2\").").arg(i + 1).arg(trimmed));
        PaletteEntry entry;
        entry.fill = SolidFill(r | (g << 8) | (b << 16));
        entry.name = m.captured(4).trimmed();
        palette.entries.append(entry);
    }
    palette.description = description.join(QLatin1Char('\n'));
    return palette;
}

QByteArray writeGpl(const PaletteFile& palette)
{
    // simplified collapses line breaks, so the name stays on its one line.
    QString text = QStringLiteral("GIMP Palette\nName: %1\nColumns: 0\n").arg(palette.name.simplified());
    for (const QString& line : palette.description.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += QStringLiteral("# %1\n").arg(line.trimmed());
    text += QStringLiteral("#\n");
    for (const PaletteEntry& e : palette.entries) {
        const int32_t c = e.fill.ForeColorRGB;
        // Each channel is right-aligned to width 3: 0x563412 gives " 18  52  86", then a tab and
        // the name.
        text += QStringLiteral("%1 %2 %3\t%4\n")
                    .arg(c & 0xFF, 3)
                    .arg((c >> 8) & 0xFF, 3)
                    .arg((c >> 16) & 0xFF, 3)
                    .arg(e.name.simplified());
    }
    return text.toUtf8();
}

}  // namespace palette_codec
