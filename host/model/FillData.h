#pragma once
// The stored format of one drawing object: its fill and its line, as plain values.
// A FillData keeps only what applies to its kind; the setters below clear the rest, so two
// fills that look the same compare equal.
#include "common/word/Word.h"
#include "host/model/LazyPicture.h"
#include "host/model/PaintFill.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <QImage>
#include <QString>
#include <vector>

namespace host {

// The image of a user texture or picture fill, shared by every fill that uses it. A texture
// that is a paint server has its content's key for a file name; its picture, a small sample
// of the paint, is drawn the first time it is asked for: the renderer and the writers use the
// paint itself, so most of these pictures are never looked at.
struct FillImage {
    FillImage() = default;
    FillImage(QString fileName, bool nameKnown, QImage picture, std::shared_ptr<const PaintFill> paint = nullptr);

    QString fileName;  // the file it came from, or the paint's key
    bool nameKnown = true;  // false for an embedded image whose file name is unknown
    std::shared_ptr<const PaintFill> paint;  // the paint server it stands for, if any

    // The picture (null if there is none), drawn on the first call when it was given as a
    // drawing and kept from then on; callers on several threads draw it once. A copy of the
    // FillImage shares its picture.
    const QImage& picture() const;
    // The picture's size, without drawing it when that is known beforehand (empty: none).
    QSize pictureSize() const { return m_picture.size(); }
    const LazyPicture& lazyPicture() const { return m_picture; }
    void setPicture(QImage picture);
    void setPicture(LazyPicture picture) { m_picture = std::move(picture); }
    void setPictureDrawing(std::function<QImage()> draw);

private:
    LazyPicture m_picture;
};

// The small codes are stored in single bytes and the members are ordered so that a fill
// takes 48 bytes: every drawing object holds one.
struct FillData {
    std::shared_ptr<const FillImage> image;  // user texture or picture fill
    int32_t foreColor = 0xFFFFFF;  // red in the low byte
    int32_t backColor = 0xFFFFFF;
    float transparency = 0.0f;  // 0 opaque .. 1 clear
    float gradientDegree = 0.0f;  // one-colour gradients: 0 dark .. 1 light
    int8_t visible = word::tri::True;
    int8_t type = word::fill::Solid;  // word::fill::Solid .. Picture
    // Gradients (type Gradient): colour type 1 one colour, 2 two colours, 3 preset.
    int8_t gradientColorType = 0;
    int8_t gradientStyle = 0;
    int8_t gradientVariant = 0;
    int8_t presetGradient = 0;  // 1..24 with colour type 3
    // Textures (type Textured): texture type 1 preset, 2 user-defined.
    int8_t textureType = 0;
    int8_t presetTexture = 0;  // 1..24 with texture type 1
    int8_t pattern = 0;  // 1..48 (type Patterned)

    // Each turns the fill into that kind, keeping colours, transparency and visibility.
    // Arguments are checked; a value out of range throws Error.
    void setSolid();
    void setPatterned(int pattern);
    void setOneColorGradient(int style, int variant, float degree);
    void setTwoColorGradient(int style, int variant);
    void setPresetGradient(int style, int variant, int preset);
    void setPresetTextured(int preset);
    void setUserTextured(std::shared_ptr<const FillImage> texture);
    void setBackground();
    void setPicture(std::shared_ptr<const FillImage> picture);

    // The values the object model reports: members that do not apply to the kind give
    // word::tri::Mixed (-2).
    int readGradientColorType() const;
    int readGradientStyle() const;
    int readGradientVariant() const;
    int readPresetGradientType() const;
    int readTextureType() const;
    int readPresetTexture() const;
    int readPattern() const;
    bool hasGradientDegree() const { return type == word::fill::Gradient && gradientColorType == word::fill::OneColor; }
    bool isUserTexture() const { return type == word::fill::Textured && textureType == word::fill::UserDefinedTexture; }

    // Inline, the cheap members first: fills are compared for every object a drawing reads.
    bool operator==(const FillData& o) const
    {
        return foreColor == o.foreColor && visible == o.visible && type == o.type && backColor == o.backColor
            && transparency == o.transparency && gradientColorType == o.gradientColorType
            && gradientStyle == o.gradientStyle && gradientVariant == o.gradientVariant
            && gradientDegree == o.gradientDegree && presetGradient == o.presetGradient && textureType == o.textureType
            && presetTexture == o.presetTexture && pattern == o.pattern && (image == o.image || sameImageAs(o));
    }
    // Every member bit for bit and the very same image: the two fills stay alike under any
    // change (== also takes 0 for -0 and two images of one file for each other).
    bool identical(const FillData& other) const;
    // A hash for identical(): identical fills hash alike.
    size_t identityHash() const;

private:
    // Two images of one file, or two unnamed pictures alike.
    bool sameImageAs(const FillData& other) const;
};

// Checks of the published ranges; each throws Error(ErrNo::InvalidProcedureCall) when out of range.
void checkGradient(int style, int variant);
void checkTransparency(float value);
void checkColor(int32_t rgb);

// How a line's open ends and its corners are drawn.
enum class LineCap : uint8_t { Square, Flat, Round };
enum class LineJoin : uint8_t { Bevel, Miter, Round };

// A line's own pattern of dash and gap lengths in points. Most lines have none: an empty
// pattern is one null pointer, so it costs every drawing object 8 bytes.
class DashPattern {
public:
    using value_type = float;
    using iterator = float*;
    using const_iterator = const float*;

    DashPattern() = default;
    DashPattern(std::initializer_list<float> lengths);
    DashPattern(const DashPattern& other);
    DashPattern(DashPattern&&) noexcept = default;
    DashPattern& operator=(const DashPattern& other);
    DashPattern& operator=(DashPattern&&) noexcept = default;

    bool empty() const { return !m_lengths || m_lengths->empty(); }
    size_t size() const { return m_lengths ? m_lengths->size() : 0; }
    float operator[](size_t i) const { return (*m_lengths)[i]; }
    float* begin() { return m_lengths ? m_lengths->data() : nullptr; }
    float* end() { return begin() + size(); }
    const float* begin() const { return m_lengths ? m_lengths->data() : nullptr; }
    const float* end() const { return begin() + size(); }
    void push_back(float length);
    void clear() { m_lengths.reset(); }

    // In line for two lines without a pattern, as most are.
    bool operator==(const DashPattern& other) const { return (!m_lengths && !other.m_lengths) || sameLengths(other); }
    bool operator==(const std::vector<float>& lengths) const;

private:
    bool sameLengths(const DashPattern& other) const;
    std::unique_ptr<std::vector<float>> m_lengths;  // null: no pattern
};

// 24 bytes: the codes in single bytes, the dash pattern behind one pointer.
struct LineData {
    int32_t foreColor = 0x000000;
    float weight = 0.75f;  // points; 0 is a hairline: one device pixel at any zoom
    float miterLimit = 10.0f;  // miter joins: the longest miter, in line widths
    int8_t visible = word::tri::True;
    int8_t dashStyle = 1;  // 1 solid .. 12
    LineCap cap = LineCap::Square;
    LineJoin join = LineJoin::Bevel;
    DashPattern dashes;  // drawn instead of dashStyle when not empty
    bool operator==(const LineData&) const = default;
};

}  // namespace host
