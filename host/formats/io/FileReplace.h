#pragma once
// Writing a file as a whole: the new text goes into a fresh file beside the old one, which is
// flushed to the disk and then renamed over the old one. A failure at any point leaves the old
// file as it was; a power cut leaves either the old file or the new one, never a part.
//
// A symbolic link is followed: the file it names is replaced and the link stays. The replaced
// file's permissions are kept, and its owner and group where the user may set them.
#include <functional>
#include <QByteArray>
#include <QString>

namespace host {

// Replaces the file at path with bytes (creates it when missing). Throws Error naming the
// file when it cannot; the old file is then untouched and no new file is left behind.
void replaceFile(const QString& path, const QByteArray& bytes);

// Ways into the steps of replaceFile, for tests that watch or interrupt it.
struct FileReplaceSeams {
    // Flushes an open file or folder to the disk (fsync); 0 on success, else -1 with errno.
    std::function<int(int fd)> flush;
    // Runs when the new file is complete and flushed, before it is renamed over the old one.
    std::function<void(const QString& newFile)> beforeRename;
};
FileReplaceSeams& fileReplaceSeams();

}  // namespace host
