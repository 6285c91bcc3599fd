/*
 * Reads --map's KEY=FILL pairs and turns each FILL into fill parameters for a row of a drawing.
 * ParseMap checks the call's words, lower-casing keys and normalising fills, and turns any fault
 * into a UsageError. MappedFill then builds the new fill for one row from the row's current fill,
 * or from the current fill of the row holding another key. A key the drawing does not have is
 * thrown as an Error, because it depends on the drawing rather than on the call.
 */
#include "cli/FillMap.h"

#include "cli/CliArguments.h"
#include "common/Error.h"
#include "common/services/PaintLibrary.h"
#include "common/word/Word.h"
#include "fill/CFill.h"
#include "palette/exchange/FillJson.h"
#include "palette/exchange/PaletteFile.h"
#include "replace/FillKey.h"

#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace cli {

namespace {

// A fill in JSON as fills --json prints it: the fill record's members, and "Paint", the
// description behind a paint key (an SVG gradient or pattern of another drawing).
const QString kPaint = QStringLiteral("Paint");

// Invalid JSON, or JSON that is not an object, gives an empty object.
QJsonObject jsonFill(const QString& fill)
{
    return QJsonDocument::fromJson(fill.toUtf8()).object();
}

// json is taken by value, so removing Paint here leaves the caller's object unchanged.
FillParameters fillOfJson(QJsonObject json, const FillParameters& base)
{
    json.remove(kPaint);
    return FillFromJson(json, base);
}

// A colour name as CSS and SVG know them ("red", "navy"), as #rrggbb; empty for any other text.
QString namedColour(const QString& text)
{
    // Only plain letters are looked up, so "#fff" or "rgb(...)" never reach QColor through this
    // path.
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    if (!letters.match(text).hasMatch())
        return {};
    const QColor colour = QColor::fromString(text);
    if (!colour.isValid() || colour.alpha() != 255)  // "transparent" is no colour to fill with
        return {};
    // name() gives lower-case "#rrggbb": "navy" becomes "#000080".
    return colour.name();
}

// Returns the fill in the text form MappedFill reads, or throws a UsageError.
QString checkedFill(const QString& fill)
{
    if (fill == QLatin1String("none"))
        return fill;
    int32_t rgb = 0;
    if (fill.startsWith(QLatin1Char('#'))) {
        if (!ParseColorText(fill, rgb))
            throw UsageError{QStringLiteral("Barva \"%1\" není ve tvaru #rrggbb.").arg(fill)};
        return fill;
    }
    if (fill.startsWith(QLatin1Char('{'))) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(fill.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !json.isObject())
            throw UsageError{QStringLiteral("Popis výplně \"%1\" není platný JSON.").arg(fill)};
        try {
            // Parsed against an empty base only to see whether FillFromJson throws; the result is
            // dropped and the text is kept.
            fillOfJson(json.object(), {});
        } catch (const Error& e) {
            throw UsageError{e.description()};
        }
        return fill;
    }
    // Lower-cased so it matches the keys in rowOfKey; ParseMap lowers the left side the same way.
    if (IsFillKey(fill))
        return fill.toLower();
    if (const QString colour = namedColour(fill); !colour.isEmpty())
        return colour;
    throw UsageError{QStringLiteral("Výplni \"%1\" nerozumím: čeká se klíč výplně (f a 12 šestnáctkových číslic), "
                                    "#rrggbb, název barvy (red, navy…), none nebo popis výplně v JSON.")
                         .arg(fill)};
}

}  // namespace

QList<MapEntry> ParseMap(const QStringList& values)
{
    QList<MapEntry> map;
    for (const QString& v : values) {
        const qsizetype eq = v.indexOf(QLatin1Char('='));
        // Refuses a missing "=", an empty key ("=x", eq 0) and an empty fill ("K=", "=" last).
        // Only the first "=" splits, so a JSON fill may contain "=".
        if (eq <= 0 || eq + 1 >= v.size())
            throw UsageError{QStringLiteral("--map čeká KLÍČ=VÝPLŇ, ne \"%1\".").arg(v)};
        const QString key = v.left(eq);
        if (!IsFillKey(key))
            throw UsageError{
                QStringLiteral("--map: \"%1\" není klíč výplně (f a 12 šestnáctkových číslic, jak je vypíše fills).")
                    .arg(key)};
        // Pairs keep their order, and a key given twice stays as two entries.
        map.append({key.toLower(), checkedFill(v.mid(eq + 1))});
    }
    return map;
}

FillParameters MappedFill(const QString& fill, const ReplacementRow& row, const ReplacementRows& rows,
                          const QHash<QString, int>& rowOfKey)
{
    // "none" keeps every member of the row's current fill and only makes it invisible.
    const FillParameters& current = row.fill->OriginalSet();
    if (fill == QLatin1String("none")) {
        FillParameters f = current;
        f.Visible = word::tri::False;
        return f;
    }
    int32_t rgb = 0;
    // Takes the "#rrggbb" text that checkedFill kept or that namedColour produced. The solid fill
    // keeps the row's back colour and transparency.
    if (ParseColorText(fill, rgb)) {
        FillParameters f = SolidFill(rgb);
        f.BackColorRGB = current.BackColorRGB;
        f.Transparency = current.Transparency;
        return f;
    }
    if (fill.startsWith(QLatin1Char('{'))) {
        const QJsonObject json = jsonFill(fill);
        // A paint of another drawing comes with its description.
        if (json.value(kPaint).isString())
            RememberPaint(json.value(kPaint).toString());
        // The row's current fill is passed to FillFromJson as its base.
        return fillOfJson(json, current);
    }
    // Any other text is a fill key: the row holding that key lends its current fill.
    if (const auto other = rowOfKey.constFind(fill); other != rowOfKey.constEnd())
        return rows.row(*other)->fill->OriginalSet();
    throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Výplň %1 v kresbě není.").arg(fill));
}

}  // namespace cli
