#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/io/DrawingFolder.h"
#include "host/formats/io/FileReplace.h"
#include "host/formats/svg/SvgTreeWalk.h"

#include "host/formats/svg/SvgError.h"
#include "host/formats/svg/SvgFillRecord.h"
#include "host/formats/svg/SvgIdIndex.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgPaintWriter.h"
#include "host/formats/svg/SvgReader.h"
#include "host/formats/svg/SvgTagPatch.h"
#include "host/formats/xml/XmlPugiBridge.h"
#include "host/model/DocumentModel.h"
#include "host/objectmodel/HostApplication.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <sstream>

namespace host {

using namespace svg;

namespace {

constexpr const char* kStyle = "style";

// Sets (or with an empty value removes) one declaration in a style attribute's text,
// leaving the other declarations as they are written.
QString setDeclaration(const QString& style, const QString& property, const QString& value)
{
    QStringList parts = style.split(QLatin1Char(';'));
    bool done = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(QLatin1Char(':'));
        if (colon <= 0 || parts[i].left(colon).trimmed().toLower() != property)
            continue;
        if (done || value.isEmpty()) {
            parts.removeAt(i--);
            continue;
        }
        parts[i] = parts[i].left(colon + 1) + value;
        done = true;
    }
    QString out = parts.join(QLatin1Char(';'));
    if (!done && !value.isEmpty()) {
        if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(QLatin1Char(';')))
            out += QLatin1Char(';');
        out += property + QLatin1Char(':') + value;
    }
    return out;
}

bool inStyle(Origin o)
{
    return o == Origin::StyleAttribute || o == Origin::Sheet || o == Origin::SheetImportant;
}

// Start tags of the file's text, read one at a time: the tag last read is kept, as an
// element's changes ask for its attributes again and again.
class TextTags {
public:
    explicit TextTags(const QByteArray& text) : m_text(text) { }
    const StartTag& at(qint64 start)
    {
        if (m_tag.start() != start || start < 0)
            m_fault = !m_tag.scan(m_text, start) || m_fault;
        return m_tag;
    }
    const QByteArray& text() const { return m_text; }
    // True when some place held no start tag.
    bool fault() const { return m_fault; }

private:
    const QByteArray& m_text;
    StartTag m_tag;
    bool m_fault = false;
};

// One element's changes, on its attributes and in its style attribute. The element's own
// attributes are read from its node in a tree, or from its start tag in the file's text.
// One object can take element after element (open()) and keeps its room.
class ElementChanges {
public:
    ElementChanges() = default;
    explicit ElementChanges(xml::xml_node el, uint32_t place = 0) { open(el, place); }
    // An element of a copy being written.
    explicit ElementChanges(pugi::xml_node el) { open(el); }
    ElementChanges(TextTags& tags, qint64 start, uint32_t place) { open(tags, start, place); }
    void open(xml::xml_node el, uint32_t place)
    {
        reset(place);
        m_el = el;
        if (const char* style = el.attribute("style").value(); *style)
            m_style = QString::fromUtf8(style);
    }
    void open(pugi::xml_node el)
    {
        reset(0);
        m_copyEl = el;
        if (const char* style = el.attribute("style").value(); *style)
            m_style = QString::fromUtf8(style);
    }
    void open(TextTags& tags, qint64 start, uint32_t place)
    {
        reset(place);
        m_tags = &tags;
        m_start = start;
        // Most elements have no style attribute.
        if (const StartTag& tag = tags.at(start); tag.find(kStyle))
            m_style = tag.value(kStyle).value_or(QString());
    }

