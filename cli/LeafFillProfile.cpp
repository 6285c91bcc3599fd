/*
 * Fills a FillProfile's values in step order, moving `reached` forward as each group is read. It
 * returns early in two ways. An invisible fill sets `reached` to the end with nothing else read. A
 * one-colour gradient without a degree, or a user texture with no known file name, sets `refused`
 * and leaves `reached` at the step that failed.
 */
#include "cli/LeafFillProfile.h"

#include "common/word/Word.h"
#include "host/model/FillData.h"

namespace cli {

FillProfile LeafFillProfile(const host::FillData& f)
{
    using Step = FillProfile::Step;
    FillProfile p;
    int32_t* v = p.values;
    v[Step::Visible] = f.visible;
    if (f.visible == word::tri::False) {
        p.reached = Step::StepCount;  // nothing more is compared
        return p;
    }
    v[Step::ForeColor] = f.foreColor;
    v[Step::BackColor] = f.backColor;
    v[Step::Type] = f.type;
    v[Step::GradientStyle] = f.readGradientStyle();
    v[Step::GradientColorType] = f.readGradientColorType();
    v[Step::GradientVariant] = f.readGradientVariant();
    // `reached` is set before each check that can refuse, so a refused profile records the step it
    // stopped at.
    p.reached = Step::GradientDegree;
    if (v[Step::GradientColorType] == word::fill::OneColor) {
        if (!f.hasGradientDegree()) {
            p.refused = true;
            return p;
        }
        p.degree = f.gradientDegree;
    }
    v[Step::PresetGradientType] = f.readPresetGradientType();
    p.transparency = f.transparency;
    v[Step::TextureType] = f.readTextureType();
    v[Step::PresetTexture] = f.readPresetTexture();
    p.reached = Step::TextureName;
    // Only a user-defined texture on a Textured fill needs its file name. Any other combination
    // passes without an image.
    if (v[Step::TextureType] == word::fill::UserDefinedTexture && v[Step::Type] == word::fill::Textured) {
        if (!f.image || !f.image->nameKnown) {
            p.refused = true;
            return p;
        }
        p.textureName = f.image->fileName;
    }
    v[Step::Pattern] = f.readPattern();
    p.reached = Step::StepCount;
    return p;
}

}  // namespace cli
