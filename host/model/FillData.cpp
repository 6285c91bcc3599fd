/*
 * Checks and applies the kinds of fill a drawing object can take, and compares and hashes fills.
 * Each FillData setter checks its arguments, then resets every member specific to a kind through
 * clearKind, then sets the new kind's members. A rejected argument therefore leaves the fill
 * unchanged, and a setter leaves nothing behind from an earlier kind. The read functions report a
 * member only while the fill is of the kind it belongs to. FillImage keeps its picture in a
 * LazyPicture, either given outright or drawn on demand. DashPattern keeps its lengths behind one
 * pointer that stays null until a length is added.
 */
#include "host/model/FillData.h"

#include <algorithm>
#include <bit>

namespace host {
namespace {

using namespace word;

// Throws the object model's invalid-procedure-call error, with the rejected value filled in as %1
// and the parameter's name as %2.
[[noreturn]] void outOfRange(const char* what, double value)
{
    throw Error(ErrNo::InvalidProcedureCall,
                QStringLiteral("Hodnota %1 parametru %2 je mimo povolený rozsah.").arg(value).arg(QLatin1String(what)));
}

// Resets only the members tied to one kind, so two fills set to the same kind compare equal under
// == and identical() whatever kinds they had before; colours, transparency and visibility are
// kept, and the caller sets type afterwards.
void clearKind(FillData& f)
{
    f.gradientColorType = 0;
    f.gradientStyle = 0;
    f.gradientVariant = 0;
    f.gradientDegree = 0.0f;
    f.presetGradient = 0;
    f.textureType = 0;
    f.presetTexture = 0;
    f.pattern = 0;
    f.image.reset();
}

}  // namespace

FillImage::FillImage(QString fileName, bool nameKnown, QImage picture, std::shared_ptr<const PaintFill> paint)
    : fileName(std::move(fileName))
    , nameKnown(nameKnown)
    , paint(std::move(paint))
    , m_picture(std::move(picture))
{
}

const QImage& FillImage::picture() const
{
    return m_picture.get();
}

void FillImage::setPicture(QImage picture)
{
    // Assigning a new LazyPicture drops any drawing that was still waiting to run.
    m_picture = LazyPicture(std::move(picture));
}

void FillImage::setPictureDrawing(std::function<QImage()> draw)
{
    m_picture = LazyPicture(std::move(draw));
}

void checkGradient(int style, int variant)
{
    if (style < fill::Horizontal || style > fill::FromCenter)
        outOfRange("Style", style);
    // FromCenter allows two variants and every other style allows four: FromCenter with variant 3
    // throws, while Horizontal with variant 3 passes.
    const int variants = style == fill::FromCenter ? 2 : 4;
    if (variant < 1 || variant > variants)
        outOfRange("Variant", variant);
}

void checkTransparency(float value)
{
    // Written as a negation so that NaN, which fails both comparisons, is rejected as well.
    if (!(value >= 0.0f && value <= 1.0f))
        outOfRange("Transparency", value);
}

void checkColor(int32_t rgb)
{
    // Only 0 through 0xFFFFFF pass, three bytes of colour; any negative value fails.
    if (rgb < 0 || rgb > 0xFFFFFF)
        outOfRange("RGB", rgb);
}

void FillData::setSolid()
{
    clearKind(*this);
    type = fill::Solid;
}

void FillData::setPatterned(int p)
{
    // Checked before clearKind, so a throw leaves the fill as it was.
    if (p < 1 || p > fill::PatternCount)
        outOfRange("Pattern", p);
    clearKind(*this);
    type = fill::Patterned;
    pattern = p;
}

void FillData::setOneColorGradient(int style, int variant, float degree)
{
    checkGradient(style, variant);
    if (!(degree >= 0.0f && degree <= 1.0f))
        outOfRange("Degree", degree);
    clearKind(*this);
    type = fill::Gradient;
    gradientColorType = fill::OneColor;
    gradientStyle = style;
    gradientVariant = variant;
    gradientDegree = degree;
}

void FillData::setTwoColorGradient(int style, int variant)
{
    checkGradient(style, variant);
    // gradientDegree stays at the 0 that clearKind set, so hasGradientDegree() is false for this
    // kind.
    clearKind(*this);
    type = fill::Gradient;
    gradientColorType = fill::TwoColors;
    gradientStyle = style;
    gradientVariant = variant;
}

void FillData::setPresetGradient(int style, int variant, int preset)
{
    checkGradient(style, variant);
    if (preset < 1 || preset > fill::PresetGradientCount)
        outOfRange("PresetGradientType", preset);
    clearKind(*this);
    type = fill::Gradient;
    gradientColorType = fill::PresetColors;
    gradientStyle = style;
    gradientVariant = variant;
    presetGradient = preset;
}

void FillData::setPresetTextured(int preset)
{
    if (preset < 1 || preset > fill::PresetTextureCount)
        outOfRange("PresetTexture", preset);
    clearKind(*this);
    type = fill::Textured;
    textureType = fill::PresetTexture;
    presetTexture = preset;
}

void FillData::setUserTextured(std::shared_ptr<const FillImage> texture)
{
    clearKind(*this);
    type = fill::Textured;
    textureType = fill::UserDefinedTexture;
    image = std::move(texture);
}

void FillData::setBackground()
{
    clearKind(*this);
    type = fill::Background;
}

void FillData::setPicture(std::shared_ptr<const FillImage> picture)
{
    clearKind(*this);
    type = fill::Picture;
    image = std::move(picture);
}

int FillData::readGradientColorType() const
{
    // A member that does not apply reads as tri::Mixed even though it is stored as 0: a solid
    // fill's readGradientStyle() gives Mixed.
    return type == fill::Gradient ? gradientColorType : tri::Mixed;
}
int FillData::readGradientStyle() const
{
    return type == fill::Gradient ? gradientStyle : tri::Mixed;
}
int FillData::readGradientVariant() const
{
    return type == fill::Gradient ? gradientVariant : tri::Mixed;
}
int FillData::readPresetGradientType() const
{
    return type == fill::Gradient && gradientColorType == fill::PresetColors ? presetGradient : tri::Mixed;
}
int FillData::readTextureType() const
{
    return type == fill::Textured ? textureType : tri::Mixed;
}
int FillData::readPresetTexture() const
{
    return type == fill::Textured && textureType == fill::PresetTexture ? presetTexture : tri::Mixed;
}
int FillData::readPattern() const
{
    return type == fill::Patterned ? pattern : tri::Mixed;
}

bool FillData::sameImageAs(const FillData& o) const
{
    // Needs both images to be present. Equal file names decide only when nameKnown is set;
    // otherwise the pictures must also be equal, and comparing them draws any picture still
    // waiting to be drawn.
    return image && o.image && image->nameKnown == o.image->nameKnown && image->fileName == o.image->fileName
        && (image->nameKnown || image->picture() == o.image->picture());
}

bool FillData::identical(const FillData& o) const
{
    // Images are compared by pointer. Floats are compared by their bits, so 0 and -0 differ and a
    // NaN matches the same NaN.
    return image == o.image && foreColor == o.foreColor && backColor == o.backColor
        && std::bit_cast<uint32_t>(transparency) == std::bit_cast<uint32_t>(o.transparency)
        && std::bit_cast<uint32_t>(gradientDegree) == std::bit_cast<uint32_t>(o.gradientDegree) && visible == o.visible
        && type == o.type && gradientColorType == o.gradientColorType && gradientStyle == o.gradientStyle
        && gradientVariant == o.gradientVariant && presetGradient == o.presetGradient && textureType == o.textureType
        && presetTexture == o.presetTexture && pattern == o.pattern;
}

size_t FillData::identityHash() const
{
    const auto mix = [](uint64_t h, uint64_t v) {
        // Xors the value in, multiplies by a 64-bit odd constant, then folds the high bits down
        // into the low ones.
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 31);
    };
    // Packs eight one-byte codes into one word. Going through uint8_t keeps a negative code such
    // as Mixed (-2) to one byte, 0xFE, so it cannot spill into its neighbours; pattern does not
    // fit and is mixed in separately.
    const uint64_t codes = uint64_t(uint8_t(visible)) | uint64_t(uint8_t(type)) << 8
        | uint64_t(uint8_t(gradientColorType)) << 16 | uint64_t(uint8_t(gradientStyle)) << 24
        | uint64_t(uint8_t(gradientVariant)) << 32 | uint64_t(uint8_t(presetGradient)) << 40
        | uint64_t(uint8_t(textureType)) << 48 | uint64_t(uint8_t(presetTexture)) << 56;
    uint64_t h = mix(uint64_t(uint32_t(foreColor)) << 32 | uint32_t(backColor),
                     uint64_t(std::bit_cast<uint32_t>(transparency)) << 32 | std::bit_cast<uint32_t>(gradientDegree));
    h = mix(mix(h, codes), uint64_t(uint8_t(pattern)));
    // The image is hashed by its address, matching identical()'s pointer test: two FillImage
    // objects for one file hash apart, as identical() also tells them apart.
    return size_t(mix(h, uint64_t(reinterpret_cast<uintptr_t>(image.get()))));
}