    // Writes property where the element's value came from (the style attribute beats
    // sheets; !important sheets need !important).
    void set(const char* property, QByteArrayView value, Origin origin)
    {
        if (inStyle(origin)) {
            QString text = QString::fromUtf8(value);
            if (origin == Origin::SheetImportant)
                text += QStringLiteral(" !important");
            m_style = setDeclaration(m_style, QString::fromLatin1(property), text);
            m_styleChanged = true;
        } else {
            m_attrs.set(property, value);
            // A declaration in the style attribute would hide the attribute.
            if (!m_style.isEmpty() && m_style.contains(QLatin1StringView(property))) {
                m_style = setDeclaration(m_style, QString::fromLatin1(property), {});
                m_styleChanged = true;
            }
        }
    }
    void attribute(const char* name, std::optional<QByteArrayView> value)
    {
        if (!value && !has(name) && !m_attrs.contains(name))
            return;
        m_attrs.set(name, value);
    }
    // Puts back the file's own values instead of the changes made so far.
    void restore(const AttributeChanges& own)
    {
        m_attrs.clear();
        for (const AttributeChanges::Item& item : own)
            m_attrs.set(item.name, own.value(item));
        m_styleChanged = false;
    }
    // Every change, the style attribute's among them.
    const AttributeChanges& all()
    {
        if (m_styleChanged)
            m_attrs.set(kStyle, m_style.toUtf8());
        m_styleChanged = false;
        return m_attrs;
    }
    // The element's own value of an attribute (nullopt: absent), in UTF-8; room holds it
    // when it is not the text's own.
    std::optional<QByteArrayView> original(QByteArrayView name, QByteArray& room) const
    {
        if (m_tags)
            return m_tags->at(m_start).utf8Value(name, room);
        const QByteArray key = name.toByteArray();
        if (m_copyEl) {
            const pugi::xml_attribute a = m_copyEl.attribute(key.constData());
            return a ? std::optional<QByteArrayView>(QByteArrayView(a.value())) : std::nullopt;
        }
        const xml::xml_attribute a = m_el.attribute(key.constData());
        return a ? std::optional<QByteArrayView>(QByteArrayView(a.value())) : std::nullopt;
    }
    // Where the element opens in the text of source, or -1.
    qint64 start(const SvgSource& source) const { return m_tags ? m_start : source.startOf(m_el); }
    xml::xml_node element() const { return m_el; }
    uint32_t place() const { return m_place; }
    bool finished = false;  // its own values are kept and its edits made
    bool backToOwn = true;  // every object written there has the file's own paint again

private:
    void reset(uint32_t place)
    {
        m_el = {};
        m_copyEl = {};
        m_tags = nullptr;
        m_start = -1;
        m_place = place;
        m_style.clear();
        m_styleChanged = false;
        m_attrs.clear();
        finished = false;
        backToOwn = true;
    }
    bool has(const char* name) const
    {
        if (m_copyEl)
            return bool(m_copyEl.attribute(name));
        return m_tags ? m_tags->at(m_start).find(name) != nullptr : bool(m_el.attribute(name));
    }

    xml::xml_node m_el;
    pugi::xml_node m_copyEl;  // in a copy's tree, instead of m_el
    TextTags* m_tags = nullptr;
    qint64 m_start = -1;
    uint32_t m_place = 0;
    QString m_style;
    bool m_styleChanged = false;
    AttributeChanges m_attrs;
};

void applyToDom(pugi::xml_node el, const AttributeChanges& changes)
{
    for (const AttributeChanges::Item& item : changes) {
        const QByteArray name = item.name.toByteArray();
        const std::optional<QByteArrayView> value = changes.value(item);
        if (!value) {
            el.remove_attribute(name.constData());
            continue;
        }
        pugi::xml_attribute a = el.attribute(name.constData());
        if (!a)
            a = el.append_attribute(name.constData());
        a.set_value(value->data(), size_t(value->size()));
    }
}

// Element nodes of a tree in document order.
template <class Node> void elementsOf(Node root, std::vector<Node>& out)
{
    for (Node n = root; n; n = NextInTree(n, root))
        if (n.type() == decltype(n.type())(xml::node_element))
            out.push_back(n);
}

void collect(const ShapeNode& s, std::vector<const ShapeNode*>& out)
{
    if (s.isGroup()) {
        for (const auto& c : s.children)
            collect(*c, out);
        return;
    }
    out.push_back(&s);
}

}  // namespace

SvgDrawing::SvgDrawing() = default;
SvgDrawing::~SvgDrawing() = default;

bool SvgDrawing::modified() const
{
    if (!m_document || m_document->closed())
        return false;
    std::vector<const ShapeNode*> leaves;
    for (const auto& s : m_document->shapes())
        collect(*s, leaves);
    for (const ShapeNode* s : leaves) {
        const ShapeSource* src = m_shapes.find(s);
        if (src && (!(fill(*src) == s->fill) || !(line(*src) == s->line)))
            return true;
    }
    return false;
}

