/*
 * Declares the Document wrapper over a DocumentModel. The app and model handles live in its
 * private DocumentObject base, and model() hands out that same model handle.
 */
#pragma once
// Document: a drawing document of the host.
#include "host/objectmodel/DocumentObject.h"

namespace host {

class HostDocument : public word::Document, private DocumentObject {
public:
    HostDocument(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document);
    const std::shared_ptr<DocumentModel>& model() const { return m_doc; }
    QString Name() override;
    std::shared_ptr<word::Shapes> Shapes() override;
    void Activate() override;
    void Close(bool SaveChanges = false) override;
    std::shared_ptr<word::Subscription> OnChange(word::DocumentChangeHandler handler) override;
    bool IsSame(word::Document& other) override;
};

}  // namespace host
