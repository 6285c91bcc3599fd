#include "common/db/Engine.h"

#include <sqlite3.h>

namespace db {

#ifdef TINTO_TEST_CONTROL
namespace {
int (*g_faultHook)() = nullptr;
}  // namespace

int detail::nextInjectedFault()
{
    return g_faultHook ? g_faultHook() : 0;
}

void detail::setEngineFaultHook(int (*hook)())
{
    g_faultHook = hook;
}
#endif

namespace {

// What the user is told about a file the engine cannot use; empty for faults of a statement.
QString fileProblem(int primary)
{
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Databázi právě používá jiný program a je zamčená. Zkuste to znovu, až ji uvolní.");
    case SQLITE_CORRUPT: return QStringLiteral("Soubor databáze je poškozený.");
    case SQLITE_NOTADB: return QStringLiteral("Soubor není databází nebo je poškozený.");
    case SQLITE_FULL: return QStringLiteral("Na disku není dost místa.");
    case SQLITE_READONLY: return QStringLiteral("Do databáze nelze zapisovat: soubor je jen pro čtení.");
    case SQLITE_IOERR: return QStringLiteral("Při čtení nebo zápisu souboru databáze nastala chyba disku.");
    case SQLITE_CANTOPEN: return QStringLiteral("Soubor databáze nelze otevřít.");
    case SQLITE_PERM: return QStringLiteral("K souboru databáze nemáte přístup.");
    case SQLITE_NOMEM: return QStringLiteral("Nedostatek paměti.");
    default: return {};
    }
}

}  // namespace

Error engineError(int rc, sqlite3* db)
{
    const int primary = rc & 0xff;
    QString description = fileProblem(primary);
    if (description.isEmpty()) {
        description = QString::fromUtf8(sqlite3_errstr(rc));
        // The connection's message is more precise (it names the table or constraint), but
        // only when it belongs to this failure: an injected fault never reached the engine.
        if (db && (sqlite3_extended_errcode(db) & 0xff) == primary) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            if (!message.isEmpty())
                description = message;
        }
    }
    const int32_t number = primary == SQLITE_FULL               ? ErrNo::DiskFull
        : primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? DbErr::NotADatabase
        : primary == SQLITE_BUSY || primary == SQLITE_LOCKED    ? DbErr::Locked
                                                                : ErrNo::DatabaseError;
    return Error(number, description);
}

void check(int rc, sqlite3* db)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw engineError(rc, db);
}

}  // namespace db
