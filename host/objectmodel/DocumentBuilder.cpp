/*
 * Implements the fluent builders. DocumentBuilder creates ShapeNodes, gives them a grid place when
 * no rectangle is passed, and inserts them into the DocumentModel; each call hands back a
 * ShapeBuilder pointing at the inserted node. Every fill setter of ShapeBuilder goes through
 * change(), which copies the shape's current fill, edits the copy and writes it back with
 * Record::No, so builder calls stay out of the undo history. m_placed counts grid places across
 * add and rects and restarts at each page.
 */
#include "host/objectmodel/DocumentBuilder.h"

namespace host {

ShapeBuilder& ShapeBuilder::change(const std::function<void(FillData&)>& f)
{
    // Only what the lambda sets is edited on the copy; every other fill field is passed back as it
    // was.
    FillData fill = m_shape->fill;
    f(fill);
    m_document->setFill(*m_shape, fill, DocumentModel::Record::No);
    return *this;
}

ShapeBuilder& ShapeBuilder::fore(int32_t rgb)
{
    return change([rgb](FillData& f) { f.foreColor = rgb; });
}

ShapeBuilder& ShapeBuilder::back(int32_t rgb)
{
    return change([rgb](FillData& f) { f.backColor = rgb; });
}

ShapeBuilder& ShapeBuilder::solid(int32_t rgb)
{
    return change([rgb](FillData& f) {
        f.foreColor = rgb;
        f.setSolid();
    });
}

ShapeBuilder& ShapeBuilder::patterned(int pattern, int32_t fore, int32_t back)
{
    return change([=](FillData& f) {
        f.foreColor = fore;
        f.backColor = back;
        f.setPatterned(pattern);
    });
}

ShapeBuilder& ShapeBuilder::oneColorGradient(int style, int variant, float degree, int32_t fore)
{
    return change([=](FillData& f) {
        f.foreColor = fore;
        f.setOneColorGradient(style, variant, degree);
    });
}

ShapeBuilder& ShapeBuilder::twoColorGradient(int style, int variant, int32_t fore, int32_t back)
{
    return change([=](FillData& f) {
        f.foreColor = fore;
        f.backColor = back;
        f.setTwoColorGradient(style, variant);
    });
}

ShapeBuilder& ShapeBuilder::presetGradient(int style, int variant, int preset)
{
    return change([=](FillData& f) { f.setPresetGradient(style, variant, preset); });
}

ShapeBuilder& ShapeBuilder::presetTexture(int preset)
{
    return change([=](FillData& f) { f.setPresetTextured(preset); });
}

ShapeBuilder& ShapeBuilder::userTexture(const QString& file)
{
    // The image is loaded only to check that the file is a picture; an unreadable or missing file
    // throws before the fill changes.
    QImage image(file);
    if (image.isNull())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor textury „%1“ nelze přečíst.").arg(file));
    auto texture = std::make_shared<const FillImage>(FillImage{file, true, image, nullptr});
    // Capturing by reference holds because change() runs the lambda before it returns.
    return change([&](FillData& f) { f.setUserTextured(texture); });
}

ShapeBuilder& ShapeBuilder::embeddedTexture(const QImage& image)
{
    auto texture = std::make_shared<const FillImage>(FillImage{QString(), false, image, nullptr});
    return change([&](FillData& f) { f.setUserTextured(texture); });
}

ShapeBuilder& ShapeBuilder::background()
{
    return change([](FillData& f) { f.setBackground(); });
}

ShapeBuilder& ShapeBuilder::pictureFill(const QImage& image, const QString& name)
{
    auto picture = std::make_shared<const FillImage>(FillImage{name, !name.isEmpty(), image, nullptr});
    return change([&](FillData& f) { f.setPicture(picture); });
}

ShapeBuilder& ShapeBuilder::transparency(float value)
{
    // The value is checked before change() is called, so the fill is written only after the check
    // returns.
    checkTransparency(value);
    return change([value](FillData& f) { f.transparency = value; });
}

ShapeBuilder& ShapeBuilder::noFill()
{
    // Only visibility is switched off; the colours and the fill type stay on the shape.
    return change([](FillData& f) { f.visible = word::tri::False; });
}

ShapeBuilder& ShapeBuilder::fill(const FillData& data)
{
    return change([&](FillData& f) { f = data; });
}

ShapeBuilder& ShapeBuilder::line(int32_t rgb, float weight, int dashStyle)
{
    // Line setters write through setLine directly, also with Record::No; line() always makes the
    // line visible.
    LineData l = m_shape->line;
    l.visible = word::tri::True;
    l.foreColor = rgb;
    l.weight = weight;
    l.dashStyle = dashStyle;
    m_document->setLine(*m_shape, l, DocumentModel::Record::No);
    return *this;
}

ShapeBuilder& ShapeBuilder::noLine()
{
    LineData l = m_shape->line;
    l.visible = word::tri::False;
    m_document->setLine(*m_shape, l, DocumentModel::Record::No);
    return *this;
}

DocumentBuilder::DocumentBuilder(std::shared_ptr<HostApplication> app, bool visible)
    : m_app(std::move(app))
    , m_document(m_app->newDocument(visible))
{
}

DocumentBuilder::DocumentBuilder(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document)
    : m_app(std::move(app))
    , m_document(std::move(document))
{
}

ShapeBuilder DocumentBuilder::add(std::unique_ptr<ShapeNode> shape, QRectF bounds)
{
    if (bounds.isNull()) {
        // Twenty to a row.
        const size_t n = m_placed++, row = n / 20, column = n % 20;
        bounds = QRectF(double(column) * 30.0, double(row) * 20.0, 25.0, 15.0);
    }
    // Bounds a shape already has are kept; line() sets its own before calling add.
    if (shape->bounds().isNull())
        shape->setBounds(bounds);
    // The document takes ownership; the builder keeps raw pointers to the node and the document.
    ShapeNode* node = m_document->insert(std::move(shape));
    return ShapeBuilder(*m_document, *node);
}

ShapeBuilder DocumentBuilder::rect(const QString& name, QRectF bounds)
{
    auto s = std::make_unique<ShapeNode>();
    s->name = name;
    return add(std::move(s), bounds);
}

ShapeBuilder DocumentBuilder::ellipse(const QString& name, QRectF bounds)
{
    auto s = std::make_unique<ShapeNode>();
    s->name = name;
    s->geometry = Geometry::Ellipse;
    return add(std::move(s), bounds);
}

ShapeBuilder DocumentBuilder::line(const QString& name, QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    auto s = std::make_unique<ShapeNode>();
    s->name = name;
    s->type = word::shape::Line;
    s->geometry = Geometry::Line;
    s->path = KeptPath(path);
    // Normalized, so a line drawn right to left still gets a positive box; only a point, where
    // width and height are both zero, falls back to a 1 by 1 box at from, while a horizontal line
    // keeps its zero height.
    const QRectF box = QRectF(from, to).normalized();
    const QRectF bounds = box.isNull() ? QRectF(from, QSizeF(1, 1)) : box;
    s->setBounds(bounds);
    s->fill.visible = word::tri::False;
    return add(std::move(s), bounds);
}

ShapeBuilder DocumentBuilder::picture(const QString& name, const QImage& image, QRectF bounds)
{
    auto s = std::make_unique<ShapeNode>();
    s->name = name;
    s->type = word::shape::Picture;
    s->setPicture(LazyPicture(image));
    s->fill.visible = word::tri::False;
    s->line.visible = word::tri::False;
    return add(std::move(s), bounds);
}

ShapeBuilder DocumentBuilder::text(const QString& name, const QString& text, QRectF bounds)
{
    auto s = std::make_unique<ShapeNode>();
    s->name = name;
    s->type = word::shape::TextBox;
    s->setText(text);
    return add(std::move(s), bounds);
}

ShapeBuilder DocumentBuilder::group(const QString& name, std::initializer_list<ShapeBuilder> members)
{
    // Copies the builders into a vector and uses the overload below.
    return group(name, std::vector<ShapeBuilder>(members));
}

ShapeBuilder DocumentBuilder::group(const QString& name, const std::vector<ShapeBuilder>& members)
{
    std::vector<ShapeNode*> nodes;
    nodes.reserve(members.size());
    // Nodes are passed in the order the members are listed.
    for (const ShapeBuilder& m : members)
        nodes.push_back(&m.node());
    ShapeNode* g = m_document->group(nodes, name);
    return ShapeBuilder(*m_document, *g);
}

void DocumentBuilder::rects(size_t count, const QString& prefix, int colors)
{
    m_document->reserve(m_document->count() + count);
    // At least one colour, so the modulo below never divides by zero.
    colors = std::max(colors, 1);
    for (size_t i = 1; i <= count; ++i) {
        auto s = std::make_unique<ShapeNode>();
        s->name = prefix + QString::number(i);
        // Two hundred to a row.
        const size_t n = m_placed++, row = n / 200, column = n % 200;
        s->setBounds(QRectF(double(column) * 5.0, double(row) * 5.0, 4.0, 4.0));
        // Colours cycle through multiples of 0x010203: with colors 3, shapes 1 to 4 get 0,
        // 0x010203, 0x020406 and 0 again.
        s->fill.foreColor = int32_t((uint32_t(i - 1) % uint32_t(colors)) * 0x010203u) & 0xFFFFFF;
        // Inserted directly, without add(), a ShapeBuilder or a setFill call.
        m_document->insert(std::move(s));
    }
}

size_t DocumentBuilder::page(const QString& name, QRectF box, std::vector<uint32_t> underlay)
{
    const size_t page = m_document->addPage(name, box);
    // An empty list sets no underlay at all.
    if (!underlay.empty())
        m_document->setUnderlay(page, std::move(underlay));
    // The grid restarts from its origin on the new page.
    m_placed = 0;
    return page;
}

void DocumentBuilder::select(const QStringList& names)
{
    std::vector<ShapeNode*> nodes;
    // All names are resolved first, so a missing one throws before the selection changes.
    for (const QString& name : names) {
        ShapeNode* s = m_document->find(name);
        if (!s)
            throw Error(ErrNo::HostMemberFailed, QStringLiteral("Objekt s názvem „%1“ v dokumentu není.").arg(name));
        nodes.push_back(s);
    }
    m_document->select(nodes, true);
}

std::shared_ptr<word::Document> DocumentBuilder::document() const
{
    return m_app->document(m_document);
}

std::shared_ptr<word::Shape> DocumentBuilder::shape(const QString& name) const
{
    ShapeNode* s = m_document->find(name);
    if (!s)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Objekt s názvem „%1“ v dokumentu není.").arg(name));
    return m_app->shape(m_document, *s);
}

}  // namespace host
