/*
 * Opens the path without blocking and asks fstat about that same descriptor. Only a regular file
 * no larger than maxBytes is read, and the result is exactly as many bytes as fstat reported.
 */
#include "host/formats/io/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    // Non-blocking, so that opening a FIFO returns at once; fstat then tells what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat st { };
    // The type and size come from the open descriptor, so they describe the very file that is then
    // read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes) {
        QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        // A short read or an error leaves nothing; growth after fstat is not read.
        if (done == data.size())
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

}  // namespace host
