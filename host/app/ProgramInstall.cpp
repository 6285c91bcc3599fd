/*
 * Finds the add-in module beside the running program, registers it on first start, and describes
 * the installation. Candidates are tried in order, and the first existing file decides. It is
 * registered only when the registry has no entry under that module's ProgId. The description has
 * one line per registration, a second line for the Tintomatique palette database, then any
 * problems the add-ins reported.
 */
#include "host/app/ProgramInstall.h"

#include "host/addins/AddInRegistry.h"
#include "host/addins/AddIns.h"
#include "host/addins/RegisterAddIn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace desktop {

QStringList addInModuleCandidates()
{
    const QDir program(QCoreApplication::applicationDirPath());
    // The build-time path comes first, so it wins over a module lying directly in the program
    // folder.
    return {program.filePath(QStringLiteral(TINTO_ADDIN_FROM_PROGRAM)),
            program.filePath(QStringLiteral("Tintomatique.so"))};
}

QString registerInstalledAddInOnFirstStart(host::AddInRegistry registry)
{
    for (const QString& candidate : addInModuleCandidates()) {
        if (!QFileInfo(candidate).isFile())
            continue;
        // The canonical path resolves links and relative parts, so the registration records the
        // real file.
        QString module = QFileInfo(candidate).canonicalFilePath();
        // Already registered means nothing to do: the result is empty text, and later candidates
        // are not tried.
        if (registry.find(host::tintomatiqueRegistration(module).ProgId))
            return {};
        host::registerAddIn(module, registry);
        return module;
    }
    return {};
}

bool describeInstallation(const host::AddIns& addIns, QStringList& lines)
{
    bool whole = true;
    // Only the ProgId is needed here, so an empty module path is passed.
    const QString ours = host::tintomatiqueRegistration(QString()).ProgId;
    for (const host::AddInRegistration& r : addIns.registry().registrations()) {
        const bool connected = addIns.isConnected(r.ProgId);
        whole = whole && connected;
        lines << QStringLiteral("Doplněk %1: %2 (%3)")
                     .arg(r.FriendlyName, QDir::toNativeSeparators(r.ModulePath),
                          connected ? QStringLiteral("připojen") : QStringLiteral("nepřipojen"));
        if (r.ProgId != ours)
            continue;
        // Where the add-in looks for its palettes: Data/fill.mdb beside its module.
        const QString database = QFileInfo(r.ModulePath).dir().filePath(QStringLiteral("Data/fill.mdb"));
        const bool found = QFileInfo(database).isFile();
        whole = whole && found;
        lines << QStringLiteral("Databáze palet: %1 (%2)")
                     .arg(QDir::toNativeSeparators(database),
                          found ? QStringLiteral("nalezena") : QStringLiteral("chybí"));
    }
    // Having no registrations at all counts as an incomplete installation.
    if (addIns.registry().registrations().isEmpty()) {
        lines << QStringLiteral("Žádný doplněk není zaregistrován.");
        whole = false;
    }
    // Problems are listed but do not change the returned verdict.
    for (const QString& problem : addIns.problems())
        lines << problem;
    return whole;
}

}  // namespace desktop
