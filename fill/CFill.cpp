/*
 * Holds a fill record's two parameter sets and moves fill data between them and the host's
 * FillFormat. Capture reads a host fill into a set one property per step under a Steps object
 * given a message and source name. CopySet copies one set into the other. WriteOf turns the new
 * set into one FillWrite, which SetFormat hands to the host. m_change is set by the writes to the
 * new set and cleared by Restore, ApplyChange and a FollowOriginal whose new set follows.
 */
#include "fill/CFill.h"

#include "common/Steps.h"
#include "common/word/Word.h"

namespace {
const QString kSourcePrefix = QStringLiteral("Tintomatique.CFill.");
const QString kSaveOriginalMessage = QStringLiteral("Při pokusu získat aktuální výplň vznikla chyba...");
const QString kRestoreMessage = QStringLiteral("Při pokusu obnovit původní výplň vznikla chyba...");
const QString kApplyChangeMessage = QStringLiteral("Při pokusu interně potvrdit změny výpně vznikla chyba...");
const QString kSaveNewMessage = QStringLiteral("Chyba při dočasném uchovávání nových vlastností...");

// Only for these fills are texture names read, copied and written.
bool IsUserTexture(int type, int textureType)
{
    return type == word::fill::Textured && textureType == word::fill::UserDefinedTexture;
}

// What SetFormat writes for a set: its colours, the method of its kind (none for a
// background, picture or unknown user texture), its transparency and visibility.
word::FillWrite WriteOf(const FillParameters& p)
{
    using Kind = word::FillWrite::Kind;
    word::FillWrite w;
    w.foreColor = p.ForeColorRGB;
    w.backColor = p.BackColorRGB;
    w.gradientStyle = p.GradientStyle;
    w.gradientVariant = p.GradientVariant;
    switch (p.Type) {
    case word::fill::Solid: w.kind = Kind::Solid; break;
    case word::fill::Patterned:
        w.kind = Kind::Patterned;
        w.pattern = p.Pattern;
        break;
    case word::fill::Gradient:
        // A gradient whose colour type is none of the three cases leaves the kind as FillWrite
        // starts it.
        switch (p.GradientColorType) {
        case word::fill::OneColor:
            w.kind = Kind::OneColorGradient;
            w.gradientDegree = p.GradientDegree;
            break;
        case word::fill::TwoColors: w.kind = Kind::TwoColorGradient; break;
        case word::fill::PresetColors:
            w.kind = Kind::PresetGradient;
            w.presetGradientType = p.PresetGradientType;
            break;
        default: break;
        }
        break;
    case word::fill::Textured:
        if (p.TextureType == word::fill::PresetTexture) {
            w.kind = Kind::PresetTextured;
            w.presetTexture = p.PresetTexture;
        } else if (p.TextureType == word::fill::UserDefinedTexture && !p.TextureUnknown) {
            w.kind = Kind::UserTextured;
            w.textureFile = p.TextureName;
        }
        break;
    default:
        // Background, picture, mixed or nothing: the fill keeps its kind.
        break;
    }
    w.transparency = p.Transparency;
    w.visible = p.Visible;
    return w;
}

}  // namespace

CFill::CFill(QObject* parent) : QObject(parent)
{
}

CFill::~CFill() = default;

void CFill::setNewVisible(int32_t newval)
{
    m_new.Visible = newval;
    m_change = true;
}

void CFill::setNewTransparency(float newval)
{
    m_new.Transparency = newval;
    m_change = true;
}

void CFill::SaveOriginalFormat(word::FillFormat& Fill)
{
    if (!Capture(Fill, m_original, kSaveOriginalMessage, kSourcePrefix + QStringLiteral("SaveOriginalFormat")))
        return;
    // Restore copies the fresh original into the new set and clears Change, so both sets start
    // equal.
    Restore();
}

bool CFill::FollowOriginal(word::FillFormat& Fill, NewSetFollows newSet)
{
    // Starting from a copy of the original means that fields Capture skips, such as the degree of
    // a two-colour gradient, keep their original values and do not count as a difference.
    FillParameters now = m_original;
    // Equal sets mean the host still shows the original, so nothing is updated.
    if (!Capture(Fill, now, kSaveOriginalMessage, kSourcePrefix + QStringLiteral("FollowOriginal"))
        || now == m_original)
        return false;
    // Only a completed, differing read replaces the original; an aborted one is dropped with the
    // copy.
    m_original = now;
    if (newSet == NewSetFollows::Yes) {
        m_new = m_original;
        m_change = false;
    } else {
        // Example: the user chose red, then an undo brought the shapes back to red; the new set
        // now equals the original, and Change becomes false.
        m_change = m_new != m_original;
    }
    return true;
}