std::shared_ptr<SvgDrawing> openSvg(const QString& path, HostApplication& app, const SvgLimits& limits)
{
    auto drawing = std::make_shared<SvgDrawing>();
    SvgSource::load(drawing->m_source, path, limits);
    IdIndex ids = SvgReader::checkReferences(drawing->m_source, limits);
    const QFileInfo info(path);
    drawing->m_path = info.absoluteFilePath();
    drawing->m_document = app.newDocument(true, info.fileName());
    try {
        DrawingFolder files(info.absolutePath(), limits.allowFilesOutside);
        SvgReader::build(*drawing, files, std::move(ids));
        drawing->m_filesLeftOut = files.leftOut();
        // Saving reads the tree again; an open drawing keeps only the file's bytes.
        drawing->m_source.releaseTree();
    } catch (...) {
        app.closeDocument(*drawing->m_document);
        throw;
    }
    return drawing;
}

// Writes one object's changed fill and line into the changes of the element it is written on.
// One object whose fill or line changed.
struct Written {
    ShapeSource* source;
    const ShapeNode* shape;
    bool fill;
    bool line;
    bool opacity = false;  // fill-opacity written
    bool inCopy = false;  // written into its instance's own copy of the content
    bool own = false;  // its fill and line are the file's own again
};

// An instance of a <use> whose content gets a copy of its own: its objects differ from other
// instances of the same content on an element they share.
struct InstanceCopy {
    uint32_t use = 0;  // the <use>'s place
    xml::xml_node target;  // the content it shows
    std::vector<Written*> shapes;  // its changed objects written inside the content
    QString id;  // of the copy
};

// The element-children indexes from ancestor down to node; false when node is not below it.
bool pathFrom(xml::xml_node ancestor, xml::xml_node node, std::vector<int>& path)
{
    path.clear();
    for (xml::xml_node n = node; n; n = n.parent()) {
        if (n == ancestor) {
            std::reverse(path.begin(), path.end());
            return true;
        }
        int index = 0;
        for (xml::xml_node p = n.previous_sibling(); p; p = p.previous_sibling())
            index += p.type() == xml::node_element;
        path.push_back(index);
    }
    return false;
}

pugi::xml_node nodeAt(pugi::xml_node top, const std::vector<int>& path)
{
    pugi::xml_node n = top;
    for (int index : path) {
        pugi::xml_node c = n.first_child();
        for (int k = 0; c; c = c.next_sibling())
            if (c.type() == pugi::node_element && k++ == index)
                break;
        n = c;
        if (!n)
            break;
    }
    return n;
}

const char* hrefName(xml::xml_node use)
{
    return use.attribute("href") ? "href" : "xlink:href";
}

void writeShape(SvgDrawing& drawing, Written& w, ElementChanges& c, PaintServerSet& servers, const QString& baseDir,
                bool& records)
{
    const ShapeSource& src = *w.source;
    const ShapeNode* s = w.shape;
    const QTransform& toPoints = drawing.toPoints(src);
    if (w.fill) {
        // A plain colour is written without a paint server or record (most fills are).
        std::array<char, 7> colour;
        double opacity = 1.0;
        bool record = false;
        QByteArray text;
        QByteArrayView paint;
        if (solidPaint(s->fill, src.opacity, colour, opacity))
            paint = QByteArrayView(colour.data(), qsizetype(colour.size()));
        else {
            const WrittenPaint p = writePaint(s->fill, s->bounds(), toPoints, src.opacity, servers, baseDir);
            text = p.paint.toUtf8();
            paint = text;
            opacity = p.opacity;
            record = p.record;
        }
        c.set("fill", paint, src.fillOrigin);
        const bool hasOpacity = src.fillOpacityOrigin != Origin::Inherited;
        if (opacity < 1.0 || hasOpacity) {
            c.set("fill-opacity", numberText(opacity).toUtf8(),
                  inStyle(src.fillOrigin) ? src.fillOrigin : src.fillOpacityOrigin);
            w.opacity = true;
        }
        if (record) {
            c.attribute(kFillAttribute, encodeFillRecord(s->fill).toUtf8());
            c.attribute(kPaintAttribute, paint);
            records = true;
        } else {
            c.attribute(kFillAttribute, std::nullopt);
            c.attribute(kPaintAttribute, std::nullopt);
        }
    }
    if (w.line) {
        const LineData& l = s->line;
        const LineData& before = drawing.line(src);
        const double scale = std::sqrt(std::fabs(toPoints.determinant()));
        if (l.visible == word::tri::False)
            c.set("stroke", "none", src.strokeOrigin);
        else {
            const std::array<char, 7> colour = colorBytes(l.foreColor);
            c.set("stroke", QByteArrayView(colour.data(), qsizetype(colour.size())), src.strokeOrigin);
            if (!(l.weight == before.weight) || before.visible == word::tri::False)
                c.set("stroke-width", numberText(scale > 0 ? l.weight / scale : l.weight).toUtf8(),
                      inStyle(src.strokeOrigin) ? src.strokeOrigin : src.strokeWidthOrigin);
        }
    }
}

