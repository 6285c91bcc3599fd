#include "select/FillComparison.h"

#include "common/word/Word.h"

namespace {
// Compares one property, reading the reference's value first, then the candidate's.
template <class Read> bool Same(Read read, word::FillFormat& candidate, word::FillFormat& reference)
{
    const auto theirs = read(reference);
    return theirs == read(candidate);
}
}  // namespace

bool IsSameFill(word::FillFormat& candidate, word::FillFormat& reference)
{
    using F = word::FillFormat;
    bool visibilitiesRead = false;
    // Every comparison can only turn the result false, so the first difference decides; a
    // refused read ends the comparison with the result so far (true when all before held).
    try {
        const int referenceVisible = reference.Visible();
        if (referenceVisible != candidate.Visible())
            return false;
        visibilitiesRead = true;
        if (referenceVisible == word::tri::False)
            return true;
        if (!Same([](F& f) { return f.ForeColor()->RGB(); }, candidate, reference))
            return false;
        if (!Same([](F& f) { return f.BackColor()->RGB(); }, candidate, reference))
            return false;
        const int referenceType = reference.Type();
        const int candidateType = candidate.Type();
        if (referenceType != candidateType)
            return false;
        if (!Same([](F& f) { return f.GradientStyle(); }, candidate, reference))
            return false;
        const int referenceColorType = reference.GradientColorType();
        const int candidateColorType = candidate.GradientColorType();
        if (referenceColorType != candidateColorType)
            return false;
        if (!Same([](F& f) { return f.GradientVariant(); }, candidate, reference))
            return false;
        if (candidateColorType == word::fill::OneColor
            && !Same([](F& f) { return f.GradientDegree(); }, candidate, reference))
            return false;
        if (!Same([](F& f) { return f.PresetGradientType(); }, candidate, reference))
            return false;
        if (!Same([](F& f) { return f.Transparency(); }, candidate, reference))
            return false;
        const int referenceTextureType = reference.TextureType();
        const int candidateTextureType = candidate.TextureType();
        if (referenceTextureType != candidateTextureType)
            return false;
        if (!Same([](F& f) { return f.PresetTexture(); }, candidate, reference))
            return false;
        if (candidateTextureType == word::fill::UserDefinedTexture && candidateType == word::fill::Textured
            && !Same([](F& f) { return f.TextureName(); }, candidate, reference))
            return false;
        if (!Same([](F& f) { return f.Pattern(); }, candidate, reference))
            return false;
    } catch (...) {
        // Every comparison before the refused read held; a refused visibility gives false.
        return visibilitiesRead;
    }
    return true;
}

void CopyFill(word::FillFormat& source, word::FillFormat& target)
{
    target.setVisible(source.Visible());
    target.ForeColor()->setRGB(source.ForeColor()->RGB());
    target.BackColor()->setRGB(source.BackColor()->RGB());
    switch (source.Type()) {
    case word::fill::Solid: target.Solid(); break;
    case word::fill::Patterned: target.Patterned(source.Pattern()); break;
    case word::fill::Gradient:
        switch (source.GradientColorType()) {
        case word::fill::OneColor:
            target.OneColorGradient(source.GradientStyle(), source.GradientVariant(), source.GradientDegree());
            break;
        case word::fill::TwoColors: target.TwoColorGradient(source.GradientStyle(), source.GradientVariant()); break;
        case word::fill::PresetColors:
            target.PresetGradient(source.GradientStyle(), source.GradientVariant(), source.PresetGradientType());
            break;
        default: break;
        }
        break;
    case word::fill::Textured:
        switch (source.TextureType()) {
        case word::fill::PresetTexture: target.PresetTextured(source.PresetTexture()); break;
        case word::fill::UserDefinedTexture:
            // A texture whose file is gone (or was never named) cannot be rebuilt from its
            // name; the owning shapes' whole format carries the look instead.
            try {
                target.UserTextured(source.TextureName());
            } catch (...) {
                source.Parent()->PickUp();
                target.Parent()->Apply();
            }
            break;
        default: break;
        }
        break;
    default: break;
    }
    // After the kind, which may have reset it.
    target.setTransparency(source.Transparency());
}
