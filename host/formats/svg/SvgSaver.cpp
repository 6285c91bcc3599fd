// Saving a drawing: the objects whose fill or line changed are found, instances of shared
// content that now differ get copies of it, and each changed element's paint is written: as
// edits of the file's text where its offsets can be trusted, else into the whole tree,
// written anew.
#include "host/formats/io/FileReplace.h"
#include "host/formats/svg/SvgDrawing.h"
#include "host/formats/svg/SvgElementChanges.h"
#include "host/formats/svg/SvgFillRecord.h"
#include "host/formats/svg/SvgIdIndex.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgPaintWriter.h"
#include "host/formats/svg/SvgTreeWalk.h"
#include "host/formats/xml/XmlPugiBridge.h"
#include "host/model/DocumentModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <QFileInfo>
#include <QSet>
#include <sstream>

namespace host {

using namespace svg;

namespace {

// Element nodes of a tree in document order.
template <class Node> void elementsOf(Node root, std::vector<Node>& out)
{
    for (Node n = root; n; n = NextInTree(n, root))
        if (n.type() == decltype(n.type())(xml::node_element))
            out.push_back(n);
}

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

// Writes one object's changed fill and line into the changes of the element it is written on.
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

}  // namespace

// One save of a drawing. With fromText, the changed elements are found in the file's text by
// where they open, without a tree; save() is then false (nothing done) when the text held no
// start tag at one of those places.
struct SvgSaver {
    SvgSaver(SvgDrawing& drawing, const QString& requestedPath, bool fromText);
    bool save();

private:
    void findChanged();
    void openElements();
    void reserveIds();
    void chooseCopies();
    bool writeElements();
    void writeCopies();
    void finishElements();
    QByteArray rewrite(std::vector<uint32_t>& newStarts);
    QByteArray editedText(std::vector<uint32_t>& newStarts);
    QByteArray rewrittenTree();
    void takeSaved();
    bool editTag(qint64 at, const AttributeChanges& c, ChangesByPlace* own = nullptr, uint32_t place = 0);
    void finish(ElementChanges& c);

    // An object written into an instance's copy from now on: the copy and where in it.
    struct IntoCopy {
        ShapeSource* source;
        size_t copy;
        std::vector<int> path;
    };

