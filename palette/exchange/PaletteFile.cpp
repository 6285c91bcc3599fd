/*
 * Helpers shared by the palette codecs: a format chosen from a file's suffix, a plain solid fill,
 * and a colour with red in the low byte turned into "#rrggbb" text and back.
 */
#include "palette/exchange/PaletteFile.h"

#include "common/Error.h"
#include "common/word/Word.h"

#include <QFileInfo>

PaletteFormat PaletteFormatOf(const QString& path)
{
    // The suffix is compared in lower case, so "Colors.GPL" reads as a GIMP palette; only the part
    // after the last dot counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gpl"))
        return PaletteFormat::Gpl;
    if (suffix == QLatin1String("ase"))
        return PaletteFormat::Ase;
    if (suffix == QLatin1String("soc"))
        return PaletteFormat::Soc;
    if (suffix == QLatin1String("json"))
        return PaletteFormat::Json;
    throw Error(
        ErrNo::InvalidProcedureCall,
        QStringLiteral("Formát palety souboru %1 není znám (známé přípony: .gpl, .ase, .soc, .json).").arg(path));
}

FillParameters SolidFill(int32_t rgb)
{
    FillParameters p;
    p.Visible = word::tri::True;
    p.Type = word::fill::Solid;
    p.ForeColorRGB = rgb;
    // A solid fill still gets a white back colour, so every member has a value.
    p.BackColorRGB = 0xFFFFFF;
    p.Transparency = 0.0f;
    p.GradientStyle = p.GradientColorType = p.GradientVariant = p.PresetGradientType = word::tri::Mixed;
    p.TextureType = p.PresetTexture = p.Pattern = word::tri::Mixed;
    return p;
}

QString ColorText(int32_t rgb)
{
    // Red sits in the low byte, so 0x0000FF gives "#ff0000".
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'));
}

bool ParseColorText(const QString& text, int32_t& rgb)
{
    if (text.size() != 7 || !text.startsWith(QLatin1Char('#')))
        return false;
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // The text puts red first, so the bytes are swapped back: "#ff8000" parses to 0xFF8000 and is
    // stored as 0x0080FF.
    const int r = int(value >> 16) & 0xFF, g = int(value >> 8) & 0xFF, b = int(value) & 0xFF;
    rgb = r | (g << 8) | (b << 16);
    return true;
}
