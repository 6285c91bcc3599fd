#include "host/formats/svg/SvgReader.h"
#include "host/formats/svg/SvgTreeWalk.h"

#include "host/formats/io/DrawingFolder.h"
#include "host/formats/io/PictureDecoding.h"
#include "host/formats/svg/SvgError.h"
#include "host/formats/svg/SvgFillRecord.h"
#include "host/formats/svg/SvgFilters.h"
#include "host/formats/svg/SvgMarkers.h"
#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgPaintServers.h"
#include "host/formats/svg/SvgPath.h"
#include "host/formats/svg/SvgShapes.h"
#include "host/formats/svg/SvgStructure.h"
#include "host/formats/svg/SvgText.h"
#include "host/formats/svg/SvgTransform.h"
#include "host/formats/xml/XmlPugiBridge.h"
#include "host/model/DocumentModel.h"
#include "host/model/NameText.h"

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <QFileInfo>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QSet>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace host::svg {

namespace {

constexpr double kPointsPerPixel = 0.75;
// A linked picture file larger than this is not read.
constexpr qint64 kMaxLinkedImageBytes = 64ll * 1024 * 1024;
// Nor a style sheet, a text or a drawing that text takes its characters from.
constexpr qint64 kMaxLinkedTextBytes = 16ll * 1024 * 1024;

QString hrefOf(xml::xml_node n)
{
    const char* h = n.attribute("href").value();
    if (!*h)
        h = n.attribute("xlink:href").value();
    return QString::fromUtf8(h).trimmed();
}

// The unit square onto a box.
QTransform unitSquareOnto(const QRectF& box)
{
    return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

// The transform an attribute's text gives.
QTransform transformOf(const char* text)
{
    return parseTransform(std::string_view(text));
}

// What the walk makes of an element, told by its local name.
enum class Role {
    Other,  // read for its style, makes nothing
    Skipped,  // draws nothing itself and is not walked into
    Container,  // g, a
    Svg,
    Switch,
    Use,
    Image,
    Text,
    Shape
};

struct ElementName {
    std::string_view name;
    Role role;
    ShapeKind kind = ShapeKind::NotAShape;
};
// Grouped by first letter: an element's name is compared with those of its letter only.
constexpr ElementName kElementNames[] = {
    {"a", Role::Container},
    {"animate", Role::Skipped},
    {"circle", Role::Shape, ShapeKind::Circle},
    {"clipPath", Role::Skipped},
    {"cursor", Role::Skipped},
    {"defs", Role::Skipped},
    {"desc", Role::Skipped},
    {"ellipse", Role::Shape, ShapeKind::Ellipse},
    {"filter", Role::Skipped},
    {"font", Role::Skipped},
    {"font-face", Role::Skipped},
    {"foreignObject", Role::Skipped},
    {"g", Role::Container},
    {"image", Role::Image},
    {"line", Role::Shape, ShapeKind::Line},
    {"linearGradient", Role::Skipped},
    {"mask", Role::Skipped},
    {"marker", Role::Skipped},
    {"metadata", Role::Skipped},
    {"path", Role::Shape, ShapeKind::Path},
    {"pattern", Role::Skipped},
    {"polygon", Role::Shape, ShapeKind::Polygon},
    {"polyline", Role::Shape, ShapeKind::Polyline},
    {"rect", Role::Shape, ShapeKind::Rect},  // (the commoner name of its letter first)
    {"radialGradient", Role::Skipped},
    {"svg", Role::Svg},
    {"switch", Role::Switch},
    {"symbol", Role::Skipped},
    {"style", Role::Skipped},
    {"script", Role::Skipped},
    {"set", Role::Skipped},
    {"text", Role::Text},
    {"title", Role::Skipped},
    {"use", Role::Use},
    {"view", Role::Skipped},
};

// Where the names of each first letter start in kElementNames; letter + 1 is where they end.
constexpr auto kNamesFrom = [] {
    std::array<uint8_t, 27> from{};
    for (const ElementName& e : kElementNames)
        ++from[size_t(e.name[0] - 'a') + 1];
    for (size_t i = 1; i < from.size(); ++i)
        from[i] = uint8_t(from[i] + from[i - 1]);
    return from;
}();
static_assert([] {
    for (size_t i = 1; i < std::size(kElementNames); ++i)
        if (kElementNames[i].name[0] < kElementNames[i - 1].name[0])
            return false;
    return true;
}());

// The role of a local name; kind is set for a shape. (In line: every element is asked.)
[[gnu::always_inline]] inline Role roleOf(const char* name, ShapeKind& kind)
{
    const unsigned letter = unsigned(uchar(name[0])) - 'a';
    if (letter >= 26)
        return Role::Other;
    for (size_t i = kNamesFrom[letter]; i < kNamesFrom[letter + 1]; ++i) {
        const std::string_view known = kElementNames[i].name;
        size_t k = 1;
        while (k < known.size() && name[k] == known[k])
            ++k;
        if (k == known.size() && !name[k]) {
            kind = kElementNames[i].kind;
            return kElementNames[i].role;
        }
    }
    return Role::Other;
}

// Elements of our namespace or of another vocabulary (editor metadata) are never drawn.
bool isForeign(xml::xml_node n)
{
    const char* name = n.name();
    return std::strchr(name, ':') != nullptr && std::strncmp(name, "svg:", 4) != 0;
}

// A colour as red | green << 8 | blue << 16 (its channels read in one call).
int32_t rgbOf(QColor c)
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
bool givesPaint(const SvgStyle& style)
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
    Builder(SvgDrawing& drawing, DrawingFolder& files, IdIndex ids)
        : m_drawing(drawing)
        , m_source(drawing.source())
        , m_model(*drawing.document())
        , m_files(files)
        , m_ids(std::move(ids))
        , m_servers(m_ids, m_sheet, [this](const QString& href) { return image(href); })
    {
    }

    void run()
    {
        index();
        const xml::xml_node root = m_source.root();
        const std::vector<double> vb = parseNumberList(QString::fromUtf8(root.attribute("viewBox").value()));
        const bool hasVb = vb.size() == 4 && vb[2] > 0 && vb[3] > 0;
        double w = lengthOr(QString::fromUtf8(root.attribute("width").value()), -1);
        double h = lengthOr(QString::fromUtf8(root.attribute("height").value()), -1);
        if (QString::fromUtf8(root.attribute("width").value()).endsWith(QLatin1Char('%')))
            w = -1;
        if (QString::fromUtf8(root.attribute("height").value()).endsWith(QLatin1Char('%')))
            h = -1;
        if (w < 0)
            w = hasVb ? (h > 0 ? h * vb[2] / vb[3] : vb[2]) : 300;
        if (h < 0)
            h = hasVb ? w * vb[3] / vb[2] : 150;
        m_viewport = hasVb ? QSizeF(vb[2], vb[3]) : QSizeF(w, h);
        m_model.setPage(QRectF(0, 0, w * kPointsPerPixel, h * kPointsPerPixel));
        const QTransform toPoints =
            viewBoxTransform(root, w, h) * QTransform::fromScale(kPointsPerPixel, kPointsPerPixel);
        std::vector<const Declaration*> scratch;
        const SvgStyle style = computeStyle(SvgStyle(), root, m_sheet, scratch);
        std::vector<Staged> top;
        // The table of sources is filled as the walk makes objects: one object per element at
        // most, but through <use>.
        m_drawing.shapes().reserve(m_source.elementCount());
        m_place = 1;  // the root is 0
        for (xml::xml_node c = root.first_child(); c; c = c.next_sibling())
            if (c.type() == xml::node_element)
                walk(c, style, toPoints, top, style.opacity, nullptr);
        if (!m_instances.empty())
            numberElements();
        m_instances = {};
        // Everything is read from the tree: it goes before the names are made, so that the
        // most memory an open takes holds the tree or them, not both. The table was reserved
        // for every element, most of which make no object: it is copied to its size once the
        // tree's memory is free to take the copy.
        m_source.releaseTree();
        m_drawing.shapes().shrinkToFit();
        m_model.insertAll(std::move(top));
    }

private:
    void index()
    {
        for (const xml::xml_node n : m_source.styleElements()) {
            QString css;
            for (xml::xml_node t = n.first_child(); t; t = t.next_sibling())
                if (t.type() == xml::node_pcdata || t.type() == xml::node_cdata)
                    css += QString::fromUtf8(t.value());
            // Imported sheets lie beside the drawing or below its folder.
            m_sheet.add(css, [this](const QString& href) { return nearbyText(href); });
        }
    }

    // A text file beside the drawing or below its folder (a style sheet, an included text).
    std::optional<QString> nearbyText(const QString& href) const
    {
        const std::optional<DrawingFolder::File> file = m_files.read(href, kMaxLinkedTextBytes);
        return file ? std::optional<QString>(QString::fromUtf8(file->bytes)) : std::nullopt;
    }

    std::shared_ptr<const FillImage> image(const QString& href)
    {
        // Found once by its text (an embedded picture's is long): a href that gave no picture
        // keeps an empty place and is read again, to the same end, when named again.
        std::shared_ptr<const FillImage>& cached = m_images[href];
        if (cached)
            return cached;
        auto img = std::make_shared<FillImage>();
        if (href.startsWith(QLatin1String("data:"))) {
            const qsizetype comma = href.indexOf(QLatin1Char(','));
            if (comma < 0)
                return nullptr;
            const QStringView meta = QStringView(href).mid(5, comma - 5);
            QByteArray payload = QStringView(href).mid(comma + 1).toLatin1();
            img->setPicture(meta.endsWith(QLatin1String(";base64"))
                                ? decodeBase64Picture(std::move(payload))
                                : decodePicture(QByteArray::fromPercentEncoding(payload)));
            img->nameKnown = false;
        } else {
            std::optional<DrawingFolder::File> file = m_files.read(href, kMaxLinkedImageBytes);
            if (!file)
                return nullptr;
            img->fileName = file->path;
            img->nameKnown = true;
            img->setPicture(decodePicture(std::move(file->bytes), QFileInfo(img->fileName).suffix().toLatin1()));
        }
        if (img->pictureSize().isEmpty())
            return nullptr;
        cached = img;
        return img;
    }

    // The places of the elements of the objects a <use> showed among all elements in
    // document order (the walk numbers the others as it goes).
    void numberElements()
    {
        // An open-addressing table from element to place, at most half full.
        struct Slot {
            const void* element = nullptr;
            uint32_t place = 0;
        };
        size_t capacity = 16;
        while (capacity < 4 * m_instances.size())
            capacity *= 2;
        std::vector<Slot> places(capacity);
        const size_t mask = capacity - 1;
        auto slotOf = [&](const void* element) -> Slot& {
            size_t i = size_t((uintptr_t(element) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
            while (places[i].element && places[i].element != element)
                i = (i + 1) & mask;
            return places[i];
        };
        for (const InstanceSource& p : m_instances) {
            slotOf(p.element.internal_object()).element = p.element.internal_object();
            slotOf(p.use.internal_object()).element = p.use.internal_object();
        }
        uint32_t place = 0;
        const xml::xml_node root = m_source.root();
        for (xml::xml_node n = root; n; n = NextInTree(n, root)) {
            if (n.type() == xml::node_element) {
                if (Slot& slot = slotOf(n.internal_object()); slot.element)
                    slot.place = place;
                ++place;
            }
        }
        ShapeSources<ShapeSource>& shapes = m_drawing.shapes();
        for (const InstanceSource& p : m_instances) {
            ShapeSource& source = shapes.at(p.entry);
            source.element = slotOf(p.element.internal_object()).place;
            source.instance = slotOf(p.use.internal_object()).place;
        }
    }

    // An element below a group (or the top level); useElement is the <use> showing it.
    // Outside what a <use> shows, elements come in document order: each is given its place
    // among all elements as it is read, and the elements below one not walked into are
    // counted past. An element with a filter has the object it made drawn through it.
    void walk(xml::xml_node el, const SvgStyle& parentStyle, const QTransform& ctm, std::vector<Staged>& group,
              double opacity, xml::xml_node* useElement)
    {
        const size_t before = group.size();
        ElementAttributes seen;  // filled when the element makes an object
        xml::xml_node boxClip;
        Descended descended = Descended::No;
        if (useElement || m_inMarker) {  // shown again: no places of their own
            descended = read(el, parentStyle, ctm, group, opacity, useElement, seen, boxClip);
        } else {
            const uint32_t outer = m_elementPlace;
            m_elementPlace = m_place++;
            descended = read(el, parentStyle, ctm, group, opacity, useElement, seen, boxClip);
            if (descended == Descended::No)
                m_place += elementsBelow(el);
            m_elementPlace = outer;
        }
        // A group walked into that made nothing may still show what its filter makes.
        if (group.size() == before && descended == Descended::Yes && mayHaveFilter(seen)
            && !std::strcmp(localName(el), "g"))
            filteredEmptyGroup(el, seen, parentStyle, ctm, group);
        if (group.size() == before + 1 && boxClip)
            clipToBox(boxClip, el, ctm, *group.back());
        if (group.size() == before + 1 && mayHaveFilter(seen))
            filterLook(el, parentStyle, ctm, *group.back());
        if (group.size() == before + 1 && mayHaveMask(seen))
            maskLook(el, ctm, *group.back());
    }

    // The object's box in the user units toUser maps document points to: its outline's (a
    // group: its members' together).
    static QRectF userBox(const ShapeNode& node, const QTransform& toUser)
    {
        if (!node.isGroup()) {
            const QPainterPath outline = node.outline();
            return outline.isEmpty() ? toUser.mapRect(node.bounds().normalized()) : toUser.map(outline).boundingRect();
        }
        QRectF box;
        for (const auto& c : node.children)
            box = box.united(userBox(*c, toUser));
        return box;
    }

    static bool mayHaveMask(const ElementAttributes& seen) { return seen.mask; }

    // The object an element with a mask made is drawn through it (an object inside drawn
    // through a mask of its own keeps that one). The mask's content is read as a marker's is:
    // drawn only, outside the clips and layers of the masked element's groups.
    void maskLook(xml::xml_node el, QTransform ctm, ShapeNode& node)
    {
        const QString id = maskReference(el);
        if (id.isEmpty() || (node.look && node.look->mask) || m_masksRead.contains(id))
            return;
        const xml::xml_node maskEl = m_ids.find(id);
        if (!maskEl || std::strcmp(localName(maskEl), "mask"))
            return;
        if (const char* t = el.attribute("transform").value(); *t)
            ctm = transformOf(t) * ctm;
        if (!ctm.isInvertible())
            return;
        const QRectF box = userBox(node, ctm.inverted());
        QRectF user;
        if (!std::strcmp(maskEl.attribute("maskUnits").value(), "userSpaceOnUse")) {
            const double vw = m_viewport.width(), vh = m_viewport.height();
            user = QRectF(lengthOr(maskEl.attribute("x").value(), -0.1 * vw, vw),
                          lengthOr(maskEl.attribute("y").value(), -0.1 * vh, vh),
                          lengthOr(maskEl.attribute("width").value(), 1.2 * vw, vw),
                          lengthOr(maskEl.attribute("height").value(), 1.2 * vh, vh));
        } else {
            user = QRectF(box.x() + lengthOr(maskEl.attribute("x").value(), -0.1, 1.0) * box.width(),
                          box.y() + lengthOr(maskEl.attribute("y").value(), -0.1, 1.0) * box.height(),
                          lengthOr(maskEl.attribute("width").value(), 1.2, 1.0) * box.width(),
                          lengthOr(maskEl.attribute("height").value(), 1.2, 1.0) * box.height());
        }
        auto mask = std::make_shared<ShapeMask>();
        if (user.width() > 0 && user.height() > 0) {  // otherwise the object shows nowhere
            QPainterPath region;
            region.addRect(user);
            mask->region = ctm.map(region);
            const QTransform contentCtm =
                !std::strcmp(maskEl.attribute("maskContentUnits").value(), "objectBoundingBox")
                ? QTransform(box.width(), 0, 0, box.height(), box.x(), box.y()) * ctm
                : ctm;
            std::vector<const Declaration*> scratch;
            const SvgStyle maskStyle = computeStyle(SvgStyle(), maskEl, m_sheet, scratch);
            m_masksRead.insert(id);
            mask->content = drawnOnly([&](std::vector<Staged>& drawn) {
                for (xml::xml_node c = maskEl.first_child(); c; c = c.next_sibling())
                    if (c.type() == xml::node_element)
                        walk(c, maskStyle, contentCtm, drawn, maskStyle.opacity, nullptr);
            });
            m_masksRead.remove(id);
        }
        ShapeLook masked = node.look ? *node.look : ShapeLook();
        masked.mask = std::move(mask);
        node.look = std::make_shared<const ShapeLook>(std::move(masked));
    }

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

    static bool mayHaveFilter(const ElementAttributes& seen) { return seen.filter; }

    // A group without content still shows what its filter makes in a region of user units (a
    // flood, a tile, an image): it is kept, empty, over that region and drawn through it.
    void filteredEmptyGroup(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& parentStyle,
                            const QTransform& ctm, std::vector<Staged>& group)
    {
        auto g = std::make_unique<ShapeNode>();
        g->type = word::shape::Group;
        g->geometry = Geometry::Group;
        g->name = nameFor(seen);
        g->fill.visible = word::tri::False;
        g->line.visible = word::tri::False;
        filterLook(el, parentStyle, ctm, *g);
        if (!g->look || !g->look->filter || g->look->filter->region.isEmpty())
            return;
        g->setBounds(g->look->filter->region);
        group.push_back(std::move(g));
    }

    // The object an element with a filter made is drawn through it (an object inside drawn
    // through a filter of its own keeps that one). Elements a filter shows as images are
    // read as a marker's content is: drawn only.
    void filterLook(xml::xml_node el, const SvgStyle& parentStyle, QTransform ctm, ShapeNode& node)
    {
        const QStringList chain = filterReferences(el);
        const QString key = chain.join(QLatin1Char(' '));
        if (chain.isEmpty() || (node.look && node.look->filter) || m_filtersRead.contains(key))
            return;
        if (const char* t = el.attribute("transform").value(); *t)
            ctm = transformOf(t) * ctm;
        if (!ctm.isInvertible())
            return;
        const SvgStyle style = computeStyle(parentStyle, el, m_sheet, m_scratch);
        FilterSources sources;
        sources.viewport = m_viewport;
        sources.picture = [this](const QString& href) -> std::shared_ptr<const QImage> {
            const std::shared_ptr<const FillImage> img = image(href);
            return img ? std::make_shared<const QImage>(img->picture()) : nullptr;
        };
        sources.drawn = [&](xml::xml_node target, const QTransform& at) {
            return drawnOnly([&](std::vector<Staged>& drawn) { walk(target, style, at, drawn, 1.0, nullptr); });
        };
        auto solid = [&](const SvgPaint& paint, double opacity) {
            if (paint.kind != SvgPaint::Kind::Color && paint.kind != SvgPaint::Kind::CurrentColor)
                return QColor();
            QColor c = style.resolve(paint);
            c.setAlphaF(float(c.alphaF() * opacity));
            return c;
        };
        sources.fill = solid(style.fill, style.fillOpacity);
        sources.stroke = solid(style.stroke, style.strokeOpacity);
        const QRectF box = userBox(node, ctm.inverted());
        auto server = [&](const SvgPaint& paint, double opacity) -> std::shared_ptr<const FillData> {
            auto f = std::make_shared<FillData>();
            if (paint.kind != SvgPaint::Kind::Url || box.isEmpty() || !m_servers.fill(paint.url, box, ctm, opacity, *f))
                return nullptr;
            return f;
        };
        sources.fillServer = server(style.fill, style.fillOpacity);
        sources.strokeServer = server(style.stroke, style.strokeOpacity);
        sources.paintBox = unitSquareOnto(box) * ctm;
        m_filtersRead.insert(key);
        std::shared_ptr<const FilterEffect> filter = readFilter(m_ids, chain, box, ctm, sources);
        m_filtersRead.remove(key);
        if (!filter)
            return;
        ShapeLook filtered = node.look ? *node.look : ShapeLook();
        filtered.filter = std::move(filter);
        node.look = std::make_shared<const ShapeLook>(std::move(filtered));
    }

    static uint32_t elementsBelow(xml::xml_node el)
    {
        uint32_t n = 0;
        for (xml::xml_node c = el.first_child(); c; c = c.next_sibling())
            if (c.type() == xml::node_element)
                n += 1 + elementsBelow(c);
        return n;
    }

    enum class Descended { No, Yes };
    // Reads one element into group; Yes when its children were walked.
    // seen receives the element's attributes once its style is read; boxClip is set to the
    // element's <clipPath> when it is in the units of a box only known once the element's
    // object is made (see clipToBox).
    Descended read(xml::xml_node el, const SvgStyle& parentStyle, QTransform ctm, std::vector<Staged>& group,
                   double opacity, xml::xml_node* useElement, ElementAttributes& seen, xml::xml_node& boxClip)
    {
        // Elements of our namespace or of another vocabulary (editor metadata) are never
        // drawn; the local name follows the last colon. A name that has a role has no colon:
        // the colon is looked for only in the others.
        ShapeKind kind = ShapeKind::NotAShape;
        Role role = roleOf(el.name(), kind);
        if (role == Role::Other) {
            const char* const fullName = el.name();
            const char* name = fullName;
            for (const char* c = fullName; *c; ++c)
                if (*c == ':')
                    name = c + 1;
            if (name != fullName && std::strncmp(fullName, "svg:", 4))
                return Descended::No;
            if (name != fullName)
                role = roleOf(name, kind);
        }
        if (role == Role::Skipped)
            return Descended::No;
        // Its own style, unless it shares its parent's, is made in the slot of its depth among
        // the elements being read (in place of the last one made there), which is kept from
        // element to element.
        if (m_styleDepth == m_ownStyles.size())
            m_ownStyles.push_back(std::make_unique<std::optional<SvgStyle>>());
        std::optional<SvgStyle>& own = *m_ownStyles[m_styleDepth];
        const Deeper deeper(m_styleDepth);
        const SvgStyle& style = computeStyle(parentStyle, el, m_sheet, m_scratch, seen, own);
        if (seen.conditions && !conditionsHold(el, m_languages))
            return Descended::No;
        if (!style.display)
            return Descended::No;
        // Paint given inside content a <use> shows beats what the <use> gives.
        const PaintInContent inContent(m_paintInContent, useElement && givesPaint(style));
        if (const char* t = seen.transform; *t) {
            ctm = transformOf(t) * ctm;
            // Its kind found once here: the copies passed to the elements below keep it, and
            // each shape asks for it.
            (void)ctm.type();
        }
        opacity *= style.opacity;
        // What this element's clip path leaves of its own and its groups' clips.
        // Kept aside, and put back as the element is left, only when the element has a clip of
        // its own (most do not; the walk below it puts back what it changes).
        struct Restore {
            std::shared_ptr<const QPainterPath>& clip;
            std::shared_ptr<const QPainterPath> saved;
            bool kept = false;
            ~Restore()
            {
                if (kept)
                    clip = std::move(saved);
            }
        } restore{m_clip, nullptr};
        const std::shared_ptr<const QPainterPath>& outerClip = m_clip;  // the clip of the groups around
        if (!style.clipPath.isEmpty())
            if (const xml::xml_node clipEl = m_ids.find(style.clipPath);
                clipEl && !std::strcmp(localName(clipEl), "clipPath")) {
                if (inBoxUnits(clipEl) && shapeKind(el) == ShapeKind::NotAShape) {
                    boxClip = clipEl;  // laid on the box of what the element makes
                } else {
                    QPainterPath area = clipArea(clipEl, el, ctm);
                    if (outerClip)
                        area = area.intersected(*outerClip);
                    if (area.isEmpty())
                        return Descended::No;
                    restore.saved = m_clip;
                    restore.kept = true;
                    m_clip = std::make_shared<const QPainterPath>(std::move(area));
                }
            }

        const bool isSvg = role == Role::Svg;
        const bool isSwitch = role == Role::Switch;
        if (role == Role::Container || isSvg || isSwitch) {
            const ViewportScope viewport(m_viewport);
            std::shared_ptr<const QPainterPath> overflowClip;
            if (isSvg && !enterViewport(el, nestedSvgBox(el), ctm, overflowClip))
                return Descended::No;
            // A switch draws only its first child whose conditions hold.
            const xml::xml_node chosen = isSwitch ? switchChoice(el) : xml::xml_node();
            // A group's opacity applies to the group as a whole: it is drawn into a layer.
            const double outerLayers = m_layers;
            const size_t before = group.size();
            if (style.opacity < 1.0)
                m_layers *= style.opacity;
            groupOf(seen.id, group, [&](std::vector<Staged>& g) {
                for (xml::xml_node c = el.first_child(); c; c = c.next_sibling())
                    if (c.type() == xml::node_element) {
                        if (!isSwitch || c == chosen)
                            walk(c, style, ctm, g, opacity, useElement);
                        else if (!useElement && !m_inMarker)
                            m_place += 1 + elementsBelow(c);  // counted past, as an element not walked into
                    }
            });
            m_layers = outerLayers;
            if (overflowClip && group.size() > before)
                clipOverflow(overflowClip, *group.back());
            if (style.opacity < 1.0 && group.size() > before) {
                ShapeLook layer = group.back()->look ? *group.back()->look : ShapeLook();
                layer.layerOpacity *= style.opacity;
                if (!group.back()->isGroup())
                    layer.inLayers = outerLayers * layer.layerOpacity;
                group.back()->look = std::make_shared<const ShapeLook>(std::move(layer));
            }
            return Descended::Yes;
        }
        if (role == Role::Use) {
            const QString ref = hrefOf(el);
            if (!ref.startsWith(QLatin1Char('#')))
                return Descended::No;  // other files are never read
            xml::xml_node target = m_ids.find(ref.mid(1));
            if (!target)
                return Descended::No;
            const double x = lengthOr(el.attribute("x").value(), 0, m_viewport.width());
            const double y = lengthOr(el.attribute("y").value(), 0, m_viewport.height());
            const QTransform at = QTransform::fromTranslate(x, y) * ctm;
            xml::xml_node outer = useElement ? *useElement : el;
            if (!std::strcmp(localName(target), "symbol")) {
                const ViewportScope viewport(m_viewport);
                QTransform inner = at;
                std::shared_ptr<const QPainterPath> overflowClip;
                if (!enterViewport(target, symbolBox(el, target), inner, overflowClip))
                    return Descended::No;
                const size_t before = group.size();
                const SvgStyle symbolStyle = computeStyle(style, target, m_sheet, m_scratch);
                const PaintInContent symbolPaint(m_paintInContent, givesPaint(symbolStyle));
                groupOf(seen.id, group, [&](std::vector<Staged>& g) {
                    for (xml::xml_node c = target.first_child(); c; c = c.next_sibling())
                        if (c.type() == xml::node_element)
                            walk(c, symbolStyle, inner, g, opacity * symbolStyle.opacity, &outer);
                });
                if (overflowClip && group.size() > before)
                    clipOverflow(overflowClip, *group.back());
            } else {
                // The instance takes the name of the <use> when the content is one shape; an
                // <svg> shown takes its size from the <use> when the <use> gives one.
                m_useName = QString::fromUtf8(seen.id);
                if (!std::strcmp(localName(target), "svg"))
                    m_useSizeOf = el;
                walk(target, style, at, group, opacity, &outer);
                m_useSizeOf = xml::xml_node();
                m_useName.clear();
            }
            return Descended::No;
        }
        if (role == Role::Shape) {
            shape(el, seen, kind, style, ctm, group, opacity, useElement);
            return Descended::No;
        }
        if (role == Role::Image) {
            picture(el, seen, style, ctm, group);
            return Descended::No;
        }
        if (role == Role::Text) {
            text(el, seen, style, ctm, group, opacity);
            return Descended::No;
        }
        return Descended::No;
    }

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

    // The viewport of a nested <svg> in its parent's user units: x, y, width and height, the
    // size 100 % unless given (a <use> showing it gives its own width and height).
    QRectF nestedSvgBox(xml::xml_node el)
    {
        const xml::xml_node sized = m_useSizeOf;
        m_useSizeOf = xml::xml_node();
        auto size = [&](const char* attr, double base) {
            const char* v = sized && sized.attribute(attr) ? sized.attribute(attr).value() : el.attribute(attr).value();
            return lengthOr(v, base, base);
        };
        return QRectF(lengthOr(el.attribute("x").value(), 0, m_viewport.width()),
                      lengthOr(el.attribute("y").value(), 0, m_viewport.height()), size("width", m_viewport.width()),
                      size("height", m_viewport.height()));
    }

    // The viewport of a <symbol> a <use> shows, at the <use>'s place: the <use>'s width and
    // height, else the symbol's own, else 100 %.
    QRectF symbolBox(xml::xml_node use, xml::xml_node symbol) const
    {
        auto size = [&](const char* attr, double base) {
            const char* v = use.attribute(attr) ? use.attribute(attr).value() : symbol.attribute(attr).value();
            return lengthOr(v, base, base);
        };
        return QRectF(lengthOr(symbol.attribute("x").value(), 0, m_viewport.width()),
                      lengthOr(symbol.attribute("y").value(), 0, m_viewport.height()),
                      size("width", m_viewport.width()), size("height", m_viewport.height()));
    }

    // Enters the viewport box (in the units ctm maps) of a nested <svg> or a shown <symbol>:
    // ctm becomes the user space of its content, its viewBox fitted into the box, and
    // percentages inside refer to it (the caller keeps the size to put back). The box clips
    // what is drawn inside unless its overflow is visible: clip is set to it in document
    // points (see clipOverflow). False when the box has no area (nothing inside is drawn).
    bool enterViewport(xml::xml_node el, const QRectF& box, QTransform& ctm, std::shared_ptr<const QPainterPath>& clip)
    {
        if (!(box.width() > 0 && box.height() > 0))
            return false;
        if (!overflowVisible(el)) {
            QPainterPath rect;
            rect.addRect(box);
            clip = std::make_shared<const QPainterPath>(ctm.map(rect));
        }
        const std::vector<double> vb = parseNumberList(QString::fromUtf8(el.attribute("viewBox").value()));
        m_viewport = vb.size() == 4 && vb[2] > 0 && vb[3] > 0 ? QSizeF(vb[2], vb[3]) : box.size();
        ctm = viewBoxTransform(el, box.width(), box.height()) * QTransform::fromTranslate(box.x(), box.y()) * ctm;
        return true;
    }

    // Clips the objects inside a viewport where they reach out of it (area: the viewport in
    // document points), which is told as they are drawn (see ViewportClip). Objects that
    // shared a look share the look made of it.
    static void clipOverflow(const std::shared_ptr<const QPainterPath>& area, ShapeNode& node)
    {
        std::unordered_map<const ShapeLook*, std::shared_ptr<const ShapeLook>> made;
        node.forEachLeaf([&](ShapeNode& leaf) {
            std::shared_ptr<const ShapeLook>& look = made[leaf.look.get()];
            if (!look) {
                ShapeLook within = leaf.look ? *leaf.look : ShapeLook();
                within.viewports = std::make_shared<const ViewportClip>(area, std::move(within.viewports));
                look = std::make_shared<const ShapeLook>(std::move(within));
            }
            leaf.look = look;
        });
    }

    // Clips one object by area too (document points).
    static void addClip(ShapeNode& leaf, const std::shared_ptr<const QPainterPath>& area)
    {
        ShapeLook clipped = leaf.look ? *leaf.look : ShapeLook();
        clipped.clip = clipped.clip ? std::make_shared<const QPainterPath>(clipped.clip->intersected(*area)) : area;
        leaf.look = std::make_shared<const ShapeLook>(std::move(clipped));
    }

    // The child a <switch> draws: the first element whose conditions hold (what only
    // describes it does not count).
    xml::xml_node switchChoice(xml::xml_node el) const
    {
        for (xml::xml_node c = el.first_child(); c; c = c.next_sibling()) {
            if (c.type() != xml::node_element || isForeign(c))
                continue;
            const char* name = localName(c);
            if (!std::strcmp(name, "title") || !std::strcmp(name, "desc") || !std::strcmp(name, "metadata"))
                continue;
            if (conditionsHold(c, m_languages))
                return c;
        }
        return {};
    }

    static bool inBoxUnits(xml::xml_node clipEl)
    {
        return !std::strcmp(clipEl.attribute("clipPathUnits").value(), "objectBoundingBox");
    }

    // Clips the object a group, <use>, picture or text made by a clip in the units of its box,
    // now that the box is known: each object inside keeps what the clip leaves of its own
    // clip. ctm maps the element's parent's user units.
    void clipToBox(xml::xml_node clipEl, xml::xml_node el, QTransform ctm, ShapeNode& node)
    {
        if (const char* t = el.attribute("transform").value(); *t)
            ctm = transformOf(t) * ctm;
        if (!ctm.isInvertible())
            return;
        const QRectF box = userBox(node, ctm.inverted());
        const auto area = std::make_shared<const QPainterPath>(clipArea(clipEl, box, ctm));
        node.forEachLeaf([&](ShapeNode& leaf) { addClip(leaf, area); });
    }

    // The area a <clipPath> leaves, in document points, for the element el whose user units
    // ctm maps there. A clip in the units of the element's box is laid on the box of a shape
    // (other elements are clipped by clipToBox once their box is known).
    QPainterPath clipArea(xml::xml_node clipEl, xml::xml_node el, const QTransform& ctm)
    {
        return clipArea(clipEl, inBoxUnits(clipEl) ? shapeBoxInUserUnits(el) : QRectF(), ctm);
    }

    // The same for a box already known (in the element's user units).
    QPainterPath clipArea(xml::xml_node clipEl, const QRectF& box, const QTransform& ctm)
    {
        const auto everything = [&ctm] {
            QPainterPath p;
            p.addRect(-1e7, -1e7, 2e7, 2e7);
            return ctm.map(p);
        };
        QTransform at = ctm;
        if (inBoxUnits(clipEl)) {
            if (!(box.width() > 0 && box.height() > 0))
                return everything();
            at = QTransform(box.width(), 0, 0, box.height(), box.x(), box.y()) * ctm;
        }
        if (const char* t = clipEl.attribute("transform").value(); *t)
            at = transformOf(t) * at;
        QPainterPath area;
        bool unknown = false;
        for (xml::xml_node c = clipEl.first_child(); c; c = c.next_sibling())
            if (c.type() == xml::node_element)
                addToClip(c, at, area, unknown, 0);
        // A clip made of what is not read here clips nothing rather than hiding the element.
        if (area.isEmpty() && unknown)
            return everything();
        return area;
    }

    // The box of a shape element in its own user units; empty for anything else.
    QRectF shapeBoxInUserUnits(xml::xml_node el) const
    {
        const ShapeKind kind = shapeKind(el);
        if (kind == ShapeKind::NotAShape)
            return QRectF();
        if (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) {
            ShapeBox box;
            return shapeBox(el, kind, m_viewport, box) ? boxOutline(kind, box).boundingRect() : QRectF();
        }
        return shapeOutline(el, kind, m_viewport).boundingRect();
    }

    void addToClip(xml::xml_node c, const QTransform& at, QPainterPath& area, bool& unknown, int uses)
    {
        if (!std::strcmp(c.attribute("display").value(), "none"))
            return;
        QTransform own = at;
        if (const char* t = c.attribute("transform").value(); *t)
            own = transformOf(t) * at;
        if (!std::strcmp(localName(c), "use")) {
            const QString ref = hrefOf(c);
            const xml::xml_node target = ref.startsWith(QLatin1Char('#')) ? m_ids.find(ref.mid(1)) : xml::xml_node();
            if (!target || uses > 8) {
                unknown = true;
                return;
            }
            const double x = lengthOr(c.attribute("x").value(), 0, m_viewport.width());
            const double y = lengthOr(c.attribute("y").value(), 0, m_viewport.height());
            addToClip(target, QTransform::fromTranslate(x, y) * own, area, unknown, uses + 1);
            return;
        }
        const ShapeKind kind = shapeKind(c);
        if (kind == ShapeKind::NotAShape || kind == ShapeKind::Line || kind == ShapeKind::Polyline) {
            unknown = unknown || kind == ShapeKind::NotAShape;
            return;
        }
        QPainterPath local;
        ShapeBox box;
        if (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse) {
            if (!shapeBox(c, kind, m_viewport, box))
                return;
            local = boxOutline(kind, box);
        } else
            local = shapeOutline(c, kind, m_viewport);
        const QString rule = QString::fromUtf8(c.attribute("clip-rule").value());
        local.setFillRule(rule == QLatin1String("evenodd") ? Qt::OddEvenFill : Qt::WindingFill);
        area = area.isEmpty() ? own.map(local) : area.united(own.map(local));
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
               const QTransform& ctm, std::vector<Staged>& group, double opacity, xml::xml_node* useElement)
    {
        // A hidden shape is not drawn: no object, as with display: none.
        if (!style.visible)
            return;
        const bool axisAligned = ctm.m12() == 0 && ctm.m21() == 0;
        const bool boxed = kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse;
        ShapeBox box;
        KeptPath kept;  // a path read straight into the form kept, when no marker reads its outline
        QRectF keptBounds, keptBox;  // its bounds on the page, and in user units for paint servers
        const bool servers = style.fill.kind == SvgPaint::Kind::Url || style.stroke.kind == SvgPaint::Kind::Url;
        const Qt::FillRule rule = style.evenOdd ? Qt::OddEvenFill : Qt::WindingFill;
        if (boxed) {
            if (!shapeBox(seen.shape, kind, m_viewport, box))
                return;
        } else if (!marked(style) && deferOutline(seen.shape, kind, ctm, rule, kept, servers ? &keptBox : nullptr)) {
            // made when first used
        } else if (!marked(style)
                   && keepOutline(seen.shape, kind, ctm, rule, kept, keptBounds, servers ? &keptBox : nullptr)) {
            if (!kept)
                return;
        } else {
            m_outline.clear();
            addOutline(seen.shape, kind, m_viewport, m_outline);
            if (m_outline.isEmpty())
                return;
        }
        auto node = std::make_unique<ShapeNode>();
        node->name = nameFor(seen);
        // Rectangles and ellipses in line with the page need no outline of their own.
        QRectF bbox = box.rect;
        if (boxed && axisAligned && (kind != ShapeKind::Rect || !box.rounded)) {
            node->geometry = kind == ShapeKind::Rect ? Geometry::Rectangle : Geometry::Ellipse;
            node->setBounds(mappedBox(ctm, box.rect));
            // A paint server sizes itself by the outline's exact bounds.
            if (kind != ShapeKind::Rect && style.fill.kind == SvgPaint::Kind::Url)
                bbox = boxOutline(kind, box).boundingRect();
        } else if (kept.isDeferred()) {
            node->path = std::move(kept);
            node->deferBounds();
            bbox = keptBox;
            node->geometry = Geometry::Path;
        } else if (kept) {
            node->path = std::move(kept);
            node->setBounds(keptBounds);
            bbox = keptBox;
            node->geometry = Geometry::Path;
        } else {
            QPainterPath boxPath = boxed ? boxOutline(kind, box) : QPainterPath();
            QPainterPath& local = boxed ? boxPath : m_outline;  // m_outline is read again for markers
            // The box in user units lays out paint servers only (a path's is costly to find).
            if (style.fill.kind == SvgPaint::Kind::Url || style.stroke.kind == SvgPaint::Kind::Url)
                bbox = local.boundingRect();
            local.setFillRule(style.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
            // Kept with its points mapped to the page, and its bounds found there.
            node->path = KeptPath(local, ctm);
            node->setBounds(node->path.boundingRect());
            node->geometry = kind == ShapeKind::Line ? Geometry::Line : Geometry::Path;
        }
        node->type = kind == ShapeKind::Line ? word::shape::Line
            : (kind == ShapeKind::Rect || kind == ShapeKind::Circle || kind == ShapeKind::Ellipse)
            ? word::shape::AutoShape
            : word::shape::Freeform;
        ShapeSource src;
        src.element = m_elementPlace;  // numberElements() places instances
        // An instance's paint is written on its <use> only when nothing in the content
        // gives paint; otherwise on the element itself, where it takes effect.
        const xml::xml_node written = useElement && !m_paintInContent ? *useElement : el;
        src.opacity = opacity;
        src.toPoints = m_drawing.addTransform(ctm);
        src.fillOrigin = src.fileFillOrigin = style.fillOrigin;
        src.fillOpacityOrigin = src.fileFillOpacityOrigin = style.fillOpacityOrigin;
        src.strokeOrigin = style.strokeOrigin;
        src.strokeOpacityOrigin = style.strokeOpacityOrigin;
        src.strokeWidthOrigin = style.strokeWidthOrigin;
        // An object's opacity applies to its fill and stroke together: with both, it is drawn
        // into a layer of its own, so that the stroke does not show the fill through it.
        const double outerLayers = m_layers;
        // So is one drawn through a filter: the opacity applies to the filter's result.
        const bool ownLayer = style.opacity < 1.0
            && ((kind != ShapeKind::Line && style.fill.kind != SvgPaint::Kind::None
                 && style.stroke.kind != SvgPaint::Kind::None && style.strokeWidth > 0)
                || mayHaveFilter(seen));
        if (ownLayer)
            m_layers *= style.opacity;
        if (kind == ShapeKind::Line)
            node->fill.visible = word::tri::False;
        else
            fillOf(el, seen.fillRecord, style, bbox, ctm, opacity, node->fill);
        lineOf(style, ctm, opacity, node->line, node->look);
        if (node->fill.image && node->fill.image->paint
            && !(ctm.m12() == 0 && ctm.m21() == 0 && ctm.m11() > 0 && ctm.m22() > 0)) {
            // The page shows the box turned or mirrored: the paint turns with it.
            ShapeLook turned = node->look ? *node->look : ShapeLook();
            turned.paintBox = unitSquareOnto(bbox) * ctm;
            node->look = std::make_shared<const ShapeLook>(std::move(turned));
        }
        if (style.stroke.kind == SvgPaint::Kind::Url)
            paintedStroke(style, bbox, ctm, opacity, node->line, node->look);
        if (style.strokeFirst && (node->line.visible == word::tri::True || (node->look && node->look->strokePaint))) {
            ShapeLook under = node->look ? *node->look : ShapeLook();
            under.strokeFirst = true;
            node->look = std::make_shared<const ShapeLook>(std::move(under));
        }
        if (m_clip || m_layers != 1.0)
            clipLook(node->look);
        if (ownLayer) {
            ShapeLook layer = node->look ? *node->look : ShapeLook();
            layer.layerOpacity *= style.opacity;
            layer.inLayers = m_layers;
            node->look = std::make_shared<const ShapeLook>(std::move(layer));
            m_layers = outerLayers;
        }
        src.fill = src.fileFill = m_drawing.addFill(node->fill);
        src.line = src.fileLine = m_drawing.addLine(node->line);
        if (!m_inMarker) {
            if (useElement)
                m_instances.push_back({m_drawing.shapes().size(), written, *useElement});
            m_drawing.shapes().add(*node, src);
            if ((kind == ShapeKind::Path || kind == ShapeKind::Line || kind == ShapeKind::Polyline
                 || kind == ShapeKind::Polygon)
                && marked(style))
                markersOf(style, QPainterPath(m_outline), ctm, *node);  // a copy: markers read paths too
        }
        group.push_back(std::move(node));
    }

    // A path or point list kept as its place in the file's text, made when first used (see
    // KeptPath::deferred()): false when it is to be read now (text the tree does not hold as
    // the file has it, or that draws nothing, which makes no object). userBox, when given, gets
    // its bounds in user units, which lay out a paint server (the data is read for them).
    bool deferOutline(const ShapeAttributes& at, ShapeKind kind, const QTransform& ctm, Qt::FillRule rule,
                      KeptPath& kept, QRectF* userBox) const
    {
        using A = ShapeAttributes;
        const bool points = kind == ShapeKind::Polyline || kind == ShapeKind::Polygon;
        if (kind != ShapeKind::Path && !points)
            return false;
        const bool close = kind == ShapeKind::Polygon;
        const std::string_view text = at[points ? A::Points : A::D];
        const qint64 place = m_source.placeOf(text);
        if (place < 0)
            return false;
        const bool draws = userBox ? (points ? pointsBox(text, close, *userBox) : pathDataBox(text, *userBox))
                                   : (points ? pointsDraw(text, close) : pathDataDraws(text));
        if (!draws)
            return false;
        const KeptPath::Maker make = !points ? makePathData : close ? makePolygon : makePolyline;
        kept = KeptPath::deferred(m_source.bytes(), place, qsizetype(text.size()), ctm, rule, make);
        return true;
    }

    // The markers an element's path shows on its vertices, drawn after its line.
    void markersOf(const SvgStyle& style, const QPainterPath& path, const QTransform& ctm, ShapeNode& node)
    {
        if (style.markerStart().isEmpty() && style.markerMid().isEmpty() && style.markerEnd().isEmpty())
            return;
        const std::vector<MarkerVertex> vertices = markerVertices(path);
        if (vertices.empty())
            return;
        std::vector<Staged> drawn;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const QString& id = i == 0     ? style.markerStart()
                : i + 1 == vertices.size() ? style.markerEnd()
                                           : style.markerMid();
            const xml::xml_node marker = id.isEmpty() ? xml::xml_node() : m_ids.find(id);
            if (!marker || std::strcmp(localName(marker), "marker"))
                continue;
            const MarkerVertex& v = vertices[i];
            const double w = lengthOr(marker.attribute("markerWidth").value(), 3),
                         h = lengthOr(marker.attribute("markerHeight").value(), 3);
            if (w <= 0 || h <= 0)
                continue;
            const QTransform box = viewBoxTransform(marker, w, h);
            const QPointF ref = box.map(
                QPointF(lengthOr(marker.attribute("refX").value(), 0), lengthOr(marker.attribute("refY").value(), 0)));
            const std::string_view orient = marker.attribute("orient").value();
            double angle = 0;
            if (orient == "auto" || orient == "auto-start-reverse")
                angle = v.angle + (orient == "auto-start-reverse" && i == 0 ? 180.0 : 0.0);
            else
                angle = marker.attribute("orient").as_double();
            const double scale =
                std::strcmp(marker.attribute("markerUnits").value(), "userSpaceOnUse") ? style.strokeWidth : 1.0;
            QTransform at = box * QTransform::fromTranslate(-ref.x(), -ref.y()) * QTransform::fromScale(scale, scale);
            at = at * QTransform().rotate(angle) * QTransform::fromTranslate(v.at.x(), v.at.y()) * ctm;
            std::vector<const Declaration*> scratch;
            const SvgStyle markerStyle = computeStyle(SvgStyle(), marker, m_sheet, scratch);
            const bool outer = m_inMarker;
            const std::shared_ptr<const QPainterPath> outerClip = m_clip;
            const ViewportScope viewport(m_viewport);
            m_inMarker = true;
            // The object's own clip applies to its markers as to itself when they are drawn.
            m_clip = nullptr;
            const std::vector<double> vb = parseNumberList(QString::fromUtf8(marker.attribute("viewBox").value()));
            m_viewport = vb.size() == 4 && vb[2] > 0 && vb[3] > 0 ? QSizeF(vb[2], vb[3]) : QSizeF(w, h);
            const size_t before = drawn.size();
            for (xml::xml_node c = marker.first_child(); c; c = c.next_sibling())
                if (c.type() == xml::node_element)
                    walk(c, markerStyle, at, drawn, markerStyle.opacity, nullptr);
            m_clip = outerClip;
            // The marker's viewport clips its content unless its overflow is visible.
            if (!overflowVisible(marker)) {
                QPainterPath rect;
                rect.addRect(QRectF(0, 0, w, h));
                const auto area = std::make_shared<const QPainterPath>(
                    (QTransform::fromTranslate(-ref.x(), -ref.y()) * QTransform::fromScale(scale, scale)
                     * QTransform().rotate(angle) * QTransform::fromTranslate(v.at.x(), v.at.y()) * ctm)
                        .map(rect));
                for (size_t k = before; k < drawn.size(); ++k)
                    clipOverflow(area, *drawn[k]);
            }
            m_inMarker = outer;
        }
        if (drawn.empty())
            return;
        ShapeLook marked = node.look ? *node.look : ShapeLook();
        for (Staged& s : drawn)
            marked.markers.push_back(std::shared_ptr<const ShapeNode>(std::move(s)));
        node.look = std::make_shared<const ShapeLook>(std::move(marked));
    }

    // record: the element carries our own record of its fill.
    void fillOf(xml::xml_node el, bool record, const SvgStyle& style, const QRectF& bbox, const QTransform& ctm,
                double opacity, FillData& f)
    {
        const auto restore = [&] {
            if (record)
                restoreRecord(el, style, f);
        };
        const double alpha = style.fillOpacity * opacity;
        // The paint's kind and colour, read where they lie.
        const SvgPaint& paint = style.fill;
        SvgPaint::Kind kind = paint.kind;
        const QColor* color = &paint.color;
        if (kind == SvgPaint::Kind::Url) {
            if (m_servers.fill(paint.url, bbox, ctm, alpha, f)) {
                restore();
                return;
            }
            // A missing reference: the fallback, or nothing.
            kind = paint.hasFallback ? paint.fallbackKind : SvgPaint::Kind::None;
            color = &paint.fallbackColor;
        }
        if (kind == SvgPaint::Kind::None) {
            f.visible = word::tri::False;
            restore();
            return;
        }
        const QColor& c = kind == SvgPaint::Kind::CurrentColor ? style.color : *color;  // as style.resolve() gives it
        // f is a new object's fill, solid already; anything else is made solid.
        if (!(f.type == word::fill::Solid && !f.image))
            f.setSolid();
        const ColorChannels::Channels& channels = m_colors.of(c);
        f.foreColor = channels.rgb;
        f.transparency = float(std::clamp(1.0 - alpha * channels.alpha, 0.0, 1.0));
        restore();
    }

    // Our own record of a fill SVG cannot say, when the paint is still the one we wrote.
    void restoreRecord(xml::xml_node el, const SvgStyle& style, FillData& f)
    {
        const xml::xml_attribute rec = el.attribute(kFillAttribute);
        if (!rec)
            return;
        const QString written = QString::fromUtf8(el.attribute(kPaintAttribute).value());
        const QString now = style.fill.kind == SvgPaint::Kind::Url ? QStringLiteral("url(#%1)").arg(style.fill.url)
            : style.fill.kind == SvgPaint::Kind::None              ? QStringLiteral("none")
                                                                   : colorText(style.resolve(style.fill));
        if (written != now)
            return;
        FillData exact;
        QString name;
        bool known = false;
        if (!decodeFillRecord(QString::fromUtf8(rec.value()), exact, name, known))
            return;
        if (exact.image == nullptr && exact.isUserTexture() && f.image && f.image->paint) {
            exact.image = f.image;  // a paint server is named by its content, never by the record
        } else if (exact.image == nullptr && (exact.isUserTexture() || exact.type == word::fill::Picture) && f.image) {
            // The picture comes from the paint server; its name from the record.
            auto img = std::make_shared<FillImage>(*f.image);
            img->nameKnown = known;
            img->fileName = known ? name : QString();
            exact.image = std::move(img);
        }
        f = exact;
    }

    // How the stroke is drawn beyond its line format; one object for runs of equal ones.
    std::shared_ptr<const ShapeLook> strokeLook(const SvgStyle& style, const QTransform& ctm, double scale,
                                                double alpha, bool dashed)
    {
        // A page that stretches the user space more one way than the other stretches the line.
        const bool similar =
            (std::fabs(ctm.m11() - ctm.m22()) <= 1e-9 * scale && std::fabs(ctm.m12() + ctm.m21()) <= 1e-9 * scale)
            || (std::fabs(ctm.m11() + ctm.m22()) <= 1e-9 * scale && std::fabs(ctm.m12() - ctm.m21()) <= 1e-9 * scale);
        const std::optional<QTransform> strokeSpace = similar ? std::nullopt : std::optional<QTransform>(ctm);
        // The layers the object is drawn in apply their opacity themselves.
        const double strokeAlpha = std::clamp(alpha / m_layers, 0.0, 1.0);
        const double dashOffset = dashed ? style.dashOffset * scale : 0.0;
        // The last look made here has nothing else set: these alone tell whether it is the same.
        if (m_lastLook && m_lastLook->inLayers == m_layers && m_lastLook->strokeSpace == strokeSpace
            && m_lastLook->strokeAlpha == strokeAlpha && m_lastLook->dashOffset == dashOffset)
            return m_lastLook;
        ShapeLook look;
        look.inLayers = m_layers;
        look.strokeSpace = strokeSpace;
        look.strokeAlpha = strokeAlpha;
        look.dashOffset = dashOffset;
        m_lastLook = std::make_shared<const ShapeLook>(std::move(look));
        return m_lastLook;
    }

    void lineOf(const SvgStyle& style, const QTransform& ctm, double opacity, LineData& line,
                std::shared_ptr<const ShapeLook>& look)
    {
        const SvgPaint& stroke = style.stroke;
        // A paint server's line format is its fallback (or none).
        const bool server = stroke.kind == SvgPaint::Kind::Url;
        const SvgPaint::Kind kind = !server ? stroke.kind
            : stroke.hasFallback            ? stroke.fallbackKind
                                            : SvgPaint::Kind::None;
        if (kind == SvgPaint::Kind::None || kind == SvgPaint::Kind::Invalid || style.strokeWidth <= 0) {
            line.visible = word::tri::False;
            return;
        }
        line.visible = word::tri::True;
        const QColor c = server ? stroke.fallbackColor : style.resolve(stroke);
        const ColorChannels::Channels& channels = m_colors.of(c.isValid() ? c : QColor(Qt::black));
        line.foreColor = channels.rgb;
        const double scale = std::sqrt(std::fabs(ctm.determinant()));
        line.weight = float(style.strokeWidth * scale);
        line.dashStyle = style.dashes.empty() ? 1 : 4;  // dashed
        line.cap = style.lineCap == Qt::RoundCap ? LineCap::Round
            : style.lineCap == Qt::SquareCap     ? LineCap::Square
                                                 : LineCap::Flat;
        line.join = style.lineJoin == Qt::RoundJoin ? LineJoin::Round
            : style.lineJoin == Qt::BevelJoin       ? LineJoin::Bevel
                                                    : LineJoin::Miter;
        line.miterLimit = float(style.miterLimit);
        // SVG repeats an odd list of lengths twice; negative or all-zero lengths draw a solid line.
        double total = 0;
        for (const double d : style.dashes)
            total += d < 0 ? -1e300 : d;
        line.dashes.clear();
        if (total > 0)
            for (int twice = 0; twice < (style.dashes.size() % 2 ? 2 : 1); ++twice)
                for (const double d : style.dashes)
                    line.dashes.push_back(float(d * scale));
        else
            line.dashStyle = 1;
        look = strokeLook(style, ctm, scale, style.strokeOpacity * opacity * (c.isValid() ? channels.alpha : 1.0),
                          !line.dashes.empty());
    }

    // A stroke painted by a gradient or pattern: drawn with the line's shape and the paint
    // server's fill, beside the line format (which keeps the fallback colour or no line).
    void paintedStroke(const SvgStyle& style, const QRectF& bbox, const QTransform& ctm, double opacity,
                       const LineData& line, std::shared_ptr<const ShapeLook>& look)
    {
        if (style.strokeWidth <= 0)
            return;
        // A straight line has a box without width or height; a gradient in user units still
        // paints its stroke, laid out in a box as wide as the line.
        QRectF box = bbox;
        if (!(box.width() > 0))
            box.adjust(-style.strokeWidth / 2, 0, style.strokeWidth / 2, 0);
        if (!(box.height() > 0))
            box.adjust(0, -style.strokeWidth / 2, 0, style.strokeWidth / 2);
        auto paint = std::make_shared<FillData>();
        if (!m_servers.fill(style.stroke.url, box, ctm, style.strokeOpacity * opacity / m_layers, *paint)
            || paint->visible == word::tri::False)
            return;
        SvgStyle solid = style;
        solid.stroke = SvgPaint::ofColor(Qt::black);
        auto shapeOfLine = std::make_shared<LineData>();
        std::shared_ptr<const ShapeLook> lineLook;
        lineOf(solid, ctm, opacity, *shapeOfLine, lineLook);
        ShapeLook painted = look ? *look : ShapeLook();
        painted.dashOffset = lineLook ? lineLook->dashOffset : 0.0;
        painted.strokeShape = std::move(shapeOfLine);
        painted.strokePaint = std::move(paint);
        painted.strokeBox = unitSquareOnto(box) * ctm;
        painted.strokeReadAs = line;
        look = std::make_shared<const ShapeLook>(std::move(painted));
    }

    void picture(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
                 std::vector<Staged>& group)
    {
        if (!style.visible)
            return;
        const std::shared_ptr<const FillImage> img = image(hrefOf(el));
        const double x = lengthOr(el.attribute("x").value(), 0, m_viewport.width());
        const double y = lengthOr(el.attribute("y").value(), 0, m_viewport.height());
        double w = lengthOr(el.attribute("width").value(), 0, m_viewport.width());
        double h = lengthOr(el.attribute("height").value(), 0, m_viewport.height());
        const QSize natural = img ? img->pictureSize() : QSize();
        if (img && w <= 0)
            w = natural.width();
        if (img && h <= 0)
            h = natural.height();
        if (w <= 0 || h <= 0)
            return;
        auto node = std::make_unique<ShapeNode>();
        node->name = nameFor(seen);
        node->type = word::shape::Picture;
        const QRectF viewport(x, y, w, h);
        QRectF placed = viewport;
        const std::shared_ptr<const QPainterPath> outerClip = m_clip;
        if (img && !natural.isEmpty()) {
            // The picture keeps its proportions as preserveAspectRatio says; what a slice
            // leaves outside the viewport is cut off.
            const QRectF pictureRect(QPointF(0, 0), natural);
            placed = aspectTransform(pictureRect, w, h, QString::fromUtf8(el.attribute("preserveAspectRatio").value()))
                         .mapRect(pictureRect)
                         .translated(x, y);
            if (!viewport.contains(placed.adjusted(1e-9, 1e-9, -1e-9, -1e-9))) {
                QPainterPath rect;
                rect.addRect(viewport);
                QPainterPath area = ctm.map(rect);
                if (m_clip)
                    area = area.intersected(*m_clip);
                m_clip = std::make_shared<const QPainterPath>(std::move(area));
            }
        }
        node->setBounds(ctm.mapRect(placed));
        if (img)
            node->setPicture(img->lazyPicture());
        clipLook(node->look);
        m_clip = outerClip;
        node->fill.visible = word::tri::False;
        node->line.visible = word::tri::False;
        group.push_back(std::move(node));
    }

    // A text is drawn only: one object of the document, whose runs are drawn with their own
    // fonts, fills and strokes. With a stroke and an opacity of its own, it is drawn into a
    // layer, as a shape is.
    void text(xml::xml_node el, const ElementAttributes& seen, const SvgStyle& style, const QTransform& ctm,
              std::vector<Staged>& group, double opacity)
    {
        const double outerLayers = m_layers;
        const bool ownLayer = style.opacity < 1.0 && style.fill.kind != SvgPaint::Kind::None
            && style.stroke.kind != SvgPaint::Kind::None && style.strokeWidth > 0;
        if (ownLayer)
            m_layers *= style.opacity;
        const TextSources sources{m_sheet,
                                  m_viewport,
                                  opacity / m_layers,
                                  [this](const QString& href) { return textElement(href); },
                                  [this](const QString& href) { return nearbyText(href); },
                                  [this](xml::xml_node n) { return spaceBefore(n); }};
        auto draft = std::make_shared<TextDraft>(el, style, sources);
        if (draft->empty()) {
            m_layers = outerLayers;
            return;
        }
        auto look = std::make_shared<ShapeLook>();
        look->textTransform = ctm;
        auto node = std::make_unique<ShapeNode>();
        node->name = nameFor(seen);
        node->type = word::shape::TextBox;
        node->setText(draft->content());
        if (!draft->paintedByServer()) {
            // Laid out when first drawn or measured: its fonts are found then.
            look->laterText = std::make_shared<const LaterText>([draft] {
                TextLayout t = draft->place();
                return LaterText::Layout{std::move(t.runs), t.box};
            });
            node->deferBounds();
        } else {
            TextLayout t = draft->place();
            // Gradients and patterns are laid out on the box of the whole text.
            for (size_t r = 0; r < t.runs.size(); ++r) {
                const auto& [server, alpha] = t.fillServers[r];
                if (server.isEmpty())
                    continue;
                auto paint = std::make_shared<FillData>();
                if (m_servers.fill(server, t.box, ctm, alpha, *paint) && paint->visible != word::tri::False) {
                    t.runs[r].paint = std::move(paint);
                    look->paintBox = unitSquareOnto(t.box) * ctm;
                }
            }
            look->runs = std::move(t.runs);
            node->setBounds(ctm.mapRect(t.box));
        }
        node->look = std::move(look);
        clipLook(node->look);
        if (ownLayer) {
            ShapeLook layer = *node->look;
            layer.layerOpacity *= style.opacity;
            layer.inLayers = m_layers;
            node->look = std::make_shared<const ShapeLook>(std::move(layer));
            m_layers = outerLayers;
        }
        node->fill.visible = word::tri::False;
        node->line.visible = word::tri::False;
        group.push_back(std::move(node));
    }

    // The white space between the tag before an element and the element, which the tree
    // does not keep. (The tree is read from the text in place: white space between tags is
    // left as it was, and a tag that ends in a zero there ended in '>', where its name or the
    // document type declaration met it.)
    QString spaceBefore(xml::xml_node n) const
    {
        const qint64 at = m_source.startOf(n);
        if (at <= 0)
            return {};
        const QByteArray& bytes = m_source.bytes();
        qint64 i = at;
        while (i > 0 && (bytes[i - 1] == ' ' || bytes[i - 1] == '\t' || bytes[i - 1] == '\n' || bytes[i - 1] == '\r'))
            --i;
        if (i == at || i == 0 || (bytes[i - 1] != '>' && bytes[i - 1] != '\0'))
            return {};
        return QString::fromLatin1(bytes.constData() + i, at - i);
    }

    // The element a <tref> names: in this drawing ("#id"), or in a drawing beside it
    // ("file.svg#id"), read once.
    xml::xml_node textElement(const QString& href)
    {
        const qsizetype hash = href.indexOf(QLatin1Char('#'));
        if (hash < 0)
            return {};
        const QString id = href.mid(hash + 1);
        if (hash == 0)
            return m_ids.find(id);
        const QString file = href.left(hash);
        auto it = m_linkedDrawings.find(file);
        if (it == m_linkedDrawings.end()) {
            auto doc = std::make_shared<xml::xml_document>();
            const std::optional<DrawingFolder::File> linked = m_files.read(file, kMaxLinkedTextBytes);
            if (!linked || !loadAsPugixmlDefault(*doc, linked->bytes.constData(), size_t(linked->bytes.size())))
                doc.reset();
            it = m_linkedDrawings.insert(file, doc);
        }
        if (!*it)
            return {};
        const QByteArray wanted = id.toUtf8();
        const xml::xml_node root = (*it)->document_element();
        for (xml::xml_node n = root; n; n = NextInTree(n, root))
            if (n.type() == xml::node_element && wanted == n.attribute("id").value())
                return n;
        return {};
    }

    SvgDrawing& m_drawing;
    SvgSource& m_source;
    DocumentModel& m_model;
    DrawingFolder& m_files;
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

}  // namespace

void SvgReader::build(SvgDrawing& drawing, DrawingFolder& files, IdIndex ids)
{
    Builder(drawing, files, std::move(ids)).run();
}

namespace {

// Counts the objects each element stands for once every <use> is expanded; a cycle or too
// deep a chain is a fault. Only the elements a <use> shows are reached more than once, and
// every cycle passes through one of them: they alone are remembered (counted once each).
//
// Walking the whole tree is needed only to say where a fault lies. Whether one can arise at
// all follows from the shown elements' own content: withinLimits() walks only that, and
// count() walks the tree when it cannot rule a fault out.
class UseCounter {
public:
    UseCounter(const SvgSource& source, const IdIndex& ids, const SvgLimits& limits)
        : m_source(source)
        , m_ids(ids)
        , m_limits(limits)
    {
        for (const xml::xml_node use : source.useElements())
            if (const xml::xml_node t = targetOf(use)) {
                m_shown.push_back({use, t});
                m_targets.push_back({t.internal_object()});
            }
        std::sort(m_targets.begin(), m_targets.end(), [](const Target& a, const Target& b) { return a.key < b.key; });
        m_targets.erase(std::unique(m_targets.begin(), m_targets.end(),
                                    [](const Target& a, const Target& b) { return a.key == b.key; }),
                        m_targets.end());
        std::sort(m_shown.begin(), m_shown.end());
    }

    // True when expanding every <use> surely stays within the limits: no cycle, no chain or
    // nesting too deep, not too many objects. False when count() must look.
    bool withinLimits()
    {
        qint64 total = qint64(m_source.elementCount());
        for (const auto& [use, shown] : m_shown) {
            // The tree counts each element once; each <use> adds what it shows, expanded.
            const int depth = depthOf(use);
            const Target* e = expand(shown, depth + 1, 1);
            if (!e)
                return false;
            total += e->count;
            if (total > m_limits.maxInstances || depth + 1 + e->height > m_limits.maxDepth
                || 1 + e->uses > m_limits.maxUseDepth)
                return false;
        }
        return true;
    }

    qint64 count(xml::xml_node el, int depth, int uses)
    {
        if (depth > m_limits.maxDepth)
            fault(QStringLiteral("prvky jsou přes odkazy <use> vnořeny příliš hluboko%1."), el);
        Target* target = targetAt(el.internal_object());
        if (target) {
            if (target->total >= 0)
                return target->total;
            if (target->active)
                fault(QStringLiteral("odkaz <use> vede zpět sám na sebe%1."), el);
            target->active = true;
        }
        qint64 total = 1;
        if (isUse(el))
            if (const xml::xml_node shown = targetOf(el)) {
                if (uses + 1 > m_limits.maxUseDepth)
                    fault(QStringLiteral("odkazy <use> jsou vnořeny příliš hluboko (více než %1)%2.")
                              .arg(m_limits.maxUseDepth),
                          el);
                // The target's own ancestors may not contain this <use>.
                for (xml::xml_node a = el; a; a = a.parent())
                    if (a == shown)
                        fault(QStringLiteral("odkaz <use> vede zpět sám na sebe%1."), el);
                total += count(shown, depth + 1, uses + 1);
            }
        for (xml::xml_node c = el.first_child(); c; c = c.next_sibling())
            if (c.type() == xml::node_element) {
                total += count(c, depth + 1, uses);
                if (total > m_limits.maxInstances)
                    break;
            }
        if (total > m_limits.maxInstances)
            fault(QStringLiteral("odkazy <use> by vytvořily příliš mnoho objektů (více než %1)%2.")
                      .arg(m_limits.maxInstances),
                  el);
        if (target) {
            // Found again: the vector does not move while counting.
            target->active = false;
            target->total = total;
        }
        return total;
    }

private:
    struct Target {
        const void* key;
        // For count():
        qint64 total = -1;  // not counted yet
        bool active = false;  // being counted (reached again: a cycle)
        // For withinLimits(): the element expanded, below it the deepest element (levels) and
        // the longest chain of <use> inside.
        bool expanded = false;
        bool expanding = false;
        qint64 count = 0;
        int height = 0;
        int uses = 0;
    };

    // The expansion of a shown element reached depth levels below the root through uses <use>
    // elements; null when it may fault (the caller gives up: marks stay where they were left).
    // Another shown element inside is expanded once, on its own.
    const Target* expand(xml::xml_node shown, int depth, int uses)
    {
        Target* target = targetAt(shown.internal_object());
        if (target->expanded)
            return target;
        if (target->expanding || depth > m_limits.maxDepth || uses > m_limits.maxUseDepth)
            return nullptr;
        target->expanding = true;
        qint64 count = 0;
        int height = 0, nested = 0;
        const auto add = [&](const Target& e, int below, int chain) {
            count += e.count;
            height = std::max(height, below + e.height);
            nested = std::max(nested, chain + e.uses);
        };
        int level = 0;  // below shown
        for (xml::xml_node n = shown;;) {
            bool into = false;
            if (n.type() == xml::node_element) {
                if (n != shown && targetAt(n.internal_object())) {
                    const Target* e = expand(n, depth + level, uses);
                    if (!e)
                        return nullptr;
                    add(*e, level, 0);
                } else {
                    into = true;
                    count += 1;
                    height = std::max(height, level);
                    if (isUse(n))
                        if (const xml::xml_node t = shownBy(n)) {
                            const Target* e = expand(t, depth + level + 1, uses + 1);
                            if (!e)
                                return nullptr;
                            add(*e, level + 1, 1);
                        }
                }
                if (count > m_limits.maxInstances)
                    return nullptr;
            }
            if (xml::xml_node c = into ? n.first_child() : xml::xml_node()) {
                n = c;
                ++level;
                continue;
            }
            while (n != shown && !n.next_sibling()) {
                n = n.parent();
                --level;
            }
            if (n == shown)
                break;
            n = n.next_sibling();
        }
        target->expanding = false;
        target->expanded = true;
        target->count = count;
        target->height = height;
        target->uses = nested;
        return target;
    }

    static bool isUse(xml::xml_node n) { return !std::strcmp(localName(n), "use"); }
    static int depthOf(xml::xml_node n)
    {
        int depth = 0;
        for (xml::xml_node a = n.parent(); a && a.type() == xml::node_element; a = a.parent())
            ++depth;
        return depth;
    }
    xml::xml_node targetOf(xml::xml_node use) const
    {
        const QString ref = hrefOf(use);
        return ref.startsWith(QLatin1Char('#')) ? m_ids.find(ref.mid(1)) : xml::xml_node();
    }
    // What a <use> of the tree shows, as found at the start.
    xml::xml_node shownBy(xml::xml_node use) const
    {
        const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), use,
                                         [](const Shown& s, xml::xml_node u) { return s.first < u; });
        return it != m_shown.end() && it->first == use ? it->second : xml::xml_node();
    }
    Target* targetAt(const void* key)
    {
        const auto it = std::lower_bound(m_targets.begin(), m_targets.end(), key,
                                         [](const Target& t, const void* k) { return t.key < k; });
        return it != m_targets.end() && it->key == key ? &*it : nullptr;
    }
    // message has one place left for the element's line.
    [[noreturn]] void fault(const QString& message, xml::xml_node el) const
    {
        throwBadFile(m_source.fileName(), message.arg(placeText(m_source.lineOf(el), 0)));
    }

    const SvgSource& m_source;
    const IdIndex& m_ids;
    const SvgLimits& m_limits;
    using Shown = std::pair<xml::xml_node, xml::xml_node>;  // a <use> and what it shows
    std::vector<Shown> m_shown;  // sorted by the <use>
    std::vector<Target> m_targets;  // sorted by key
};

}  // namespace

IdIndex SvgReader::checkReferences(SvgSource& source, const SvgLimits& limits)
{
    IdIndex ids(source.root());
    // Only <use> makes more objects than elements; without any there is nothing to check.
    if (!source.anyUse())
        return ids;
    if (UseCounter counter(source, ids, limits); !counter.withinLimits())
        counter.count(source.root(), 0, 0);
    return ids;
}

}  // namespace host::svg
