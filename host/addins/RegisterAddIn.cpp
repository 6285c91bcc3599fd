/*
 * Builds the fixed registration the program declares for its own add-in module and writes it into
 * a registry. The module file must exist first. The write replaces any registration with the same
 * identifier.
 */
#include "host/addins/RegisterAddIn.h"

#include "common/Error.h"

#include <QFileInfo>

namespace host {

namespace {
const QString kProgId = QStringLiteral("Tintomatique.ConnectW2000");
const QString kFriendlyName = QStringLiteral("Tintomatique");
const QString kDescription =
    QStringLiteral("Doplněk aplikace MS Word 2000 (97) pro skupinovou záměnu výplní grafických objektů.\r\n"
                   "Testováno pro MS Word 2000 a MS Word 97 (doplněk není vhodný pro aplikace MS Word XP a vyšší)"
                   "\r\n\r\n"
                   "Autoři: vývojový tým Tintomatique");
const QString kLibraryDescription = QStringLiteral("Tintomatique barevné úpravy WMF obrázků pro MS Word");
}  // namespace

AddInRegistration tintomatiqueRegistration(const QString& modulePath)
{
    AddInRegistration r;
    r.ProgId = kProgId;
    r.FriendlyName = kFriendlyName;
    r.Description = kDescription;
    // With load behaviour 3, AddIns::startUp connects the add-in when the host starts.
    r.LoadBehavior = loadBehavior::StartUp;
    // The path is made absolute because AddIns later loads the module from it, whatever the
    // working directory is at that time.
    r.ModulePath = QFileInfo(modulePath).absoluteFilePath();
    r.LibraryDescription = kLibraryDescription;
    return r;
}

void registerAddIn(const QString& modulePath, AddInRegistry registry)
{
    // isFile is false for a folder as well as for a missing path, so both are refused before
    // anything is written.
    if (!QFileInfo(modulePath).isFile())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor doplňku \"%1\" nebyl nalezen.").arg(modulePath));
    registry.write(tintomatiqueRegistration(modulePath));
}

}  // namespace host
