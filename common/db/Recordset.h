#pragma once
#include "common/db/Field.h"

#include <memory>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <vector>

namespace db {

class Connection;
struct ConnectionHandle;

// Locking of a recordset: read-only, or optimistic (rows are written by Update).
enum class LockType : int { ReadOnly = 1, Optimistic = 3 };
// State of the current row's edit buffer.
enum class EditMode : int { None = 0, InProgress = 1, Add = 2 };

// A static recordset: the rows of one query read at Open (and at Requery) into a snapshot
// with an exact RecordCount, a cursor over them, and an edit buffer for the current row.
//
// Positions: before the first row (Bof), on a row, after the last row (Eof); an empty
// recordset is Bof and Eof at once. Open and Requery put the cursor on the first row.
//
// Editing (optimistic recordsets whose columns all come from one table with an integer
// primary key): writing a field starts an edit of the current row (EditMode InProgress);
// AddNew starts a new row (EditMode Add). Just before the first write into a row the
// recordset emits WillChangeField. Update writes the row to the database (a new row's
// auto-increment key is readable after it); CancelUpdate discards the buffer. Moving the
// cursor, AddNew and Find update a pending edit first, as the data-access library does.
//
// Every member that can fail throws Error and leaves the recordset as it was.
class Recordset : public QObject, public FieldRow {
    Q_OBJECT
public:
    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // Runs query on connection and takes its rows; params are bound to its ?-placeholders.
    // A recordset that is open is closed first. Throws Error when the connection is closed or
    // the query fails (for example a database without the queried table).
    void Open(const QString& query, Connection& connection, LockType lock = LockType::ReadOnly,
              const QVariantList& params = {});
    // Closes the recordset, dropping a pending edit (nothing happens when closed).
    void Close();
    // 1 when open, 0 when closed.
    int State() const { return m_open ? 1 : 0; }
    // The connection the recordset was opened on (nullptr before the first Open).
    std::shared_ptr<ConnectionHandle> connectionHandle() const { return m_connection; }
    bool isOpen() const { return m_open; }

    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    // The cursor is on a row (neither Bof nor Eof, or a new row being added).
    bool hasCurrentRow() const { return !Eof() && !Bof(); }

    // Throws Error when there are no rows.
    void MoveFirst();
    // Throws Error when already after the last row.
    void MoveNext();
    // Finds, forward from the current row (after skipping skipRows rows), the first row that
    // meets criterion: "Column op value" with op one of = <> < > <= >= and value a number or a
    // 'quoted text' ('' inside for a quote); texts compare without regard to case. Found: the
    // cursor is on it; not found: Eof. Throws Error for a criterion it cannot read.
    void Find(const QString& criterion, int skipRows = 0);

    int FieldCount() const;
    // A field by position (from 0) or by name (case-insensitive). Throws Error 3265 when there
    // is no such field.
    Field Fields(int index);
    Field Fields(const QString& name);
    Field operator[](const QString& name) { return Fields(name); }

    void AddNew();
    void Update();
    void CancelUpdate();
    EditMode editMode() const { return m_editMode; }
    // Runs the query again (a pending edit is discarded); the cursor goes to the first row.
    void Requery();
    // Deletes the current row from the database and from the snapshot; the cursor then stands
    // on the row that followed it (or Eof). A row being added is only discarded.
    void Delete();
    // The recordset writes each row at Update; these complete or discard the pending edit.
    void UpdateBatch();
    void CancelBatch();

    // The current row, for Field.
    QVariant value(int index) const override;
    void setValue(int index, const QVariant& value) override;
    using Column = FieldColumn;
    const Column& column(int index) const override;

signals:
    // Emitted once before the first change of the current row's values (field is the index
    // of the field about to change).
    void WillChangeField(int field);
    // Emitted when the current row or its shown values changed: a move, AddNew, Update,
    // CancelUpdate, Requery, Delete, Open, Close. Bound controls refresh on it.
    void RecordChanged();

private:
    void requireOpen() const;
    void requireUpdatable() const;
    void requireCurrentRow() const;
    void load();
    void finishPendingEdit();
    void discardEdit();
    int indexOf(const QString& name) const;

    std::shared_ptr<ConnectionHandle> m_connection;
    QString m_query;
    QVariantList m_params;
    LockType m_lock = LockType::ReadOnly;
    bool m_open = false;

    std::vector<Column> m_columns;
    QString m_table;  // the one table all columns come from (empty when several or none)
    int m_key = -1;  // index of the table's integer primary key among the columns
    std::vector<QVector<QVariant>> m_rows;
    int m_pos = 0;  // -1 Bof, m_rows.size() Eof

    EditMode m_editMode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    bool m_notified = false;
    int m_posBeforeAdd = 0;
};

}  // namespace db
