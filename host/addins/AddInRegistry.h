#pragma once
// The per-user add-in registrations of the host: for each add-in its programmatic identifier,
// the name and description the host shows, its load behaviour, and the module that implements
// it with the module's library description. Kept in one settings file of the user.
#include <optional>
#include <QList>
#include <QString>

namespace host {

// Load behaviour bits: connected now, and loaded at start-up. 3 = loaded and connected when
// the host starts.
namespace loadBehavior {
constexpr int Connected = 1;
constexpr int AtStartUp = 2;
constexpr int StartUp = Connected | AtStartUp;
}  // namespace loadBehavior

struct AddInRegistration {
    QString ProgId;  // "Project.Class"
    QString FriendlyName;  // shown by the host
    QString Description;  // shown by the host
    int LoadBehavior = 0;
    QString ModulePath;  // the shared library with the add-in's entry point
    QString LibraryDescription;  // the module's own description
};

class AddInRegistry {
public:
    // The registrations in the given file (created on the first write).
    explicit AddInRegistry(QString file = defaultFile());

    // The user's registrations file in the user's configuration folder.
    static QString defaultFile();
    const QString& file() const { return m_file; }

    // Every registration, in identifier order.
    QList<AddInRegistration> registrations() const;
    std::optional<AddInRegistration> find(const QString& progId) const;
    // Writes the registration (replacing one with the same identifier). Throws Error when the
    // file cannot be written.
    void write(const AddInRegistration& registration);
    void remove(const QString& progId);

private:
    QString m_file;
};

}  // namespace host