    SvgDrawing& m_drawing;
    SvgSource& m_source;
    const QString m_path;
    const QString m_baseDir;
    bool m_fromText;
    std::vector<Written> m_written;
    const std::vector<uint32_t>& m_starts;
    TextTags m_tags;
    xml::xml_node m_root;  // of the tree read again, when it is
    std::vector<xml::xml_node> m_elements;  // its elements in document order
    PaintServerSet m_servers;
    bool m_records = false;  // some element carries our own record of its fill
    std::vector<ElementChanges> m_changes;
    QHash<uint32_t, size_t> m_changeOf;  // the element's changes, by its place (when not in order)
    std::vector<InstanceCopy> m_copies;
    QHash<uint32_t, size_t> m_copyOf;  // by the <use>'s place
    std::vector<IntoCopy> m_intoCopies;
    QHash<const ShapeSource*, AttributeChanges> m_copyOwn;
    AttributeChanges m_rootChanges;
    QString m_defs;
    // The new <defs> as its own reading finds it, and the number of its elements, which come
    // before the drawing's own.
    pugi::xml_document m_fragment;
    uint32_t m_added = 0;
    // The edits of the text, while its offsets can be trusted.
    bool m_textual;
    TextEdits m_edits;
    // The file's own values of an element's changed attributes (see finish()).
    AttributeChanges m_own;
    QByteArray m_room;
};

SvgSaver::SvgSaver(SvgDrawing& drawing, const QString& requestedPath, bool fromText)
    : m_drawing(drawing)
    , m_source(drawing.m_source)
    , m_path(requestedPath.isEmpty() ? drawing.m_path : QFileInfo(requestedPath).absoluteFilePath())
    , m_baseDir(QFileInfo(m_path).absolutePath())
    , m_fromText(fromText)
    , m_starts(m_source.elementStarts())
    , m_tags(m_source.bytes())
    , m_textual(m_source.offsetsValid())
{
}

bool SvgSaver::save()
{
    if (!m_drawing.m_document || m_drawing.m_document->closed())
        throw Error(ErrNo::ObjectDisconnected, QStringLiteral("Kresba %1 je zavřená a nelze ji uložit.").arg(m_path));
    m_drawing.m_ownAttributes.commit();  // what a save that stopped short had kept
    findChanged();
    openElements();
    if (!m_written.empty()) {
        reserveIds();
        chooseCopies();
        if (!writeElements())
            return false;
        writeCopies();
        finishElements();
    }
    std::vector<uint32_t> newStarts;
    QByteArray out = rewrite(newStarts);
    // In the file's own encoding and compression.
    const QByteArray bytes = m_source.fileBytes(out);

    replaceFile(m_path, bytes);

    // The saved text is the new original.
    m_source.saved(std::move(out), bytes, std::move(newStarts));
    takeSaved();
    return true;
}

// What changed, element by element (instances of one <use> write to one element).
void SvgSaver::findChanged()
{
    const std::vector<const ShapeNode*> leaves = m_drawing.leaves();
    m_written.reserve(leaves.size());
    for (const ShapeNode* s : leaves) {
        ShapeSource* src = m_drawing.m_shapes.find(s);
        if (!src)
            continue;
        // Another colour is the usual change: told apart before the whole comparison.
        const FillData& fill = m_drawing.fill(*src);
        const LineData& line = m_drawing.line(*src);
        const bool fillChanged = fill.foreColor != s->fill.foreColor || !(fill == s->fill);
        const bool lineChanged = line.foreColor != s->line.foreColor || !(line == s->line);
        if (fillChanged || lineChanged)
            m_written.push_back({src, s, fillChanged, lineChanged});
    }
}

// The tree is read again only when the file is written from it (text whose byte offsets
// cannot be trusted), or to give instances of shared content copies of their own.
// Otherwise each changed element is found in the text where reading saw it open.
void SvgSaver::openElements()
{
    m_fromText = m_fromText && !m_written.empty() && !m_starts.empty()
        && std::none_of(m_written.begin(), m_written.end(),
                        [](const Written& w) { return w.source->instance && w.source->element != w.source->instance; });
    if (!m_fromText && (!m_written.empty() || !m_source.offsetsValid())) {
        m_source.reloadTree();
        m_root = m_source.root();
    }
}

// Only our own ids can collide with the servers we add.
void SvgSaver::reserveIds()
{
    if (m_fromText) {
        reserveOwnIds(m_tags, m_starts, m_servers);
        return;
    }
    elementsOf(m_root, m_elements);
    for (xml::xml_node el : m_elements)
        if (const char* id = el.attribute("id").value(); !std::strncmp(id, "tinto-fill-", 11))
            m_servers.reserve(QString::fromUtf8(id));
}

// Instances of one content that would differ on an element they share: those that change
// (or all, when the content's own objects change) get a copy of the content.
void SvgSaver::chooseCopies()
{
    QSet<uint32_t> shared;
    for (const Written& w : m_written)
        if (w.source->instance && w.source->element != w.source->instance)
            shared.insert(w.source->element);
    if (shared.isEmpty())
        return;
    QHash<uint32_t, std::vector<std::pair<const ShapeNode*, const ShapeSource*>>> on;
    for (const auto& [shape, src] : m_drawing.m_shapes)
        if (shared.contains(src.element))
            on[src.element].push_back({shape, &src});
    const IdIndex ids(m_root);
    auto changed = [&](const ShapeNode* shape, const ShapeSource* src) {
        return !(shape->fill == m_drawing.fill(*src) && shape->line == m_drawing.line(*src));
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
            if (!src->instance || !(changed(shape, src) || directChanged) || m_copyOf.contains(src->instance)
                || src->instance >= m_elements.size())
                continue;
            const xml::xml_node use = m_elements[src->instance];
            const QString ref = QString::fromUtf8(use.attribute(hrefName(use)).value()).trimmed();
            const xml::xml_node target = ref.startsWith(QLatin1Char('#')) ? ids.find(ref.mid(1)) : xml::xml_node();
            if (!target)
                continue;
            m_copyOf.insert(src->instance, m_copies.size());
            m_copies.push_back({src->instance, target, {}, {}});
        }
    }
    std::vector<int> path;
    for (Written& w : m_written)
        if (auto k = m_copyOf.constFind(w.source->instance); k != m_copyOf.constEnd()
            && w.source->element != w.source->instance && w.source->element < m_elements.size()
            && pathFrom(m_copies[*k].target, m_elements[w.source->element], path)) {
            w.inCopy = true;
            m_copies[*k].shapes.push_back(&w);
        }
}

