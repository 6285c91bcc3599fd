#pragma once
// The base of the object-model views of a document's objects: an object whose document was
// closed answers every member with Error(ErrNo::ObjectDisconnected).
#include "host/objectmodel/HostApplication.h"

#include <memory>

namespace host {

class DocumentObject {
protected:
    DocumentObject(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document)
        : m_app(std::move(app))
        , m_doc(std::move(document))
    {
    }
    // Throws when the document was closed.
    void live() const
    {
        if (m_doc && m_doc->closed())
            throwDisconnected();
    }
    HostFaults& faults() const { return m_app->faults(); }

    std::shared_ptr<HostApplication> m_app;
    std::shared_ptr<DocumentModel> m_doc;  // may be null for an empty selection without document
};

// The shapes a format member acts on: groups give their members, at every depth.
std::vector<ShapeNode*> leavesOf(const std::vector<ShapeNode*>& shapes);

}  // namespace host
