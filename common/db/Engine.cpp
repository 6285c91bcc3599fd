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

Error engineError(int rc, sqlite3* db)
{
    QString description = QString::fromUtf8(sqlite3_errstr(rc));
    // The connection's message is more precise (it names the table or constraint), but only
    // when it belongs to this failure: an injected fault never reached the engine.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff)) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        if (!message.isEmpty())
            description = message;
    }
    const int32_t number = (rc & 0xff) == SQLITE_FULL ? ErrNo::DiskFull
                         : (rc & 0xff) == SQLITE_NOTADB ? DbErr::NotADatabase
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
