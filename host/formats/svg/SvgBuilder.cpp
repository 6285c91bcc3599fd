#include "host/formats/svg/SvgBuilder.h"

#include "host/formats/svg/SvgNumbers.h"
#include "host/formats/svg/SvgTreeWalk.h"

#include <array>
#include <cstring>

namespace host::svg::builder {

namespace {

constexpr double kPointsPerPixel = 0.75;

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

}  // namespace

Builder::Builder(SvgDrawing& drawing, DrawingFolder& files, IdIndex ids)
    : m_drawing(drawing)
    , m_source(drawing.source())
    , m_model(*drawing.document())
    , m_files(files)
    , m_ids(std::move(ids))
    , m_servers(m_ids, m_sheet, [this](const QString& href) { return image(href); })
{
}

void Builder::run()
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
    const QTransform toPoints = viewBoxTransform(root, w, h) * QTransform::fromScale(kPointsPerPixel, kPointsPerPixel);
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

void Builder::index()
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
std::optional<QString> Builder::nearbyText(const QString& href) const
{
    const std::optional<DrawingFolder::File> file = m_files.read(href, kMaxLinkedTextBytes);
    return file ? std::optional<QString>(QString::fromUtf8(file->bytes)) : std::nullopt;
}

// The places of the elements of the objects a <use> showed among all elements in
// document order (the walk numbers the others as it goes).
void Builder::numberElements()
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
void Builder::walk(xml::xml_node el, const SvgStyle& parentStyle, const QTransform& ctm, std::vector<Staged>& group,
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

uint32_t Builder::elementsBelow(xml::xml_node el)
{
    uint32_t n = 0;
    for (xml::xml_node c = el.first_child(); c; c = c.next_sibling())
        if (c.type() == xml::node_element)
            n += 1 + elementsBelow(c);
    return n;
}

// Reads one element into group; Yes when its children were walked.
// seen receives the element's attributes once its style is read; boxClip is set to the
// element's <clipPath> when it is in the units of a box only known once the element's
// object is made (see clipToBox).
Builder::Descended Builder::read(xml::xml_node el, const SvgStyle& parentStyle, QTransform ctm,
                                 std::vector<Staged>& group, double opacity, xml::xml_node* useElement,
                                 ElementAttributes& seen, xml::xml_node& boxClip)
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
        use(el, seen, style, ctm, group, opacity, useElement);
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

}  // namespace host::svg::builder
