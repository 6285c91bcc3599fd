#include "common/db/Engine.h"

#include <sqlite3.h>

namespace db {
namespace {
int64_t g_calls = 0;
int64_t g_failAt = 0;  // 0: none armed
int g_failCode = 0;
}  // namespace

int detail::nextInjectedFault()
{
    ++g_calls;
    if (g_failAt != 0 && g_calls == g_failAt) {
        g_failAt = 0;
        return g_failCode;
    }
    return 0;
}

void EngineFaults::failCall(int64_t nth, int code)
{
    g_calls = 0;
    g_failAt = nth;
    g_failCode = code;
}

void EngineFaults::clear()
{
    g_failAt = 0;
    g_failCode = 0;
    g_calls = 0;
}

void EngineFaults::startCounting()
{
    g_calls = 0;
}

int64_t EngineFaults::calls()
{
    return g_calls;
}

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
