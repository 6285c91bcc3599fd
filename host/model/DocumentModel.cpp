/*
 * Keeps a drawing document's pages, top-level shapes, name index, selection and undo history in
 * step. All top-level shapes sit in one vector, and each page claims a consecutive run of it whose
 * length is its count, so pageShapes, pageOf and group find a page by summing counts. Shapes added
 * through insert, insertAll or group get the document pointer and a name no other indexed shape
 * has, numbered from a counter that only grows. Changes emit structureChanged, shapeInserted or
 * selectionChanged, and setFill/setLine record undo unless the undo stack itself replays them with
 * Record::No.
 */
#include "host/model/DocumentModel.h"
#include "host/model/NameText.h"

#include <QMetaMethod>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace host {

DocumentModel::DocumentModel(QString name, bool visible) : m_name(std::move(name)), m_visible(visible)
{
}

DocumentModel::~DocumentModel() = default;

void DocumentModel::close()
{
    // A second close does nothing, so aboutToClose is sent once.
    if (m_closed)
        return;
    // Sent before anything is cleared, so receivers still see the shapes.
    emit aboutToClose();
    m_closed = true;
    m_undo.clear();
    m_selection.clear();
    m_names.clear();
    m_shapes.clear();
    m_shapes.shrink_to_fit();
    // Back to one empty page, keeping the rule that a document has a page; m_nextNumber is not
    // reset.
    m_pages.assign(1, Page{});
}

size_t DocumentModel::addPage(QString name, const QRectF& box)
{
    Page page;
    page.name = std::move(name);
    page.box = box;
    // Being last, this page now takes the shapes insert() puts at m_pages.back().
    m_pages.push_back(std::move(page));
    emit structureChanged();
    return m_pages.size() - 1;
}

void DocumentModel::setUnderlay(size_t page, std::vector<uint32_t> underlay)
{
    // Every entry is checked before anything is stored, so a bad list leaves the old underlay in
    // place.
    for (uint32_t beneath : underlay)
        if (page >= m_pages.size() || beneath == page || beneath >= m_pages.size())
            throw Error(ErrNo::InvalidProcedureCall,
                        QStringLiteral("Pod stránkou lze kreslit jen jiné stránky dokumentu."));
    m_pages.at(page).underlay = std::move(underlay);
    emit structureChanged();
}

std::span<const std::unique_ptr<ShapeNode>> DocumentModel::pageShapes(size_t page) const
{
    // With page counts 3, 2, 4, page 2 starts at 3 + 2 = 5 and spans shapes 5 to 8; at() throws
    // for a page the document lacks.
    const size_t count = m_pages.at(page).count;
    size_t start = 0;
    for (size_t p = 0; p < page; ++p)
        start += m_pages[p].count;
    return {m_shapes.data() + start, count};
}

size_t DocumentModel::pageOf(const ShapeNode& shape) const
{
    const ShapeNode* top = &shape;
    // Only top-level shapes are in m_shapes, so a member is located through its outermost group.
    while (top->parent)
        top = top->parent;
    const auto at = std::find_if(m_shapes.begin(), m_shapes.end(), [top](const auto& s) { return s.get() == top; });
    // A shape not found gives place == m_shapes.size(), which outlasts every page's count and
    // reaches the throw.
    size_t place = size_t(at - m_shapes.begin());
    for (size_t p = 0; p < m_pages.size(); ++p) {
        // With counts 3, 2 and place 4: page 0 fails, place becomes 1, and page 1 holds it.
        if (place < m_pages[p].count)
            return p;
        place -= m_pages[p].count;
    }
    throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Objekt „%1“ do dokumentu nepatří.").arg(shape.name));
}

void DocumentModel::reserve(size_t shapes)
{
    m_shapes.reserve(shapes);
    m_names.reserve(shapes);
}

ShapeNode* DocumentModel::find(const QString& name) const
{
    return m_names.find(name);
}

QString DocumentModel::baseName(const ShapeNode& shape)
{
    switch (shape.type) {
    case word::shape::Group: return QStringLiteral("Group");
    case word::shape::Picture: return QStringLiteral("Picture");
    case word::shape::TextBox: return QStringLiteral("Text Box");
    case word::shape::Line: return QStringLiteral("Line");
    case word::shape::Freeform: return QStringLiteral("Freeform");
    default: return shape.geometry == Geometry::Ellipse ? QStringLiteral("Oval") : QStringLiteral("Rectangle");
    }
}

