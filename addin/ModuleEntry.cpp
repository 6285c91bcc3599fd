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

#ifdef TINTO_TEST_CONTROL
#include "common/TestControl.h"

// The module's own copy of the test control, for tests that load the module.
extern "C" __attribute__((visibility("default"))) int TintoTestControl(int op, void* arg)
{
    static_assert(std::is_same_v<decltype(&TintoTestControl), TestControlFn>);
    return TestControl(op, arg);
}
#endif