DashPattern::DashPattern(std::initializer_list<float> lengths)
{
    // An empty list allocates nothing and leaves the pointer null.
    if (lengths.size())
        m_lengths = std::make_unique<std::vector<float>>(lengths);
}

DashPattern::DashPattern(const DashPattern& other)
{
    // A source that is allocated but empty gives a null copy; empty() and == treat the two forms
    // alike.
    if (!other.empty())
        m_lengths = std::make_unique<std::vector<float>>(*other.m_lengths);
}

DashPattern& DashPattern::operator=(const DashPattern& other)
{
    // Skips copying a pattern onto itself.
    if (this != &other)
        m_lengths = other.empty() ? nullptr : std::make_unique<std::vector<float>>(*other.m_lengths);
    return *this;
}

void DashPattern::push_back(float length)
{
    // The vector is allocated on the first push.
    if (!m_lengths)
        m_lengths = std::make_unique<std::vector<float>>();
    m_lengths->push_back(length);
}

bool DashPattern::sameLengths(const DashPattern& other) const
{
    // A null pointer yields a nullptr/nullptr range, so a null pattern and an allocated empty one
    // compare equal.
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool DashPattern::operator==(const std::vector<float>& lengths) const
{
    return std::equal(begin(), end(), lengths.begin(), lengths.end());
}

}  // namespace host
