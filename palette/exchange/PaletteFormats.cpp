/*
 * Reads and writes palette files. The suffix picks the format, and parse or FormatPalette hands
 * the bytes to that format's codec. The three colour-only formats first pass through colorsOnly,
 * which reports each loss in simplified. Reading refuses a palette that comes out empty. Writing
 * goes through a save file.
 */
#include "palette/exchange/PaletteFormats.h"

#include "common/Error.h"
#include "common/word/Word.h"

#include <cmath>
#include <QFile>
#include <QSaveFile>

namespace palette_codec {

void invalid(const QString& fileName, const QString& why)
{
    throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Soubor %1 není platná paleta: %2").arg(fileName, why));
}

namespace {
// Gives a fill kind its Czech name for the simplified messages; a kind not named here is shown by
// its number.
QString kindText(int type)
{
    switch (type) {
    case word::fill::Patterned: return QStringLiteral("vzorek");
    case word::fill::Gradient: return QStringLiteral("přechod");
    case word::fill::Textured: return QStringLiteral("textura");
    case word::fill::Background: return QStringLiteral("pozadí");
    case word::fill::Picture: return QStringLiteral("obrázek");
    default: return QStringLiteral("výplň druhu %1").arg(type);
    }
}
}  // namespace

PaletteFile colorsOnly(const PaletteFile& palette, QStringList& simplified)
{
    PaletteFile colors;
    colors.name = palette.name;
    colors.description = palette.description;
    // Messages count fills from 1 by their place in the given palette, so numbers still match
    // after invisible fills are skipped: with the second fill invisible, the third is still "Výplň
    // 3".
    for (qsizetype i = 0; i < palette.entries.size(); ++i) {
        const FillParameters& f = palette.entries[i].fill;
        const QString number = QString::number(i + 1);
        if (f.Visible == word::tri::False) {
            simplified.append(QStringLiteral("Výplň %1 je neviditelná: vynechána.").arg(number));
            continue;
        }
        // A fill of another kind is kept as its fore colour and the loss is told; one fill can add
        // two lines, one for its kind and one for its transparency.
        if (f.Type != word::fill::Solid)
            simplified.append(QStringLiteral("Výplň %1 (%2) zjednodušena na barvu %3.")
                                  .arg(number, kindText(f.Type), ColorText(f.ForeColorRGB)));
        // Transparency is told as a rounded percentage: 0.25 gives "25 %".
        if (f.Transparency != 0.0f)
            simplified.append(QStringLiteral("Výplň %1: průhlednost %2 % vynechána.")
                                  .arg(number)
                                  .arg(std::lround(double(f.Transparency) * 100)));
        PaletteEntry entry;
        entry.fill = SolidFill(f.ForeColorRGB);
        // A nameless entry is named by its colour text, so every written colour has a name.
        entry.name = palette.entries[i].name.isEmpty() ? ColorText(f.ForeColorRGB) : palette.entries[i].name;
        colors.entries.append(entry);
    }
    return colors;
}

}  // namespace palette_codec

namespace {
PaletteFile parse(const QByteArray& bytes, PaletteFormat format, const QString& fileName)
{
    switch (format) {
    case PaletteFormat::Gpl: return palette_codec::readGpl(bytes, fileName);
    case PaletteFormat::Ase: return palette_codec::readAse(bytes, fileName);
    case PaletteFormat::Soc: return palette_codec::readSoc(bytes, fileName);
    // JSON, and any value no case above matches, reaches the JSON reader after the switch.
    case PaletteFormat::Json: break;
    }
    return palette_codec::readJson(bytes, fileName);
}
}  // namespace

PaletteFile ParsePalette(const QByteArray& bytes, PaletteFormat format, const QString& fileName)
{
    PaletteFile palette = parse(bytes, format, fileName);
    // A file read as a palette of nothing is one this program does not understand (a colour
    // table in a namespace it does not know, say): told, not imported empty.
    if (palette.entries.isEmpty())
        palette_codec::invalid(fileName, QStringLiteral("neobsahuje žádnou barvu ani výplň."));
    return palette;
}

PaletteFile ReadPaletteFile(const QString& path)
{
    // The format comes from the suffix before the file is opened, so an unknown suffix fails
    // without touching the file.
    const PaletteFormat format = PaletteFormatOf(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor %1 nelze otevřít: %2").arg(path, file.errorString()));
    return ParsePalette(file.readAll(), format, path);
}

QByteArray FormatPalette(const PaletteFile& palette, PaletteFormat format, QStringList& simplified)
{
    switch (format) {
    case PaletteFormat::Gpl: return palette_codec::writeGpl(palette_codec::colorsOnly(palette, simplified));
    case PaletteFormat::Ase: return palette_codec::writeAse(palette_codec::colorsOnly(palette, simplified));
    case PaletteFormat::Soc: return palette_codec::writeSoc(palette_codec::colorsOnly(palette, simplified));
    case PaletteFormat::Json: break;
    }
    // JSON keeps the palette whole and adds nothing to simplified.
    return palette_codec::writeJson(palette);
}

void WritePaletteFile(const PaletteFile& palette, const QString& path, QStringList& simplified)
{
    const QByteArray bytes = FormatPalette(palette, PaletteFormatOf(path), simplified);
    // QSaveFile writes to a temporary file and only commit puts it in place; a short write also
    // counts as a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, file.errorString()));
}
