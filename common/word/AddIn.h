#pragma once
// The add-in connection notifications the host delivers to a loaded add-in module, and the
// module's one C entry point.
#include "common/word/Word.h"

#include <memory>

namespace word {

class AddInConnection {
public:
    virtual ~AddInConnection() = default;
    // Called once after loading. Only Application is used by our add-in.
    virtual void AddinInstance_OnConnection(std::shared_ptr<word::Application> Application, int ConnectMode) = 0;
    // Called before unloading, at the host's exit or when the user unloads the add-in.
    virtual void AddinInstance_OnDisconnection(int RemoveMode) = 0;
    // True while one of the add-in's commands runs (its code is on the stack, for instance
    // while it lets the host's events run): the host must not unload the module then.
    virtual bool CommandRunning() = 0;
};

// ConnectMode / RemoveMode values.
constexpr int ext_cm_Startup = 3;
constexpr int ext_cm_AfterStartup = 0;
constexpr int ext_dm_HostShutdown = 0;
constexpr int ext_dm_UserClosed = 1;

}  // namespace word

// The module's entry point: creates the connection object (the caller owns it and deletes it
// with delete). Name of the exported symbol: kAddInEntryPoint.
extern "C" {
typedef word::AddInConnection* (*CreateConnectionFn)();
}
inline constexpr const char* kAddInEntryPoint = "TintoCreateConnection";
