// CFill's two members that move the new set to and from a palette database row.
#include "fill/CFill.h"

#include "common/db/Recordset.h"
#include "common/services/MessageBox.h"
#include "common/Steps.h"
#include "common/word/Word.h"
#include "fill/mDBMakeFillPreview.h"
#include "fill/mPaintDescriptions.h"

namespace {
const QString kSourcePrefix = QStringLiteral("Tintomatique.CFill.");
const QString kReadMessage = QStringLiteral("Chyba při čtení údajů z databáze...");
const QString kWriteMessage = QStringLiteral("Chyba při ukládání údajů do databáze...");
const QString kUnknownTexture = QStringLiteral(
    "Výplň nemůže být uložena!\r\nObjekt jehož výplň chcete uložit do databáze používá neznámou texturu.");
const QString kNotSavedTitle = QStringLiteral("Záznam neuložen");
}  // namespace

void CFill::FillFromRecordset(db::Recordset& rs)
{
    Steps steps(kReadMessage, kSourcePrefix + QStringLiteral("FillFromRecordset"));
    // If the check step fails, atEnd keeps this false, and the reading goes on unless the run was
    // aborted.
    bool atEnd = false;
    steps.run([&] { atEnd = rs.Eof() || rs.Bof(); });
    if (steps.aborted() || atEnd)
        return;

    // The row is read straight into m_new, so an abort part way keeps the fields read so far and
    // skips both the signal and Change.
    FillParameters& set = m_new;
    steps.run([&] { set.Visible = rs[QStringLiteral("Visible")].toLong(); });
    steps.run([&] { set.ForeColorRGB = rs[QStringLiteral("ForeColorRGB")].toLong(); });
    steps.run([&] { set.BackColorRGB = rs[QStringLiteral("BackColorRGB")].toLong(); });
    steps.run([&] { set.Transparency = rs[QStringLiteral("Transparency")].toSingle(); });
    steps.run([&] { set.GradientStyle = rs[QStringLiteral("GradientStyle")].toLong(); });
    steps.run([&] { set.GradientColorType = rs[QStringLiteral("GradientColorType")].toLong(); });
    steps.run([&] { set.GradientVariant = rs[QStringLiteral("GradientVariant")].toLong(); });
    // The degree is read for every row, unlike Capture, which reads it only for one-colour
    // gradients.
    steps.run([&] { set.GradientDegree = rs[QStringLiteral("GradientDegree")].toSingle(); });
    steps.run([&] { set.PresetGradientType = rs[QStringLiteral("PresetGradientType")].toLong(); });
    steps.run([&] { set.Type = rs[QStringLiteral("Type")].toLong(); });
    steps.run([&] { set.TextureType = rs[QStringLiteral("TextureType")].toLong(); });
    steps.run([&] { set.PresetTexture = rs[QStringLiteral("PresetTexture")].toLong(); });
    steps.run([&] { set.TextureName = rs[QStringLiteral("TextureName")].toText(); });
    // LoadPaintDescription gets the texture name just read, before the pattern and picture
    // columns.
    LoadPaintDescription(rs, set.TextureName);
    steps.run([&] { set.Pattern = rs[QStringLiteral("Pattern")].toLong(); });
    // PictureName is filled only here; CopySet never copies it.
    steps.run([&] { set.PictureName = rs[QStringLiteral("PictureName")].toText(); });
    // ReadPictureFromRS reports its own failures; only a missing column reaches this handler.
    Picture preview;
    steps.run([&] { preview = ReadPictureFromRS(rs[QStringLiteral("FillPreview")]); });
    if (steps.aborted())
        return;

    // Handlers see the preview before Change is set and may replace it through the reference; the
    // picture is not stored in the record here.
    emit ReadFromRecordset(preview);
    m_change = true;
}

bool CFill::FillToRecordset(db::Recordset& rs)
{
    Steps steps(kWriteMessage, kSourcePrefix + QStringLiteral("FillToRecordset"));
    // Starting true means a check that fails without an abort counts as the end, so nothing is
    // written and the result is false.
    bool atEnd = true;
    steps.run([&] { atEnd = rs.Eof() || rs.Bof(); });
    if (steps.aborted() || atEnd)
        return false;
    // An unknown texture has no name to save, so the row is refused before any field is assigned.
    if (m_new.TextureUnknown) {
        MsgBox(kUnknownTexture, vb::Exclamation | vb::OKOnly, kNotSavedTitle);
        return false;
    }

    const FillParameters& set = m_new;
    steps.run([&] { rs[QStringLiteral("Visible")] = set.Visible; });
    steps.run([&] { rs[QStringLiteral("ForeColorRGB")] = set.ForeColorRGB; });
    steps.run([&] { rs[QStringLiteral("BackColorRGB")] = set.BackColorRGB; });
    steps.run([&] { rs[QStringLiteral("Transparency")] = set.Transparency; });
    steps.run([&] { rs[QStringLiteral("GradientStyle")] = set.GradientStyle; });
    steps.run([&] { rs[QStringLiteral("GradientColorType")] = set.GradientColorType; });
    steps.run([&] { rs[QStringLiteral("GradientVariant")] = set.GradientVariant; });
    // The degree is written for every type; for a fill that is not a one-colour gradient it is
    // whatever the new set last held.
    steps.run([&] { rs[QStringLiteral("GradientDegree")] = set.GradientDegree; });
    steps.run([&] { rs[QStringLiteral("PresetGradientType")] = set.PresetGradientType; });
    steps.run([&] { rs[QStringLiteral("Type")] = set.Type; });
    steps.run([&] { rs[QStringLiteral("TextureType")] = set.TextureType; });
    steps.run([&] { rs[QStringLiteral("PresetTexture")] = set.PresetTexture; });
    // Texts are written as texts even when empty (an empty text, never null).
    steps.run([&] { rs[QStringLiteral("TextureName")] = QVariant(set.TextureName); });
    // The description is saved only for user textures, the same condition as IsUserTexture in
    // CFill.cpp.
    if (set.Type == word::fill::Textured && set.TextureType == word::fill::UserDefinedTexture)
        steps.run([&] { SavePaintDescription(rs, set.TextureName); });
    steps.run([&] { rs[QStringLiteral("Pattern")] = set.Pattern; });
    steps.run([&] { rs[QStringLiteral("PictureName")] = QVariant(set.PictureName); });
    // Fields assigned before an abort stay in the edited row.
    return !steps.aborted();
}
