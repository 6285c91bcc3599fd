#pragma once
// The drawing state both metafile readers play their records into: the object table
// (create, select, delete), the device-context stack, the mapping from logical units to
// document points (window and viewport, mapping modes, the world transform) and the path
// bracket. Drawing calls become drawing objects of one group, named as converted objects
// are ("Freeform 12", "Rectangle 3").
#include "host/model/FillData.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <variant>
#include <vector>

namespace host {
class DocumentModel;
struct ShapeNode;
}  // namespace host

namespace host::metafile {

// GDI values the records carry.
namespace gdi {
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_USERSTYLE = 7,
              PS_ALTERNATE = 8;
constexpr int PS_ENDCAP_MASK = 0x0F00, PS_ENDCAP_ROUND = 0x0000, PS_ENDCAP_SQUARE = 0x0100, PS_ENDCAP_FLAT = 0x0200;
constexpr int PS_JOIN_MASK = 0xF000, PS_JOIN_ROUND = 0x0000, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5, BS_DIBPATTERNPT = 6;
constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
              MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
constexpr int ALTERNATE = 1, WINDING = 2;
constexpr int TRANSPARENT = 1, OPAQUE = 2;
constexpr int TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24;
}  // namespace gdi

struct Pen {
    int style = gdi::PS_SOLID;  // dash style in the low four bits, end cap and join above
    double width = 0;  // logical units; 0 is one device pixel
    uint32_t color = 0;
    enum class Kind { Plain, Cosmetic } kind = Kind::Plain;  // a cosmetic pen is one device pixel wide
    std::vector<double> userStyle =
        {};  // PS_USERSTYLE: dash and gap lengths, logical units (device units when cosmetic)
};
struct Brush {
    int style = gdi::BS_SOLID;
    uint32_t color = 0xFFFFFF;
    int hatch = 0;
    std::shared_ptr<const FillImage> texture;  // pattern and bitmap brushes
};
struct Font {
    double height = 12;  // logical units (negative: character height)
    QString face;
};
struct OtherObject { };  // palettes, regions: take a slot, draw nothing
using GdiObject = std::variant<std::monostate, Pen, Brush, Font, OtherObject>;

struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    uint32_t textColor = 0;
    uint32_t bkColor = 0xFFFFFF;
    int bkMode = gdi::OPAQUE;
    int polyFillMode = gdi::ALTERNATE;
    int textAlign = 0;
    double miterLimit = 10;
    int mapMode = gdi::MM_TEXT;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    QPointF position;  // current position, logical units
    std::optional<QPainterPath> clip;  // document points; none: everything is drawn
};

class MetafileCanvas {
public:
    // deviceToPoints: device units to document points; pixelsPerMm: the reference device's
    // resolution (for the metric and English mapping modes). The group gets the shapes.
    MetafileCanvas(DocumentModel& document, ShapeNode& group, const QTransform& deviceToPoints, QSizeF pixelsPerMm);

    DcState& dc() { return m_dc; }
    // The offset of the record being played, for faults.
    void setRecord(int64_t offset) { m_record = offset; }
    void mappingChanged() { m_mapValid = false; }

    // Object table. Indices are the file's; a missing or empty entry selects nothing.
    void setTableSize(size_t size);
    size_t tableSize() const { return m_objects.size(); }
    void createObject(size_t index, GdiObject object);
    // The lowest free slot (WMF), growing the table up to maxSize; faults when none is left.
    void createInFreeSlot(GdiObject object, size_t maxSize);
    void selectObject(size_t index);
    void selectStock(const GdiObject& object);
    void deleteObject(size_t index);

    void saveDc();
    // relative < 0: that many levels back; > 0: the absolute level (WMF and EMF alike).
    void restoreDc(int relative);

    // Logical units to document points, with the world transform.
    const QTransform& toPoints();

    // Drawing, in logical units.
    void polygon(const QPolygonF& points);
    void polyPolygon(const std::vector<QPolygonF>& polygons);
    void polyline(const QPolygonF& points);
    void polyPolyline(const std::vector<QPolygonF>& lines);
    // Curves from the first point, or from the current position (which they then move).
    enum class BezierStart { FirstPoint, CurrentPosition };
    void polyBezier(const QPolygonF& points, BezierStart start);
    void polylineTo(const QPolygonF& points);
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    enum class ArcKind { Arc, Pie, Chord };
    void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void text(QPointF at, const QString& text);
    void picture(const QRectF& destination, const QImage& image);

    // Lines to the start of the arc and along it (counter-clockwise), moving the position.
    void arcTo(const QRectF& box, QPointF start, QPointF end);
    // Figures of moves, lines and curves from the current position (GDI point types).
    void polyDraw(const QPolygonF& points, const std::vector<uint8_t>& types);
    // A rectangle filled with a gradient between two colours, along x (horizontal) or y.
    enum class GradientAxis { Horizontal, Vertical };
    void gradientRectangle(const QRectF& box, uint32_t from, uint32_t to, GradientAxis axis);
    // A triangle filled with its corners' mean colour.
    void gradientTriangle(const QPolygonF& corners, const std::array<uint32_t, 3>& colors);
    // Rectangles (logical units) filled with the brush, without the pen.
    void region(const std::vector<QRectF>& rectangles);

    // Clipping. Modes as GDI numbers them: and, or, xor, diff, copy.
    enum class ClipMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
    void intersectClip(const QRectF& logical);
    void excludeClip(const QRectF& logical);
    // The path bracket's figures combined with the clip (ends the bracket).
    void selectClipPath(ClipMode mode);
    // Rectangles in device units combined with the clip; none with Copy: no clip.
    void selectClipRegion(const std::vector<QRectF>& device, ClipMode mode);

    // Path bracket (EMF).
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    // What an outline is drawn with: the brush, the pen or both.
    enum class PathUse { Fill, Stroke, Both };
    void drawPath(PathUse use);

private:
    enum class BoxShape { Rectangle, Ellipse };
    void emitPath(const QPainterPath& logical, PathUse use, int type);
    void emitBox(const QRectF& box, BoxShape shape);
    void finish(std::unique_ptr<ShapeNode> shape, PathUse use);
    // The shape as the clip leaves it; false when nothing of it is left.
    bool clipped(ShapeNode& shape, PathUse use) const;
    void insert(std::unique_ptr<ShapeNode> shape);
    void combineClip(const QPainterPath& points, ClipMode mode);
    void addToPath(const QPainterPath& logical);
    // The path the last bracket made, with the fill rule in force, ending an open bracket
    // first; given once (the path is used up), nothing when no path is done.
    std::optional<QPainterPath> takePath();
    FillData fillFromBrush();
    // A hatch drawn with a transparent background: its lines on a clear tile, one per kind.
    std::shared_ptr<const FillImage> clearHatch(int hatch, uint32_t color);
    LineData lineFromPen();
    [[noreturn]] void bad(const QString& what) const;

    DocumentModel& m_document;
    ShapeNode& m_group;
    QTransform m_deviceToPoints;
    QSizeF m_pixelsPerMm;
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::vector<GdiObject> m_objects;
    int64_t m_record = -1;
    QTransform m_map;
    bool m_mapValid = false;
    bool m_inPath = false;
    bool m_pathDone = false;
    QPainterPath m_path;  // document points
    std::map<std::pair<int, uint32_t>, std::shared_ptr<const FillImage>> m_clearHatches;
};

}  // namespace host::metafile
