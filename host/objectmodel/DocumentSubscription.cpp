/*
 * Collects the names of shapes whose fill changed and delivers them in one queued call, while the
 * close signal reaches the handler at once. m_scheduled keeps at most one delivery queued between
 * runs of the event loop.
 */
#include "host/objectmodel/DocumentSubscription.h"

#include "host/model/DocumentModel.h"

#include <QStringList>

namespace host {

DocumentSubscription::DocumentSubscription(DocumentModel& document, word::DocumentChangeHandler handler)
    : m_handler(std::move(handler))
{
    connect(&document, &DocumentModel::fillChanged, this, &DocumentSubscription::fillChanged);
    connect(&document, &DocumentModel::aboutToClose, this, [this] {
        m_changed.clear();  // the objects go: their changes no longer matter
        // A copy: the handler may drop this subscription.
        const word::DocumentChangeHandler handler = m_handler;
        handler(word::DocumentChange::Closing, {});
    });
}

void DocumentSubscription::fillChanged(const ShapeNode* shape)
{
    // Names go into a set, so shape A changed three times and B changed once give a single call
    // with A and B.
    m_changed.insert(shape->name);
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &DocumentSubscription::deliverFills, Qt::QueuedConnection);
}

void DocumentSubscription::deliverFills()
{
    // Cleared before the handler runs, so any changes the handler makes queue a fresh delivery.
    m_scheduled = false;
    if (m_changed.isEmpty())
        return;
    const QStringList names(m_changed.begin(), m_changed.end());
    m_changed.clear();
    const word::DocumentChangeHandler handler = m_handler;
    handler(word::DocumentChange::Fills, names);
}

}  // namespace host
