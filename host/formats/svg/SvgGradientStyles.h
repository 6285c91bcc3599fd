#pragma once
// The gradient styles and variants of the fill model as SVG gradients in the shape's
// bounding box: the geometry both the reader (to recognise a gradient as a model fill) and
// the writer (to say a model gradient in SVG) use.
#include <QGradientStops>
#include <QPointF>

namespace host::svg {

struct GradientGeometry {
    bool radial = false;
    QPointF from, to;  // linear: the axis in the bounding box (0..1)
    QPointF centre;  // radial: centre and focus
    double radius = 0.0;
    bool mirrored = false;  // colours run first→second→first (three stops)
    bool reversed = false;  // the second colour sits at the start of the axis
};

// The geometry of style 1..7, variant 1..4 (1..2 for style 7).
GradientGeometry modelGradientGeometry(int style, int variant);
// The stops along the geometry's axis (offset 0 at `from` / the centre) for colours that
// run from `first` (the fore colour) to `last`, or for a list of stops (preset gradients).
QGradientStops modelGradientStops(const GradientGeometry& g, const QGradientStops& foreToBack);

// Finds the style and variant whose geometry is g (within a small tolerance) and turns the
// stops back into a fore-to-back list. False when no style fits.
bool matchModelGradient(const GradientGeometry& g, const QGradientStops& stops, int& style, int& variant,
                        QGradientStops& foreToBack);

}  // namespace host::svg
