#pragma once
// The command line's commands. Each returns the exit status.
#include "cli/CliArguments.h"

#include <functional>
#include <memory>
#include <QString>

namespace host {
class HostApplication;
}

namespace cli {

int RunFills(const Arguments& args);
int RunRecolour(const Arguments& args);
int RunRender(const Arguments& args);
int RunPalette(const Arguments& args);

// The host every command opens its drawings in (made on first use, without a window).
host::HostApplication& Host();

// Runs work for each file in order: progress on standard error, a failure (Error, or memory
// running out) told there as "FILE: message" while the others go on. Success, or SomeFailed
// when any failed.
int ForEachFile(const QStringList& files, const std::function<void(const QString& file)>& work);

// What is told when memory runs out for a drawing's work.
QString OutOfMemoryText();

// The palette database named by --db, else the one the palette dialogs last used.
QString DatabasePath(const Arguments& args);

}  // namespace cli
