/*
 * Opens an SVG file as a drawing document and writes changed paint back into it. openSvg loads and
 * checks the source before asking the application for a document, then has SvgReader fill the
 * drawing's shape table, which maps each leaf ShapeNode to the element and paint it came from.
 * saveSvg compares every leaf's fill and line with that table and gathers the edits element by
 * element. It applies them to the file's bytes as start-tag edits, or to a full re-serialization
 * of the tree when that cannot be done, and also to the tree itself. After a complete write the
 * text is parsed again, and the table is pointed at the new elements and the paint just saved.
 */
#include "host/formats/SvgDrawing.h"

#include "host/formats/SvgError.h"
#include "host/formats/SvgFillRecord.h"
#include "host/formats/SvgPaintWriter.h"
#include "host/formats/SvgReader.h"
#include "host/formats/SvgTagPatch.h"
#include "host/model/DocumentModel.h"
#include "host/model/HostApplication.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <sstream>

namespace host {

using namespace svg;

namespace {

const QByteArray kStyle = "style";

// Sets (or with an empty value removes) one declaration in a style attribute's text,
// leaving the other declarations as they are written.
QString setDeclaration(const QString& style, const QString& property, const QString& value)
{
    // Splitting on ';' keeps each declaration's own spacing; for example "fill:red; stroke:blue"
    // with fill set to "green" becomes "fill:green; stroke:blue".
    QStringList parts = style.split(QLatin1Char(';'));
    bool done = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(QLatin1Char(':'));
        // The written name is lower-cased and trimmed before comparing, so only a lower-case
        // property argument can match.
        if (colon <= 0 || parts[i].left(colon).trimmed().toLower() != property)
            continue;
        // After the first match has been rewritten, any later declaration of the same property is
        // dropped; with an empty value every match is dropped.
        if (done || value.isEmpty()) {
            // The post-decrement makes the loop look again at index i, where the next part has now
            // moved.
            parts.removeAt(i--);
            continue;
        }
        parts[i] = parts[i].left(colon + 1) + value;
        done = true;
    }
    QString out = parts.join(QLatin1Char(';'));
    // Example: "stroke:blue" with fill set to "green" gains a separator and becomes
    // "stroke:blue;fill:green".
    if (!done && !value.isEmpty()) {
        if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(QLatin1Char(';')))
            out += QLatin1Char(';');
        out += property + QLatin1Char(':') + value;
    }
    return out;
}

bool inStyle(Origin o)
{
    // These are the origins that ElementChanges::set writes into the style attribute rather than
    // as a presentation attribute.
    return o == Origin::StyleAttribute || o == Origin::Sheet || o == Origin::SheetImportant;
}

// One element's changes, on its attributes and in its style attribute.
class ElementChanges {
public:
    // The style text is copied once; set edits this copy, and it reaches the change set only if
    // some call changed it.
    explicit ElementChanges(pugi::xml_node el) : m_el(el), m_style(QString::fromUtf8(el.attribute("style").value())) {}

    // Writes property where the element's value came from (the style attribute beats
    // sheets; !important sheets need !important).
    void set(const char* property, const QString& value, Origin origin)
    {
        const QString prop = QString::fromLatin1(property);
        // Example: value "red" from an !important sheet rule is written as "fill:red !important"
        // in the style attribute.
        if (inStyle(origin)) {
            m_style = setDeclaration(m_style, prop, origin == Origin::SheetImportant ? value + QStringLiteral(" !important") : value);
            m_styleChanged = true;
        } else {
            m_attrs[QByteArray(property)] = value;
            // A declaration in the style attribute would hide the attribute.
            if (m_style.contains(prop)) {
                m_style = setDeclaration(m_style, prop, {});
                m_styleChanged = true;
            }
        }
    }
    void attribute(const char* name, std::optional<QString> value)
    {
        // A removal is recorded only when the element has the attribute or an earlier call set it,
        // so clearing an absent attribute adds no edit.
        if (!value && !m_el.attribute(name) && !m_attrs.count(name))
            return;
        m_attrs[QByteArray(name)] = std::move(value);
    }
    AttributeChanges all() const
    {
        // The style attribute is added under "style" only when set touched it.
        AttributeChanges c = m_attrs;
        if (m_styleChanged)
            c[kStyle] = m_style;
        return c;
    }
    pugi::xml_node element() const { return m_el; }

private:
    pugi::xml_node m_el;
    QString m_style;
    bool m_styleChanged = false;
    AttributeChanges m_attrs;
};

