#pragma once
// Grouping shapes by equal fill, with exactly the result of the greedy scan of "&Přidat"
// (take the first shape left, add every later shape whose fill IsSameFill the first one's,
// in order; repeat) but without comparing every shape with every group.
//
// Each fill is read once into a profile: the values IsSameFill reads, in its order, up to the
// first read the host refuses. IsSameFill of two fills is then a function of their profiles
// (SameProfile). Profiles read completely (and without a NaN) are grouped through a hash map
// from their values to their group; only the profiles cut short by a refused read (and those
// holding a NaN) are compared one by one, as the scan does. Reads are taken to be
// deterministic: a member the host refuses for a shape is refused every time.
#include <cstdint>
#include <memory>
#include <QString>
#include <vector>

namespace word {
class FillFormat;
}

struct FillProfile {
    // The comparison's steps, in IsSameFill's order.
    enum Step {
        Visible,
        ForeColor,
        BackColor,
        Type,
        GradientStyle,
        GradientColorType,
        GradientVariant,
        GradientDegree,
        PresetGradientType,
        Transparency,
        TextureType,
        PresetTexture,
        TextureName,
        Pattern,
        StepCount
    };
    // Steps done: every step before `reached` was read (or does not apply to this fill).
    int reached = 0;
    // True when the read of step `reached` was refused; false when the profile is complete.
    bool refused = false;
    int32_t values[StepCount] = {};  // the integer steps
    float degree = 0;
    float transparency = 0;
    QString textureName;

    bool complete() const { return !refused; }
};

// Reads a fill's profile; never throws (a refused read ends the profile).
FillProfile ReadFillProfile(word::FillFormat& fill);
// A profile whose very first read was refused (the fill itself could not be had).
FillProfile RefusedFillProfile();

// IsSameFill(candidate, reference) of the fills the profiles were read from.
bool SameProfile(const FillProfile& candidate, const FillProfile& reference);

// The groups of the greedy scan over the profiles, as indexes: each group starts with its
// first shape, the members follow in list order; groups in the order of their first shape.
std::vector<std::vector<size_t>> GroupByFill(const std::vector<FillProfile>& profiles);

// The plain greedy scan with IsSameFill on the fills themselves (n² comparisons at worst);
// the reference the fast grouping is measured and tested against.
std::vector<std::vector<size_t>> GroupByFillGreedy(const std::vector<std::shared_ptr<word::FillFormat>>& fills);
