#pragma once
// A filter an object from a drawing file is drawn through: its picture, made into a layer,
// goes through a chain of primitives (blur, offset, flood, composite, merge, blend, colour
// matrix, component transfer, convolution, lighting, turbulence, morphology, tile,
// displacement, image) inside the filter's region. Readers make it; the renderer applies it.
#include "host/model/FillData.h"

#include <array>
#include <memory>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <vector>

namespace host {

struct ShapeNode;

// One channel's transfer function of a component transfer.
struct TransferFunction {
    enum class Type { Identity, Table, Discrete, Linear, Gamma };
    Type type = Type::Identity;
    std::vector<double> table;
    double slope = 1, intercept = 0;
    double amplitude = 1, exponent = 1, offset = 0;
};

// The light of a lighting primitive; positions in the filter's primitive units.
struct FilterLight {
    enum class Type { Distant, Point, Spot };
    Type type = Type::Distant;
    double azimuth = 0, elevation = 0;  // distant: degrees
    double x = 0, y = 0, z = 0;  // point and spot
    double pointsAtX = 0, pointsAtY = 0, pointsAtZ = 0;  // spot
    double spotExponent = 1;
    double coneAngle = -1;  // degrees; negative: no cone
};

struct FilterPrimitive {
    enum class Kind {
        GaussianBlur,
        Offset,
        Flood,
        Composite,
        Merge,
        Blend,
        ColorMatrix,
        ComponentTransfer,
        ConvolveMatrix,
        DiffuseLighting,
        SpecularLighting,
        Turbulence,
        Morphology,
        Tile,
        DisplacementMap,
        Image,
    };
    enum class Operator { Over, In, Out, Atop, Xor, Arithmetic };
    enum class BlendMode { Normal, Multiply, Screen, Darken, Lighten };
    enum class Matrix { Values, Saturate, HueRotate, LuminanceToAlpha };
    enum class EdgeMode { Duplicate, Wrap, None };
    Kind kind = Kind::Flood;
    // Inputs by name: "SourceGraphic", "SourceAlpha", a result's name, or empty for the
    // previous primitive's result (the source graphic for the first one).
    QString in, in2;
    std::vector<QString> merged;  // merge: its nodes' inputs, bottom first
    QString result;
    // Document points: the part of the filter's region this primitive's result covers.
    QRectF subregion;
    // The colours this primitive works on: linear light (SVG's default) or as stored.
    bool linearRgb = true;

    // Lengths below are in the filter's primitive units (FilterEffect::primitiveToDocument).
    double deviationX = 0, deviationY = 0;  // blur
    double dx = 0, dy = 0;  // offset
    QColor flood;  // flood with its opacity; lighting: the light's colour
    Operator op = Operator::Over;
    double k1 = 0, k2 = 0, k3 = 0, k4 = 0;  // arithmetic composite
    BlendMode mode = BlendMode::Normal;
    Matrix matrix = Matrix::Values;
    std::vector<double> values;  // colour matrix: its 20 values, or one for saturate and hueRotate
    std::array<TransferFunction, 4> transfer;  // red, green, blue, alpha

    // Convolution: the kernel's orderX by orderY values, row by row.
    int orderX = 3, orderY = 3, targetX = 1, targetY = 1;
    std::vector<double> kernel;
    double divisor = 1, bias = 0;
    EdgeMode edgeMode = EdgeMode::Duplicate;
    bool preserveAlpha = false;
    // Convolution and lighting: the length of a kernel step; not positive: one pixel.
    double kernelUnitX = 0, kernelUnitY = 0;

    // Lighting.
    double surfaceScale = 1, lightConstant = 1, specularExponent = 1;
    FilterLight light;

    // Turbulence.
    double frequencyX = 0, frequencyY = 0;
    int octaves = 1;
    int seed = 0;
    bool stitchTiles = false, fractalNoise = false;

    // Morphology: dilate (else erode) by radii.
    bool dilate = false;
    double radiusX = 0, radiusY = 0;

    // Displacement: the scale and the channels (0 red .. 3 alpha) moving along x and y.
    double scale = 0;
    int xChannel = 3, yChannel = 3;

    // Image: a picture laid into imageRect (primitive units), or objects drawn as they are.
    std::shared_ptr<const QImage> picture;
    QRectF imageRect;
    std::vector<std::shared_ptr<const ShapeNode>> content;  // document points
};

struct FilterEffect {
    QRectF region;  // document points: what the filter's result may cover
    // Maps the primitives' units (user units, or the object's box as the unit square) to
    // document points.
    QTransform primitiveToDocument;
    std::vector<FilterPrimitive> primitives;
    // The object's fill and stroke colours for the FillPaint and StrokePaint inputs (invalid:
    // none, a transparent input), or the gradients or patterns that paint them, laid out on
    // paintBox (the unit square onto the object's box in document points).
    QColor fillPaint, strokePaint;
    std::shared_ptr<const FillData> fillServer, strokeServer;
    QTransform paintBox;
    // The filter this one's result goes through next (a list of filters), or null.
    std::shared_ptr<const FilterEffect> then;
};

}  // namespace host
