/*
 * Declares the Shape wrapper and the PickUp/Apply helpers. The class keeps a raw pointer to a node
 * owned by the document, plus the app and document handles of DocumentObject. It needs shared
 * ownership because Fill passes shared_from_this.
 */
#pragma once
// Shape: one drawing object of a document.
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostShape : public word::Shape, private DocumentObject, public std::enable_shared_from_this<HostShape> {
public:
    HostShape(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document, ShapeNode& shape);
    // Returns the same node for the life of this wrapper, since m_shape is only set in the
    // constructor.
    ShapeNode& node() const { return *m_shape; }
    const std::shared_ptr<DocumentModel>& model() const { return m_doc; }

    QString Name() override;
    void setName(const QString& name) override;
    int Type() override;
    std::shared_ptr<word::ShapeRange> GroupItems() override;
    std::shared_ptr<word::FillFormat> Fill() override;
    std::shared_ptr<word::LineFormat> Line() override;
    void Select(bool Replace = true) override;
    float Left() override;
    float Top() override;
    float Width() override;
    float Height() override;
    std::shared_ptr<word::Document> Document() override;
    void PickUp() override;
    void Apply() override;

private:
    // Never null, since it is taken from a reference in the constructor.
    ShapeNode* m_shape;
};

// PickUp/Apply shared by shapes and ranges.
void pickUpFormat(HostApplication& app, const std::vector<ShapeNode*>& shapes);
// Opens one undo record on the document, even when the shapes have no leaves.
void applyFormat(HostApplication& app, DocumentModel& document, const std::vector<ShapeNode*>& shapes);

}  // namespace host