// Reserves the ids of the text's elements that could collide with the servers we add
// ("tinto-fill-..."): each place the text holds that name, and each character reference
// (an id may spell the name with them), is looked up in the start tag before it.
void reserveOwnIds(TextTags& tags, const std::vector<uint32_t>& starts, PaintServerSet& servers)
{
    static const QByteArray kOwn = "tinto-fill-";
    const QByteArray& text = tags.text();
    // at: where the name opens the id value, or (inValue) any place inside it.
    const auto reserveAt = [&](qsizetype at, bool inValue) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), uint32_t(at));
        if (next == starts.begin())
            return;
        const StartTag& tag = tags.at(*(next - 1));
        const TagAttribute* id = tag.find("id");
        if (!id || (inValue ? at < id->valueStart || at >= id->valueEnd : id->valueStart != at))
            return;
        const QString value = tag.value("id").value_or(QString());
        if (value.startsWith(QLatin1StringView(kOwn)))
            servers.reserve(value);
    };
    // Searched by skipping ahead as far as the name's bytes allow: several times quicker
    // than a search byte by byte on a long text.
    const std::boyer_moore_horspool_searcher own(kOwn.begin(), kOwn.end());
    for (auto at = text.begin();;) {
        at = std::search(at, text.end(), own);
        if (at == text.end())
            break;
        reserveAt(at - text.begin(), false);
        at += kOwn.size();
    }
    for (qsizetype at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1))
        reserveAt(at, true);
}

// Where the elements of text made by sorted edits open: the old ones moved on by the edits
// before them, and the elements of the block added right after the root's start tag
// (places 1 on), as the block's own reading found them.
std::vector<uint32_t> movedStarts(const std::vector<uint32_t>& old, const TextEdits& textEdits, const QByteArray& text,
                                  const pugi::xml_document& block)
{
    std::vector<uint32_t> added;
    if (block.first_child()) {
        StartTag root;
        if (!root.scan(text, old[0]))
            return {};
        for (pugi::xml_node n = block.first_child(); n; n = NextInTree(n, block.first_child()))
            if (n.type() == pugi::node_element)
                added.push_back(uint32_t(root.end() + n.offset_debug() - 1));
    }
    const std::vector<TextEdits::Edit>& edits = textEdits.edits();
    std::vector<uint32_t> out;
    out.reserve(old.size() + added.size());
    size_t e = 0;
    qint64 shift = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        for (; e < edits.size() && edits[e].to <= old[i]; ++e)
            shift += edits[e].growth();
        out.push_back(uint32_t(old[i] + shift));
        if (i == 0)
            out.insert(out.end(), added.begin(), added.end());
    }
    return out;
}

// Saves the drawing; with fromText, the changed elements are found in the file's text by
// where they open, without a tree. False (nothing done) when the text held no start tag at
// one of those places.
struct SvgSaver {
    static bool save(SvgDrawing& drawing, const QString& requestedPath, bool fromText);
};

