// Saving replaces a drawing as a whole: through symbolic links, keeping the file's mode and
// owner, flushed before the rename, and leaving the old file whole when anything fails.
#include "SvgTestFiles.h"

#include "common/Error.h"
#include "host/formats/io/FileReplace.h"

#include <cerrno>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One rect with id "a" and a blue fill. The last test opens this text and turns that shape's fill
// red.
const QByteArray kOld =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"a\" width=\"5\" height=\"5\" fill=\"#0000ff\"/></svg>\n";
const QByteArray kNew = "new text\n";

// If ::stat fails, the zero-initialised struct comes back, so a missing file reads as mode, uid
// and gid 0 rather than raising an error.
struct stat statOf(const QString& path)
{
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Each open descriptor appears under /proc/self/fd as a link to its file. This names the file or
// folder that a flush seam was given.
QString linkTarget(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

class FileReplace : public ::testing::Test {
protected:
    // The seams are shared global state. Clearing them after every test keeps an injected flush or
    // failure from leaking into later tests.
    void TearDown() override { host::fileReplaceSeams() = {}; }
    // Hidden and system entries are listed too, so a leftover temporary file is counted whatever
    // its name.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(FileReplace, KeepsTheModeOfTheReplacedFile)
{
    // Each mode is tried on the same path in turn, the read-only 0444 among them. Every
    // replacement must still carry the mode the old file had.
    for (mode_t mode : {0644, 0640, 0600, 0755, 0444}) {
        SCOPED_TRACE(mode);
        const QString path = writeFile(dir, QStringLiteral("m.svg"), kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        host::replaceFile(path, kNew);
        EXPECT_EQ(readFile(path), kNew);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        EXPECT_EQ(statOf(path).st_mode & 07777, mode);
    }
}

TEST_F(FileReplace, ANewFileGetsTheModeOfAnyNewFile)
{
    // Under umask 022 a new file gets 0666 & ~022 = 0644. The previous mask is restored right
    // after the call.
    const mode_t mask = ::umask(022);
    host::replaceFile(dir.filePath(QStringLiteral("new.svg")), kNew);
    ::umask(mask);
    EXPECT_EQ(statOf(dir.filePath(QStringLiteral("new.svg"))).st_mode & 07777, 0644u);
}

TEST_F(FileReplace, KeepsOwnerAndGroupWhereTheUserMay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file another owner";
    const QString path = writeFile(dir, QStringLiteral("o.svg"), kOld);
    // Only the superuser may chown to an id other than its own, hence the skip above.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    host::replaceFile(path, kNew);
    EXPECT_EQ(statOf(path).st_uid, 65534u);
    EXPECT_EQ(statOf(path).st_gid, 65534u);
}

TEST_F(FileReplace, WritesThroughSymbolicLinksAndKeepsThem)
{
    // rel.svg is a relative link into real/, and chain.svg points at rel.svg. The second pass
    // therefore has to follow two links to reach the file.
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString real = writeFile(dir, QStringLiteral("real/drawing.svg"), kOld);
    // A relative link, and a link to that link.
    ASSERT_EQ(::symlink("real/drawing.svg", QFile::encodeName(dir.filePath(QStringLiteral("rel.svg"))).constData()), 0);
    ASSERT_EQ(::symlink("rel.svg", QFile::encodeName(dir.filePath(QStringLiteral("chain.svg"))).constData()), 0);
    for (const char* name : {"rel.svg", "chain.svg"}) {
        SCOPED_TRACE(name);
        const QString link = dir.filePath(QString::fromLatin1(name));
        const QByteArray text = "saved through " + QByteArray(name);
        host::replaceFile(link, text);
        // The link must stay a link, while the text lands in the file it finally points to.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readFile(real), text);
    }
    // The target's folder must hold only the drawing afterwards, with no temporary file left
    // beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("drawing.svg")});
}

TEST_F(FileReplace, ALinkLoopIsReportedAndNothingIsWritten)
{
    // a.svg and b.svg point at each other, so following the links never reaches a file.
    ASSERT_EQ(::symlink("b.svg", QFile::encodeName(dir.filePath(QStringLiteral("a.svg"))).constData()), 0);
    ASSERT_EQ(::symlink("a.svg", QFile::encodeName(dir.filePath(QStringLiteral("b.svg"))).constData()), 0);
    try {
        host::replaceFile(dir.filePath(QStringLiteral("a.svg")), kNew);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("smyčku"))) << qPrintable(e.description());
    }
    // Only the two links remain, so nothing was written for the failed save.
    EXPECT_EQ(entries().size(), 2);
}

// The new file reaches the disk before it takes the old one's name, and the folder after.
TEST_F(FileReplace, FlushesTheNewFileBeforeTheRenameAndTheFolderAfter)
{
    const QString path = writeFile(dir, QStringLiteral("f.svg"), kOld);
    QStringList flushed;
    // Each flushed descriptor is sorted into one of three kinds. The folder is known by its
    // canonical path. The new file is one whose own text is kNew while the path still reads kOld.
    // Anything else is recorded by its path, and that breaks the expected list.
    host::fileReplaceSeams().flush = [&](int fd) {
        const QString what = linkTarget(fd);
        // At every flush of the new file the old file still holds the old text.
        flushed << (what == QFileInfo(dir.path()).canonicalFilePath()      ? QStringLiteral("folder")
                        : readFile(path) == kOld && readFile(what) == kNew ? QStringLiteral("new file")
                                                                           : what);
        // The real fsync still runs, so the seam only observes the order.
        return ::fsync(fd);
    };
    host::replaceFile(path, kNew);
    // There must be exactly two flushes, the new file first and the folder second.
    EXPECT_EQ(flushed, (QStringList{QStringLiteral("new file"), QStringLiteral("folder")}));
    EXPECT_EQ(readFile(path), kNew);
}

// A failure at any step before the rename leaves the old file whole and no new file behind.
TEST_F(FileReplace, AFailureHalfWayLeavesTheOldFile)
{
    // what labels the case, arrange installs the failing seam, and message is the piece the error
    // description must contain.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the flush fails",
         [] {
             host::fileReplaceSeams().flush = [](int) {
                 // errno is set as a failing fsync would leave it. EIO and ENOSPC must lead to
                 // different descriptions.
                 errno = EIO;
                 return -1;
             };
         },
         "chyba zápisu na disk"},
        {"the disk is full",
         [] {
             host::fileReplaceSeams().flush = [](int) {
                 errno = ENOSPC;
                 return -1;
             };
         },
         "není dost místa"},
        {"interrupted before the rename",
         [] {
             // beforeRename gets the path of the new file, which must already hold kNew. The throw
             // therefore comes after the write and the flush, just before the rename.
             host::fileReplaceSeams().beforeRename = [](const QString& fresh) {
                 EXPECT_EQ(readFile(fresh), kNew);
                 throw Error(ErrNo::PathFileAccess, QStringLiteral("Disk odpojen."));
             };
         },
         "Disk odpojen."},
    };
    const QString path = writeFile(dir, QStringLiteral("kresba.svg"), kOld);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The seams are cleared before each case, so only that case's failure is active.
        host::fileReplaceSeams() = {};
        c.arrange();
        try {
            host::replaceFile(path, kNew);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message))) << qPrintable(e.description());
        }
        // After every failure the old text must be intact, and the folder must hold nothing but
        // the original file.
        EXPECT_EQ(readFile(path), kOld);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("kresba.svg")});
    }
}

