/*
 * Wraps one DocumentModel as the scripting Document. Each member except IsSame calls live() before
 * touching the model. Activate and Close run their fault checks first, so tests can make those
 * host calls fail.
 */
#include "host/objectmodel/HostDocument.h"

#include "host/objectmodel/DocumentSubscription.h"
#include "host/objectmodel/HostShapes.h"

namespace host {

HostDocument::HostDocument(std::shared_ptr<HostApplication> app, std::shared_ptr<DocumentModel> document)
    : DocumentObject(std::move(app), std::move(document))
{
}

QString HostDocument::Name()
{
    live();
    return m_doc->name();
}

std::shared_ptr<word::Shapes> HostDocument::Shapes()
{
    live();
    return std::make_shared<HostShapes>(m_app, m_doc);
}

void HostDocument::Activate()
{
    live();
    faults().checkCall("Document.Activate");
    m_app->activate(m_doc);
}

void HostDocument::Close(bool)
{
    live();
    faults().checkCall("Document.Close");
    m_app->closeDocument(*m_doc);
}

std::shared_ptr<word::Subscription> HostDocument::OnChange(word::DocumentChangeHandler handler)
{
    live();
    // A new DocumentSubscription is built on every call, tied to this model and to the given
    // handler.
    return std::make_shared<DocumentSubscription>(*m_doc, std::move(handler));
}

bool HostDocument::IsSame(word::Document& other)
{
    // Equality goes by model, not by wrapper. Two HostDocument objects over the same DocumentModel
    // are the same, and a Document of any other kind never is.
    const auto* host = dynamic_cast<HostDocument*>(&other);
    return host && host->m_doc == m_doc;
}

}  // namespace host
