#pragma once
// Paint servers (gradients and patterns) turned into fills of the model. A gradient the
// model can say becomes a gradient fill; any other gradient or pattern becomes a user
// texture named by the key of its content's description in the object's box, so objects
// that look the same share a fill whatever ids and href chains the file uses. Patterns of
// one image file become user textures of that file.
#include "host/formats/svg/SvgIdIndex.h"
#include "host/formats/svg/SvgSource.h"
#include "host/formats/svg/SvgStyle.h"
#include "host/model/FillData.h"

#include <array>
#include <functional>
#include <memory>
#include <QGradient>
#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <unordered_map>

class QPainter;

namespace host::svg {

class PaintServers {
public:
    using ById = IdIndex;
    // loadImage gives the picture of an href (a data: URL or a file next to the drawing).
    PaintServers(const ById& ids, const StyleSheet& sheet,
                 std::function<std::shared_ptr<const FillImage>(const QString&)> loadImage)
        : m_ids(ids)
        , m_sheet(sheet)
        , m_loadImage(std::move(loadImage))
    {
    }

    // The fill of a url() paint for a shape whose box in its user units is bbox, drawn with
    // toPoints. alpha multiplies the fill's opacity. False when the reference is missing or
    // names a pattern whose tile has no extent (the paint's fallback is used then).
    bool fill(const QString& id, const QRectF& bbox, const QTransform& toPoints, double alpha, FillData& out);

    // The paint of a gradient or pattern laid out in bbox; nullptr when id is neither, or
    // when it paints one colour or nothing (fill() says those).
    std::shared_ptr<const PaintFill> paintOf(const QString& id, const QRectF& bbox);

    struct Gradient {
        bool radial = false;
        bool userSpace = false;
        double x1 = 0, y1 = 0, x2 = 1, y2 = 0;  // linear
        double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5;  // radial
        QTransform transform;
        bool hasTransform = false;
        QGradient::Spread spread = QGradient::PadSpread;
        QGradientStops stops;  // colours with alpha
    };
    // The gradient with everything inherited through href; false when id is not a gradient.
    bool gradient(const QString& id, Gradient& out);

private:
    xml::xml_node find(QStringView id) const;
    // The element a paint server's href names ("#id"), or null.
    xml::xml_node referenced(xml::xml_node node) const;
    // The gradient element's gradient, resolved on first use and kept; nullptr when node is
    // not a gradient.
    const Gradient* gradientAt(xml::xml_node node);
    // The stops an element holds, with their colours where it stands (any: it has stops).
    struct Stops {
        bool any = false;
        QGradientStops list;
    };
    const Stops& stopsOf(xml::xml_node node);
    // The computed style of an element where it stands in the document.
    const SvgStyle& styleInDocument(xml::xml_node node);
    bool modelGradient(const Gradient& g, const QRectF& bbox, const QTransform& toPoints, double alpha, FillData& out);
    // A gradient laid out in bbox, with its texture once a fill has asked for it.
    struct KeptPaint {
        std::shared_ptr<const PaintFill> paint;
        std::shared_ptr<const FillImage> image;
    };
    // nullptr when the gradient paints no area in bbox.
    KeptPaint* gradientPaint(const Gradient& g, const QRectF& bbox);
    // noTile: set when the tile has no extent (then the paint's fallback is used).
    std::shared_ptr<PaintFill> patternPaint(xml::xml_node node, const QRectF& bbox, bool* noTile = nullptr);
    // One thing a pattern's content paints on its tile, with the painter's transform and
    // opacity then.
    struct TileState {
        QTransform transform;
        double opacity = 1.0;
    };
    struct TileStep {
        enum class Kind { FillColor, Stroke, Picture, Paint };
        TileState at;
        Kind kind = Kind::FillColor;
        QPainterPath path;
        QColor color;  // FillColor, Stroke
        double width = 0;  // Stroke
        QRectF box;  // Picture: where it is drawn; Paint: the box the fill is laid out in
        std::shared_ptr<const FillImage> image;  // Picture
        FillData fill;  // Paint
        void paint(QPainter& p) const;
    };
    void recordContent(std::vector<TileStep>& steps, const TileState& parentAt, const QSizeF& tileSize,
                       xml::xml_node parent, const SvgStyle& style, int depth);
    std::shared_ptr<const FillImage> texture(std::shared_ptr<const PaintFill> paint);

    const ById& m_ids;
    const StyleSheet& m_sheet;
    std::function<std::shared_ptr<const FillImage>(const QString&)> m_loadImage;
    std::unordered_map<const void*, Gradient> m_gradients;  // resolved, by element
    std::unordered_map<const void*, Stops> m_stops;  // by element
    std::unordered_map<const void*, SvgStyle> m_styles;  // computed where the element stands
    const SvgStyle m_documentStyle;  // what the root element inherits
    // Gradient paints by what their descriptions are made of: equal ones are described once.
    struct PaintShape {
        PaintFill::Kind kind;
        QGradient::Spread spread;
        std::array<double, 8> numbers;
        QGradientStops stops;
        bool operator==(const PaintShape& o) const;
    };
    struct PaintShapeHash {
        size_t operator()(const PaintShape& shape) const;
    };
    std::unordered_map<PaintShape, KeptPaint, PaintShapeHash> m_gradientPaints;
    QHash<QString, std::shared_ptr<const FillImage>> m_kept;  // by key
    QHash<const void*, QString> m_contents;  // pattern content text, by element
    std::vector<const Declaration*> m_scratch;
    int m_tilesPainting = 0;  // patterns whose tiles are being painted, one inside another
};

}  // namespace host::svg
