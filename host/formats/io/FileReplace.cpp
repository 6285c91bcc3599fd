#include "host/formats/io/FileReplace.h"

#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

FileReplaceSeams& fileReplaceSeams()
{
    static FileReplaceSeams seams;
    return seams;
}

namespace {

// Symbolic links in a chain longer than this are taken as a loop.
constexpr int kMaxLinks = 40;

QString reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("na disku není dost místa.");
    case EACCES:
    case EPERM: return QStringLiteral("přístup byl odepřen.");
    case EROFS: return QStringLiteral("disk je jen pro čtení.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("složka neexistuje.");
    case ELOOP: return QStringLiteral("symbolické odkazy tvoří smyčku.");
    case EISDIR: return QStringLiteral("na tom místě není soubor.");
    case EIO: return QStringLiteral("chyba zápisu na disk.");
    default: return QStringLiteral("chyba systému %1.").arg(error);
    }
}

[[noreturn]] void fail(const QString& path, int error)
{
    throw Error(error == ENOSPC || error == EDQUOT ? ErrNo::DiskFull : ErrNo::PathFileAccess,
                QStringLiteral("Soubor %1 nelze uložit: %2").arg(QDir::toNativeSeparators(path), reason(error)));
}

int flush(int fd)
{
    const auto& seam = fileReplaceSeams().flush;
    return seam ? seam(fd) : ::fsync(fd);
}

// The file a path names once its symbolic links are followed (it need not exist).
QString resolveLinks(const QString& path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == kMaxLinks)
            fail(path, ELOOP);
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

// An open descriptor that closes itself; a file made here is removed unless kept.
class NewFile {
public:
    explicit NewFile(const QString& target)
    {
        const QFileInfo info(target);
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
                + QString::number(QRandomGenerator::global()->generate(), 36);
            // 0666 less the user's umask: a new drawing gets the mode any new file gets.
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                fail(target, errno);
        }
        if (m_fd < 0)
            fail(target, EEXIST);
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int fd() const { return m_fd; }
    const QString& path() const { return m_path; }
    int close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_kept = false;
};

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// Gives the new file the old one's owner, group and permissions. The owner and group are
// kept only where the user may set them (one's own group); the permissions always.
bool copyOwnership(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
    // After fchown, which clears the set-user and set-group bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself lasting. Some file systems cannot flush a folder (EINVAL): the
// new file is in place then, so that is no failure of the save.
void flushFolder(const QString& folder, const QString& target)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int rc = flush(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0 && error != EINVAL && error != EROFS)
        fail(target, error);
}

}  // namespace

void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString target = resolveLinks(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old { };
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        fail(path, EISDIR);

    NewFile fresh(target);
    if (!writeAll(fresh.fd(), bytes) || (exists && !copyOwnership(fresh.fd(), old)) || flush(fresh.fd()) != 0
        || fresh.close() != 0)
        fail(path, errno);
    if (const auto& hook = fileReplaceSeams().beforeRename)
        hook(fresh.path());
    if (std::rename(QFile::encodeName(fresh.path()).constData(), targetName.constData()) != 0)
        fail(path, errno);
    fresh.keep();
    flushFolder(QFileInfo(target).absolutePath(), path);
}

}  // namespace host