QString DocumentModel::uniqueName(const QString& base)
{
    // Each candidate is put together and looked up in a buffer of its own; only the free one
    // is made a QString, in blocks shared with other names (see NameText.h): a file whose
    // objects have no ids has every one of them named here. The blocks are taken by each
    // thread in turn, whichever document the names are for.
    thread_local NameText names;
    const QStringView from(base);
    // Room for the base, a space and the 20 digits of the largest uint64_t.
    QVarLengthArray<char16_t, 64> text(from.size() + 21);
    std::copy(from.utf16(), from.utf16() + from.size(), text.data());
    text[base.size()] = u' ';
    char16_t* const digits = text.data() + base.size() + 1;
    for (;;) {
        char16_t reversed[20];
        qsizetype count = 0;
        // Digits come out lowest first, so 12 is stored as "21" and reversed below; the count == 0
        // test still writes "0" for zero. Every candidate uses up a number, taken or not.
        for (uint64_t n = m_nextNumber++; n || count == 0; n /= 10)
            reversed[count++] = char16_t(u'0' + n % 10);
        std::reverse_copy(reversed, reversed + count, digits);
        const QStringView name(text.data(), base.size() + 1 + count);
        if (!m_names.contains(name))
            return names(name);
    }
}

void DocumentModel::indexOne(ShapeNode& shape)
{
    shape.document = this;
    if (!shape.name.isEmpty()) {
        // One look-up when the name is free (the usual case).
        if (m_names.insert(&shape) == &shape)
            return;
    }
    // A taken name becomes its own base, so a second "Oval" turns into "Oval 3", not "Rectangle
    // 3".
    shape.name = uniqueName(shape.name.isEmpty() ? baseName(shape) : shape.name);
    m_names.insert(&shape);
}

void DocumentModel::index(ShapeNode& shape)
{
    // The parent is named before its children, so a group gets the lower number.
    indexOne(shape);
    for (auto& child : shape.children)
        index(*child);
}

size_t DocumentModel::countTree(const ShapeNode& shape)
{
    size_t n = 1;
    for (const auto& child : shape.children)
        n += countTree(*child);
    return n;
}

void DocumentModel::unindex(ShapeNode& shape)
{
    // Takes the names of the whole subtree out of the index; m_shapes is not touched.
    m_names.remove(shape.name);
    for (auto& child : shape.children)
        unindex(*child);
}

ShapeNode* DocumentModel::insert(std::unique_ptr<ShapeNode> shape, ShapeNode* group)
{
    ShapeNode* node = shape.get();
    // Named before it is attached, so receivers of shapeInserted see the final name.
    index(*node);
    if (group) {
        node->parent = group;
        group->children.push_back(std::move(shape));
        // A null box means the group has no members yet, so it takes the new member's box as it
        // is.
        group->setBounds(group->bounds().isNull() ? node->bounds() : group->bounds().united(node->bounds()));
    } else {
        node->parent = nullptr;
        m_shapes.push_back(std::move(shape));
        // The last page's run is the end of m_shapes, so pushing at the back keeps the page counts
        // right.
        ++m_pages.back().count;
    }
    emit shapeInserted(node);
    return node;
}

void DocumentModel::insertAll(std::vector<std::unique_ptr<ShapeNode>> shapes)
{
    // Every node of every tree, so order never reallocates during the walk.
    size_t total = 0;
    for (const auto& s : shapes)
        total += countTree(*s);
    m_shapes.reserve(m_shapes.size() + shapes.size());
    // Depth first, a group before its members: the order insert() would name them in.
    std::vector<ShapeNode*> order;
    order.reserve(total);
    struct Walk {
        DocumentModel& model;
        std::vector<ShapeNode*>& order;
        void operator()(ShapeNode& node)
        {
            node.document = &model;
            order.push_back(&node);
            for (auto& child : node.children) {
                child->parent = &node;
                (*this)(*child);
            }
            // A group's bounds take in its members', united when first asked for.
            if (!node.children.empty())
                node.deferBounds();
        }
    } walk{*this, order};
    for (auto& s : shapes) {
        s->parent = nullptr;
        walk(*s);
        m_shapes.push_back(std::move(s));
        ++m_pages.back().count;
    }
    // The lambda names a shape as indexOne does when its own name cannot be kept, then indexes it.
    m_names.insertEach(order.data(), order.size(), [this](ShapeNode* shape) {
        shape->name = uniqueName(shape->name.isEmpty() ? baseName(*shape) : shape->name);
        m_names.insert(shape);
    });
    emit structureChanged();
}

