#pragma once
#include "common/Error.h"

#include <cstdint>

struct sqlite3;

// Every call into the database engine that can fail passes through engineCall, one choke
// point: in test builds a fault hook installed through the test control (common/TestControl.h)
// can answer a call with a chosen result code (busy, disk full, I/O error...) without the
// engine being asked at all.
namespace db {

// Error numbers of the data layer (in the style of the data-access library's own codes).
namespace DbErr {
constexpr int32_t ItemNotFound = 3265;  // no field of that name or position
constexpr int32_t ObjectClosed = 3704;  // the recordset or connection is closed
constexpr int32_t NoCurrentRecord = 3021;  // BOF or EOF, or the row was deleted
constexpr int32_t ReadOnly = 3251;  // the recordset does not allow the operation
constexpr int32_t FileExists = 58;  // creating a database over an existing file
constexpr int32_t NotADatabase = 3343;  // unrecognised or damaged database format
constexpr int32_t BadCriteria = 3001;  // a Find criterion that cannot be read
constexpr int32_t Locked = 3218;  // another program holds the file locked: try again later
}  // namespace DbErr

#ifdef TINTO_TEST_CONTROL
namespace detail {
// The code to return instead of calling the engine, or 0 to call it (asks the fault hook).
int nextInjectedFault();
void setEngineFaultHook(int (*hook)());
}  // namespace detail
#endif

// Runs one engine call (a callable returning the engine's result code) through the choke point.
template <class Call> int engineCall(Call&& call)
{
#ifdef TINTO_TEST_CONTROL
    if (const int injected = detail::nextInjectedFault())
        return injected;
#endif
    return call();
}

// Throws Error for an engine result code that is neither OK, ROW nor DONE; the description
// is Czech for what a user can meet with a file (locked, damaged, not a database, full disk,
// read-only, I/O errors), else the engine's message for the connection (when it has one for
// this code) or the code's own text. A locked file is DbErr::Locked, SQLITE_FULL a full disk.
void check(int rc, sqlite3* db);
// The Error for a failed result code (see check).
Error engineError(int rc, sqlite3* db);

}  // namespace db
