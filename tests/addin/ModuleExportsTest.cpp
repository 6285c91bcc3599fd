// The module shows the program that loads it its entry points only: the add-in's globals (fault
// hooks, dialog instances) exist once, inside the module, and the test control reaches them.
#include "common/TestControl.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

int noFault()
{
    return 0;
}

TEST(ModuleExports, OnlyTheEntryPointsAndTheTestControl)
{
    void* module = dlopen(TINTO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "TintoCreateConnection"), nullptr);
    auto control = reinterpret_cast<TestControlFn>(dlsym(module, "TintoTestControl"));
    ASSERT_NE(control, nullptr);
    // Internals of the add-in's code, by their linker names: not visible from outside.
    for (const char* internal :
         {"_ZN2db6detail17nextInjectedFaultEv", "_ZN11frmLoadFill8InstanceEv", "_Z11TestControliPv"})
        EXPECT_EQ(dlsym(module, internal), nullptr) << internal;

    EXPECT_EQ(control(testctl::InstallEngineFaultHook, reinterpret_cast<void*>(&noFault)), 0);
    EXPECT_EQ(control(0, nullptr), -1);
    EXPECT_EQ(control(testctl::InstallEngineFaultHook, nullptr), 0);
    dlclose(module);
}

}  // namespace