ShapeNode* DocumentModel::group(const std::vector<ShapeNode*>& members, const QString& name)
{
    if (members.empty())
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Skupina musí mít aspoň jeden objekt."));
    auto groupNode = std::make_unique<ShapeNode>();
    groupNode->type = word::shape::Group;
    groupNode->geometry = Geometry::Group;
    groupNode->name = name;
    // Where the members lie, and on which page; nothing moves before they are found valid.
    std::vector<size_t> places;
    places.reserve(members.size());
    // pageEnd is one past the last shape of the current page.
    size_t page = 0, pageEnd = m_pages.front().count, memberPage = 0;
    bool onePage = true;
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        // A while, not an if, so pages with no shapes are skipped: counts 2, 0, 3 take index 2
        // from page 0 past page 1 to page 2.
        while (i == pageEnd)
            pageEnd += m_pages[++page].count;
        if (std::find(members.begin(), members.end(), m_shapes[i].get()) != members.end()) {
            onePage = onePage && (places.empty() || memberPage == page);
            memberPage = page;
            places.push_back(i);
        }
    }
    // Members that are nested, not in this document or listed twice leave fewer places than
    // members.
    if (places.size() != members.size())
        throw Error(ErrNo::InvalidProcedureCall,
                    QStringLiteral("Seskupit lze jen objekty dokumentu na nejvyšší úrovni."));
    if (!onePage)
        throw Error(ErrNo::InvalidProcedureCall, QStringLiteral("Seskupit lze jen objekty jedné stránky."));
    // Take the members out of the top level, keeping their z-order.
    std::vector<std::unique_ptr<ShapeNode>> moved;
    std::vector<std::unique_ptr<ShapeNode>> rest;
    rest.reserve(m_shapes.size());
    size_t place = 0;
    for (size_t i = 0, next = 0; i < m_shapes.size(); ++i) {
        if (next < places.size() && places[next] == i) {
            ++next;
            // Ends as the slot in rest after the shapes below the topmost member: for A B C D
            // grouping B and D, rest is A C and the group goes at 2, giving A C G.
            place = rest.size();
            moved.push_back(std::move(m_shapes[i]));
        } else {
            rest.push_back(std::move(m_shapes[i]));
        }
    }
    // The page loses its n members and gains the one group.
    m_pages[memberPage].count -= moved.size() - 1;
    m_shapes = std::move(rest);
    ShapeNode* g = groupNode.get();
    for (auto& s : moved) {
        s->parent = g;
        g->setBounds(g->bounds().isNull() ? s->bounds() : g->bounds().united(s->bounds()));
        g->children.push_back(std::move(s));
    }
    // Index the group itself only (its members keep their names).
    if (g->name.isEmpty() || m_names.contains(g->name))
        g->name = uniqueName(g->name.isEmpty() ? baseName(*g) : g->name);
    m_names.insert(g);
    g->document = this;
    m_shapes.insert(m_shapes.begin() + qsizetype(place), std::move(groupNode));
    emit structureChanged();
    return g;
}

void DocumentModel::rename(ShapeNode& shape, const QString& name)
{
    if (name == shape.name)
        return;
    // Checked before the old name is removed, so a failed rename leaves the index as it was.
    if (name.isEmpty() || m_names.contains(name))
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Název „%1“ už má jiný objekt dokumentu.").arg(name));
    m_names.remove(shape.name);
    shape.name = name;
    m_names.insert(&shape);
    emit structureChanged();
}

void DocumentModel::setFill(ShapeNode& shape, const FillData& fill, Record record)
{
    // The old fill is recorded before it is overwritten.
    if (record == Record::Undo)
        m_undo.recordFill(shape, shape.fill, fill);
    shape.fill = fill;
    // A relaxed load suffices: the flag guards no other data.
    if (m_fillWatched.load(std::memory_order_relaxed))
        emit fillChanged(&shape);
}

void DocumentModel::setLine(ShapeNode& shape, const LineData& line, Record record)
{
    if (record == Record::Undo)
        m_undo.recordLine(shape, shape.line, line);
    shape.line = line;
    if (m_lineWatched.load(std::memory_order_relaxed))
        emit lineChanged(&shape);
}

void DocumentModel::connectNotify(const QMetaMethod& signal)
{
    // Once set, the flag stays set even if the connection is later removed.
    if (signal == QMetaMethod::fromSignal(&DocumentModel::fillChanged))
        m_fillWatched = true;
    else if (signal == QMetaMethod::fromSignal(&DocumentModel::lineChanged))
        m_lineWatched = true;
}

void DocumentModel::select(const std::vector<ShapeNode*>& shapes, bool replace)
{
    if (replace)
        m_selection.clear();
    // Hashed membership: selecting 100 000 objects must not compare every pair.
    QSet<const ShapeNode*> chosen;
    // The set holds the selection kept so far, so shapes already chosen or listed twice are added
    // once, in the order first chosen.
    chosen.reserve(qsizetype(m_selection.size()) + qsizetype(shapes.size()));
    for (ShapeNode* s : m_selection)
        chosen.insert(s);
    for (ShapeNode* s : shapes)
        if (!chosen.contains(s)) {
            chosen.insert(s);
            m_selection.push_back(s);
        }
    emit selectionChanged();
}

void DocumentModel::clearSelection()
{
    m_selection.clear();
    emit selectionChanged();
}

}  // namespace host