// Start tag edits where the tag opens at, when it does.
bool SvgSaver::editTag(qint64 at, const AttributeChanges& c, ChangesByPlace* own, uint32_t place)
{
    const StartTag& tag = m_tags.at(at);
    if (tag.start() != at)
        return false;
    startTagEdits(tag, c, m_edits, own, place);
    return true;
}

// The file's own values of what is changed now, kept at the first change of each
// attribute; an element whose objects are all back to the file's paint gets them again.
// Then the element's edits, while its tag is at hand.
void SvgSaver::finish(ElementChanges& c)
{
    const AttributeChanges& all = c.all();
    // An element of the text changed for the first time, and not back to its own paint
    // (most are): its own values go straight from its tag into the record, as its edits are
    // made.
    if (!m_drawing.m_ownAttributes.find(c.place(), m_own) && m_fromText && !c.backToOwn && !all.empty() && m_textual) {
        if (editTag(c.start(m_source), all, &m_drawing.m_ownAttributes, c.place())) {
            c.finished = true;
            return;
        }
        m_textual = false;
    }
    const size_t known = m_own.size();
    for (const AttributeChanges::Item& item : all)
        if (!m_own.contains(item.name))
            m_own.set(item.name, c.original(item.name, m_room));
    if (m_own.size() != known)
        m_drawing.m_ownAttributes.put(c.place(), m_own);
    if (c.backToOwn)
        c.restore(m_own);
    m_textual = m_textual && editTag(c.start(m_source), c.all());
    c.finished = true;
}

// Each changed object's paint into the changes of the element it is written on (those
// written into copies aside). False when the text held no start tag where one was read.
bool SvgSaver::writeElements()
{
    // Usually one edit per element of a few bytes, the root's and the new <defs>.
    m_edits.reserve(m_written.size() + 2, qint64(m_written.size()) * 8);
    // Objects written element by element in document order (as a drawing read from its text
    // usually has them) finish each element at its last object, so that its start tag is
    // read once, and one element's changes at a time are held.
    const bool inOrder = m_fromText
        && std::is_sorted(m_written.begin(), m_written.end(),
                          [](const Written& a, const Written& b) { return a.source->element < b.source->element; });
    // About one record of a few bytes for each element.
    m_drawing.m_ownAttributes.reserve(m_written.size(), m_written.size() * 16);
    ElementChanges current;  // in order
    if (!inOrder) {
        m_changeOf.reserve(qsizetype(m_written.size()));
        m_changes.reserve(m_written.size() + m_copies.size());
    }
    for (size_t i = 0; i < m_written.size(); ++i) {
        Written& w = m_written[i];
        if (w.inCopy)
            continue;
        const ShapeSource& src = *w.source;
        const ShapeNode* s = w.shape;
        const bool first =
            inOrder ? i == 0 || m_written[i - 1].source->element != src.element : !m_changeOf.contains(src.element);
        if (first && !inOrder)
            m_changeOf.insert(src.element, m_changes.size());
        ElementChanges& c = inOrder ? current
            : first                 ? m_changes.emplace_back()
                                    : m_changes[m_changeOf.value(src.element)];
        if (first && m_fromText)
            c.open(m_tags, src.element < m_starts.size() ? qint64(m_starts[src.element]) : -1, src.element);
        else if (first)
            c.open(src.element < m_elements.size() ? m_elements[src.element] : xml::xml_node(), src.element);
        // Compared with the file's own paint, unless that is the paint it was compared with.
        w.own = src.fill == src.fileFill && src.line == src.fileLine
            ? !w.fill && !w.line
            : s->fill == m_drawing.m_fills[src.fileFill] && s->line == m_drawing.m_lines[src.fileLine];
        c.backToOwn = c.backToOwn && w.own;
        writeShape(m_drawing, w, c, m_servers, m_baseDir, m_records);
        // A tag that could not be read ends the save from the text: nothing is kept of it.
        if (inOrder && !m_tags.fault()
            && (i + 1 == m_written.size() || m_written[i + 1].source->element != src.element))
            finish(c);
    }
    // In the text: the root's tag too, before anything of the drawing changes.
    return !(m_fromText && (m_tags.at(m_starts[0]).start() != qint64(m_starts[0]) || m_tags.fault()));
}

