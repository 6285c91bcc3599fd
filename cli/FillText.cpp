/*
 * Builds the Czech text from one FillParameters record in a single pass. An invisible fill stops
 * at once. Otherwise the fill's kind picks the wording, and a non-zero transparency is appended as
 * a percentage.
 */
#include "cli/FillText.h"

#include "common/services/PaintLibrary.h"
#include "common/word/Word.h"
#include "palette/exchange/PaletteFile.h"

#include <cmath>

namespace cli {

QString FillText(const FillParameters& f)
{
    // An invisible fill returns here, so its colours, kind and transparency are never described.
    if (f.Visible == word::tri::False)
        return QStringLiteral("bez výplně");
    const QString fore = ColorText(f.ForeColorRGB), back = ColorText(f.BackColorRGB);
    QString text;
    switch (f.Type) {
    case word::fill::Solid: text = QStringLiteral("plná %1").arg(fore); break;
    // The pattern number fills %1 first, so the foreground and background colours take %2 and %3.
    case word::fill::Patterned: text = QStringLiteral("vzorek %1, %2 na %3").arg(f.Pattern).arg(fore, back); break;
    case word::fill::Gradient: {
        const QString shape = QStringLiteral("styl %1, varianta %2").arg(f.GradientStyle).arg(f.GradientVariant);
        // A one-colour gradient shows its colour and degree, a preset gradient its preset number,
        // and any other gradient both colours joined by an arrow.
        if (f.GradientColorType == word::fill::OneColor)
            text = QStringLiteral("přechod jednobarevný %1, stupeň %2, %3")
                       .arg(fore)
                       .arg(double(f.GradientDegree))
                       .arg(shape);
        else if (f.GradientColorType == word::fill::PresetColors)
            text = QStringLiteral("přechod přednastavený %1, %2").arg(f.PresetGradientType).arg(shape);
        else
            text = QStringLiteral("přechod %1 → %2, %3").arg(fore, back, shape);
        break;
    }
    case word::fill::Textured:
        // The order of these tests matters: a preset texture is named first. A paint key is then
        // named as an SVG gradient or pattern, even when the texture is also marked unknown.
        if (f.TextureType == word::fill::PresetTexture)
            text = QStringLiteral("textura přednastavená %1").arg(f.PresetTexture);
        else if (IsPaintKey(f.TextureName))
            text = QStringLiteral("přechod nebo vzorek SVG %1").arg(f.TextureName);
        else if (f.TextureUnknown)
            text = QStringLiteral("textura neznámá");
        else
            text = QStringLiteral("textura %1").arg(f.TextureName);
        break;
    case word::fill::Background: text = QStringLiteral("pozadí"); break;
    case word::fill::Picture: text = QStringLiteral("obrázek"); break;
    // A kind none of the cases knows is shown by its number, with the foreground colour.
    default: text = QStringLiteral("výplň druhu %1, %2").arg(f.Type).arg(fore); break;
    }
    // Transparency 0.5 gives ", průhlednost 50 %". A value of 0.333 rounds to 33.
    if (f.Transparency != 0.0f)
        text += QStringLiteral(", průhlednost %1 %").arg(std::lround(double(f.Transparency) * 100));
    return text;
}

}  // namespace cli
