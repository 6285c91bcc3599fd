#pragma once
// The host's QApplication: a failure escaping an add-in's callback or slot (anything thrown out
// of an event's delivery) is caught and shown through the error report; the program goes on.
#include <QApplication>
#include <QStringList>

namespace host {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The texts of every failure reported so far.
    const QStringList& escapedFailures() const { return m_failures; }

private:
    void reportEscaped(const QObject* receiver);

    QStringList m_failures;
};

}  // namespace host
