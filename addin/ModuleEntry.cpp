// The add-in module's one C entry point: creates the connection object the host notifies.
#include "addin/ConnectW2000.h"
#include "common/word/AddIn.h"

#include <type_traits>

// Nothing may be thrown across the C boundary: a connection object that cannot be made gives
// nullptr, which the host reports.
extern "C" __attribute__((visibility("default"))) word::AddInConnection* TintoCreateConnection()
{
    static_assert(std::is_same_v<decltype(&TintoCreateConnection), CreateConnectionFn>);
    try {
        return new ConnectW2000;
    } catch (...) {
        return nullptr;
    }
}
