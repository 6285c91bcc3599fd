/*
 * Wraps one prepared SQLite statement: the constructor prepares it, bind attaches parameter
 * values, step or execute runs it, and value reads the current row's columns. The statement is
 * finalised in the destructor. Errors reported by the engine go through check and engineError,
 * which turn them into thrown Error objects; step resets the statement before throwing.
 */
#include "common/db/Statement.h"

#include "common/db/Engine.h"

#include <sqlite3.h>

namespace db {

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // The explicit byte length lets the engine parse the UTF-8 text without relying on a
    // terminating zero.
    check(engineCall([&] { return sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail); }), db);
    // Preparing succeeds with a null statement when the text holds no statement, for example only
    // whitespace.
    if (!m_stmt)
        throw Error(ErrNo::DatabaseError, QStringLiteral("Příkaz je prázdný."));
    // Any non-whitespace text after the first statement is refused; the prepared statement is
    // finalised first, because the destructor does not run when the constructor throws.
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw Error(ErrNo::DatabaseError, QStringLiteral("Příkaz smí obsahovat jen jeden dotaz."));
    }
}

Statement::~Statement()
{
    // Finalising a null handle is a no-op in SQLite, so a statement whose preparation threw is
    // also released here.
    sqlite3_finalize(m_stmt);
}

void Statement::bind(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        // SQLite numbers parameters from 1, so the first list element binds ?1.
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (!v.isValid()) {
            rc = engineCall([&] { return sqlite3_bind_null(m_stmt, n); });
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long: rc = engineCall([&] { return sqlite3_bind_int64(m_stmt, n, v.toLongLong()); }); break;
            case QMetaType::Float:
            case QMetaType::Double:
                rc = engineCall([&] { return sqlite3_bind_double(m_stmt, n, v.toDouble()); });
                break;
            case QMetaType::QString: {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = engineCall([&] {
                    // SQLITE_TRANSIENT makes the engine copy the bytes, so the local UTF-8 buffer
                    // may be freed when this case ends.
                    return sqlite3_bind_text64(m_stmt, n, utf8.constData(), sqlite3_uint64(utf8.size()),
                                               SQLITE_TRANSIENT, SQLITE_UTF8);
                });
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                if (bytes.isEmpty()) {
                    // An empty array binds a zero-length blob rather than a null pointer, which
                    // SQLite would store as NULL.
                    rc = engineCall([&] { return sqlite3_bind_zeroblob(m_stmt, n, 0); });
                } else {
                    rc = engineCall([&] {
                        return sqlite3_bind_blob64(m_stmt, n, bytes.constData(), sqlite3_uint64(bytes.size()),
                                                   SQLITE_TRANSIENT);
                    });
                }
                break;
            }
            default:
                throw Error(
                    ErrNo::TypeMismatch,
                    QStringLiteral("Hodnotu typu %1 nelze uložit do databáze.").arg(QString::fromLatin1(v.typeName())));
            }
        }
        // Each bind result is checked at once, so the first failure throws and later values stay
        // unbound.
        check(rc, m_db);
    }
}

bool Statement::step()
{
    const int rc = engineCall([&] { return sqlite3_step(m_stmt); });
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's own error is reported through the connection once it is reset.
    sqlite3_reset(m_stmt);
    throw engineError(rc, m_db);
}

int Statement::execute()
{
    while (step()) { }
    // Returns the rows changed by the most recent INSERT, UPDATE or DELETE on the connection;
    // Update relies on a count of 0 to detect a row that is gone.
    return sqlite3_changes(m_db);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        // The text is read with its byte count, so embedded zero characters are kept.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        // An empty blob is an empty (not null) byte array.
        return QVariant(size > 0 ? QByteArray(static_cast<const char*>(data), size) : QByteArray(""));
    }
    // SQLITE_NULL becomes an invalid QVariant, which the data layer treats as null.
    default: return QVariant();
    }
}

}  // namespace db
