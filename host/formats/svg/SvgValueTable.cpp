#include "host/formats/svg/SvgValueTable.h"

#include <bit>
#include <QHash>

namespace host::svg {

namespace {

// One round of a multiply-xorshift mix: every bit of the value reaches the high bits the
// table's slot is taken from.
uint64_t mix(uint64_t h, uint64_t v)
{
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 31);
}

// The bits of a number as == sees it: 0 and -0 alike.
uint64_t bitsOf(float v)
{
    return v == 0.0f ? 0 : std::bit_cast<uint32_t>(v);
}
uint64_t bitsOf(double v)
{
    return v == 0.0 ? 0 : std::bit_cast<uint64_t>(v);
}

}  // namespace

size_t FillHash::operator()(const FillData& f) const
{
    uint64_t h = mix(uint64_t(uint32_t(f.foreColor)) << 32 | uint32_t(f.backColor),
                     bitsOf(f.transparency) << 32 | bitsOf(f.gradientDegree));
    const uint64_t codes = uint64_t(uint8_t(f.visible)) | uint64_t(uint8_t(f.type)) << 8
        | uint64_t(uint8_t(f.gradientColorType)) << 16 | uint64_t(uint8_t(f.gradientStyle)) << 24
        | uint64_t(uint8_t(f.gradientVariant)) << 32 | uint64_t(uint8_t(f.presetGradient)) << 40
        | uint64_t(uint8_t(f.textureType)) << 48 | uint64_t(uint8_t(f.presetTexture)) << 56;
    h = mix(mix(h, codes), uint64_t(uint8_t(f.pattern)));
    // Images are equal by their file name (and kind of name), so that is what is hashed.
    if (f.image)
        h = mix(h, qHash(f.image->fileName) ^ uint64_t(f.image->nameKnown));
    return size_t(h);
}

size_t LineHash::operator()(const LineData& l) const
{
    return size_t(mix(mix(uint64_t(uint32_t(l.foreColor)) << 32 | bitsOf(l.weight),
                          uint64_t(uint8_t(l.visible)) | uint64_t(uint8_t(l.dashStyle)) << 8),
                      bitsOf(l.miterLimit)));
}

size_t TransformHash::operator()(const ExactTransform& e) const
{
    const QTransform& t = e.t;
    uint64_t h = 0;
    for (const double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        h = mix(h, bitsOf(v));
    return size_t(h);
}

}  // namespace host::svg
