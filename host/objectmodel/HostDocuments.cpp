/*
 * Presents the application's open-document list as a 1-based collection, wrapping each model
 * through HostApplication::document. Add creates a new model after the Documents.Add fault check.
 */
#include "host/objectmodel/HostDocuments.h"

namespace host {

long HostDocuments::Count()
{
    return long(m_app->documents().size());
}

std::shared_ptr<word::Document> HostDocuments::Item(long index)
{
    const auto& docs = m_app->documents();
    // The index is 1-based. With three documents, Item(3) reads docs[2], while 0 or 4 throws
    // SubscriptOutOfRange.
    if (index < 1 || size_t(index) > docs.size())
        throw Error(ErrNo::SubscriptOutOfRange, QStringLiteral("Dokument číslo %1 není otevřen.").arg(index));
    return m_app->document(docs[size_t(index - 1)]);
}

std::shared_ptr<word::Document> HostDocuments::Add(bool Visible)
{
    m_app->faults().checkCall("Documents.Add");
    return m_app->document(m_app->newDocument(Visible));
}

}  // namespace host
