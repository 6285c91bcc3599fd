/*
 * Pieces shared by the commands: the one host they open drawings in, the per-file loop that turns
 * failures into messages and an exit status, and the choice of palette database.
 */
#include "cli/Commands.h"

#include "cli/CliMessageBoxes.h"
#include "cli/CliOutput.h"
#include "common/Error.h"
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/mPaletteDataFile.h"

#include <new>

namespace cli {

host::HostApplication& Host()
{
    // The lambda runs on the first call only; later calls return the same host, which lives until
    // the program ends.
    static std::shared_ptr<host::HostApplication> app = [] {
        host::HostOptions options = host::WithDrawingParts();
        options.RecordUndo = false;  // no command undoes
        return host::HostApplication::create(std::move(options));
    }();
    return *app;
}

QString OutOfMemoryText()
{
    return QStringLiteral("Na kresbu nestačí paměť.");
}

int ForEachFile(const QStringList& files, const std::function<void(const QString&)>& work)
{
    int failed = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        progress(i + 1, files.size(), files[i]);
        // Drops any box text left from an earlier file, so a report read during this file is this
        // file's own.
        CliMessageBoxes::instance().take();
        try {
            work(files[i]);
        } catch (const Error& e) {
            ++failed;
            err(QStringLiteral("%1: %2").arg(files[i], oneLine(e.description())));
        } catch (const std::bad_alloc&) {
            // What the file asked for is freed as the exception leaves it: the next file
            // starts with the memory it had.
            ++failed;
            err(QStringLiteral("%1: %2").arg(files[i], OutOfMemoryText()));
        }
    }
    // The summary is printed only for a batch: 2 failures out of 37 files print "Selhalo 2 z 37
    // souborů."
    if (failed > 0 && files.size() > 1)
        err(QStringLiteral("Selhalo %1 z %2 souborů.").arg(failed).arg(files.size()));
    // One failure is enough for SomeFailed. Only Error and bad_alloc are caught; any other
    // exception leaves the loop.
    return failed > 0 ? SomeFailed : Success;
}

QString DatabasePath(const Arguments& args)
{
    return args.has(QStringLiteral("--db")) ? args.value(QStringLiteral("--db")) : DataFileSetting();
}

}  // namespace cli
