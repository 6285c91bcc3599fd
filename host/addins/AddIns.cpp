/*
 * Manages add-in modules from loading to unloading. connect loads a registered module with
 * QLibrary, resolves its entry point, creates the connection object and delivers the connection
 * call. The result enters m_loaded only when every step succeeds. disconnect delivers the
 * disconnection and unloads the module. startUp, load, unload and shutDown choose the connect and
 * remove modes. report both shows each failure and appends it to m_problems. The order of m_loaded
 * is the connection order, which connected() returns and shutDown reverses.
 */
#include "host/addins/AddIns.h"

#include "common/Error.h"
#include "common/services/MessageBox.h"
#include "common/word/AddIn.h"

#include <algorithm>
#include <QLibrary>

namespace host {

namespace {

const QString kTitle = QStringLiteral("Doplňky");
const QString kNoModule = QStringLiteral("Doplněk \"%1\" nelze zavést: jeho registrace neuvádí soubor knihovny.");
const QString kCannotLoad = QStringLiteral("Doplněk \"%1\" nelze zavést.\n\nKnihovnu \"%2\" se nepodařilo načíst:\n%3");
const QString kNoEntryPoint =
    QStringLiteral("Doplněk \"%1\" nelze zavést.\n\nKnihovna \"%2\" neobsahuje vstupní bod \"%3\".");
const QString kNoConnection =
    QStringLiteral("Doplněk \"%1\" nelze zavést.\n\nKnihovna \"%2\" nevytvořila objekt pro připojení.");
const QString kConnectFailed =
    QStringLiteral("Doplněk \"%1\" selhal při připojování a nebude používán.\n\nPopis chyby: %2");
const QString kDisconnectFailed = QStringLiteral("Doplněk \"%1\" selhal při odpojování.\n\nPopis chyby: %2");
const QString kCommandRunning =
    QStringLiteral("Doplněk \"%1\" právě provádí příkaz. Odebrat jej lze až po jeho dokončení.");
const QString kNotRegistered = QStringLiteral("Doplněk \"%1\" není registrován.");

QString NameOf(const AddInRegistration& r)
{
    return r.FriendlyName.isEmpty() ? r.ProgId : r.FriendlyName;
}

// What a caught failure says, for the report.
QString Describe()
{
    // Must be called inside a catch block, so that CurrentErrObject describes the failure in
    // flight. An error with no description is shown by its number.
    const ErrObject error = CurrentErrObject();
    return error.Description.isEmpty() ? QString::number(error.Number) : error.Description;
}

}  // namespace

// The library is declared before the connection, so a Loaded destroyed without disconnect still
// destroys the connection object first.
struct AddIns::Loaded {
    AddInRegistration registration;
    std::unique_ptr<QLibrary> library;
    std::unique_ptr<word::AddInConnection> connection;
};

AddIns::AddIns(std::shared_ptr<word::Application> application, AddInRegistry registry)
    : m_application(std::move(application))
    , m_registry(std::move(registry))
{
}

AddIns::~AddIns()
{
    // The add-ins still held receive the host-shutdown remove mode.
    shutDown();
}

void AddIns::startUp()
{
    // Only a load behaviour of exactly 3 starts an add-in here; 1 or 2 alone do not. An identifier
    // that is already connected is skipped.
    for (const AddInRegistration& r : m_registry.registrations())
        if (r.LoadBehavior == loadBehavior::StartUp && !isConnected(r.ProgId))
            connect(r, word::ext_cm_Startup);
}

bool AddIns::load(const QString& progId)
{
    // An add-in that is already connected counts as success and is not connected a second time.
    if (isConnected(progId))
        return true;
    const std::optional<AddInRegistration> r = m_registry.find(progId);
    if (!r) {
        report(kNotRegistered.arg(progId));
        return false;
    }
    // An add-in loaded this way receives the after-startup connect mode.
    return connect(*r, word::ext_cm_AfterStartup);
}

bool AddIns::unload(const QString& progId)
{
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(),
                           [&](const auto& addIn) { return addIn->registration.ProgId == progId; });
    // An identifier that is not loaded needs nothing done, so the call succeeds.
    if (it == m_loaded.end())
        return true;
    bool running = false;
    try {
        // The add-in is asked before anything is torn down, so a refusal leaves it fully
        // connected.
        running = (*it)->connection->CommandRunning();
    } catch (...) {
        running = true;  // an add-in that cannot tell is not taken from under itself
    }
    if (running) {
        report(kCommandRunning.arg(NameOf((*it)->registration)));
        return false;
    }
    // The entry leaves m_loaded before its disconnection runs, so the add-in is no longer listed
    // as connected during that call.
    std::unique_ptr<Loaded> addIn = std::move(*it);
    m_loaded.erase(it);
    disconnect(*addIn, word::ext_dm_UserClosed);
    return true;
}

