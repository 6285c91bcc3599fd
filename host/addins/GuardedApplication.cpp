#include "host/addins/GuardedApplication.h"

#include "common/Error.h"
#include "common/mError.h"

namespace host {

namespace {
const QString kEscaped =
    QStringLiteral("Při zpracování události vznikla chyba, kterou nikdo neošetřil. Program pokračuje dál.");
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportEscaped(receiver);
        return false;
    }
}

void GuardedApplication::reportEscaped(const QObject* receiver)
{
    // Called inside the catch: the failure in flight is the one described.
    const ErrObject error = CurrentErrObject();
    QString source;
    if (receiver) {
        source = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            source += u'.' + receiver->objectName();
    }
    QString message = kEscaped;
    try {
        ReportError(error, message, source, false);
    } catch (...) {
        // A report that cannot be shown must not end the program; the text is kept below.
    }
    m_failures.append(message + QStringLiteral("\r\n") + error.Description);
}

}  // namespace host
