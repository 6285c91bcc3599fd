#pragma once
// A listener's subscription to one document's changes (Document.OnChange): fill changes are
// gathered by name and delivered once when the event loop runs again; the closing is delivered
// at once. Dropping the subscription stops both, also a delivery already scheduled.
#include "common/word/Word.h"

#include <memory>
#include <QObject>
#include <QSet>

namespace host {

class DocumentModel;
struct ShapeNode;

class DocumentSubscription : public QObject, public word::Subscription {
    Q_OBJECT
public:
    DocumentSubscription(DocumentModel& document, word::DocumentChangeHandler handler);

private:
    void fillChanged(const ShapeNode* shape);
    void deliverFills();

    word::DocumentChangeHandler m_handler;
    QSet<QString> m_changed;
    bool m_scheduled = false;
};

}  // namespace host
