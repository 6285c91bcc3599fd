#pragma once
// Database faults for tests linked with the add-in's code: the nth engine call from now (1 = the
// next one) returns a chosen result code instead of reaching the engine; one fault at a time,
// cleared once it has fired. Installed as the engine's fault hook through the test control.
#include "common/TestControl.h"

#include <cstdint>

namespace db {

class EngineFaults {
public:
    static void failCall(int64_t nth, int code)
    {
        install();
        s_calls = 0;
        s_failAt = nth;
        s_failCode = code;
    }
    static void clear()
    {
        TestControl(testctl::InstallEngineFaultHook, nullptr);
        s_failAt = 0;
        s_failCode = 0;
        s_calls = 0;
    }
    // Starts counting calls from 0 (without failing any); calls() reads the count.
    static void startCounting()
    {
        install();
        s_calls = 0;
    }
    static int64_t calls() { return s_calls; }

private:
    static void install() { TestControl(testctl::InstallEngineFaultHook, reinterpret_cast<void*>(&hook)); }
    static int hook()
    {
        ++s_calls;
        if (s_failAt != 0 && s_calls == s_failAt) {
            s_failAt = 0;
            return s_failCode;
        }
        return 0;
    }

    static inline int64_t s_calls = 0;
    static inline int64_t s_failAt = 0;  // 0: none armed
    static inline int s_failCode = 0;
};

}  // namespace db
