// Our own palette file: every fill whole (FillJson), with its preview and, for a user texture,
// the texture file's content, so a palette moves between databases without loss.
//
//     {"format": "tintomatique-palette", "version": 1, "name": "...", "description": "...",
//      "fills": [{"fill": {...}, "name": "...", "preview": "<base64 PNG>", "texture": "<base64>",
//                 "paint": "<the description behind a paint key>"}]}
#include "common/Error.h"
#include "palette/exchange/FillJson.h"
#include "palette/exchange/PaletteFormats.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString kFormat = QStringLiteral("tintomatique-palette");
constexpr int kVersion = 1;

// An absent member gives an empty string; a present member of any other type is refused.
QString text(const QJsonObject& json, const char* member, const QString& fileName)
{
    const QJsonValue v = json.value(QLatin1String(member));
    if (!v.isUndefined() && !v.isString())
        palette_codec::invalid(fileName, QStringLiteral("\"%1\" není text.").arg(QLatin1String(member)));
    return v.toString();
}

QByteArray base64(const QJsonObject& json, const char* member, const QString& fileName)
{
    const QString value = text(json, member, fileName);
    // An absent or empty member decodes to an empty array. With the abort option, any invalid
    // character makes the result fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        palette_codec::invalid(fileName, QStringLiteral("\"%1\" není v kódování base64.").arg(QLatin1String(member)));
    return *decoded;
}
}  // namespace

namespace palette_codec {

PaletteFile readJson(const QByteArray& bytes, const QString& fileName)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        invalid(fileName, QStringLiteral("chyba JSON na pozici %1: %2").arg(error.offset).arg(error.errorString()));
    // object() is empty for a top-level array, so such a file fails the format check below.
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        invalid(fileName, QStringLiteral("chybí \"format\": \"%1\".").arg(kFormat));
    // A missing version reads as 0 and is refused like any version other than 1.
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        invalid(fileName,
                QStringLiteral("verze %1 není podporována.").arg(root.value(QStringLiteral("version")).toInt()));
    PaletteFile palette;
    palette.name = text(root, "name", fileName);
    palette.description = text(root, "description", fileName);
    const QJsonValue fills = root.value(QStringLiteral("fills"));
    if (!fills.isArray())
        invalid(fileName, QStringLiteral("\"fills\" není pole."));
    for (const QJsonValue item : fills.toArray()) {
        const QJsonObject object = item.toObject();
        // toObject() is empty for a non-object, so isObject decides. The 1-based index reported is
        // entries.size() + 1 because every earlier item has already been appended.
        if (!item.isObject() || !object.value(QStringLiteral("fill")).isObject())
            invalid(fileName,
                    QStringLiteral("položka %1 pole \"fills\" nemá \"fill\".").arg(palette.entries.size() + 1));
        PaletteEntry entry;
        try {
            // FillFromJson starts from a default record, so members missing from the file take the
            // defaults. Its Error is rethrown as a file error naming the entry.
            entry.fill = FillFromJson(object.value(QStringLiteral("fill")).toObject());
        } catch (const Error& e) {
            invalid(fileName, QStringLiteral("výplň %1: %2").arg(palette.entries.size() + 1).arg(e.description()));
        }
        entry.name = text(object, "name", fileName);
        // Both decode to empty arrays when absent, which is what writeJson produces by leaving
        // empty ones out.
        entry.preview = base64(object, "preview", fileName);
        entry.texture = base64(object, "texture", fileName);
        entry.paint = text(object, "paint", fileName);
        palette.entries.append(entry);
    }
    return palette;
}

QByteArray writeJson(const PaletteFile& palette)
{
    QJsonArray fills;
    for (const PaletteEntry& e : palette.entries) {
        QJsonObject item;
        item.insert(QStringLiteral("fill"), FillToJson(e.fill));
        // Empty optional members are left out; readJson turns an absent member back into an empty
        // one, so the round trip keeps them.
        if (!e.name.isEmpty())
            item.insert(QStringLiteral("name"), e.name);
        if (!e.preview.isEmpty())
            item.insert(QStringLiteral("preview"), QString::fromLatin1(e.preview.toBase64()));
        if (!e.texture.isEmpty())
            item.insert(QStringLiteral("texture"), QString::fromLatin1(e.texture.toBase64()));
        if (!e.paint.isEmpty())
            item.insert(QStringLiteral("paint"), e.paint);
        fills.append(item);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("name"), palette.name);
    root.insert(QStringLiteral("description"), palette.description);
    root.insert(QStringLiteral("fills"), fills);
    // Indented output; readJson accepts any JSON layout.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace palette_codec
