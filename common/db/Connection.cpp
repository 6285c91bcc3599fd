#include "common/db/Connection.h"

#include "common/db/Engine.h"
#include "common/db/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {
namespace {

constexpr int kBusyTimeoutMs = 2000;

// Tells from the first bytes of a file whether it can be a SQLite database; throws Error with
// a description the user can act on when it cannot.
void checkFileKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Soubor \"%1\" nelze číst: %2").arg(path, file.errorString()));
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        throw Error(DbErr::NotADatabase, QStringLiteral("Soubor \"%1\" je prázdný, není to databáze.").arg(path));
    if (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB")
        || head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"))
        throw Error(
            DbErr::NotADatabase,
            QStringLiteral("Soubor \"%1\" je databáze Access (Jet); palety se ukládají do databází SQLite.").arg(path));
    if (!head.startsWith(QByteArrayLiteral("SQLite format 3\0")) || head.size() < 100)
        throw Error(
            DbErr::NotADatabase,
            QStringLiteral("Soubor \"%1\" není databází SQLite (neznámý nebo poškozený formát souboru).").arg(path));
}

}  // namespace

Connection::Connection() : m_handle(std::make_shared<ConnectionHandle>())
{
}

Connection::~Connection()
{
    Close();
}

int Connection::State() const
{
    return m_handle->db ? 1 : 0;
}

void Connection::Close()
{
    if (!m_handle->db)
        return;
    // Statements never outlive a call of the data layer, so the handle closes at once.
    sqlite3_close_v2(m_handle->db);
    m_handle->db = nullptr;
    // Recordsets keep the old handle object and see it closed; a new open gets a new one.
    m_handle = std::make_shared<ConnectionHandle>();
    m_path.clear();
}

void Connection::openFile(const QString& absolute, int flags, FileCheck fileCheck)
{
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(absolute);
    const int rc = engineCall([&] { return sqlite3_open_v2(name.constData(), &db, flags, nullptr); });
    if (rc != SQLITE_OK) {
        const Error error = engineError(rc, db);
        sqlite3_close_v2(db);
        throw error;
    }
    m_handle->db = db;
    try {
        sqlite3_extended_result_codes(db, 1);
        check(engineCall([&] { return sqlite3_busy_timeout(db, kBusyTimeoutMs); }), db);
        check(engineCall([&] {
                  int enabled = 0;
                  const int r = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &enabled);
                  return r == SQLITE_OK && enabled != 1 ? SQLITE_ERROR : r;
              }),
              db);
        // Reading the schema is the first access to the file's pages: a damaged file fails here.
        Statement schema(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        schema.step();
        // A file damaged where the schema does not lie still opens: the quick check reads
        // every page once (a palette database is small) and finds it before anything is read.
        if (fileCheck == FileCheck::Quick) {
            Statement quickCheck(db, QStringLiteral("PRAGMA quick_check(1)"));
            if (!quickCheck.step() || quickCheck.value(0).toString() != QLatin1String("ok"))
                throw Error(DbErr::NotADatabase,
                            QStringLiteral("Soubor \"%1\" je poškozený, databázi nelze použít.").arg(absolute));
        }
    } catch (...) {
        sqlite3_close_v2(db);
        m_handle->db = nullptr;
        throw;
    }
    m_path = absolute;
}

void Connection::Open(const QString& path)
{
    Close();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor \"%1\" nebyl nalezen.").arg(path));
    // An absolute path never starts with "file:", so it is never read as a URI.
    const QString absolute = info.absoluteFilePath();
    checkFileKind(absolute);
    openFile(absolute, SQLITE_OPEN_READWRITE, FileCheck::Quick);
}

void Connection::Create(const QString& path)
{
    Close();
    const QFileInfo info(path);
    if (path.isEmpty())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Cesta k souboru databáze je prázdná."));
    const QString absolute = info.absoluteFilePath();
    // Creating the empty file exclusively refuses an existing one, even one made a moment ago
    // by another process; the engine then takes the empty file as a new database.
    QFile file(absolute);
    if (info.exists() || info.isSymLink())
        throw Error(DbErr::FileExists, QStringLiteral("Soubor \"%1\" již existuje.").arg(absolute));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(absolute))
            throw Error(DbErr::FileExists, QStringLiteral("Soubor \"%1\" již existuje.").arg(absolute));
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Soubor \"%1\" nelze vytvořit: %2").arg(absolute, file.errorString()));
    }
    file.close();
    try {
        openFile(absolute, SQLITE_OPEN_READWRITE, FileCheck::None);
    } catch (...) {
        QFile::remove(absolute);
        throw;
    }
}

int Connection::Execute(const QString& sql, const QVariantList& params)
{
    sqlite3* db = openDb(m_handle);
    Statement statement(db, sql);
    statement.bind(params);
    return statement.execute();
}

void Connection::BeginTrans()
{
    if (InTransaction())
        throw Error(ErrNo::DatabaseError, QStringLiteral("Transakce již byla zahájena."));
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::CommitTrans()
{
    Execute(QStringLiteral("COMMIT"));
}

void Connection::RollbackTrans()
{
    if (InTransaction())
        Execute(QStringLiteral("ROLLBACK"));
}

bool Connection::InTransaction() const
{
    return m_handle->db && sqlite3_get_autocommit(m_handle->db) == 0;
}

sqlite3* openDb(const std::shared_ptr<ConnectionHandle>& handle)
{
    if (!handle || !handle->db)
        throw Error(DbErr::ObjectClosed, QStringLiteral("Operace není povolena, je-li objekt uzavřen."));
    return handle->db;
}

}  // namespace db
