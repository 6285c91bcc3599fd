#pragma once
// How an object read from a drawing file is drawn beyond the fill and line the add-in reads
// and sets: the stroke's own opacity and dash offset, the layers and clips it is drawn in,
// and a text's runs with their fonts and placement. Objects made in the program have none and are drawn from their fill
// and line alone.
#include "host/model/FillData.h"
#include "host/model/FilterEffect.h"
#include "host/model/ViewportArea.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <vector>

namespace host {

struct ShapeNode;

// One piece of a text drawn at its own place (a <tspan>, the text between them, or a character
// placed or turned on its own).
struct TextRun {
    QString text;
    QPointF origin;  // the start of the baseline, user units of the text
    double rotate = 0.0;  // degrees about the origin, clockwise on the page
    QFont font;  // laid out at its pixel size, drawn scaled by scale
    double scale = 1.0;
    QColor color;  // with the fill's opacity; invalid: not filled
    // A gradient or pattern filling the glyphs instead of color, laid out in document points
    // on the text's box; none: null.
    std::shared_ptr<const FillData> paint;
    QPen stroke = QPen(Qt::NoPen);  // width in user units of the text, colour with its opacity
    bool strokeFirst = false;  // the stroke is painted under the fill
};

// A text's runs and their box (user units of the text), laid out when first asked for: finding
// fonts is the dearest part of reading a drawing, and a batch run may never draw its texts.
// Laid out once, whichever copy of a look asks first.
class LaterText {
public:
    struct Layout {
        std::vector<TextRun> runs;
        QRectF box;
    };
    explicit LaterText(std::function<Layout()> layOut) : m_layOut(std::move(layOut)) { }
    const Layout& layout() const
    {
        std::call_once(m_once, [this] {
            m_layout = m_layOut();
            m_layOut = nullptr;
        });
        return m_layout;
    }

private:
    mutable std::once_flag m_once;
    mutable std::function<Layout()> m_layOut;
    mutable Layout m_layout;
};

// A mask an object (a group: all of it) is drawn through: what it shows is multiplied, pixel by
// pixel, by the luminance times the opacity of the mask's content, and nothing shows outside
// its region. Drawn only: its content is no object of the document.
struct ShapeMask {
    QPainterPath region;  // document points
    std::vector<std::shared_ptr<const ShapeNode>> content;  // document points
};

// A viewport (a nested drawing, a symbol or marker shown) around an object, which clips the
// object where the object reaches out of it. Whether it does is told as the object is drawn
// (an object's outline is made when first used): one well inside is drawn unclipped, its edges
// as they are. Each viewport links to the next one inside it.
struct ViewportClip {
    ViewportClip(std::shared_ptr<const QPainterPath> area, std::shared_ptr<const ViewportClip> inner)
        : area(std::move(area))
        , test(*this->area)
        , inner(std::move(inner))
    {
    }
    std::shared_ptr<const QPainterPath> area;  // document points
    ViewportArea test;  // answers for area
    std::shared_ptr<const ViewportClip> inner;
};

struct ShapeLook {
    double dashOffset = 0.0;  // points
    double strokeAlpha = 1.0;  // the stroke's opacity with the element's
    // The user space the line is drawn in, onto document points, when the page stretches it
    // more one way than another: the line is as wide as its weight there on average (none:
    // the line is drawn on the page as it is).
    std::optional<QTransform> strokeSpace;
    // A group (or object) whose opacity applies to it as a whole is drawn into a layer of its
    // own, composited with this opacity.
    double layerOpacity = 1.0;
    // The product of the layer opacities of the object and its groups: its fill's
    // transparency includes it, and the layers apply it.
    double inLayers = 1.0;
    // The line is painted under the fill (paint-order: stroke).
    bool strokeFirst = false;
    // The markers drawn on a path's vertices after its line, in document points: drawn
    // only, they are no objects of the document.
    std::vector<std::shared_ptr<const ShapeNode>> markers;
    // The filter the object (a group: all of it) is drawn through; none: null.
    std::shared_ptr<const FilterEffect> filter;
    // The mask the object (a group: all of it) is drawn through; none: null.
    std::shared_ptr<const ShapeMask> mask;
    // The clip paths of the object and its groups together, in document points; none: null.
    std::shared_ptr<const QPainterPath> clip;
    // The viewports around the object, outermost first (none: null).
    std::shared_ptr<const ViewportClip> viewports;
    // The unit square onto the object's box as the page shows it, turned or mirrored, where
    // a paint server fill is laid out (none: the bounds).
    std::optional<QTransform> paintBox;
    // A stroke a paint server paints (a gradient or pattern): the area of strokeShape's line
    // around the outline, filled with strokePaint laid out on strokeBox (the unit square onto
    // the object's box, given some extent where it has none). The line format itself keeps
    // the stroke's fallback colour, or no line, as it was read into strokeReadAs: once the
    // line is changed (recoloured, hidden), the changed line is drawn instead.
    std::shared_ptr<const LineData> strokeShape;
    std::shared_ptr<const FillData> strokePaint;
    QTransform strokeBox;
    LineData strokeReadAs;
    // Text: its runs in the text's user units, placed on the document by textTransform; or
    // runs laid out later (see textRuns()).
    std::vector<TextRun> runs;
    std::shared_ptr<const LaterText> laterText;
    QTransform textTransform;

    // The text's runs, laid out now if they were left for later.
    const std::vector<TextRun>& textRuns() const { return laterText ? laterText->layout().runs : runs; }

    bool operator==(const ShapeLook& o) const
    {
        return dashOffset == o.dashOffset && strokeAlpha == o.strokeAlpha && layerOpacity == o.layerOpacity
            && inLayers == o.inLayers && strokeFirst == o.strokeFirst && clip == o.clip && viewports == o.viewports
            && strokeSpace == o.strokeSpace && markers.empty() && o.markers.empty() && !filter && !o.filter && !mask
            && !o.mask && !paintBox && !o.paintBox && !strokePaint && !o.strokePaint && runs.empty() && o.runs.empty()
            && !laterText && !o.laterText;
    }
};

}  // namespace host