void AddIns::shutDown()
{
    while (!m_loaded.empty()) {
        // Taking entries from the back disconnects them in reverse connection order.
        std::unique_ptr<Loaded> addIn = std::move(m_loaded.back());
        m_loaded.pop_back();
        disconnect(*addIn, word::ext_dm_HostShutdown);
    }
}

bool AddIns::isConnected(const QString& progId) const
{
    return std::any_of(m_loaded.begin(), m_loaded.end(),
                       [&](const auto& addIn) { return addIn->registration.ProgId == progId; });
}

QStringList AddIns::connected() const
{
    QStringList ids;
    for (const auto& addIn : m_loaded)
        ids.append(addIn->registration.ProgId);
    return ids;
}

bool AddIns::connect(const AddInRegistration& r, int connectMode)
{
    const QString name = NameOf(r);
    if (r.ModulePath.isEmpty()) {
        report(kNoModule.arg(name));
        return false;
    }
    auto addIn = std::make_unique<Loaded>();
    addIn->registration = r;
    // The library is owned by addIn, so every early return below also destroys it.
    addIn->library = std::make_unique<QLibrary>(r.ModulePath);
    if (!addIn->library->load()) {
        report(kCannotLoad.arg(name, r.ModulePath, addIn->library->errorString()));
        return false;
    }
    auto create = reinterpret_cast<CreateConnectionFn>(addIn->library->resolve(kAddInEntryPoint));
    if (!create) {
        report(kNoEntryPoint.arg(name, r.ModulePath, QString::fromLatin1(kAddInEntryPoint)));
        // A failure after a successful load unloads the module again; a failed connection call
        // below is the one case that leaves it loaded.
        addIn->library->unload();
        return false;
    }
    // The object made by the module's entry point is owned from here on; a null pointer is
    // reported as a failure.
    addIn->connection.reset(create());
    if (!addIn->connection) {
        report(kNoConnection.arg(name, r.ModulePath));
        addIn->library->unload();
        return false;
    }
    try {
        addIn->connection->AddinInstance_OnConnection(m_application, connectMode);
    } catch (...) {
        report(kConnectFailed.arg(name, Describe()));
        // The half-connected object goes away; its module stays mapped, since something it
        // handed to the host may still point into its code.
        addIn->connection.reset();
        return false;
    }
    // Only a fully connected add-in enters m_loaded, so isConnected and connected() never see a
    // failed attempt.
    m_loaded.push_back(std::move(addIn));
    return true;
}

void AddIns::disconnect(Loaded& addIn, int removeMode)
{
    try {
        addIn.connection->AddinInstance_OnDisconnection(removeMode);
    } catch (...) {
        report(kDisconnectFailed.arg(NameOf(addIn.registration), Describe()));
    }
    // The connection object is destroyed before its module is unloaded, and this happens even when
    // the disconnection call threw.
    addIn.connection.reset();
    addIn.library->unload();
}

void AddIns::report(const QString& text)
{
    // The text is recorded before the box is shown, so it is kept even when MsgBox throws.
    m_problems.append(text);
    try {
        MsgBox(text, vb::Critical | vb::OKOnly, kTitle);
    } catch (...) {
        // A box that cannot be shown must not stop the host; the text stays in problems().
    }
}

}  // namespace host