// A null value removes the attribute; otherwise an existing attribute is overwritten in place and
// a new one is appended after the others.
void applyToDom(pugi::xml_node el, const AttributeChanges& changes)
{
    for (const auto& [name, value] : changes) {
        if (!value) {
            el.remove_attribute(name.constData());
            continue;
        }
        pugi::xml_attribute a = el.attribute(name.constData());
        if (!a)
            a = el.append_attribute(name.constData());
        a.set_value(value->toUtf8().constData());
    }
}

// Element nodes of a tree in document order.
void elementsOf(pugi::xml_node root, std::vector<pugi::xml_node>& out)
{
    // An iterative pre-order walk: the climb stops at root, so root's siblings and ancestors are
    // never visited. saveSvg relies on this exact order to match elements before and after
    // re-parsing.
    for (pugi::xml_node n = root; n;) {
        if (n.type() == pugi::node_element)
            out.push_back(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// Groups are flattened, so only non-group nodes are compared and written, in child order.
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
    // With no document or a closed one there is nothing to compare, so the drawing reports no
    // change.
    if (!m_document || m_document->closed())
        return false;
    std::vector<const ShapeNode*> leaves;
    for (const auto& s : m_document->shapes())
        collect(*s, leaves);
    // Leaves without an entry in m_shapes are skipped, so only objects that came from the file are
    // compared.
    for (const ShapeNode* s : leaves) {
        const auto it = m_shapes.constFind(s);
        if (it != m_shapes.constEnd() && (!(it->fill == s->fill) || !(it->line == s->line)))
            return true;
    }
    return false;
}

std::shared_ptr<SvgDrawing> openSvg(const QString& path, HostApplication& app, const SvgLimits& limits)
{
    auto drawing = std::make_shared<SvgDrawing>();
    // The source is loaded and its references checked before the document exists, so a throw here
    // leaves no document in the application.
    SvgSource::load(drawing->m_source, path, limits);
    SvgReader::checkReferences(drawing->m_source, limits);
    const QFileInfo info(path);
    drawing->m_path = info.absoluteFilePath();
    drawing->m_document = app.newDocument(true, info.fileName());
    // A failure while building closes the new document and rethrows, so the caller never receives
    // a half-built drawing.
    try {
        SvgReader::build(*drawing, info.absolutePath());
    } catch (...) {
        app.closeDocument(*drawing->m_document);
        throw;
    }
    return drawing;
}

void saveSvg(SvgDrawing& drawing, const QString& requestedPath)
{
    const QString path = requestedPath.isEmpty() ? drawing.m_path : QFileInfo(requestedPath).absoluteFilePath();
    if (!drawing.m_document || drawing.m_document->closed())
        throw Error(ErrNo::ObjectDisconnected, QStringLiteral("Kresba %1 je zavřená a nelze ji uložit.").arg(path));
    SvgSource& source = drawing.m_source;
    const QString baseDir = QFileInfo(path).absolutePath();

    // Every id already in the file is handed to servers before any paint is written.
    PaintServerSet servers;
    std::vector<pugi::xml_node> elements;
    elementsOf(source.root(), elements);
    for (pugi::xml_node el : elements)
        if (const char* id = el.attribute("id").value(); *id)
            servers.reserve(QString::fromUtf8(id));

    // What changed, element by element (instances of one <use> write to one element).
    std::vector<const ShapeNode*> leaves;
    for (const auto& s : drawing.m_document->shapes())
        collect(*s, leaves);
    std::vector<ElementChanges> changes;
    // Keyed by the element's internal pointer, so several leaves drawn from one element (instances
    // of one use) share one ElementChanges.
    QHash<const void*, size_t> changeOf;
    bool records = false;
    struct Written {
        ShapeSource* source;
        const ShapeNode* shape;
        bool fill;
    };
    std::vector<Written> written;
    for (const ShapeNode* s : leaves) {
        const auto it = drawing.m_shapes.find(s);
        if (it == drawing.m_shapes.end())
            continue;
        ShapeSource& src = *it;
        const bool fillChanged = !(src.fill == s->fill);
        const bool lineChanged = !(src.line == s->line);
        if (!fillChanged && !lineChanged)
            continue;
        const void* key = src.element.internal_object();
        auto slot = changeOf.constFind(key);
        if (slot == changeOf.constEnd()) {
            slot = changeOf.insert(key, changes.size());
            changes.emplace_back(src.element);
        }
        ElementChanges& c = changes[*slot];
        if (fillChanged) {
            const WrittenPaint w = writePaint(s->fill, s->bounds, src.toPoints, src.opacity, servers, baseDir);
            c.set("fill", w.paint, src.fillOrigin);
            // fill-opacity is written when the new paint is translucent or the file already gave
            // an opacity. It goes into the style attribute if fill came from there, so both stay
            // in the same place.
            const bool hasOpacity = src.fillOpacityOrigin != Origin::Inherited;
            if (w.opacity < 1.0 || hasOpacity)
                c.set("fill-opacity", numberText(w.opacity), inStyle(src.fillOrigin) ? src.fillOrigin : src.fillOpacityOrigin);
            // When writePaint asks for a record, two extra attributes carry the encoded fill and
            // the written paint; otherwise any earlier pair is removed.
            if (w.record) {
                c.attribute(kFillAttribute, encodeFillRecord(s->fill));
                c.attribute(kPaintAttribute, w.paint);
                records = true;
            } else {
                c.attribute(kFillAttribute, std::nullopt);
                c.attribute(kPaintAttribute, std::nullopt);
            }
        }
        if (lineChanged) {
            const LineData& l = s->line;
            // sqrt|det| is the mean scale of the transform. Example: toPoints scales both axes by
            // 2, det is 4 and scale is 2, so a 3 pt weight is written as 1.5 user units.
            const double scale = std::sqrt(std::fabs(src.toPoints.determinant()));
            if (l.visible == word::tri::False)
                c.set("stroke", QStringLiteral("none"), src.strokeOrigin);
            else {
                // foreColor holds red in its low byte, then green, then blue.
                c.set("stroke", colorText(QColor(l.foreColor & 0xFF, (l.foreColor >> 8) & 0xFF, (l.foreColor >> 16) & 0xFF)),
                      src.strokeOrigin);
                // The width is rewritten only if the weight changed or the stroke was hidden
                // before, so an unchanged width keeps its original text.
                if (!(l.weight == src.line.weight) || src.line.visible == word::tri::False)
                    c.set("stroke-width", numberText(scale > 0 ? l.weight / scale : l.weight),
                          inStyle(src.strokeOrigin) ? src.strokeOrigin : src.strokeWidthOrigin);
            }
        }
        // The pointers into m_shapes are used after the write; the ShapeSource copies are updated
        // only then, so a failed write leaves modified() reporting the change.
        written.push_back({&src, s, fillChanged});
    }

    pugi::xml_node root = source.root();
    AttributeChanges rootChanges;
    // The namespace is declared on the root only when a record was written and the root does not
    // already declare it with this URI.
    if (records && QByteArray(root.attribute("xmlns:tinto").value()) != kNamespaceUri)
        rootChanges["xmlns:tinto"] = QString::fromLatin1(kNamespaceUri);
    const QString defs = servers.take();

    // The new text: the old one with only these edits, when its offsets can be trusted.
    QByteArray out;
    // Any start tag whose edit fails turns off the textual path, and the whole tree is serialized
    // instead.
    bool textual = source.offsetsValid();
    std::vector<TextEdit> edits;
    for (const ElementChanges& c : changes)
        textual = textual && startTagEdits(source.bytes(), source.startOf(c.element()), c.all(), edits);
    if (!rootChanges.empty())
        textual = textual && startTagEdits(source.bytes(), source.startOf(root), rootChanges, edits);
    // New paint servers go in a defs block placed just after the root's start tag, which makes it
    // the root's first child.
    if (textual && !defs.isEmpty()) {
        qint64 end = 0;
        bool empty = false;
        textual = startTagEnd(source.bytes(), source.startOf(root), end, empty);
        const QByteArray block = "<defs>" + defs.toUtf8() + "</defs>";
        // For a self-closing root, end - 2 replaces "/>": "<svg .../>" becomes "<svg
        // ...><defs>...</defs></svg>".
        if (empty)
            edits.push_back({end - 2, end, ">" + block + "</" + QByteArray(root.name()) + ">"});
        else
            edits.push_back({end, end, block});
    }

    // The tree follows the same changes (it is what the next save starts from).
    for (const ElementChanges& c : changes)
        applyToDom(c.element(), c.all());
    applyToDom(root, rootChanges);
    // The same defs block is parsed and prepended to the tree, so both the tree and the text have
    // it as the root's first child.
    if (!defs.isEmpty()) {
        pugi::xml_document fragment;
        const QByteArray block = "<defs>" + defs.toUtf8() + "</defs>";
        if (fragment.load_buffer(block.constData(), size_t(block.size())))
            root.prepend_copy(fragment.first_child());
    }

    // With no edits the original bytes are written unchanged.
    if (textual)
        out = edits.empty() ? source.bytes() : applyEdits(source.bytes(), edits);
    else {
        std::ostringstream stream;
        // format_raw adds no indentation or line breaks.
        source.doc().save(stream, "", pugi::format_raw, pugi::encoding_utf8);
        out = QByteArray::fromStdString(stream.str());
    }

    // QSaveFile replaces the target only on a successful commit; any failure throws and leaves the
    // old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Soubor %1 nelze uložit: %2").arg(path, file.errorString()));

    // The saved text is the new original: read it again and point the objects at its elements.
    std::vector<pugi::xml_node> before;
    // This list is taken after the tree edits, so index i names the same element here and in the
    // re-parsed text.
    elementsOf(source.root(), before);
    QHash<const void*, size_t> indexOf;
    for (size_t i = 0; i < before.size(); ++i)
        indexOf.insert(before[i].internal_object(), i);
    QHash<const ShapeNode*, size_t> places;
    for (auto it = drawing.m_shapes.begin(); it != drawing.m_shapes.end(); ++it)
        places.insert(it.key(), indexOf.value(it->element.internal_object()));
    SvgSource::parse(source, out, QFileInfo(path).fileName(), SvgLimits{out.size() + 1, 1 << 30, 0, 0});
    std::vector<pugi::xml_node> after;
    elementsOf(source.root(), after);
    for (auto it = drawing.m_shapes.begin(); it != drawing.m_shapes.end(); ++it) {
        const size_t i = places.value(it.key());
        // An index past the end of the new tree leaves the entry with a null element.
        it->element = i < after.size() ? after[i] : pugi::xml_node();
    }
    // Only written shapes are updated. A fill that was Inherited was written as an attribute by
    // set, so its origin becomes Attribute. The opacity origin follows the same placement rule
    // that was used when it was written.
    for (const Written& w : written) {
        ShapeSource& src = *w.source;
        if (w.fill && src.fillOrigin == Origin::Inherited)
            src.fillOrigin = Origin::Attribute;
        if (w.fill && src.fillOpacityOrigin == Origin::Inherited)
            src.fillOpacityOrigin = inStyle(src.fillOrigin) ? src.fillOrigin : Origin::Attribute;
        src.fill = w.shape->fill;
        src.line = w.shape->line;
    }
    // Later saves with an empty path go to this file.
    drawing.m_path = path;
}

}  // namespace host
