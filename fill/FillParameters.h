#pragma once
#include <cstdint>
#include <QString>

// One fill described by its parameters, in the order the palette database stores them (the
// first fifteen fields are the fill columns of a palette row). Codes are the object model's:
// tri-state Visible, fill types, gradient, texture and pattern codes.
struct FillParameters {
    int32_t Visible = 0;
    int32_t ForeColorRGB = 0;
    int32_t BackColorRGB = 0;
    float Transparency = 0.0f;
    int32_t GradientStyle = 0;
    int32_t GradientColorType = 0;
    int32_t GradientVariant = 0;
    float GradientDegree = 0.0f;  // read from the host only for one-colour gradients
    int32_t PresetGradientType = 0;
    int32_t Type = 0;
    int32_t TextureType = 0;
    int32_t PresetTexture = 0;
    QString TextureName;  // written from the host only for user-defined textures
    bool TextureUnknown = false;  // a user texture whose file name the host could not give
    int32_t Pattern = 0;
    QString PictureName;  // carried between palette rows only

    bool operator==(const FillParameters&) const = default;
};