void CFill::SaveNewFormat(word::FillFormat& Fill)
{
    // Change is set only when Capture was not aborted.
    if (!Capture(Fill, m_new, kSaveNewMessage, kSourcePrefix + QStringLiteral("SaveNewFormat")))
        return;
    m_change = true;
}

void CFill::Restore()
{
    // CopyKind::Restore makes TextureUnknown travel back with the original.
    if (!CopySet(m_original, m_new, CopyKind::Restore, kRestoreMessage, kSourcePrefix + QStringLiteral("Restore")))
        return;
    m_change = false;
}

void CFill::ApplyChange()
{
    // ApplyChange leaves the original's TextureUnknown as it was.
    if (!CopySet(m_new, m_original, CopyKind::ApplyChange, kApplyChangeMessage,
                 kSourcePrefix + QStringLiteral("ApplyChange")))
        return;
    m_change = false;
}

// Each value is stored in the target as soon as it has been read, so an Abort keeps what was
// read before the failing step.
bool CFill::Capture(word::FillFormat& Fill, FillParameters& t, const QString& message, const QString& source)
{
    // Each run is one host read; Steps is given the message and this method's source name for its
    // failure handling.
    Steps steps(message, source);
    steps.run([&] { t.Visible = Fill.Visible(); });
    steps.run([&] { t.ForeColorRGB = Fill.ForeColor()->RGB(); });
    steps.run([&] { t.BackColorRGB = Fill.BackColor()->RGB(); });
    steps.run([&] { t.Type = Fill.Type(); });
    steps.run([&] { t.GradientStyle = Fill.GradientStyle(); });
    steps.run([&] { t.GradientColorType = Fill.GradientColorType(); });
    steps.run([&] { t.GradientVariant = Fill.GradientVariant(); });
    steps.run([&] {
        // The degree is read only for one-colour gradients, after GradientColorType has been
        // stored; otherwise the target keeps its old degree.
        if (t.GradientColorType == word::fill::OneColor)
            t.GradientDegree = Fill.GradientDegree();
    });
    steps.run([&] { t.PresetGradientType = Fill.PresetGradientType(); });
    steps.run([&] { t.Transparency = Fill.Transparency(); });
    steps.run([&] { t.TextureType = Fill.TextureType(); });
    steps.run([&] { t.PresetTexture = Fill.PresetTexture(); });
    steps.run([&] {
        // The host cannot name every user texture (an embedded picture has no file). Such a
        // texture is remembered as unknown, silently; a later good read does not clear it.
        if (!IsUserTexture(Fill.Type(), Fill.TextureType()))
            return;
        QString name;
        if (IgnoringFailure([&] { name = Fill.TextureName(); })) {
            t.TextureName = name;
        } else {
            t.TextureUnknown = true;
            t.TextureName.clear();
        }
    });
    steps.run([&] { t.Pattern = Fill.Pattern(); });
    return !steps.aborted();
}

// The conditional fields follow the source's kind; PictureName is never copied and
// TextureUnknown only by Restore.
bool CFill::CopySet(const FillParameters& from, FillParameters& to, CopyKind kind, const QString& message,
                    const QString& source)
{
    // The whole copy is one step, so an exception stops it after the fields already assigned.
    Steps steps(message, source);
    steps.run([&] {
        to.Visible = from.Visible;
        to.ForeColorRGB = from.ForeColorRGB;
        to.BackColorRGB = from.BackColorRGB;
        to.Type = from.Type;
        to.GradientStyle = from.GradientStyle;
        to.GradientColorType = from.GradientColorType;
        to.GradientVariant = from.GradientVariant;
        // As in Capture, a source that is not a one-colour gradient leaves the target's degree
        // unchanged.
        if (from.GradientColorType == word::fill::OneColor)
            to.GradientDegree = from.GradientDegree;
        to.PresetGradientType = from.PresetGradientType;
        to.Transparency = from.Transparency;
        to.TextureType = from.TextureType;
        to.PresetTexture = from.PresetTexture;
        if (IsUserTexture(from.Type, from.TextureType))
            to.TextureName = from.TextureName;
        if (kind == CopyKind::Restore)
            to.TextureUnknown = from.TextureUnknown;
        to.Pattern = from.Pattern;
    });
    return !steps.aborted();
}

void CFill::SetFormat(word::FillFormat& Fill) const
{
    // WriteOf builds the whole write from m_new; the host's current fill is not read first.
    Fill.Write(WriteOf(m_new));
}