// The copies, with their objects' changes; each <use> shows its copy.
void SvgSaver::writeCopies()
{
    for (InstanceCopy& copy : m_copies) {
        pugi::xml_document doc;
        pugi::xml_node top = appendCopy(doc, copy.target);
        std::vector<int> path;
        for (Written* w : copy.shapes) {
            w->own = w->shape->fill == m_drawing.m_fills[w->source->fileFill]
                && w->shape->line == m_drawing.m_lines[w->source->fileLine];
            const xml::xml_node original = m_elements[w->source->element];
            pathFrom(copy.target, original, path);
            const pugi::xml_node node = nodeAt(top, path);
            ElementChanges c(node);
            writeShape(m_drawing, *w, c, m_servers, m_baseDir, m_records);
            const AttributeChanges& all = c.all();
            // The file's own values for the copy are those of the element it copies.
            m_drawing.m_ownAttributes.find(w->source->element, m_own);
            for (const AttributeChanges::Item& item : all)
                if (!m_own.contains(item.name)) {
                    const xml::xml_attribute a = original.attribute(item.name.toByteArray().constData());
                    m_own.set(item.name, a ? std::optional<QByteArrayView>(QByteArrayView(a.value())) : std::nullopt);
                }
            m_copyOwn.insert(w->source, m_own);
            applyToDom(node, all);
        }
        for (pugi::xml_node n = top; n; n = NextInTree(n, top))
            if (n.type() == pugi::node_element)
                n.remove_attribute("id");
        top.prepend_attribute("id").set_value("%ID%");
        std::ostringstream text;
        top.print(text, "", pugi::format_raw);
        copy.id = m_servers.idFor(QString::fromStdString(text.str()));
        auto slot = m_changeOf.constFind(copy.use);
        if (slot == m_changeOf.constEnd()) {
            slot = m_changeOf.insert(copy.use, m_changes.size());
            m_changes.emplace_back(m_elements[copy.use], copy.use);
        }
        m_changes[*slot].attribute(hrefName(m_elements[copy.use]), (QLatin1Char('#') + copy.id).toUtf8());
        m_changes[*slot].backToOwn = false;
    }
    // Every object an instance with a copy shows is written in the copy from now on.
    if (!m_copies.empty()) {
        std::vector<int> path;
        for (auto& [shape, src] : m_drawing.m_shapes)
            if (auto k = m_copyOf.constFind(src.instance); k != m_copyOf.constEnd() && src.element < m_elements.size()
                && src.element != src.instance && pathFrom(m_copies[*k].target, m_elements[src.element], path))
                m_intoCopies.push_back({&src, *k, path});
    }
}

// The elements' changes not finished yet, the root's namespace for our records, and the
// paint servers the objects need.
void SvgSaver::finishElements()
{
    for (ElementChanges& c : m_changes)
        if (!c.finished)
            finish(c);
    const std::optional<QString> tintoUri = m_fromText
        ? m_tags.at(m_starts[0]).value("xmlns:tinto")
        : std::optional<QString>(QString::fromUtf8(m_root.attribute("xmlns:tinto").value()));
    if (m_records && tintoUri.value_or(QString()) != QLatin1StringView(kNamespaceUri))
        m_rootChanges.set("xmlns:tinto", kNamespaceUri);
    m_defs = m_servers.take();
}

// The new text: the old one with only the edits made, when its offsets can be trusted, else
// the tree with the same changes. newStarts: where the elements of the edited text open.
QByteArray SvgSaver::rewrite(std::vector<uint32_t>& newStarts)
{
    const qint64 rootStart = m_fromText ? qint64(m_starts[0]) : m_source.startOf(m_root);
    if (!m_rootChanges.empty())
        m_textual = m_textual && editTag(rootStart, m_rootChanges);
    const QByteArray block = m_defs.isEmpty() ? QByteArray() : "<defs>" + m_defs.toUtf8() + "</defs>";
    if (m_textual && !m_defs.isEmpty()) {
        const StartTag& tag = m_tags.at(rootStart);
        m_textual = tag.start() == rootStart;
        if (m_textual && tag.selfClosing())
            m_edits.add(tag.close(), tag.end(), ">" + block + "</" + tag.name().toByteArray() + ">");
        else if (m_textual)
            m_edits.add(tag.end(), tag.end(), block);
    }
    // Elements added before the drawing's own (the new <defs>) move their places on.
    if (!block.isEmpty() && m_fragment.load_buffer(block.constData(), size_t(block.size()))) {
        std::vector<pugi::xml_node> inBlock;
        elementsOf(m_fragment.first_child(), inBlock);
        m_added = uint32_t(inBlock.size());
    }
    QByteArray out = m_textual ? editedText(newStarts) : rewrittenTree();
    m_source.releaseTree();
    return out;
}

