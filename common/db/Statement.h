#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// One prepared statement of the data layer (owned, finalised on destruction). Every value
// reaches the engine as a bound parameter. Every call that can fail throws Error.
class Statement {
public:
    // Prepares exactly one statement; text after it (a second statement) is refused.
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2... in order: an invalid QVariant binds NULL, integers and
    // Booleans bind integers, floats bind reals, texts bind UTF-8 texts (an empty text stays
    // an empty text), byte arrays bind blobs (an empty array an empty blob). Throws Error for
    // any other type.
    void bind(const QVariantList& values);
    // Advances to the next row: true with a row, false when done. Throws Error on failure.
    bool step();
    // Runs to the end; the number of rows the statement changed.
    int execute();

    int columnCount() const;
    // The column's value in its stored type: null, qlonglong, double, QString or QByteArray.
    QVariant value(int column) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace db
