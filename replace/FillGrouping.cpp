#include "replace/FillGrouping.h"

#include "common/word/Word.h"
#include "select/FillComparison.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <QHash>
#include <utility>

namespace {

using Step = FillProfile::Step;

// Runs the reads of a profile in IsSameFill's order; stops at the first refused one.
class ProfileReader {
public:
    explicit ProfileReader(FillProfile& profile) : m_profile(profile) { }

    template <class Read> bool read(Read read)
    {
        try {
            read();
        } catch (...) {
            m_profile.refused = true;
            return false;
        }
        ++m_profile.reached;
        return true;
    }
    void skip() { ++m_profile.reached; }

private:
    FillProfile& m_profile;
};

bool hasNaN(const FillProfile& p)
{
    return (p.reached > Step::GradientDegree && std::isnan(p.degree))
        || (p.reached > Step::Transparency && std::isnan(p.transparency));
}

// The steps a profile holds a value for (conditional steps that do not apply hold none).
bool applies(const FillProfile& p, int step)
{
    if (step == Step::GradientDegree)
        return p.values[Step::GradientColorType] == word::fill::OneColor;
    if (step == Step::TextureName)
        return p.values[Step::TextureType] == word::fill::UserDefinedTexture
            && p.values[Step::Type] == word::fill::Textured;
    return true;
}

bool sameStep(const FillProfile& a, const FillProfile& b, int step)
{
    switch (step) {
    case Step::GradientDegree: return a.degree == b.degree;
    case Step::Transparency: return a.transparency == b.transparency;
    case Step::TextureName: return a.textureName == b.textureName;
    default: return a.values[step] == b.values[step];
    }
}

// The integer steps every visible fill holds a value for.
constexpr Step kAlwaysRead[] = {
    Step::ForeColor,       Step::BackColor,          Step::Type,        Step::GradientStyle, Step::GradientColorType,
    Step::GradientVariant, Step::PresetGradientType, Step::TextureType, Step::PresetTexture, Step::Pattern};

// Hash of a complete profile without NaN, consistent with SameProfile (-0 and 0 alike).
size_t hashProfile(const FillProfile& p)
{
    size_t h = std::hash<int32_t>()(p.values[Step::Visible]);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    const auto floatBits = [](float f) { return size_t(std::bit_cast<uint32_t>(f == 0.0f ? 0.0f : f)); };
    if (p.values[Step::Visible] == word::tri::False)
        return h;
    for (Step step : kAlwaysRead)
        mix(size_t(uint32_t(p.values[step])));
    if (applies(p, Step::GradientDegree))
        mix(floatBits(p.degree));
    mix(floatBits(p.transparency));
    if (applies(p, Step::TextureName))
        mix(qHash(p.textureName));
    return h;
}

// SameProfile of two complete profiles: with every step read, the comparison can only end
// early at an invisible fill; otherwise every step that applies must hold.
bool sameComplete(const FillProfile& candidate, const FillProfile& reference)
{
    if (candidate.values[Step::Visible] != reference.values[Step::Visible])
        return false;
    if (reference.values[Step::Visible] == word::tri::False)
        return true;
    for (Step step : kAlwaysRead)
        if (candidate.values[step] != reference.values[step])
            return false;
    return candidate.transparency == reference.transparency
        && (!applies(reference, Step::GradientDegree) || candidate.degree == reference.degree)
        && (!applies(reference, Step::TextureName) || candidate.textureName == reference.textureName);
}

// The distinct values of complete profiles: an open-addressing table of each value's first
// profile, its hash beside it.
class ProfileKeys {
public:
    ProfileKeys(const std::vector<FillProfile>& profiles, size_t expected)
        : m_profiles(profiles)
        , m_slots(std::bit_ceil(std::max<size_t>(16, expected * 2)))
    {
    }
    // The key of profile i: that of an equal profile met before, or a new one (keys count up).
    int keyOf(size_t i)
    {
        const size_t hash = hashProfile(m_profiles[i]);
        for (size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.key < 0) {
                slot = {hash, i, m_count++};
                if (size_t(m_count) * 2 > m_slots.size())
                    grow();
                return m_count - 1;
            }
            if (slot.hash == hash && SameProfile(m_profiles[i], m_profiles[slot.first]))
                return slot.key;
        }
    }
    int count() const { return m_count; }

private:
    struct Slot {
        size_t hash = 0;
        size_t first = 0;
        int key = -1;  // -1: empty
    };
    void grow()
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
        for (const Slot& slot : old) {
            if (slot.key < 0)
                continue;
            size_t at = slot.hash & (m_slots.size() - 1);
            while (m_slots[at].key >= 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    const std::vector<FillProfile>& m_profiles;
    std::vector<Slot> m_slots;  // a power of two in size, at most half full
    int m_count = 0;
};

}  // namespace

FillProfile ReadFillProfile(word::FillFormat& fill)
{
    FillProfile p;
    ProfileReader r(p);
    int32_t* v = p.values;
    if (!r.read([&] { v[Step::Visible] = fill.Visible(); }))
        return p;
    if (v[Step::Visible] == word::tri::False) {
        p.reached = Step::StepCount;  // nothing more is compared
        return p;
    }
    if (!r.read([&] { v[Step::ForeColor] = fill.ForeColor()->RGB(); }))
        return p;
    if (!r.read([&] { v[Step::BackColor] = fill.BackColor()->RGB(); }))
        return p;
    if (!r.read([&] { v[Step::Type] = fill.Type(); }))
        return p;
    if (!r.read([&] { v[Step::GradientStyle] = fill.GradientStyle(); }))
        return p;
    if (!r.read([&] { v[Step::GradientColorType] = fill.GradientColorType(); }))
        return p;
    if (!r.read([&] { v[Step::GradientVariant] = fill.GradientVariant(); }))
        return p;
    if (applies(p, Step::GradientDegree)) {
        if (!r.read([&] { p.degree = fill.GradientDegree(); }))
            return p;
    } else {
        r.skip();
    }
    if (!r.read([&] { v[Step::PresetGradientType] = fill.PresetGradientType(); }))
        return p;
    if (!r.read([&] { p.transparency = fill.Transparency(); }))
        return p;
    if (!r.read([&] { v[Step::TextureType] = fill.TextureType(); }))
        return p;
    if (!r.read([&] { v[Step::PresetTexture] = fill.PresetTexture(); }))
        return p;
    if (applies(p, Step::TextureName)) {
        if (!r.read([&] { p.textureName = fill.TextureName(); }))
            return p;
    } else {
        r.skip();
    }
    r.read([&] { v[Step::Pattern] = fill.Pattern(); });
    return p;
}

FillProfile RefusedFillProfile()
{
    FillProfile p;
    p.refused = true;
    return p;
}

bool SameProfile(const FillProfile& candidate, const FillProfile& reference)
{
    if (candidate.complete() && reference.complete())
        return sameComplete(candidate, reference);
    // IsSameFill reads each step of both fills, then compares; a refused read ends it with
    // the result so far: true when every earlier step held, false at the visibility.
    for (int step = 0; step < FillProfile::StepCount; ++step) {
        if (step >= reference.reached || step >= candidate.reached)
            return step > 0;  // a refused read (a complete profile holds every step)
        if (applies(reference, step) && !sameStep(reference, candidate, step))
            return false;
        if (step == Step::Visible && reference.values[Step::Visible] == word::tri::False)
            return true;
    }
    return true;
}

std::vector<std::vector<size_t>> GroupByFill(const std::vector<FillProfile>& profiles)
{
    const size_t n = profiles.size();
    constexpr int kOdd = -1;
    // Complete profiles by value: each index's key, and each key's indexes in order, laid one
    // key after another in keyIndexes (key k's from keyStart[k] to keyStart[k + 1]).
    std::vector<int> keyOf(n, kOdd);
    std::vector<size_t> odd;  // cut short by a refused read, or holding a NaN
    ProfileKeys keys(profiles, 1024);
    for (size_t i = 0; i < n; ++i) {
        const FillProfile& p = profiles[i];
        if (!p.complete() || hasNaN(p))
            odd.push_back(i);
        else
            keyOf[i] = keys.keyOf(i);
    }
    const size_t keyCount = size_t(keys.count());
    std::vector<size_t> keyStart(keyCount + 1, 0);
    for (int k : keyOf)
        if (k != kOdd)
            ++keyStart[size_t(k) + 1];
    for (size_t k = 0; k < keyCount; ++k)
        keyStart[k + 1] += keyStart[k];
    std::vector<size_t> keyIndexes(keyStart.back());
    {
        std::vector<size_t> next(keyStart.begin(), keyStart.end() - 1);
        for (size_t i = 0; i < n; ++i)
            if (keyOf[i] != kOdd)
                keyIndexes[next[size_t(keyOf[i])]++] = i;
    }
    const auto keyFirst = [&](int k) { return keyIndexes[keyStart[size_t(k)]]; };

    // The scan: the first shape not taken opens a group. A key's shapes are all taken at
    // once (they compare alike with every shape), so a key is either wholly left or gone.
    std::vector<char> taken(n, 0);
    std::vector<char> keyTaken(keyCount, 0);
    std::vector<int> keysLeft(keyCount);
    for (size_t k = 0; k < keysLeft.size(); ++k)
        keysLeft[k] = int(k);
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> members;

    const auto takeOdd = [&](size_t first) {
        bool any = false;
        for (size_t o : odd)
            if (!taken[o] && o != first && SameProfile(profiles[o], profiles[first])) {
                taken[o] = 1;
                members.push_back(o);
                any = true;
            }
        if (any || taken[first])
            odd.erase(std::remove_if(odd.begin(), odd.end(), [&](size_t o) { return taken[o] != 0; }), odd.end());
    };
    const auto takeKey = [&](int k) {
        keyTaken[size_t(k)] = 1;
        for (size_t at = keyStart[size_t(k)]; at < keyStart[size_t(k) + 1]; ++at)
            if (const size_t i = keyIndexes[at]; !taken[i]) {
                taken[i] = 1;
                members.push_back(i);
            }
    };

    for (size_t first = 0; first < n; ++first) {
        if (taken[first])
            continue;
        taken[first] = 1;
        members.clear();
        if (keyOf[first] != kOdd) {
            takeKey(keyOf[first]);
            if (!odd.empty())
                takeOdd(first);
        } else {
            keysLeft.erase(
                std::remove_if(keysLeft.begin(), keysLeft.end(), [&](int k) { return keyTaken[size_t(k)] != 0; }),
                keysLeft.end());
            for (int k : keysLeft)
                if (SameProfile(profiles[keyFirst(k)], profiles[first]))
                    takeKey(k);
            takeOdd(first);
        }
        std::sort(members.begin(), members.end());
        std::vector<size_t>& group = groups.emplace_back();
        group.reserve(members.size() + 1);
        group.push_back(first);
        group.insert(group.end(), members.begin(), members.end());
    }
    return groups;
}

std::vector<std::vector<size_t>> GroupByFillGreedy(const std::vector<std::shared_ptr<word::FillFormat>>& fills)
{
    std::vector<size_t> left(fills.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    std::vector<std::vector<size_t>> groups;
    while (!left.empty()) {
        std::vector<size_t>& group = groups.emplace_back();
        const size_t first = left.front();
        group.push_back(first);
        std::vector<size_t> rest;
        for (size_t k = 1; k < left.size(); ++k) {
            if (IsSameFill(*fills[left[k]], *fills[first]))
                group.push_back(left[k]);
            else
                rest.push_back(left[k]);
        }
        left = std::move(rest);
    }
    return groups;
}
