#pragma once
// The one entry point through which tests steer the add-in's code from outside, compiled into
// test builds only (TINTO_TEST_CONTROL, on while the tests are built). A test linked with the
// add-in's code calls TestControl; a test that loads the add-in module reaches the module's own
// copy through the module's exported C function TintoTestControl (the module exports nothing
// else of its code).
//
// Each operation takes one pointer argument and returns 0 when done, -1 for an unknown
// operation.
namespace testctl {

enum Op : int {
    // arg: an EngineFaultHook, or nullptr to take the installed one away. The hook is asked
    // before every call into the database engine: a non-zero result code is returned instead
    // of calling the engine.
    InstallEngineFaultHook = 1,
};

using EngineFaultHook = int (*)();

}  // namespace testctl

#ifdef TINTO_TEST_CONTROL
int TestControl(int op, void* arg);
#endif

// The module's export, as a test finds it with dlsym.
using TestControlFn = int (*)(int op, void* arg);
