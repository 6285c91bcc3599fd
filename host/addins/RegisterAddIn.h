#pragma once
// Registers Tintomatique with the host: what the installed add-in declares (identifier,
// friendly name, description, load behaviour 3, library description and the module's path).
#include "host/addins/AddInRegistry.h"

namespace host {

// The registration of the Tintomatique module at modulePath (made absolute).
AddInRegistration tintomatiqueRegistration(const QString& modulePath);

// Writes that registration into the registry (the user's by default). Throws Error when the
// module file does not exist or the registration cannot be written.
void registerAddIn(const QString& modulePath, AddInRegistry registry = AddInRegistry());

}  // namespace host
