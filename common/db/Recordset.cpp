/*
 * Runs a query through Statement into an in-memory snapshot and serves a cursor, field access and
 * single-row editing over it, writing each edit back with generated UPDATE, INSERT or DELETE
 * statements. Open and Requery call load, which reads the column metadata and all rows, and
 * decides whether the snapshot is writable: all columns must come from one table that has an
 * integer primary key. Field reads and writes go through value and setValue. Writes collect in
 * m_buffer, with the changed columns marked in m_changed, until Update writes them to the database
 * or CancelUpdate drops them. Moves, AddNew and Find first call finishPendingEdit, so a pending
 * edit is written before the cursor changes.
 */
#include "common/db/Recordset.h"

#include "common/db/Connection.h"
#include "common/db/Engine.h"
#include "common/db/Statement.h"

#include <cfloat>
#include <cmath>
#include <QRegularExpression>
#include <sqlite3.h>

namespace db {
namespace {

// Wraps an identifier in double quotes and doubles any quote inside it, so a"b becomes "a""b";
// table and column names are spliced into SQL only through this.
QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The column type from the declared type of the schema (INTEGER / INT32, FLOAT32,
// VARCHAR(n), BLOB).
void typeFromDeclaration(const QString& declared, Recordset::Column& column)
{
    // Only these declared types are recognised; any other declaration, or a column with none,
    // keeps type Other and size 0, so writes to it are not converted. For example "varchar(40)" or
    // "NVARCHAR ( 40 )" gives VarWChar with size 40.
    const QString d = declared.trimmed().toUpper();
    static const QRegularExpression varchar(QStringLiteral("^N?VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (d == QLatin1String("INTEGER") || d == QLatin1String("INT32")) {
        column.type = FieldType::Integer;
    } else if (d == QLatin1String("FLOAT32")) {
        column.type = FieldType::Single;
    } else if (const auto m = varchar.match(d); m.hasMatch()) {
        column.type = FieldType::VarWChar;
        column.size = m.captured(1).toInt();
    } else if (d == QLatin1String("BLOB")) {
        column.type = FieldType::LongVarBinary;
    }
}

Error typeMismatch(const QString& field)
{
    return Error(ErrNo::TypeMismatch, QStringLiteral("Hodnota neodpovídá typu pole %1.").arg(field));
}

Error overflow(const QString& field)
{
    return Error(ErrNo::Overflow, QStringLiteral("Hodnota je pro pole %1 příliš velká.").arg(field));
}

// Bool counts as a number, so true is written to an Integer column as 1.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Float:
    case QMetaType::Double: return true;
    default: return false;
    }
}

// A number from a value for a numeric column (numbers as they are, texts parsed).
double numberFor(const QVariant& v, const QString& field)
{
    // Numbers pass as they are; text is trimmed and parsed, so " 12.5 " gives 12.5 and "abc"
    // throws a type mismatch.
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    throw typeMismatch(field);
}

// The stored value converted to the column's type, as the recordset hands it out.
QVariant fromStored(const QVariant& stored, FieldType type)
{
    // Null stays null whatever the column type.
    if (!stored.isValid())
        return stored;
    switch (type) {
    case FieldType::Integer:
        // The engine returns integers as qlonglong; values within 32 bits become int, and larger
        // ones are returned unchanged as qlonglong.
        if (stored.typeId() == QMetaType::LongLong) {
            const qlonglong v = stored.toLongLong();
            if (v >= INT32_MIN && v <= INT32_MAX)
                return QVariant(int(v));
        }
        return stored;
    case FieldType::Single:
        // A REAL or INTEGER stored value becomes float, losing precision beyond single; a text
        // stored in a Single column is returned unchanged.
        if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double)
            return QVariant(float(stored.toDouble()));
        return stored;
    default: return stored;
    }
}

// A written value converted to the column's type; throws Error when it does not fit.
QVariant forColumn(const QVariant& value, const Recordset::Column& column)
{
    // Null is written as null; whether the column accepts it is left to the database.
    if (!value.isValid())
        return value;
    switch (column.type) {
    case FieldType::Integer: {
        // The default rounding mode gives ties to even, so 2.5 becomes 2 and 3.5 becomes 4.
        const double d = std::nearbyint(numberFor(value, column.name));  // to nearest, ties to even
        // Written as a negated range test so that NaN, which fails every comparison, is also
        // reported as overflow; 3e9 overflows as well.
        if (!(d >= double(INT32_MIN) && d <= double(INT32_MAX)))
            throw overflow(column.name);
        return QVariant(int(d));
    }
    case FieldType::Single: {
        const double d = numberFor(value, column.name);
        // Infinity, NaN and magnitudes above FLT_MAX (about 3.4e38) are refused rather than stored
        // as infinity.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
            throw overflow(column.name);
        return QVariant(float(d));
    }
    case FieldType::VarWChar:
        // Text is not checked against column.size here.
        if (value.typeId() == QMetaType::QString)
            return value;
        // A number is turned into its text, so 7 written to a text column is stored as "7".
        if (isNumber(value))
            return QVariant(value.toString());
        throw typeMismatch(column.name);
    case FieldType::LongVarBinary:
        // Binary columns take only byte arrays; text is refused rather than encoded.
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        throw typeMismatch(column.name);
    default: return value;
    }
}

// The value as the engine stores it (floats go as the double of the single they are).
QVariant toStored(const QVariant& value)
{
    // A float is widened as the exact double it holds, so 0.1f is stored as 0.100000001490116…,
    // and fromStored turns it back into the same float.
    if (value.typeId() == QMetaType::Float)
        return QVariant(double(value.toFloat()));
    return value;
}

struct Criterion {
    QString field;
    QString op;
    QVariant value;  // double or QString
};

Criterion parseCriterion(const QString& text)
{
    // Two-character operators are listed before =, < and > so that "<=" is not read as "<"
    // followed by "=". The lazy value capture together with \s*$ drops trailing spaces. Brackets
    // around the field name are optional.
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*(<>|<=|>=|=|<|>)\\s*(.*?)\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        throw Error(DbErr::BadCriteria, QStringLiteral("Podmínce hledání \"%1\" nelze rozumět.").arg(text));
    Criterion c{m.captured(1), m.captured(2), {}};
    const QString raw = m.captured(3);
    // A value in single quotes is text with '' unescaped, so [Name] = 'O''Brien' looks for
    // O'Brien. Any other value must parse as a number, so Price >= 10 gives the double 10.
    if (raw.size() >= 2 && raw.startsWith(QLatin1Char('\'')) && raw.endsWith(QLatin1Char('\''))) {
        c.value = raw.mid(1, raw.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    } else {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        if (!ok)
            throw Error(DbErr::BadCriteria, QStringLiteral("Podmínce hledání \"%1\" nelze rozumět.").arg(text));
        c.value = d;
    }
    return c;
}

bool meets(const QVariant& v, const Criterion& c)
{
    // A null value never meets a criterion, not even one with <>.
    if (!v.isValid())
        return false;
    int order = 0;
    // A numeric criterion compares numerically, and text values are parsed first; a value that is
    // not a number fails every operator, including <>.
    if (c.value.typeId() == QMetaType::Double) {
        bool ok = isNumber(v);
        double d = v.toDouble();
        if (!ok && v.typeId() == QMetaType::QString)
            d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return false;
        const double x = c.value.toDouble();
        order = d < x ? -1 : d > x ? 1 : 0;
    } else {
        // A text criterion compares the value's text form, so a number 10 against '9' compares
        // "10" with "9" and comes out smaller.
        order = QString::compare(v.toString(), c.value.toString(), Qt::CaseInsensitive);
    }
    if (c.op == QLatin1String("="))
        return order == 0;
    if (c.op == QLatin1String("<>"))
        return order != 0;
    if (c.op == QLatin1String("<"))
        return order < 0;
    if (c.op == QLatin1String(">"))
        return order > 0;
    if (c.op == QLatin1String("<="))
        return order <= 0;
    // Only >= is left, because parseCriterion admits just these six operators.
    return order >= 0;
}

}  // namespace

Recordset::Recordset(QObject* parent) : QObject(parent)
{
}

Recordset::~Recordset() = default;

void Recordset::requireOpen() const
{
    if (!m_open)
        throw Error(DbErr::ObjectClosed, QStringLiteral("Operace není povolena, je-li objekt uzavřen."));
}

void Recordset::requireUpdatable() const
{
    requireOpen();
    if (m_lock == LockType::ReadOnly)
        throw Error(DbErr::ReadOnly, QStringLiteral("Sada záznamů je jen pro čtení."));
    // Writing needs both the single source table and its key column, which Update and Delete use
    // in their WHERE clauses.
    if (m_table.isEmpty() || m_key < 0)
        throw Error(DbErr::ReadOnly,
                    QStringLiteral("Sadu záznamů nelze aktualizovat: její pole nepocházejí z jedné tabulky s klíčem."));
}

void Recordset::requireCurrentRow() const
{
    requireOpen();
    if (!hasCurrentRow())
        throw Error(DbErr::NoCurrentRecord, QStringLiteral("Není aktuální záznam (začátek nebo konec sady záznamů)."));
}

void Recordset::Open(const QString& query, Connection& connection, LockType lock, const QVariantList& params)
{
    // The old state is closed before the query runs, so a failing query leaves this recordset
    // closed.
    Close();
    const auto handle = connection.handle();
    // Called only for its check, which throws before anything is built when the connection is not
    // usable.
    openDb(handle);
    // The new state is built aside and taken only when the query succeeded.
    Recordset fresh;
    fresh.m_connection = handle;
    fresh.m_query = query;
    fresh.m_params = params;
    fresh.m_lock = lock;
    // If load throws, the fresh object is discarded and none of the members below are assigned.
    fresh.load();
    m_connection = handle;
    m_query = query;
    m_params = params;
    m_lock = lock;
    m_columns = std::move(fresh.m_columns);
    m_table = fresh.m_table;
    m_key = fresh.m_key;
    m_rows = std::move(fresh.m_rows);
    // An empty result gets position -1; since the rows are empty, Bof and Eof are both true.
    m_pos = m_rows.empty() ? -1 : 0;
    m_editMode = EditMode::None;
    m_open = true;
    emit RecordChanged();
}

void Recordset::load()
{
    // Reads m_connection, m_query and m_params, which Open sets on the fresh object and Requery
    // keeps from the last Open. Results are built in locals and moved into members only after
    // every row is read, so a failing step leaves the old snapshot in place.
    sqlite3* db = openDb(m_connection);
    Statement statement(db, m_query);
    statement.bind(m_params);
    sqlite3_stmt* stmt = statement.handle();

    std::vector<Column> columns;
    QString table;
    bool oneTable = true;
    int key = -1;
    const int count = statement.columnCount();
    for (int i = 0; i < count; ++i) {
        Column column;
        column.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* tableName = sqlite3_column_table_name(stmt, i);
        const char* originName = sqlite3_column_origin_name(stmt, i);
        if (const char* declared = sqlite3_column_decltype(stmt, i))
            typeFromDeclaration(QString::fromUtf8(declared), column);
        if (!tableName || !originName) {
            oneTable = false;  // an expression: the recordset cannot write it back
        } else {
            const QString t = QString::fromUtf8(tableName);
            if (table.isEmpty())
                table = t;
            else if (t.compare(table, Qt::CaseInsensitive) != 0)
                oneTable = false;
            column.origin = QString::fromUtf8(originName);
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            // Looks up NOT NULL, primary key and auto-increment for the source column, in the
            // database the column actually comes from.
            const int rc = engineCall([&] {
                return sqlite3_table_column_metadata(db, sqlite3_column_database_name(stmt, i), tableName, originName,
                                                     nullptr, nullptr, &notNull, &primaryKey, &autoIncrement);
            });
            // A column of a table-valued function has no metadata: it is read, never written.
            if (rc != SQLITE_OK)
                oneTable = false;
            column.nullable = notNull == 0;
            column.autoIncrement = autoIncrement != 0;
            // The first primary-key column with an Integer type becomes the key; a key of any
            // other type leaves m_key at -1, which makes the recordset read-only.
            if (primaryKey && column.type == FieldType::Integer && key < 0)
                key = i;
        }
        columns.push_back(column);
    }

    std::vector<QVector<QVariant>> rows;
    while (statement.step()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = fromStored(statement.value(i), columns[size_t(i)].type);
        rows.push_back(std::move(row));
    }
    m_columns = std::move(columns);
    // A mix of tables, an expression column or missing metadata clears both the table and the key,
    // which requireUpdatable then refuses.
    m_table = oneTable ? table : QString();
    m_key = oneTable ? key : -1;
    m_rows = std::move(rows);
}

void Recordset::Close()
{
    // Closing twice is harmless and emits no second signal.
    if (!m_open)
        return;
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
    m_connection.reset();
    emit RecordChanged();
}

int Recordset::RecordCount() const
{
    requireOpen();
    return int(m_rows.size());
}

bool Recordset::Eof() const
{
    requireOpen();
    // While a new row is being added the cursor counts as being on a row, so hasCurrentRow is true
    // even in an empty recordset.
    return m_editMode != EditMode::Add && (m_rows.empty() || m_pos >= int(m_rows.size()));
}

bool Recordset::Bof() const
{
    requireOpen();
    return m_editMode != EditMode::Add && (m_rows.empty() || m_pos < 0);
}

void Recordset::finishPendingEdit()
{
    // Writes the pending edit; if that write throws, the move that called it does not happen.
    if (m_editMode != EditMode::None)
        Update();
}

void Recordset::MoveFirst()
{
    requireOpen();
    // An empty recordset with a new row pending is allowed: Update appends the row, and position 0
    // is then that row.
    if (m_rows.empty() && m_editMode != EditMode::Add)
        throw Error(DbErr::NoCurrentRecord, QStringLiteral("Sada záznamů neobsahuje žádný záznam."));
    finishPendingEdit();
    m_pos = 0;
    emit RecordChanged();
}

void Recordset::MoveNext()
{
    requireOpen();
    // The Eof test comes before the pending edit is written, so moving on from a new row appends
    // it, puts the cursor on it, and then steps to Eof.
    if (Eof())
        throw Error(DbErr::NoCurrentRecord, QStringLiteral("Není aktuální záznam (začátek nebo konec sady záznamů)."));
    finishPendingEdit();
    ++m_pos;
    emit RecordChanged();
}

void Recordset::Find(const QString& criterion, int skipRows)
{
    requireOpen();
    // The criterion and the field are checked before the pending edit is written, so a bad
    // criterion leaves the edit pending.
    const Criterion c = parseCriterion(criterion);
    const int field = indexOf(c.field);
    if (field < 0)
        throw Error(DbErr::ItemNotFound, QStringLiteral("Pole \"%1\" v sadě záznamů není.").arg(c.field));
    finishPendingEdit();
    const int size = int(m_rows.size());
    // The search includes the current row and starts at row 0 from Bof; negative skips count as 0.
    // For example, with the cursor on row 2 and skipRows 1 the search starts at row 3.
    int i = std::max(m_pos, 0) + std::max(skipRows, 0);
    while (i < size && !meets(m_rows[size_t(i)][field], c))
        ++i;
    // When no row matches, i has reached the row count, which puts the cursor at Eof.
    m_pos = std::min(i, size);
    emit RecordChanged();
}

int Recordset::FieldCount() const
{
    requireOpen();
    return int(m_columns.size());
}

int Recordset::indexOf(const QString& name) const
{
    // Name lookup is case-insensitive, and the first matching column wins when names repeat.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field Recordset::Fields(int index)
{
    requireOpen();
    if (index < 0 || index >= int(m_columns.size()))
        throw Error(DbErr::ItemNotFound, QStringLiteral("Pole č. %1 v sadě záznamů není.").arg(index));
    // The handle keeps only this pointer and the index, so it must not outlive the recordset.
    return Field(this, index);
}

Field Recordset::Fields(const QString& name)
{
    requireOpen();
    const int index = indexOf(name);
    if (index < 0)
        throw Error(DbErr::ItemNotFound, QStringLiteral("Pole \"%1\" v sadě záznamů není.").arg(name));
    return Field(this, index);
}

const Recordset::Column& Recordset::column(int index) const
{
    requireOpen();
    if (index < 0 || index >= int(m_columns.size()))
        throw Error(DbErr::ItemNotFound, QStringLiteral("Pole č. %1 v sadě záznamů není.").arg(index));
    return m_columns[size_t(index)];
}

QVariant Recordset::value(int index) const
{
    // Called only to validate the index, which throws for an unknown field.
    const Column& c = column(index);
    Q_UNUSED(c);
    // During an edit or an add the buffered values are returned, even when the cursor would
    // otherwise be off a row.
    if (m_editMode != EditMode::None)
        return m_buffer[index];
    requireCurrentRow();
    return m_rows[size_t(m_pos)][index];
}

void Recordset::setValue(int index, const QVariant& value)
{
    // Checks run in this order so that a read-only recordset, an unknown field or a missing row is
    // reported before any conversion.
    requireUpdatable();
    const Column& c = column(index);
    if (m_editMode == EditMode::None)
        requireCurrentRow();
    // The key and auto-increment columns are never written, even for a new row, so the engine
    // always assigns a new row's key.
    if (c.autoIncrement || index == m_key)
        throw Error(DbErr::ReadOnly, QStringLiteral("Pole %1 nelze změnit.").arg(c.name));
    // The conversion happens before any state changes, so a value that does not fit throws and
    // leaves the buffer, the edit mode and the notification flag unchanged.
    const QVariant converted = forColumn(value, c);
    // m_notified is cleared only by AddNew and discardEdit, so the signal fires once for each
    // edited or added row.
    if (!m_notified) {
        m_notified = true;
        emit WillChangeField(index);
    }
    if (m_editMode == EditMode::None) {
        // The first write copies the current row into the buffer, so unchanged columns keep their
        // values and the key stays available for the WHERE clause.
        m_buffer = m_rows[size_t(m_pos)];
        m_changed = QVector<bool>(int(m_columns.size()), false);
        m_editMode = EditMode::InProgress;
    }
    m_buffer[index] = converted;
    m_changed[index] = true;
}

void Recordset::AddNew()
{
    requireUpdatable();
    finishPendingEdit();
    m_posBeforeAdd = m_pos;
    // The new row's buffer starts with every column null, and m_changed marks none, so columns
    // that are never written are left out of the INSERT.
    m_buffer = QVector<QVariant>(int(m_columns.size()));
    m_changed = QVector<bool>(int(m_columns.size()), false);
    m_editMode = EditMode::Add;
    m_notified = false;
    emit RecordChanged();
}

void Recordset::Update()
{
    requireUpdatable();
    if (m_editMode == EditMode::None)
        return;
    sqlite3* db = openDb(m_connection);
    QStringList names;
    QVariantList values;
    // Only columns marked as changed are written; their buffered values are converted by toStored.
    for (int i = 0; i < m_changed.size(); ++i) {
        if (m_changed[i]) {
            names << quoted(m_columns[size_t(i)].origin);
            values << toStored(m_buffer[i]);
        }
    }
    if (m_editMode == EditMode::InProgress) {
        // An edit that changed nothing runs no SQL, but the buffer is still copied back to the
        // snapshot.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            // The key value is bound last, for the WHERE placeholder; it comes from the buffer,
            // which setValue never lets change.
            values << m_buffer[m_key];
            Statement statement(
                db,
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quoted(m_table), sets.join(QStringLiteral(", ")), quoted(m_columns[size_t(m_key)].origin)));
            statement.bind(values);
            // Zero changed rows means the row's key no longer exists; the exception leaves the
            // edit pending, so the caller can cancel it.
            if (statement.execute() == 0)
                throw Error(ErrNo::DatabaseError,
                            QStringLiteral("Záznam pro aktualizaci nebyl nalezen; mezitím byl odstraněn."));
        }
        m_rows[size_t(m_pos)] = m_buffer;
    } else {
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(m_table), names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        Statement statement(db, sql);
        statement.bind(values);
        statement.execute();
        // The snapshot takes the row as written; the key is the one the engine gave it.
        m_buffer[m_key] = fromStored(QVariant(qlonglong(sqlite3_last_insert_rowid(db))), FieldType::Integer);
        m_rows.push_back(m_buffer);
        // The new row is always appended at the end of the snapshot, whatever the query's
        // ordering.
        m_pos = int(m_rows.size()) - 1;
    }
    discardEdit();
    emit RecordChanged();
}

