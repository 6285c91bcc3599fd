/*
 * Converts a fill record to and from a JSON object whose member names follow the record's fields.
 * Writing stores colours as text when they fit in 24 bits. Reading first rejects any member
 * missing from kMembers, then copies a base record and overwrites only the members present. Each
 * member goes through a typed reader that throws Error on a value of the wrong kind.
 */
#include "palette/exchange/FillJson.h"

#include "common/Error.h"
#include "palette/exchange/PaletteFile.h"

#include <QJsonValue>
#include <QStringList>

namespace {

// Every member a fill record has, in the order FillToJson writes them.
const QStringList kMembers{QStringLiteral("Visible"),           QStringLiteral("Type"),
                           QStringLiteral("ForeColor"),         QStringLiteral("BackColor"),
                           QStringLiteral("Transparency"),      QStringLiteral("GradientStyle"),
                           QStringLiteral("GradientColorType"), QStringLiteral("GradientVariant"),
                           QStringLiteral("GradientDegree"),    QStringLiteral("PresetGradientType"),
                           QStringLiteral("TextureType"),       QStringLiteral("PresetTexture"),
                           QStringLiteral("TextureName"),       QStringLiteral("TextureUnknown"),
                           QStringLiteral("Pattern"),           QStringLiteral("PictureName")};

// Colours within 24 bits are written as text. A negative or larger value is written as a number,
// which readColor accepts through readInt.
QJsonValue colorValue(int32_t rgb)
{
    // A colour beyond 24 bits (a placeholder) stays a number, so nothing is lost.
    if (rgb >= 0 && rgb <= 0xFFFFFF)
        return ColorText(rgb);
    return double(rgb);
}

// Every reader throws through here, so a caller always sees TypeMismatch, naming the member and
// the kind of value expected.
[[noreturn]] void wrongType(const QString& member, const QString& expected)
{
    throw Error(ErrNo::TypeMismatch, QStringLiteral("Člen výplně \"%1\" musí být %2.").arg(member, expected));
}

void readInt(const QJsonObject& json, const char* member, int32_t& target)
{
    const QJsonValue v = json.value(QLatin1String(member));
    if (v.isUndefined())
        return;
    // The fallback 0.5 is not a whole number, so a non-number fails both tests. d must also
    // survive a round trip through int32_t, so 2.5 is refused.
    const double d = v.toDouble(0.5);
    if (!v.isDouble() || d != double(int32_t(d)))
        wrongType(QLatin1String(member), QStringLiteral("celé číslo"));
    target = int32_t(d);
}

void readColor(const QJsonObject& json, const char* member, int32_t& target)
{
    const QJsonValue v = json.value(QLatin1String(member));
    // A string must parse as a colour. Any other value, a number included, is read as an integer,
    // and an absent member is left unchanged.
    if (v.isString()) {
        if (!ParseColorText(v.toString(), target))
            wrongType(QLatin1String(member), QStringLiteral("barva #rrggbb"));
        return;
    }
    readInt(json, member, target);
}

void readFloat(const QJsonObject& json, const char* member, float& target)
{
    const QJsonValue v = json.value(QLatin1String(member));
    if (v.isUndefined())
        return;
    // JSON integers are numbers too, so 3 is accepted here; the text "3" is not.
    if (!v.isDouble())
        wrongType(QLatin1String(member), QStringLiteral("číslo"));
    target = float(v.toDouble());
}

void readText(const QJsonObject& json, const char* member, QString& target)
{
    const QJsonValue v = json.value(QLatin1String(member));
    if (v.isUndefined())
        return;
    if (!v.isString())
        wrongType(QLatin1String(member), QStringLiteral("text"));
    target = v.toString();
}

void readBool(const QJsonObject& json, const char* member, bool& target)
{
    const QJsonValue v = json.value(QLatin1String(member));
    if (v.isUndefined())
        return;
    if (!v.isBool())
        wrongType(QLatin1String(member), QStringLiteral("true nebo false"));
    target = v.toBool();
}

}  // namespace

QJsonObject FillToJson(const FillParameters& f)
{
    // QJsonObject keeps its keys sorted, so insertion order does not reach the output. kMembers
    // keeps the written order for the error message.
    QJsonObject json;
    json.insert(QStringLiteral("Visible"), f.Visible);
    json.insert(QStringLiteral("Type"), f.Type);
    json.insert(QStringLiteral("ForeColor"), colorValue(f.ForeColorRGB));
    json.insert(QStringLiteral("BackColor"), colorValue(f.BackColorRGB));
    json.insert(QStringLiteral("Transparency"), double(f.Transparency));
    json.insert(QStringLiteral("GradientStyle"), f.GradientStyle);
    json.insert(QStringLiteral("GradientColorType"), f.GradientColorType);
    json.insert(QStringLiteral("GradientVariant"), f.GradientVariant);
    json.insert(QStringLiteral("GradientDegree"), double(f.GradientDegree));
    json.insert(QStringLiteral("PresetGradientType"), f.PresetGradientType);
    json.insert(QStringLiteral("TextureType"), f.TextureType);
    json.insert(QStringLiteral("PresetTexture"), f.PresetTexture);
    json.insert(QStringLiteral("TextureName"), f.TextureName);
    // Written only when true, as PictureName is only when non-empty. On reading, an absent member
    // keeps the base's value.
    if (f.TextureUnknown)
        json.insert(QStringLiteral("TextureUnknown"), true);
    json.insert(QStringLiteral("Pattern"), f.Pattern);
    if (!f.PictureName.isEmpty())
        json.insert(QStringLiteral("PictureName"), f.PictureName);
    return json;
}

FillParameters FillFromJson(const QJsonObject& json, const FillParameters& base)
{
    // A misspelt member would otherwise leave the value it meant to change as it was.
    for (auto it = json.constBegin(); it != json.constEnd(); ++it)
        if (!kMembers.contains(it.key()))
            throw Error(ErrNo::TypeMismatch,
                        QStringLiteral("Výplň nemá člen \"%1\" (má členy %2).")
                            .arg(it.key(), kMembers.join(QStringLiteral(", "))));
    FillParameters f = base;
    readInt(json, "Visible", f.Visible);
    readInt(json, "Type", f.Type);
    // Colours accept either the text form or a plain number.
    readColor(json, "ForeColor", f.ForeColorRGB);
    readColor(json, "BackColor", f.BackColorRGB);
    // Transparency and GradientDegree are floats, so the JSON number is narrowed to float.
    readFloat(json, "Transparency", f.Transparency);
    readInt(json, "GradientStyle", f.GradientStyle);
    readInt(json, "GradientColorType", f.GradientColorType);
    readInt(json, "GradientVariant", f.GradientVariant);
    readFloat(json, "GradientDegree", f.GradientDegree);
    readInt(json, "PresetGradientType", f.PresetGradientType);
    readInt(json, "TextureType", f.TextureType);
    readInt(json, "PresetTexture", f.PresetTexture);
    readText(json, "TextureName", f.TextureName);
    readBool(json, "TextureUnknown", f.TextureUnknown);
    readInt(json, "Pattern", f.Pattern);
    readText(json, "PictureName", f.PictureName);
    return f;
}
