#pragma once
// A filter an object from a drawing file is drawn through: its picture, made into a layer,
// goes through a chain of primitives (blur, offset, flood, composite, merge, blend, colour
// matrix) inside the filter's region. Readers make it; the renderer applies it.
#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

namespace host {

struct FilterPrimitive {
    enum class Kind { GaussianBlur, Offset, Flood, Composite, Merge, Blend, ColorMatrix };
    enum class Operator { Over, In, Out, Atop, Xor, Arithmetic };
    enum class BlendMode { Normal, Multiply, Screen, Darken, Lighten };
    enum class Matrix { Values, Saturate, HueRotate, LuminanceToAlpha };
    Kind kind = Kind::Flood;
    // Inputs by name: "SourceGraphic", "SourceAlpha", a result's name, or empty for the
    // previous primitive's result (the source graphic for the first one).
    QString in, in2;
    std::vector<QString> merged;  // merge: its nodes' inputs, bottom first
    QString result;
    double deviationX = 0, deviationY = 0;  // blur: document points
    double dx = 0, dy = 0;  // offset: document points
    QColor flood;  // with its opacity
    Operator op = Operator::Over;
    double k1 = 0, k2 = 0, k3 = 0, k4 = 0;  // arithmetic composite
    BlendMode mode = BlendMode::Normal;
    Matrix matrix = Matrix::Values;
    std::vector<double> values;  // colour matrix: its 20 values, or one for saturate and hueRotate
};

struct FilterEffect {
    // The colours the primitives work on: linear light (SVG's default) or as stored.
    enum class ColorSpace { LinearRgb, Srgb };
    QRectF region;  // document points: what the filter's result may cover
    ColorSpace space = ColorSpace::LinearRgb;
    std::vector<FilterPrimitive> primitives;
};

}  // namespace host
