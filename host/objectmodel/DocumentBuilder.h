#pragma once
// Builds documents for tests and benchmarks, one line a shape:
//
//     host::DocumentBuilder b(app);
//     b.rect("R1").solid(0x0000FF);
//     b.group("G", {b.rect("A").patterned(5, 0xFF0000, 0xFFFFFF), b.rect("B").presetTexture(3)});
//     b.rects(100000);                 // many plain shapes, fast
//     b.select({"R1", "G"});
//     b.page("Snímek 2", QRectF(0, 0, 720, 540));   // the shapes that follow go on a new page
//
// The format set here is not recorded for undo.
#include "host/objectmodel/HostApplication.h"

#include <initializer_list>
#include <memory>
#include <QStringList>
#include <vector>

namespace host {

class DocumentBuilder;

// A shape just built; every setter returns the builder of the same shape.
class ShapeBuilder {
public:
    ShapeBuilder(DocumentModel& document, ShapeNode& shape) : m_document(&document), m_shape(&shape) { }
    ShapeNode& node() const { return *m_shape; }
    QString name() const { return m_shape->name; }

    ShapeBuilder& fore(int32_t rgb);
    ShapeBuilder& back(int32_t rgb);
    ShapeBuilder& solid(int32_t rgb);
    ShapeBuilder& patterned(int pattern, int32_t fore, int32_t back);
    ShapeBuilder& oneColorGradient(int style, int variant, float degree, int32_t fore);
    ShapeBuilder& twoColorGradient(int style, int variant, int32_t fore, int32_t back);
    ShapeBuilder& presetGradient(int style, int variant, int preset);
    ShapeBuilder& presetTexture(int preset);
    ShapeBuilder& userTexture(const QString& file);  // throws Error when the file is no picture
    // A user texture whose file name is unknown (an embedded image).
    ShapeBuilder& embeddedTexture(const QImage& image);
    ShapeBuilder& background();
    ShapeBuilder& pictureFill(const QImage& image, const QString& name = {});
    ShapeBuilder& transparency(float value);
    ShapeBuilder& noFill();
    ShapeBuilder& line(int32_t rgb, float weight = 0.75f, int dashStyle = 1);
    ShapeBuilder& noLine();
    ShapeBuilder& fill(const FillData& fill);

private:
    ShapeBuilder& change(const std::function<void(FillData&)>& f);
    DocumentModel* m_document;
    ShapeNode* m_shape;
};

class DocumentBuilder {
public:
    // A new document of the application (visible ones become active).
    explicit DocumentBuilder(std::shared_ptr<HostApplication> app, bool visible = true);
    // Builds into an existing document.
    DocumentBuilder(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document);

    // Shapes on top of the document; an empty name gets a generated unique one. Without a
    // rectangle each shape gets the next place of a grid.
    ShapeBuilder rect(const QString& name = {}, QRectF bounds = {});
    ShapeBuilder ellipse(const QString& name = {}, QRectF bounds = {});
    ShapeBuilder line(const QString& name, QPointF from, QPointF to);
    ShapeBuilder picture(const QString& name, const QImage& image, QRectF bounds = {});
    ShapeBuilder text(const QString& name, const QString& text, QRectF bounds = {});
    // Groups shapes just built (they leave the top level).
    ShapeBuilder group(const QString& name, std::initializer_list<ShapeBuilder> members);
    ShapeBuilder group(const QString& name, const std::vector<ShapeBuilder>& members);
    // Many solid rectangles named "<prefix><n>" (n from 1), the colour cycling through `colors` distinct ones.
    void rects(size_t count, const QString& prefix = QStringLiteral("S"), int colors = 1);
    // Starts a new page (see DocumentModel::addPage): the shapes built next go on it, placed
    // from the grid's start. `underlay`: pages drawn beneath it, by index. Returns its index.
    size_t page(const QString& name, QRectF box = {}, std::vector<uint32_t> underlay = {});
    // Selects the named shapes (replacing the selection).
    void select(const QStringList& names);

    std::shared_ptr<DocumentModel> model() const { return m_document; }
    std::shared_ptr<word::Document> document() const;
    std::shared_ptr<word::Shape> shape(const QString& name) const;

private:
    ShapeBuilder add(std::unique_ptr<ShapeNode> shape, QRectF bounds);
    std::shared_ptr<HostApplication> m_app;
    std::shared_ptr<DocumentModel> m_document;
    size_t m_placed = 0;
};

}  // namespace host
