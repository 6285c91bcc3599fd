#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
namespace db {
class Recordset;
}

// Binds a text box (QLineEdit, QPlainTextEdit) or a label (QLabel) to one column of a
// recordset: the control shows the value of the current row (empty text for null or when
// there is no current row) and follows every move of the recordset. A text box writes its
// text into the row when it loses the focus, and only when the user changed it; the
// recordset raises its will-change-field notification before the first write into a row.
// The binding lives as long as its control.
class BoundField : public QObject {
    Q_OBJECT
public:
    BoundField(QWidget* control, QString field);

    // Binds to rs (nullptr unbinds) and shows its current row.
    void bind(db::Recordset* rs);
    db::Recordset* recordset() const { return m_rs; }
    // Shows the current row's value; the control's text counts as unchanged afterwards.
    void refresh();
    // Writes the control's text into the current row when the user changed it. Throws Error
    // when the recordset refuses; the text then stays marked as changed.
    void commit();
    // True when the user changed the text since it was last shown or written.
    bool isModified() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setText(const QString& text);
    QString text() const;
    void setModified(bool modified);

    QWidget* m_control;
    QString m_field;
    QPointer<db::Recordset> m_rs;
    QMetaObject::Connection m_connection;
};
