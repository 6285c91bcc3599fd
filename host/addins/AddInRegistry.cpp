/*
 * Stores add-in registrations in an INI file through QSettings. Each registration is split across
 * two groups: Addins/<id> holds what the host shows and the load behaviour, and Classes/<id> holds
 * the module path and its library description. registrations takes the identifiers from the Addins
 * group alone and rereads each one through find, which joins both halves. Every call opens the
 * file afresh, so the object holds no state beyond the file path.
 */
#include "host/addins/AddInRegistry.h"

#include "common/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace host {

namespace {
// Word's per-user add-in key and the component class key, as groups of the file.
const QString kAddinsGroup = QStringLiteral("Addins");
const QString kClassesGroup = QStringLiteral("Classes");
}  // namespace

AddInRegistry::AddInRegistry(QString file) : m_file(std::move(file))
{
}

QString AddInRegistry::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tintomatique/AddIns.ini");
}

QList<AddInRegistration> AddInRegistry::registrations() const
{
    QSettings store(m_file, QSettings::IniFormat);
    store.beginGroup(kAddinsGroup);
    // Only identifiers that have an Addins group are listed; a Classes group on its own is never
    // returned.
    const QStringList ids = store.childGroups();
    store.endGroup();
    QList<AddInRegistration> result;
    for (const QString& id : ids)
        if (auto registration = find(id))
            result.append(*registration);
    return result;
}

std::optional<AddInRegistration> AddInRegistry::find(const QString& progId) const
{
    QSettings store(m_file, QSettings::IniFormat);
    store.beginGroup(kAddinsGroup);
    // A missing Addins entry means the identifier is not registered, even if a Classes entry
    // exists. An Addins entry without Classes gives empty module fields.
    if (!store.childGroups().contains(progId))
        return std::nullopt;
    AddInRegistration r;
    r.ProgId = progId;
    store.beginGroup(progId);
    r.FriendlyName = store.value(QStringLiteral("FriendlyName")).toString();
    r.Description = store.value(QStringLiteral("Description")).toString();
    // A missing key reads as 0, so such a registration is never connected by startUp.
    r.LoadBehavior = store.value(QStringLiteral("LoadBehavior"), 0).toInt();
    store.endGroup();
    store.endGroup();
    // Both groups are left first because beginGroup nests relative to the current group; the
    // Classes path must start from the root.
    store.beginGroup(kClassesGroup + QLatin1Char('/') + progId);
    r.ModulePath = store.value(QStringLiteral("Module")).toString();
    r.LibraryDescription = store.value(QStringLiteral("LibraryDescription")).toString();
    store.endGroup();
    return r;
}

void AddInRegistry::write(const AddInRegistration& r)
{
    // The file's folder is created first, so a first write into a fresh configuration folder has a
    // place to go.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSettings store(m_file, QSettings::IniFormat);
    store.beginGroup(kAddinsGroup + QLatin1Char('/') + r.ProgId);
    store.setValue(QStringLiteral("FriendlyName"), r.FriendlyName);
    store.setValue(QStringLiteral("Description"), r.Description);
    store.setValue(QStringLiteral("LoadBehavior"), r.LoadBehavior);
    store.endGroup();
    store.beginGroup(kClassesGroup + QLatin1Char('/') + r.ProgId);
    store.setValue(QStringLiteral("Module"), r.ModulePath);
    store.setValue(QStringLiteral("LibraryDescription"), r.LibraryDescription);
    store.endGroup();
    // sync writes now so that status reflects this write; otherwise a failure would surface only
    // later, unreported.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Error(ErrNo::PathFileAccess,
                    QStringLiteral("Registraci doplňku nelze zapsat do souboru \"%1\".").arg(m_file));
}

void AddInRegistry::remove(const QString& progId)
{
    QSettings store(m_file, QSettings::IniFormat);
    // Both halves are removed; an identifier that is not present leaves the file as it was.
    store.remove(kAddinsGroup + QLatin1Char('/') + progId);
    store.remove(kClassesGroup + QLatin1Char('/') + progId);
}

}  // namespace host