// The text with its edits.
QByteArray SvgSaver::editedText(std::vector<uint32_t>& newStarts)
{
    // The text needs neither the tree nor the changes any more: they go before it is made.
    m_changes = {};
    m_elements = {};
    m_source.releaseTree();
    // Edits made element by element in document order come sorted already.
    m_edits.sort();
    QByteArray out = m_edits.empty() ? m_source.bytes() : m_edits.applyTo(m_source.bytes());
    if (!m_starts.empty())
        newStarts = movedStarts(m_starts, m_edits, out, m_fragment);
    return out;
}

// The tree with the same changes, written whole: pugixml's tree of the text, whose elements
// are numbered as the read-only tree's (the changes know their places).
QByteArray SvgSaver::rewrittenTree()
{
    std::vector<uint32_t> placesChanged;
    placesChanged.reserve(m_changes.size());
    for (const ElementChanges& c : m_changes)
        placesChanged.push_back(c.element() ? c.place() : UINT32_MAX);
    m_elements = {};
    m_source.releaseTree();
    pugi::xml_document whole;
    // In the file's own encoding: its declaration still names it.
    const pugi::xml_encoding encoding = m_source.writableTree(whole);
    std::vector<pugi::xml_node> wholeElements;
    elementsOf(whole.document_element(), wholeElements);
    for (size_t i = 0; i < m_changes.size(); ++i)
        if (placesChanged[i] < wholeElements.size())
            applyToDom(wholeElements[placesChanged[i]], m_changes[i].all());
    pugi::xml_node wholeRoot = whole.document_element();
    applyToDom(wholeRoot, m_rootChanges);
    if (m_added)
        wholeRoot.prepend_copy(m_fragment.first_child());
    std::ostringstream stream;
    whole.save(stream, "", pugi::format_raw, encoding);
    return QByteArray::fromStdString(stream.str());
}

// The drawing after the file is written: the places of its elements (those of the new <defs>
// come before them), and the paint of the objects written, which is the file's now.
void SvgSaver::takeSaved()
{
    if (m_added) {
        for (auto& entry : m_drawing.m_shapes)
            if (entry.source.element > 0)
                entry.source.element += m_added;
        m_drawing.m_ownAttributes.shift(m_added);
    }
    if (!m_intoCopies.empty()) {
        std::vector<pugi::xml_node> inBlock;
        elementsOf(m_fragment.first_child(), inBlock);
        QHash<const void*, uint32_t> placeOf;  // the block goes right after the root's start tag
        QHash<QString, pugi::xml_node> copyTop;
        for (size_t i = 0; i < inBlock.size(); ++i) {
            placeOf.insert(inBlock[i].internal_object(), uint32_t(1 + i));
            if (const char* id = inBlock[i].attribute("id").value(); *id)
                copyTop.insert(QString::fromUtf8(id), inBlock[i]);
        }
        for (const IntoCopy& into : m_intoCopies) {
            const pugi::xml_node node = nodeAt(copyTop.value(m_copies[into.copy].id), into.path);
            if (!node)
                continue;
            const uint32_t place = placeOf.value(node.internal_object());
            if (auto own = m_copyOwn.constFind(into.source); own != m_copyOwn.constEnd())
                m_drawing.m_ownAttributes.put(place, *own);
            into.source->element = place;
        }
    }
    // Objects of one fill mostly get one new fill (a recolour changes fills, not objects):
    // the new fill's place, by the old one's, checked against the object's before use.
    std::vector<uint32_t> newFill(m_drawing.m_fills.size(), UINT32_MAX);
    for (const Written& w : m_written) {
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
            if (place == UINT32_MAX || !(m_drawing.m_fills[place] == w.shape->fill))
                place = m_drawing.addFill(w.shape->fill);
            src.fill = place;
        } else if (w.fill)
            src.fill = m_drawing.addFill(w.shape->fill);
        if (w.line)
            src.line = m_drawing.addLine(w.shape->line);
    }
    m_drawing.m_ownAttributes.commit();
    m_drawing.m_path = m_path;
}

void saveSvg(SvgDrawing& drawing, const QString& path)
{
    if (!SvgSaver(drawing, path, true).save())
        SvgSaver(drawing, path, false).save();
}

}  // namespace host
