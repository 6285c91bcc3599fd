/*
 * Exposes one open document to the object model. Every member first calls live(), and Activate and
 * Close also pass faults().checkCall before handing the document to the application. Shapes()
 * builds a new HostShapes over the same application and document on each call.
 */
#include "host/model/HostDocument.h"

#include "host/model/HostShapes.h"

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

}  // namespace host