TEST_F(FileReplace, AFolderInTheWayIsReported)
{
    // A folder at the target path, and a path whose folder does not exist, must both end in Error.
    QDir(dir.path()).mkpath(QStringLiteral("x.svg"));
    EXPECT_THROW(host::replaceFile(dir.filePath(QStringLiteral("x.svg")), kNew), Error);
    EXPECT_THROW(host::replaceFile(dir.filePath(QStringLiteral("missing/x.svg")), kNew), Error);
}

// A drawing saved through a link keeps the link's path as its own and its text as the new original.
TEST_F(FileReplace, ADrawingSavedThroughALinkKeepsItsPath)
{
    const QString real = writeFile(dir, QStringLiteral("real.svg"), kOld);
    const QString link = dir.filePath(QStringLiteral("link.svg"));
    ASSERT_EQ(::symlink("real.svg", QFile::encodeName(link).constData()), 0);
    auto app = host::HostApplication::create();
    auto d = host::openSvg(link, *app);
    // The fill of shape a is copied, made red and set back, so the save has a change to write.
    host::FillData red = shapeNamed(*d->document(), "a").fill;
    red.foreColor = rgb(255, 0, 0);
    d->document()->setFill(shapeNamed(*d->document(), "a"), red);
    host::saveSvg(*d);
    // The document keeps the link's path, not the target's, and counts as unmodified once saved.
    EXPECT_EQ(d->path(), link);
    EXPECT_FALSE(d->modified());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(readFile(real).contains("#ff0000"));
    // Only the link and its target are left; the save created no other file.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("link.svg"), QStringLiteral("real.svg")}));
}
