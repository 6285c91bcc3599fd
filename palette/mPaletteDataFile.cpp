/*
 * Finds, remembers and reports on the palette database file for the palette dialogs. The default
 * path is built from the folder of the module holding this code, and the remembered path and
 * preview flag live under the "Database" settings section. ConnectingStep wraps one connecting
 * step in the caller's Steps. A locked database goes to the Steps failure report, while any other
 * failure shows the invalid-file box once the step has run. The file dialog requests share one
 * filter; only the new-file request sets a default suffix and leaves overwrite questions to the
 * caller.
 */
#include "palette/mPaletteDataFile.h"

#include "common/db/Engine.h"
#include "common/services/MessageBox.h"
#include "common/services/Settings.h"
#include "common/Steps.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("Database");
const QString kFileNameKey = QStringLiteral("FileName");
const QString kShowPreviewKey = QStringLiteral("ShowPreview");
const QString kDefaultRelative = QStringLiteral("Data/fill.mdb");
const QString kFilter = QStringLiteral("Databáze Access (*.mdb)|*.mdb");
const QString kConnectionTitle = QStringLiteral("Chyba spojení...");
const QString kInvalidTitle = QStringLiteral("Chybný datový soubor...");
}  // namespace

QString ModuleFolder()
{
    // dladdr on the address of this very function names the shared object holding it, so the
    // folder is the module's rather than the program's; when it names nothing, the program's
    // folder is used.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ModuleFolder), &info) && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString DefaultDataFile()
{
    QString folder = ModuleFolder();
    // Example: "/opt/x" gives "/opt/x/Data/fill.mdb"; a folder already ending in "/" gets no
    // second separator.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString beside = folder + kDefaultRelative;
#ifdef TINTO_ADDINDIR_FROM_PROGRAM
    // Code linked into an installed program: the database lies with the installed add-in.
    if (!QFileInfo::exists(beside)) {
        QString installed =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                            + QStringLiteral(TINTO_ADDINDIR_FROM_PROGRAM) + QLatin1Char('/') + kDefaultRelative);
        // The installed copy is taken only when it exists; otherwise the missing path beside the
        // module is still returned, so callers check it with DataFileFound.
        if (QFileInfo::exists(installed))
            return installed;
    }
#endif
    return beside;
}

QString DataFileSetting()
{
    return GetSetting(kSection, kFileNameKey, DefaultDataFile());
}

void SaveDataFileSetting(const QString& path)
{
    SaveSetting(kSection, kFileNameKey, path);
}

QString ShowPreviewSetting()
{
    return GetSetting(kSection, kShowPreviewKey, QStringLiteral("0"));
}

void SaveShowPreviewSetting(int value)
{
    SaveSetting(kSection, kShowPreviewKey, QString::number(value));
}

bool DataFileFound(const QString& path)
{
    // isFile is false for a folder as well as for a missing path.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString DataFileNotFoundText(const QString& path)
{
    return QStringLiteral("Soubor databáze \"") + path + QStringLiteral("\" nebyl nalezen!");
}

void ShowDataFileNotFound(const QString& path)
{
    MsgBox(DataFileNotFoundText(path), vb::Exclamation | vb::OKOnly, kConnectionTitle);
}

QString InvalidDataFileText(const QString& path)
{
    return QStringLiteral("Zovelná databáze \"") + path + QStringLiteral("\" není platným datovým souborem...")
        + QStringLiteral("\r\n") + QStringLiteral("Databáze neobsahuje palety výplní.");
}

void ShowInvalidDataFile(const QString& path)
{
    MsgBox(InvalidDataFileText(path), vb::Exclamation | vb::OKOnly, kInvalidTitle);
}

bool ConnectingStep(Steps& steps, const QString& path, const std::function<void()>& step)
{
    bool done = false;
    bool invalid = false;
    // A locked database is rethrown so the report of steps handles it with its Retry; every other
    // exception is caught here and marks the file invalid without that report.
    steps.run([&] {
        try {
            step();
            done = true;
        } catch (const Error& e) {
            if (e.number() == db::DbErr::Locked)
                throw;
            invalid = true;
        } catch (const std::exception&) {
            invalid = true;
        }
    });
    if (invalid)
        ShowInvalidDataFile(path);
    // False after an invalid file, and after a locked failure that never ran to the end.
    return done;
}

FileDialogRequest OpenDataFileRequest()
{
    FileDialogRequest request;
    request.CancelError = true;
    request.DialogTitle = QStringLiteral("Zvol databázi...");
    request.Filter = kFilter;
    request.mode = FileDialogRequest::Mode::Open;
    return request;
}

FileDialogRequest NewDataFileRequest()
{
    FileDialogRequest request;
    request.CancelError = true;
    request.DialogTitle = QStringLiteral("Zvol umístění databázového souboru...");
    request.Filter = kFilter;
    request.mode = FileDialogRequest::Mode::Save;
    // The caller asks before replacing a database; the name gets the suffix the filter shows.
    request.overwrite = FileDialogRequest::Overwrite::CallerAsks;
    request.DefaultSuffix = QStringLiteral("mdb");
    return request;
}
