#pragma once
// The host's add-in mechanism: loads the registered add-in modules, creates each one's
// connection object through the module's entry point, delivers the connection and the
// disconnection, and unloads the modules. Needs no window.
//
// A module that cannot be loaded, lacks the entry point, gives no connection object or throws
// while connecting is reported to the user with a message box; the host goes on without it.
#include "host/addins/AddInRegistry.h"

#include <memory>
#include <QStringList>
#include <vector>

class QLibrary;

namespace word {
class AddInConnection;
class Application;
}  // namespace word

namespace host {

class AddIns {
public:
    AddIns(std::shared_ptr<word::Application> application, AddInRegistry registry = AddInRegistry());
    // Disconnects and unloads every add-in still connected (as at the host's exit).
    ~AddIns();
    AddIns(const AddIns&) = delete;
    AddIns& operator=(const AddIns&) = delete;

    // Loads and connects every registered add-in whose load behaviour is 3, in identifier order.
    void startUp();
    // Loads and connects one registered add-in (the user's choice after start-up). True when it
    // is connected afterwards.
    bool load(const QString& progId);
    // Disconnects the add-in (the user unloads it) and unloads its module. An add-in running a
    // command is refused with a message and stays loaded: false then.
    bool unload(const QString& progId);
    // Disconnects and unloads every add-in, the last loaded first (the host's exit).
    void shutDown();

    bool isConnected(const QString& progId) const;
    // Identifiers of the connected add-ins, in the order they were connected.
    QStringList connected() const;
    // The texts of every problem reported to the user so far.
    const QStringList& problems() const { return m_problems; }
    const AddInRegistry& registry() const { return m_registry; }

private:
    struct Loaded;
    bool connect(const AddInRegistration& registration, int connectMode);
    void disconnect(Loaded& addIn, int removeMode);
    void report(const QString& text);

    std::shared_ptr<word::Application> m_application;
    AddInRegistry m_registry;
    std::vector<std::unique_ptr<Loaded>> m_loaded;
    QStringList m_problems;
};

}  // namespace host
