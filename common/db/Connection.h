#pragma once
#include <memory>
#include <QString>
#include <QVariantList>

struct sqlite3;

namespace db {

// The engine handle a connection shares with its recordsets: closing the connection clears
// it, so a recordset of a closed connection answers with an error, never a dangling handle.
struct ConnectionHandle {
    sqlite3* db = nullptr;
};

// A connection to one palette database file (SQLite). Foreign keys are enforced on every
// connection. No member creates a file except Create.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the existing database file at path; never creates a file and never writes to it.
    // Throws Error and stays closed when there is no file, when the file is not a SQLite
    // database (an empty file, a text file, an Access file: each named in the description)
    // or is damaged (every page is checked), when another program holds it locked
    // (DbErr::Locked: worth trying again), or when the engine fails. An open connection is closed first.
    void Open(const QString& path);
    // Creates a new, empty database file at path and opens it. Throws Error (number 58) when
    // anything exists at path, leaving it untouched; on a later failure the new file is removed.
    void Create(const QString& path);
    // Closes the connection (nothing happens when it is closed); its recordsets stop working.
    void Close();

    // 1 when open, 0 when closed.
    int State() const;
    bool isOpen() const { return State() != 0; }
    // The absolute path of the open file (empty when closed).
    const QString& path() const { return m_path; }

    // Runs one statement; params are bound to its ?-placeholders in order. Returns the number
    // of rows changed. Throws Error when closed or when the engine refuses.
    int Execute(const QString& sql, const QVariantList& params = {});

    // A transaction: the writes between BeginTrans and CommitTrans reach the file together or
    // not at all (a crash before the commit leaves none of them). RollbackTrans drops them;
    // it does nothing when no transaction is open. Each throws Error when closed or when the
    // engine refuses (BeginTrans inside an open transaction included).
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    // For the data layer: the handle shared with recordsets (never null; its db is null when closed).
    std::shared_ptr<ConnectionHandle> handle() const { return m_handle; }

private:
    // Whether opening reads every page once to find damage (a file just created has none).
    enum class FileCheck { Quick, None };
    void openFile(const QString& absolute, int flags, FileCheck fileCheck);

    std::shared_ptr<ConnectionHandle> m_handle;
    QString m_path;
};

// Throws Error (closed object) when the handle has no open database; else its db.
sqlite3* openDb(const std::shared_ptr<ConnectionHandle>& handle);

}  // namespace db
