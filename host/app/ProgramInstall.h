#pragma once
// Where the program finds its add-in: beside itself in the build folder, or where installing
// put it (relative to the installed program, so an installed tree can move as a whole).
#include <QString>
#include <QStringList>

namespace host {
class AddIns;
class AddInRegistry;
}  // namespace host

namespace desktop {

// The places the add-in module is looked for, first match wins.
QStringList addInModuleCandidates();

// Registers the first add-in module found when the registry holds no registration of it yet.
// Returns the module registered, or empty text. Throws Error when it cannot be written.
QString registerInstalledAddInOnFirstStart(host::AddInRegistry registry);

// Describes, one line each, every registered add-in (its module, whether it is connected)
// and the palette database beside the Tintomatique module. True when every add-in is
// connected and the database is there.
bool describeInstallation(const host::AddIns& addIns, QStringList& lines);

}  // namespace desktop
