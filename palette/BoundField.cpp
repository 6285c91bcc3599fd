/*
 * Keeps one widget and one recordset column in step. bind connects to the recordset's
 * RecordChanged, so each move reruns refresh, which loads the column's text and clears the
 * widget's changed flag; the event filter commits on focus loss. The private helpers choose by the
 * widget's concrete type, so change tracking exists only for QLineEdit and QPlainTextEdit, and a
 * label only displays.
 */
#include "palette/BoundField.h"

#include "common/db/Recordset.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

BoundField::BoundField(QWidget* control, QString field)
    : QObject(control)
    , m_control(control)
    , m_field(std::move(field))
{
    control->installEventFilter(this);
}

void BoundField::bind(db::Recordset* rs)
{
    // Without this, rebinding would leave the old recordset still calling refresh.
    if (m_connection)
        disconnect(m_connection);
    m_rs = rs;
    if (rs)
        m_connection = connect(rs, &db::Recordset::RecordChanged, this, &BoundField::refresh);
    refresh();
}

void BoundField::refresh()
{
    QString shown;
    if (m_rs && m_rs->isOpen()) {
        try {
            const QVariant value = m_rs->Fields(m_field).Value();
            if (value.isValid())
                shown = value.toString();
        } catch (const std::exception&) {
            // No current row: nothing to show.
        }
    }
    setText(shown);
    // Clearing the flag here stops a freshly shown value from being written back on the next focus
    // loss.
    setModified(false);
}

void BoundField::commit()
{
    // A label always reports unchanged, so it never writes.
    if (!m_rs || !isModified())
        return;
    m_rs->Fields(m_field).setValue(text());
    // This runs only if setValue returns; when it throws, the flag stays set and the next focus
    // loss tries again.
    setModified(false);
}

bool BoundField::isModified() const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_control))
        return line->isModified();
    if (auto* box = qobject_cast<QPlainTextEdit*>(m_control))
        return box->document()->isModified();
    return false;
}

bool BoundField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control && event->type() == QEvent::FocusOut) {
        try {
            commit();
        } catch (const std::exception&) {
            // The text stays marked as changed; saving the row writes it again and reports.
        }
    }
    // The base result is returned, so the control still receives its focus-out.
    return QObject::eventFilter(watched, event);
}

void BoundField::setText(const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_control))
        line->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(m_control))
        box->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(m_control)) {
        label->setText(text);
        label->adjustSize();  // sized to its text
    }
}

QString BoundField::text() const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_control))
        return line->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(m_control))
        return box->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(m_control))
        return label->text();
    return QString();
}

void BoundField::setModified(bool modified)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_control))
        line->setModified(modified);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(m_control))
        box->document()->setModified(modified);
}
