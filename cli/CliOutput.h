#pragma once
// What the command line says: results on standard output (one line per file), progress and
// messages on standard error, and the exit status of the whole call.
#include <QString>

#include <cstdio>

namespace cli {

enum ExitStatus { Success = 0, SomeFailed = 1, Usage = 2 };

// One line to standard output / standard error (UTF-8, flushed).
void out(const QString& line);
void err(const QString& line);
// "[done/total] file" on standard error while more than one file is worked on.
void progress(qsizetype done, qsizetype total, const QString& file);
// A text on one line: line breaks become spaces.
QString oneLine(const QString& text);

}  // namespace cli