bool SvgSaver::save(SvgDrawing& drawing, const QString& requestedPath, bool fromText)
{
    const QString path = requestedPath.isEmpty() ? drawing.m_path : QFileInfo(requestedPath).absoluteFilePath();
    if (!drawing.m_document || drawing.m_document->closed())
        throw Error(ErrNo::ObjectDisconnected, QStringLiteral("Kresba %1 je zavřená a nelze ji uložit.").arg(path));
    SvgSource& source = drawing.m_source;
    drawing.m_ownAttributes.commit();  // what a save that stopped short had kept
    const QString baseDir = QFileInfo(path).absolutePath();

    // What changed, element by element (instances of one <use> write to one element).
    std::vector<const ShapeNode*> leaves;
    for (const auto& s : drawing.m_document->shapes())
        collect(*s, leaves);
    std::vector<Written> written;
    written.reserve(leaves.size());
    for (const ShapeNode* s : leaves) {
        ShapeSource* src = drawing.m_shapes.find(s);
        if (!src)
            continue;
        // Another colour is the usual change: told apart before the whole comparison.
        const FillData& fill = drawing.fill(*src);
        const LineData& line = drawing.line(*src);
        const bool fillChanged = fill.foreColor != s->fill.foreColor || !(fill == s->fill);
        const bool lineChanged = line.foreColor != s->line.foreColor || !(line == s->line);
        if (fillChanged || lineChanged)
            written.push_back({src, s, fillChanged, lineChanged});
    }
    leaves = {};

    // The tree is read again only when the file is written from it (text whose byte offsets
    // cannot be trusted), or to give instances of shared content copies of their own.
    // Otherwise each changed element is found in the text where reading saw it open.
    const std::vector<uint32_t>& starts = source.elementStarts();
    fromText = fromText && !written.empty() && !starts.empty()
        && std::none_of(written.begin(), written.end(),
                        [](const Written& w) { return w.source->instance && w.source->element != w.source->instance; });
    TextTags tags(source.bytes());
    std::vector<xml::xml_node> elements;
    std::vector<ElementChanges> changes;
    std::vector<InstanceCopy> copies;
    struct IntoCopy {
        ShapeSource* source;
        size_t copy;
        std::vector<int> path;
    };
    std::vector<IntoCopy> intoCopies;
    QHash<const ShapeSource*, AttributeChanges> copyOwn;
    AttributeChanges rootChanges;
    QString defs;
    // The edits of the text, when its offsets can be trusted.
    bool textual = source.offsetsValid();
    TextEdits edits;
    // Start tag edits where the tag opens at, when it does.
    const auto editTag = [&](qint64 at, const AttributeChanges& c, ChangesByPlace* own = nullptr, uint32_t place = 0) {
        const StartTag& tag = tags.at(at);
        if (tag.start() != at)
            return false;
        startTagEdits(tag, c, edits, own, place);
        return true;
    };
    xml::xml_node root;
    if (!fromText && (!written.empty() || !source.offsetsValid())) {
        source.reloadTree();
        root = source.root();
    }
    if (!written.empty()) {
        PaintServerSet servers;
        // Only our own ids can collide with the servers we add.
        if (fromText)
            reserveOwnIds(tags, starts, servers);
        else {
            elementsOf(root, elements);
            for (xml::xml_node el : elements)
                if (const char* id = el.attribute("id").value(); !std::strncmp(id, "tinto-fill-", 11))
                    servers.reserve(QString::fromUtf8(id));
        }
        // Instances of one content that would differ on an element they share: those that
        // change (or all, when the content's own objects change) get a copy of the content.
        QHash<uint32_t, size_t> copyOf;  // by the <use>'s place
        QSet<uint32_t> shared;
        for (const Written& w : written)
            if (w.source->instance && w.source->element != w.source->instance)
                shared.insert(w.source->element);
        if (!shared.isEmpty()) {
            QHash<uint32_t, std::vector<std::pair<const ShapeNode*, const ShapeSource*>>> on;
            for (const auto& [shape, src] : drawing.m_shapes)
                if (shared.contains(src.element))
                    on[src.element].push_back({shape, &src});
            const IdIndex ids(root);
            auto changed = [&](const ShapeNode* shape, const ShapeSource* src) {
                return !(shape->fill == drawing.fill(*src) && shape->line == drawing.line(*src));
            };
            for (auto e = on.constBegin(); e != on.constEnd(); ++e) {
                bool alike = true, directChanged = false;
                for (const auto& [shape, src] : *e) {
                    alike = alike && shape->fill == e->front().first->fill && shape->line == e->front().first->line;
                    directChanged = directChanged || (!src->instance && changed(shape, src));
                }
                if (alike)
                    continue;
                for (const auto& [shape, src] : *e) {
                    if (!src->instance || !(changed(shape, src) || directChanged) || copyOf.contains(src->instance)
                        || src->instance >= elements.size())
                        continue;
                    const xml::xml_node use = elements[src->instance];
                    const QString ref = QString::fromUtf8(use.attribute(hrefName(use)).value()).trimmed();
                    const xml::xml_node target =
                        ref.startsWith(QLatin1Char('#')) ? ids.find(ref.mid(1)) : xml::xml_node();
                    if (!target)
                        continue;
                    copyOf.insert(src->instance, copies.size());
                    copies.push_back({src->instance, target, {}, {}});
                }
            }
            std::vector<int> path;
            for (Written& w : written)
                if (auto k = copyOf.constFind(w.source->instance); k != copyOf.constEnd()
                    && w.source->element != w.source->instance && w.source->element < elements.size()
                    && pathFrom(copies[*k].target, elements[w.source->element], path)) {
                    w.inCopy = true;
                    copies[*k].shapes.push_back(&w);
                }
        }

        bool records = false;
        // Usually one edit per element of a few bytes, the root's and the new <defs>.
        edits.reserve(written.size() + 2, qint64(written.size()) * 8);
        // The file's own values of what is changed now, kept at the first change of each
        // attribute; an element whose objects are all back to the file's paint gets them
        // again. Then the element's edits, while its tag is at hand.
        AttributeChanges own;
        QByteArray room;
        const auto finish = [&](ElementChanges& c) {
            const AttributeChanges& all = c.all();
            // An element of the text changed for the first time, and not back to its own
            // paint (most are): its own values go straight from its tag into the record, as
            // its edits are made.
            if (!drawing.m_ownAttributes.find(c.place(), own) && fromText && !c.backToOwn && !all.empty() && textual) {
                if (editTag(c.start(source), all, &drawing.m_ownAttributes, c.place())) {
                    c.finished = true;
                    return;
                }
                textual = false;
            }
            const size_t known = own.size();
            for (const AttributeChanges::Item& item : all)
                if (!own.contains(item.name))
                    own.set(item.name, c.original(item.name, room));
            if (own.size() != known)
                drawing.m_ownAttributes.put(c.place(), own);
            if (c.backToOwn)
                c.restore(own);
            textual = textual && editTag(c.start(source), c.all());
            c.finished = true;
        };
        // Objects written element by element in document order (as a drawing read from its
        // text usually has them) finish each element at its last object, so that its start
        // tag is read once, and one element's changes at a time are held.
        const bool inOrder = fromText
            && std::is_sorted(written.begin(), written.end(),
                              [](const Written& a, const Written& b) { return a.source->element < b.source->element; });
        // About one record of a few bytes for each element.
        drawing.m_ownAttributes.reserve(written.size(), written.size() * 16);
        QHash<uint32_t, size_t> changeOf;  // the element's changes, when not in order
        ElementChanges current;  // in order
        if (!inOrder) {
            changeOf.reserve(qsizetype(written.size()));
            changes.reserve(written.size() + copies.size());
        }
        for (size_t i = 0; i < written.size(); ++i) {
            Written& w = written[i];
            if (w.inCopy)
                continue;
            const ShapeSource& src = *w.source;
            const ShapeNode* s = w.shape;
            const bool first =
                inOrder ? i == 0 || written[i - 1].source->element != src.element : !changeOf.contains(src.element);
            if (first && !inOrder)
                changeOf.insert(src.element, changes.size());
            ElementChanges& c = inOrder ? current
                : first                 ? changes.emplace_back()
                                        : changes[changeOf.value(src.element)];
            if (first && fromText)
                c.open(tags, src.element < starts.size() ? qint64(starts[src.element]) : -1, src.element);
            else if (first)
                c.open(src.element < elements.size() ? elements[src.element] : xml::xml_node(), src.element);
            // Compared with the file's own paint, unless that is the paint it was compared with.
            w.own = src.fill == src.fileFill && src.line == src.fileLine
                ? !w.fill && !w.line
                : s->fill == drawing.m_fills[src.fileFill] && s->line == drawing.m_lines[src.fileLine];
            c.backToOwn = c.backToOwn && w.own;
            writeShape(drawing, w, c, servers, baseDir, records);
            // A tag that could not be read ends the save from the text: nothing is kept of it.
            if (inOrder && !tags.fault() && (i + 1 == written.size() || written[i + 1].source->element != src.element))
                finish(c);
        }
        // In the text: the root's tag too, before anything of the drawing changes.
        if (fromText && (tags.at(starts[0]).start() != qint64(starts[0]) || tags.fault()))
            return false;
        // The copies, with their objects' changes; each <use> shows its copy.
        for (InstanceCopy& copy : copies) {
            pugi::xml_document doc;
            pugi::xml_node top = appendCopy(doc, copy.target);
            std::vector<int> path;
            for (Written* w : copy.shapes) {
                w->own = w->shape->fill == drawing.m_fills[w->source->fileFill]
                    && w->shape->line == drawing.m_lines[w->source->fileLine];
                const xml::xml_node original = elements[w->source->element];
                pathFrom(copy.target, original, path);
                const pugi::xml_node node = nodeAt(top, path);
                ElementChanges c(node);
                writeShape(drawing, *w, c, servers, baseDir, records);
                const AttributeChanges& all = c.all();
                // The file's own values for the copy are those of the element it copies.
                drawing.m_ownAttributes.find(w->source->element, own);
                for (const AttributeChanges::Item& item : all)
                    if (!own.contains(item.name)) {
                        const xml::xml_attribute a = original.attribute(item.name.toByteArray().constData());
                        own.set(item.name, a ? std::optional<QByteArrayView>(QByteArrayView(a.value())) : std::nullopt);
                    }
                copyOwn.insert(w->source, own);
                applyToDom(node, all);
            }
            for (pugi::xml_node n = top; n; n = NextInTree(n, top))
                if (n.type() == pugi::node_element)
                    n.remove_attribute("id");
            top.prepend_attribute("id").set_value("%ID%");
            std::ostringstream text;
            top.print(text, "", pugi::format_raw);
            copy.id = servers.idFor(QString::fromStdString(text.str()));
            auto slot = changeOf.constFind(copy.use);
            if (slot == changeOf.constEnd()) {
                slot = changeOf.insert(copy.use, changes.size());
                changes.emplace_back(elements[copy.use], copy.use);
            }
            changes[*slot].attribute(hrefName(elements[copy.use]), (QLatin1Char('#') + copy.id).toUtf8());
            changes[*slot].backToOwn = false;
        }
        // Every object an instance with a copy shows is written in the copy from now on.
        if (!copies.empty()) {
            std::vector<int> path;
            for (auto& [shape, src] : drawing.m_shapes)
                if (auto k = copyOf.constFind(src.instance); k != copyOf.constEnd() && src.element < elements.size()
                    && src.element != src.instance && pathFrom(copies[*k].target, elements[src.element], path))
                    intoCopies.push_back({&src, *k, path});
        }

        for (ElementChanges& c : changes)
            if (!c.finished)
                finish(c);
        const std::optional<QString> tintoUri = fromText
            ? tags.at(starts[0]).value("xmlns:tinto")
            : std::optional<QString>(QString::fromUtf8(root.attribute("xmlns:tinto").value()));
        if (records && tintoUri.value_or(QString()) != QLatin1StringView(kNamespaceUri))
            rootChanges.set("xmlns:tinto", kNamespaceUri);
        defs = servers.take();
    }

    // The new text: the old one with only these edits, when its offsets can be trusted.
    QByteArray out;
    const qint64 rootStart = fromText ? qint64(starts[0]) : source.startOf(root);
    if (!rootChanges.empty())
        textual = textual && editTag(rootStart, rootChanges);
    const QByteArray block = defs.isEmpty() ? QByteArray() : "<defs>" + defs.toUtf8() + "</defs>";
    if (textual && !defs.isEmpty()) {
        const StartTag& tag = tags.at(rootStart);
        textual = tag.start() == rootStart;
        if (textual && tag.selfClosing())
            edits.add(tag.close(), tag.end(), ">" + block + "</" + tag.name().toByteArray() + ">");
        else if (textual)
            edits.add(tag.end(), tag.end(), block);
    }

    // Elements added before the drawing's own (the new <defs>) move their places on.
    uint32_t added = 0;
    pugi::xml_document fragment;
    if (!block.isEmpty() && fragment.load_buffer(block.constData(), size_t(block.size()))) {
        std::vector<pugi::xml_node> inBlock;
        elementsOf(fragment.first_child(), inBlock);
        added = uint32_t(inBlock.size());
    }

    std::vector<uint32_t> newStarts;
    if (textual) {
        // The text needs neither the tree nor the changes any more: they go before it is made.
        changes = {};
        elements = {};
        source.releaseTree();
        // Edits made element by element in document order come sorted already.
        edits.sort();
        out = edits.empty() ? source.bytes() : edits.applyTo(source.bytes());
        if (!starts.empty())
            newStarts = movedStarts(starts, edits, out, fragment);
    } else {
        // The tree with the same changes, written whole: pugixml's tree of the text, whose
        // elements are numbered as the read-only tree's (the changes know their places).
        std::vector<uint32_t> placesChanged;
        placesChanged.reserve(changes.size());
        for (const ElementChanges& c : changes)
            placesChanged.push_back(c.element() ? c.place() : UINT32_MAX);
        elements = {};
        source.releaseTree();
        pugi::xml_document whole;
        // In the file's own encoding: its declaration still names it.
        const pugi::xml_encoding encoding = source.writableTree(whole);
        std::vector<pugi::xml_node> wholeElements;
        elementsOf(whole.document_element(), wholeElements);
        for (size_t i = 0; i < changes.size(); ++i)
            if (placesChanged[i] < wholeElements.size())
                applyToDom(wholeElements[placesChanged[i]], changes[i].all());
        pugi::xml_node wholeRoot = whole.document_element();
        applyToDom(wholeRoot, rootChanges);
        if (added)
            wholeRoot.prepend_copy(fragment.first_child());
        std::ostringstream stream;
        whole.save(stream, "", pugi::format_raw, encoding);
        out = QByteArray::fromStdString(stream.str());
    }
    source.releaseTree();
    // In the file's own encoding and compression.
    const QByteArray bytes = source.fileBytes(out);

    replaceFile(path, bytes);

    // The saved text is the new original.
    source.saved(std::move(out), bytes, std::move(newStarts));
    if (added) {
        for (auto& entry : drawing.m_shapes)
            if (entry.source.element > 0)
                entry.source.element += added;
        drawing.m_ownAttributes.shift(added);
    }
    if (!intoCopies.empty()) {
        std::vector<pugi::xml_node> inBlock;
        elementsOf(fragment.first_child(), inBlock);
        QHash<const void*, uint32_t> placeOf;  // the block goes right after the root's start tag
        QHash<QString, pugi::xml_node> copyTop;
        for (size_t i = 0; i < inBlock.size(); ++i) {
            placeOf.insert(inBlock[i].internal_object(), uint32_t(1 + i));
            if (const char* id = inBlock[i].attribute("id").value(); *id)
                copyTop.insert(QString::fromUtf8(id), inBlock[i]);
        }
        for (const IntoCopy& into : intoCopies) {
            const pugi::xml_node node = nodeAt(copyTop.value(copies[into.copy].id), into.path);
            if (!node)
                continue;
            const uint32_t place = placeOf.value(node.internal_object());
            if (auto own = copyOwn.constFind(into.source); own != copyOwn.constEnd())
                drawing.m_ownAttributes.put(place, *own);
            into.source->element = place;
        }
    }
    // Objects of one fill mostly get one new fill (a recolour changes fills, not objects):
    // the new fill's place, by the old one's, checked against the object's before use.
    std::vector<uint32_t> newFill(drawing.m_fills.size(), UINT32_MAX);
    for (const Written& w : written) {
        ShapeSource& src = *w.source;
        if (w.own) {
            src.fillOrigin = src.fileFillOrigin;
            src.fillOpacityOrigin = src.fileFillOpacityOrigin;
        } else {
            if (w.fill && src.fillOrigin == Origin::Inherited)
                src.fillOrigin = Origin::Attribute;
            if (w.opacity && src.fillOpacityOrigin == Origin::Inherited)
                src.fillOpacityOrigin = inStyle(src.fillOrigin) ? src.fillOrigin : Origin::Attribute;
        }
        // What did not change keeps its place in the tables.
        if (w.fill && src.fill < newFill.size()) {
            uint32_t& place = newFill[src.fill];
            if (place == UINT32_MAX || !(drawing.m_fills[place] == w.shape->fill))
                place = drawing.addFill(w.shape->fill);
            src.fill = place;
        } else if (w.fill)
            src.fill = drawing.addFill(w.shape->fill);
        if (w.line)
            src.line = drawing.addLine(w.shape->line);
    }
    drawing.m_ownAttributes.commit();
    drawing.m_path = path;
    return true;
}

void saveSvg(SvgDrawing& drawing, const QString& path)
{
    if (!SvgSaver::save(drawing, path, true))
        SvgSaver::save(drawing, path, false);
}

}  // namespace host
