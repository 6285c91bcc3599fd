/*
 * Runs test operations by number: installing the engine fault hook returns 0, and any other
 * operation returns -1.
 */
#include "common/TestControl.h"

#ifdef TINTO_TEST_CONTROL
#include "common/db/Engine.h"

int TestControl(int op, void* arg)
{
    switch (op) {
    case testctl::InstallEngineFaultHook:
        db::detail::setEngineFaultHook(reinterpret_cast<testctl::EngineFaultHook>(arg));
        return 0;
    default: return -1;
    }
}
#endif