void Recordset::discardEdit()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_changed.clear();
    m_notified = false;
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (m_editMode == EditMode::None)
        return;
    if (m_editMode == EditMode::Add)
        m_pos = m_posBeforeAdd;
    discardEdit();
    emit RecordChanged();
}

void Recordset::Requery()
{
    requireOpen();
    // The position matters only if load throws; when load succeeds, the cursor goes to the first
    // row below.
    if (m_editMode == EditMode::Add)
        m_pos = m_posBeforeAdd;
    discardEdit();
    load();
    m_pos = m_rows.empty() ? -1 : 0;
    emit RecordChanged();
}

void Recordset::Delete()
{
    requireUpdatable();
    // A row being added exists only in the buffer, so it is discarded without SQL.
    if (m_editMode == EditMode::Add) {
        CancelUpdate();
        return;
    }
    requireCurrentRow();
    sqlite3* db = openDb(m_connection);
    Statement statement(
        db,
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_table), quoted(m_columns[size_t(m_key)].origin)));
    // Deletes by the key as held in the snapshot row, not by a buffered value.
    statement.bind({m_rows[size_t(m_pos)][m_key]});
    statement.execute();
    // Any pending edit of the deleted row is dropped unwritten.
    discardEdit();
    // After the erase, m_pos indexes the following row, or equals the row count (Eof) when the
    // last row was deleted.
    m_rows.erase(m_rows.begin() + m_pos);
    emit RecordChanged();
}

void Recordset::UpdateBatch()
{
    requireOpen();
    if (m_editMode != EditMode::None)
        Update();
}

void Recordset::CancelBatch()
{
    requireOpen();
    CancelUpdate();
}

}  // namespace db
