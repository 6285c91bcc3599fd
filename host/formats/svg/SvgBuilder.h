#pragma once
// What the SVG reader builds a drawing's objects with: the builder walks the tree element by
// element and makes the objects of shapes, pictures, texts and the instances <use> shows,
// with the clips, masks, filters and viewports they are drawn in. Its members are defined by
// feature: the walk (SvgBuilder.cpp), <use> (SvgBuildUse), viewports and <switch>
// (SvgBuildViewports), clip paths and masks (SvgBuildClips), filters (SvgBuildFilters),
// shapes with their paint and markers (SvgBuildShapes), pictures (SvgBuildPictures) and texts
// (SvgBuildText). Only the reader's files include this.
#include "host/formats/io/DrawingFolder.h"
#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/svg/SvgIdIndex.h"
#include "host/formats/svg/SvgPaintServers.h"
#include "host/formats/svg/SvgShapes.h"
#include "host/formats/svg/SvgStructure.h"
#include "host/formats/svg/SvgStyle.h"
#include "host/formats/svg/SvgStyleSheet.h"
#include "host/formats/svg/SvgTransform.h"
#include "host/model/DocumentModel.h"
#include "host/model/NameText.h"

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <QHash>
#include <QPainterPath>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <string_view>
#include <vector>

namespace host::svg::builder {

// A linked picture file larger than this is not read.
constexpr qint64 kMaxLinkedImageBytes = 64ll * 1024 * 1024;
// Nor a style sheet, a text or a drawing that text takes its characters from.
constexpr qint64 kMaxLinkedTextBytes = 16ll * 1024 * 1024;

inline QString hrefOf(xml::xml_node n)
{
    const char* h = n.attribute("href").value();
    if (!*h)
        h = n.attribute("xlink:href").value();
    return QString::fromUtf8(h).trimmed();
}

// The unit square onto a box.
inline QTransform unitSquareOnto(const QRectF& box)
{
    return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

// The transform an attribute's text gives.
inline QTransform transformOf(const char* text)
{
    return parseTransform(std::string_view(text));
}

// A colour as red | green << 8 | blue << 16 (its channels read in one call).
inline int32_t rgbOf(QColor c)
{
    const QRgb v = c.rgb();
    return int32_t(qRed(v) | (qGreen(v) << 8) | (qBlue(v) << 16));
}

// rgbOf() and alphaF() of the colours met last: a drawing's objects use a few colours over
// and over, and each costs two calls into Qt otherwise. A colour is known by its bytes: Qt 6
// lays it out as its colour model (an int) and five 16-bit channels, which are compared; the
// two bytes after them are padding.
class ColorChannels {
public:
    struct Channels {
        int32_t rgb;
        float alpha;
    };
    ColorChannels()
    {
        for (Entry& e : m_entries)
            e.set(QColor());
    }
    const Channels& of(const QColor& c)
    {
        // Alpha, red, green and blue (or the first four channels of another colour model).
        uint64_t channels;
        std::memcpy(&channels, reinterpret_cast<const unsigned char*>(&c) + sizeof(int), sizeof channels);
        Entry& e = m_entries[((channels ^ channels >> 32) * 0x9e3779b97f4a7c15ull) >> (64 - kBits)];
        if (std::memcmp(e.bytes, &c, kBytes))
            e.set(c);
        return e.channels;
    }

private:
    static constexpr size_t kBytes = sizeof(int) + 5 * sizeof(ushort);
    static_assert(std::is_trivially_copyable_v<QColor> && sizeof(QColor) == 16);
    static constexpr unsigned kBits = 4;
    struct Entry {
        void set(const QColor& c)
        {
            std::memcpy(bytes, &c, kBytes);
            channels = {rgbOf(c), c.alphaF()};
        }
        unsigned char bytes[kBytes];
        Channels channels;
    };
    std::array<Entry, size_t(1) << kBits> m_entries;
};

// Whether an element gives fill or stroke paint of its own (not inherited).
inline bool givesPaint(const SvgStyle& style)
{
    return style.fillOrigin != Origin::Inherited || style.fillOpacityOrigin != Origin::Inherited
        || style.strokeOrigin != Origin::Inherited || style.strokeWidthOrigin != Origin::Inherited;
}

// Sets a flag for the walk below an element and puts the old value back after it.
class PaintInContent {
public:
    PaintInContent(bool& flag, bool set) : m_flag(flag), m_old(flag) { m_flag = m_flag || set; }
    ~PaintInContent() { m_flag = m_old; }
    PaintInContent(const PaintInContent&) = delete;
    PaintInContent& operator=(const PaintInContent&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Objects are built as trees before they go into the document: groups of one member are
// dissolved first, so the document only sees the final tree, all at once.
using Staged = std::unique_ptr<ShapeNode>;

// An object shown through a <use>, whose elements are numbered after the walk.
struct InstanceSource {
    size_t entry;  // its place in the drawing's table of sources
    xml::xml_node element;  // where its paint is written
    xml::xml_node use;  // the outermost <use> showing it
};

class Builder {
public:
    Builder(SvgDrawing& drawing, DrawingFolder& files, IdIndex ids);
    void run();

private:
    enum class Descended { No, Yes };

    // Counts an element being read for as long as it is.
    struct Deeper {
        size_t& depth;
        explicit Deeper(size_t& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;
    };

    // Puts the viewport size back when the walk leaves an element that set its own.
    struct ViewportScope {
        QSizeF& viewport;
        QSizeF saved;
        explicit ViewportScope(QSizeF& v) : viewport(v), saved(v) { }
        ~ViewportScope() { viewport = saved; }
        ViewportScope(const ViewportScope&) = delete;
        ViewportScope& operator=(const ViewportScope&) = delete;
    };

    // The walk (SvgBuilder.cpp).
    void index();
    std::optional<QString> nearbyText(const QString& href) const;
    void numberElements();
    void walk(xml::xml_node el, const SvgStyle& parentStyle, const QTransform& ctm, std::vector<Staged>& group,
              double opacity, xml::xml_node* useElement);
    static uint32_t elementsBelow(xml::xml_node el);
    Descended read(xml::xml_node el, const SvgStyle& parentStyle, QTransform ctm, std::vector<Staged>& group,
                   double opacity, xml::xml_node* useElement, ElementAttributes& seen, xml::xml_node& boxClip);
    // Makes a group of what fill() adds when it holds more than one object; one object
    // stays alone, none leaves nothing.
    // The members are gathered in a list kept for each depth of groups (it grows once, not
    // for every group), and a group takes them in a list of their exact number.
    template <class F> void groupOf(const char* id, std::vector<Staged>& group, F&& fill)
    {
        struct Depth {
            size_t& depth;
            std::vector<Staged>& members;
            ~Depth()
            {
                members.clear();
                --depth;
            }
        };
        if (m_memberLists.size() == m_groupDepth)
            m_memberLists.emplace_back();  // a deque: the deeper lists in use stay where they are
        const Depth d{++m_groupDepth, m_memberLists[m_groupDepth - 1]};
        std::vector<Staged>& members = d.members;
        fill(members);
        if (members.size() == 1) {
            group.push_back(std::move(members.front()));
            return;
        }
        if (members.empty())
            return;
        auto g = std::make_unique<ShapeNode>();
        g->type = word::shape::Group;
        g->geometry = Geometry::Group;
        g->name = m_nameText(id);
        g->fill.visible = word::tri::False;
        g->line.visible = word::tri::False;
        g->deferBounds();  // the members', united when first asked for
        g->children.assign(std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
        group.push_back(std::move(g));
    }

    QString nameFor(const ElementAttributes& seen)
    {
        if (!m_useName.isEmpty())
            return m_useName;
        return m_nameText(seen.id);
    }

    // The object's look with the clip and the layers it is drawn in, when there are any.
    void clipLook(std::shared_ptr<const ShapeLook>& look)
    {
        if (!m_clip && m_layers == 1.0)
            return;
        if (look && look->clip == m_clip && look->inLayers == m_layers)
            return;
        ShapeLook clipped = look ? *look : ShapeLook();
        clipped.clip = m_clip;
        clipped.inLayers = m_layers;
        look = std::make_shared<const ShapeLook>(std::move(clipped));
    }

    // <use> (SvgBuildUse.cpp).
    void use(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
             std::vector<Staged>& group, double opacity, xml::xml_node* useElement);

    // Viewports and <switch> (SvgBuildViewports.cpp).
    QRectF nestedSvgBox(xml::xml_node el);
    QRectF symbolBox(xml::xml_node use, xml::xml_node symbol) const;
    bool enterViewport(xml::xml_node el, const QRectF& box, QTransform& ctm, std::shared_ptr<const QPainterPath>& clip);
    static void clipOverflow(const std::shared_ptr<const QPainterPath>& area, ShapeNode& node);
    xml::xml_node switchChoice(xml::xml_node el) const;

    // Clip paths and masks (SvgBuildClips.cpp).
    static QRectF userBox(const ShapeNode& node, const QTransform& toUser);
    static bool mayHaveMask(const ElementAttributes& seen) { return seen.mask; }
    void maskLook(xml::xml_node el, QTransform ctm, ShapeNode& node);
    // Content that is drawn only, not objects of the document (a mask's content, what a filter
    // shows as an image): read as a marker's content is, outside the layers and clip of the
    // element it serves, and handed back to be kept by that element's look.
    template <class WalkContent> std::vector<std::shared_ptr<const ShapeNode>> drawnOnly(WalkContent&& walkContent)
    {
        std::vector<Staged> drawn;
        const bool outerInMarker = m_inMarker;
        const double outerLayers = m_layers;
        std::shared_ptr<const QPainterPath> outerClip = std::move(m_clip);
        m_inMarker = true;
        m_layers = 1.0;
        m_clip = nullptr;
        walkContent(drawn);
        m_clip = std::move(outerClip);
        m_layers = outerLayers;
        m_inMarker = outerInMarker;
        std::vector<std::shared_ptr<const ShapeNode>> shapes;
        shapes.reserve(drawn.size());
        for (Staged& s : drawn)
            shapes.push_back(std::shared_ptr<const ShapeNode>(std::move(s)));
        return shapes;
    }
    static void addClip(ShapeNode& leaf, const std::shared_ptr<const QPainterPath>& area);
    static bool inBoxUnits(xml::xml_node clipEl)
    {
        return !std::strcmp(clipEl.attribute("clipPathUnits").value(), "objectBoundingBox");
    }
    void clipToBox(xml::xml_node clipEl, xml::xml_node el, QTransform ctm, ShapeNode& node);
    QPainterPath clipArea(xml::xml_node clipEl, xml::xml_node el, const QTransform& ctm);
    QPainterPath clipArea(xml::xml_node clipEl, const QRectF& box, const QTransform& ctm);
    QRectF shapeBoxInUserUnits(xml::xml_node el) const;
    void addToClip(xml::xml_node c, const QTransform& at, QPainterPath& area, bool& unknown, int uses);

    // Filters (SvgBuildFilters.cpp).
    static bool mayHaveFilter(const ElementAttributes& seen) { return seen.filter; }
    void filteredEmptyGroup(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& parentStyle,
                            const QTransform& ctm, std::vector<Staged>& group);
    void filterLook(xml::xml_node el, const SvgStyle& parentStyle, QTransform ctm, ShapeNode& node);

    // Shapes, their paint and markers (SvgBuildShapes.cpp).
    // Whether markers are laid on a shape's outline, which they read.
    // (Without a block of text and marker properties of its own, a style has none.)
    static bool marked(const SvgStyle& style)
    {
        if (!style.textMarkers)
            return false;
        const SvgTextMarkers& t = *style.textMarkers;
        return !t.markerStart.isEmpty() || !t.markerMid.isEmpty() || !t.markerEnd.isEmpty();
    }
    void shape(xml::xml_node el, const ElementAttributes& seen, ShapeKind kind, const SvgStyle& style,
               const QTransform& ctm, std::vector<Staged>& group, double opacity, xml::xml_node* useElement);
    bool deferOutline(const ShapeAttributes& at, ShapeKind kind, const QTransform& ctm, Qt::FillRule rule,
                      KeptPath& kept, QRectF* userBox) const;
    void markersOf(const SvgStyle& style, const QPainterPath& path, const QTransform& ctm, ShapeNode& node);
    void fillOf(xml::xml_node el, bool record, const SvgStyle& style, const QRectF& bbox, const QTransform& ctm,
                double opacity, FillData& f);
    void restoreRecord(xml::xml_node el, const SvgStyle& style, FillData& f);
    std::shared_ptr<const ShapeLook> strokeLook(const SvgStyle& style, const QTransform& ctm, double scale,
                                                double alpha, bool dashed);
    void lineOf(const SvgStyle& style, const QTransform& ctm, double opacity, LineData& line,
                std::shared_ptr<const ShapeLook>& look);
    void paintedStroke(const SvgStyle& style, const QRectF& bbox, const QTransform& ctm, double opacity,
                       const LineData& line, std::shared_ptr<const ShapeLook>& look);

    // Pictures (SvgBuildPictures.cpp).
    std::shared_ptr<const FillImage> image(const QString& href);
    void picture(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
                 std::vector<Staged>& group);

    // Texts (SvgBuildText.cpp).
    void text(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
              std::vector<Staged>& group, double opacity);
    QString spaceBefore(xml::xml_node n) const;
    xml::xml_node textElement(const QString& href);

    SvgDrawing& m_drawing;
    SvgSource& m_source;
    DocumentModel& m_model;
    DrawingFolder& m_files;  // the files the drawing names are read through it
    PaintServers::ById m_ids;
    StyleSheet m_sheet;
    PaintServers m_servers;
    QHash<QString, std::shared_ptr<const FillImage>> m_images;
    std::vector<const Declaration*> m_scratch;
    ColorChannels m_colors;
    std::vector<InstanceSource> m_instances;
    // The members of the groups being read, one list for each depth (see groupOf).
    std::deque<std::vector<Staged>> m_memberLists;
    size_t m_groupDepth = 0;
    // The own styles of the elements being read, one slot for each depth (see read), each on
    // the heap so that a new depth does not move the slots of the elements above (a deque
    // would too, at a few more instructions an element).
    std::vector<std::unique_ptr<std::optional<SvgStyle>>> m_ownStyles;
    size_t m_styleDepth = 0;
    uint32_t m_place = 0;  // of the next element in document order
    uint32_t m_elementPlace = 0;  // of the element being read
    bool m_paintInContent = false;  // an element between the current <use> and here gives paint
    QSizeF m_viewport;  // what percentages of the element being read refer to
    const QStringList m_languages = userLanguages();
    xml::xml_node m_useSizeOf;  // the <use> showing the <svg> about to be read, if it does
    QString m_useName;
    NameText m_nameText;  // the names of the objects made
    std::shared_ptr<const ShapeLook> m_lastLook;
    // The outline of the path element being read, in its user units: read into again for each
    // path, kept by the shape as a compact copy.
    QPainterPath m_outline{QPointF()};
    // Drawings beside this one that <tref> elements name, read once; null: unreadable.
    QHash<QString, std::shared_ptr<xml::xml_document>> m_linkedDrawings;
    std::shared_ptr<const QPainterPath> m_clip;  // of the element being read and its groups
    double m_layers = 1.0;  // the opacities of its groups drawn as layers
    // Reading a marker's or a mask's content: drawn only, no objects of the file.
    bool m_inMarker = false;
    QSet<QString> m_masksRead;  // the masks whose content is being read (a mask inside is not)
    QSet<QString> m_filtersRead;  // the filters being read (an image of an element through one is not)
};

}  // namespace host::svg::builder
