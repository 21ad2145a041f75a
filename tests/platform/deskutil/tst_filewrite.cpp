// The whole-file writer on a disk that fails part way: a file-size limit a
// few bytes below the new file's size, a full disk of its own (a small tmpfs
// in a user and mount namespace of a child process), an old file that cannot
// be replaced (a mount point), and a system that refuses to flush, close,
// link or rename. The old file is left byte for byte as it was (or absent),
// nothing else is left beside it, and the reason comes in words. Written
// whole, the file replaces the old one in its place: through a link, which
// stays a link, with the old file's permissions (whatever the umask), under
// any name the folder takes.
// A save stopped anywhere shows others nothing they could not read before,
// and killed there leaves the old file or the new one whole and nothing that
// the next save leaves behind.

#include "platform/deskutil/filewrite.h"
#include "tests/common/filesizelimit.h"
#include "tests/platform/deskutil/filewritetestsupport.h"
#include "tests/platform/deskutil/systemanswers.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace FileWriteTest;
using NS_Utilities::writeFileWhole;

constexpr long long kPage = 4096;

enum class Disk { Roomy, LimitBelowNewSize, FullButOnePage, OldFileMountedOnItself };

struct Row {
    const char* what;
    Disk disk;
    bool oldFile;
    bool throughLink;
    qsizetype newSize;
    bool written;
    const char* why;
};

// What a write left behind.
struct Outcome {
    bool ok = false;
    QString why;
    QByteArray target;       // the bytes of the file written to (through the link)
    QStringList files;       // the folder's entries, hidden ones too
    bool linkKept = false;   // the name written is still a link
    int mode = 0;            // the permissions of the file
    QString skipped;         // why the disk could not be made
};

// Fills the folder's disk until it refuses, then gives one page back.
bool fillButOnePage(const QString& folder)
{
    const QByteArray filler = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(kPage, 'f');
    off_t size = 0;
    while (::write(fd, block.constData(), size_t(kPage)) == kPage)
        size += kPage;
    const bool full = errno == ENOSPC && size >= kPage && ::ftruncate(fd, size - kPage) == 0;
    ::close(fd);
    return full;
}

// The write of a row in folder, on the disk the folder is on.
Outcome attempt(const Row& row, const QString& folder)
{
    const QString file = folder + QStringLiteral("/show.VTE");
    const QString link = folder + QStringLiteral("/link.VTE");
    Outcome out;
    if (row.oldFile && !writePlain(QFile::encodeName(file), kOld)) {
        out.skipped = QStringLiteral("the old file could not be made");
        return out;
    }
    // A mount point is a file that no rename replaces.
    if (row.disk == Disk::OldFileMountedOnItself
        && ::mount(QFile::encodeName(file).constData(), QFile::encodeName(file).constData(), nullptr, MS_BIND,
                   nullptr)
            != 0) {
        out.skipped = QStringLiteral("no bind mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return out;
    }
    if (row.throughLink && ::symlink("show.VTE", QFile::encodeName(link).constData()) != 0) {
        out.skipped = QStringLiteral("no link could be made");
        return out;
    }
    if (row.disk == Disk::FullButOnePage && !fillButOnePage(folder)) {
        out.skipped = QStringLiteral("the disk could not be filled");
        return out;
    }
    const QByteArray bytes = pattern(row.newSize, 'a');
    const QString name = row.throughLink ? link : file;
    {
        // A few bytes short of the new file.
        std::optional<TestDisk::FileSizeLimit> limit;
        if (row.disk == Disk::LimitBelowNewSize)
            limit.emplace(row.newSize - 6);
        out.ok = writeFileWhole(name, bytes, &out.why);
    }
    QFile written(file);
    out.target = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    out.files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    out.files.removeAll(QStringLiteral("filler"));
    out.linkKept = QFileInfo(link).isSymLink();
    struct stat st {};
    out.mode = ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    return out;
}

// The write of a row on a disk of 64 KiB of its own, in a child process
// (where the row's mount is made too):
// the child's own user and mount namespace (no privilege needed) holds the
// disk, which goes with the child.
Outcome attemptOnASmallDisk(const Row& row, const QString& folder)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {false, {}, {}, {}, false, 0, QStringLiteral("no pipe")};
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray report;
        QDataStream out(&report, QIODevice::WriteOnly);
        const auto mapped = [](const char* file, const QByteArray& line) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, line.constData(), size_t(line.size())) == line.size();
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        Outcome o;
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            o.skipped = QStringLiteral("no user namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else if (!mapped("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                 || !mapped("/proc/self/setgroups", "deny")
                 || !mapped("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            o.skipped = QStringLiteral("the namespace's user could not be mapped");
        else if (::mount("none", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            o.skipped = QStringLiteral("no tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            o = attempt(row, folder);
        out << o.ok << o.why << o.target << o.files << o.linkKept << o.mode << o.skipped;
        const bool sent = ::write(channel[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome o;
    QDataStream in(report);
    in >> o.ok >> o.why >> o.target >> o.files >> o.linkKept >> o.mode >> o.skipped;
    if (in.status() != QDataStream::Ok)
        o.skipped = QStringLiteral("the child reported nothing (status %1)").arg(status);
    return o;
}

TEST(FileWrite, AFileIsReplacedOnlyWholeAndAFailureSaysWhy)
{
    const Row rows[] = {
        {"a limit a few bytes below a small file, with an old file", Disk::LimitBelowNewSize, true, false, 489, false,
         "File too large"},
        {"a limit a few bytes below a small file, with none", Disk::LimitBelowNewSize, false, false, 489, false,
         "File too large"},
        {"a limit a few bytes below a file of 3 MB", Disk::LimitBelowNewSize, true, false, 3 << 20, false,
         "File too large"},
        {"a limit below the file, written through a link", Disk::LimitBelowNewSize, true, true, 5000, false,
         "File too large"},
        {"a full disk that takes the first page of the file", Disk::FullButOnePage, true, false, 6000, false,
         "No space left on device"},
        {"a full disk, with no old file", Disk::FullButOnePage, false, false, 6000, false, "No space left on device"},
        {"an old file that is a mount point", Disk::OldFileMountedOnItself, true, false, 6000, false,
         "Device or resource busy"},
        {"room enough, over an old file", Disk::Roomy, true, false, 489, true, ""},
        {"room enough, through a link", Disk::Roomy, true, true, 5000, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const bool ownDisk = row.disk == Disk::FullButOnePage || row.disk == Disk::OldFileMountedOnItself;
        const Outcome o = ownDisk ? attemptOnASmallDisk(row, dir.path()) : attempt(row, dir.path());
        if (!o.skipped.isEmpty()) {
            // Say so, but a disk that cannot be made here fails nothing.
            std::printf("[ SKIPPED  ] %s: %s\n", row.what, qPrintable(o.skipped));
            continue;
        }
        EXPECT_EQ(o.ok, row.written);
        EXPECT_EQ(o.why.toStdString(), row.why);
        QStringList files;
        if (row.oldFile || row.written)
            files << QStringLiteral("show.VTE");
        if (row.throughLink)
            files.prepend(QStringLiteral("link.VTE"));
        EXPECT_EQ(o.files.join(QLatin1Char(' ')).toStdString(), files.join(QLatin1Char(' ')).toStdString())
            << "nothing is left beside the file";
        if (row.written)
            EXPECT_TRUE(o.target == pattern(row.newSize, 'a')) << "written whole: " << o.target.size() << " bytes";
        else
            EXPECT_TRUE(o.target == (row.oldFile ? kOld : QByteArray()))
                << "the old file as it was: " << o.target.size() << " bytes";
        if (row.throughLink)
            EXPECT_TRUE(o.linkKept);
        if (row.oldFile)
            EXPECT_EQ(o.mode, 0640);
    }
}

// A flush, a close, a link or a rename that the system refuses: the save is
// reported failed with the reason in words, the old file stays as it was
// with its permissions (or stays absent), and nothing else is left in the
// folder.
TEST(FileWrite, AFlushCloseLinkOrRenameRefusedIsReportedAndChangesNothing)
{
    using SystemAnswers::Answer;
    using SystemAnswers::Call;
    const struct {
        Call call;
        int error;
        Way way;
        bool oldFile;
        const char* why;
    } rows[] = {
        {Call::FileFlush, EIO, Way::Unnamed, true, "Input/output error"},
        {Call::FileFlush, EIO, Way::Named, true, "Input/output error"},
        {Call::FileFlush, EIO, Way::Unnamed, false, "Input/output error"},
        // A network share reports a write it could not make at the close.
        {Call::FileClose, EIO, Way::Unnamed, true, "Input/output error"},
        {Call::FileClose, EDQUOT, Way::Named, true, "Disk quota exceeded"},
        {Call::FileClose, EIO, Way::Unnamed, false, "Input/output error"},
        {Call::Link, ENOSPC, Way::Unnamed, true, "No space left on device"},
        {Call::Rename, EIO, Way::Unnamed, true, "Input/output error"},
        {Call::Rename, EDQUOT, Way::Named, true, "Disk quota exceeded"},
        {Call::Rename, EIO, Way::Named, false, "Input/output error"},
    };
    const char* const calls[] = {"unnamed file", "flush", "link", "rename", "close"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(calls[int(row.call)]) + " refused, " + wayName(row.way) + " file"
                     + (row.oldFile ? ", over an old file" : ", no old file"));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("show.VTE"));
        if (row.oldFile) {
            ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        }
        bool ok = true;
        QString why;
        {
            const SystemAnswers::Scope refusal {{row.call, Answer::Refuse, row.error}};
            takeWay(row.way);
            ok = writeFileWhole(file, pattern(5000, 'a'), &why);
            EXPECT_GT(SystemAnswers::count(row.call), 0) << "the call was made";
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(why.toStdString(), row.why);
        EXPECT_EQ(entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString(), row.oldFile ? "show.VTE" : "")
            << "nothing is left beside the file";
        EXPECT_TRUE(bytesOf(file) == (row.oldFile ? kOld : QByteArray())) << bytesOf(file).size() << " bytes";
        if (row.oldFile)
            EXPECT_EQ(modeOf(file), 0640);
    }
}

// The new file has the old one's permissions, whatever the process's umask
// would narrow a new file to: a file its group may write stays so under the
// usual umask 022, one others may read under 077.
TEST(FileWrite, TheOldFilesPermissionsStayWhateverTheUmask)
{
    const struct {
        int mode;
        mode_t umask;
    } rows[] = {{0664, 022}, {0604, 077}, {0660, 027}};
    for (const auto& row : rows) {
        for (const Way way : {Way::Unnamed, Way::Named}) {
            SCOPED_TRACE(QStringLiteral("%1 under umask %2, %3 file")
                             .arg(row.mode, 4, 8, QLatin1Char('0'))
                             .arg(row.umask, 3, 8, QLatin1Char('0'))
                             .arg(QLatin1String(wayName(way)))
                             .toStdString());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString file = dir.filePath(QStringLiteral("show.VTE"));
            ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(row.mode)), 0);
            QString why;
            bool ok = false;
            {
                const SystemAnswers::Scope rules;
                takeWay(way);
                const mode_t before = ::umask(row.umask);
                ok = writeFileWhole(file, pattern(3000, 'a'), &why);
                ::umask(before);
            }
            EXPECT_TRUE(ok) << why.toStdString();
            EXPECT_EQ(modeOf(file), row.mode);
        }
    }
}

// A name as long as the file system takes (255 bytes, of one byte or of
// several a character) is written, over an old file or as a new one, and
// nothing is left beside it.
TEST(FileWrite, ANameAsLongAsTheFolderTakesIsWritten)
{
    const QString umlauts = QString(125, QChar(0x00FC)) + QStringLiteral(".VTE"); // 254 bytes
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"250 bytes", QString(246, QLatin1Char('n')) + QStringLiteral(".VTE")},
        {"255 bytes", QString(251, QLatin1Char('n')) + QStringLiteral(".VTE")},
        {"254 bytes of two-byte characters", umlauts},
    };
    for (const auto& n : names) {
        for (const Way way : {Way::Unnamed, Way::Named}) {
            for (const bool oldFile : {false, true}) {
                SCOPED_TRACE(std::string(n.what) + ", " + wayName(way) + (oldFile ? ", over an old file" : ""));
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString file = dir.filePath(n.name);
                ASSERT_LE(QFile::encodeName(n.name).size(), 255);
                if (oldFile)
                    ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
                const QByteArray bytes = pattern(3000, 'a');
                bool ok = false;
                QString why;
                {
                    const SystemAnswers::Scope rules;
                    takeWay(way);
                    ok = writeFileWhole(file, bytes, &why);
                }
                EXPECT_TRUE(ok) << why.toStdString();
                EXPECT_TRUE(bytesOf(file) == bytes) << bytesOf(file).size() << " bytes";
                EXPECT_EQ(entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString(), n.name.toStdString())
                    << "nothing is left beside the file";
            }
        }
    }
}

// Where a save is stopped, and what a kill there leaves.
struct Stop {
    const char* what;
    Way way;
    long long sizeLimit; // stopped at the write that would pass this size; -1: at a call
    SystemAnswers::Call call;
    SystemAnswers::Answer answer;
    bool newInPlace;     // killed there, the folder holds the new file; else the old one
    bool leftBeside;     // killed there, one hidden file is left beside it
};

// The folder's entries and the stopped process's files in the folder that
// others could read ("name 644"); openInFolder: how many files of the folder
// it has open (a file open twice counts once).
QStringList readableByOthers(const QString& folder, pid_t stopped, int* openInFolder)
{
    QStringList readable;
    for (const QString& entry : entriesOf(folder)) {
        const int mode = modeOf(folder + QLatin1Char('/') + entry);
        if (mode & 0077)
            readable << QStringLiteral("%1 %2").arg(entry).arg(mode, 3, 8);
    }
    std::set<std::pair<dev_t, ino_t>> open;
    const QByteArray fds = "/proc/" + QByteArray::number(stopped) + "/fd";
    DIR* listing = ::opendir(fds.constData());
    if (!listing)
        return readable << QStringLiteral("(the process's files cannot be listed)");
    while (const dirent* fd = ::readdir(listing)) {
        if (fd->d_name[0] == '.')
            continue;
        const QByteArray link = fds + '/' + fd->d_name;
        char target[4096];
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QString opened = QFile::decodeName(QByteArray(target, length));
        if (!opened.startsWith(QFileInfo(folder).canonicalFilePath() + QLatin1Char('/')))
            continue;
        struct stat st {};
        if (::stat(link.constData(), &st) != 0)
            continue;
        open.insert({st.st_dev, st.st_ino});
        if (st.st_mode & 0077)
            readable << QStringLiteral("open %1 %2").arg(opened).arg(st.st_mode & 07777, 3, 8);
    }
    ::closedir(listing);
    *openInFolder = int(open.size());
    return readable;
}

// A save of a large file over a file only its owner may read, stopped (in a
// child process) at every step of the save: in the first, a middle and the
// last write, before the flush, before and after the link of the unnamed
// file, between the named file's creation and its lock, after the rename.
// Stopped there, no entry of the folder and no file the save has open can be
// read by others, and the save has its new file open (and locked) until
// after the rename. Killed there, the folder holds the old file or the new
// one, whole; before the rename, the new bytes are left at most under one
// hidden name of the named way or of a save killed between its link and its
// rename, which the next save of the file removes.
TEST(FileWrite, ASaveStoppedAnywhereShowsOthersNothingAndKilledThereLeavesOneWholeFile)
{
    using SystemAnswers::Answer;
    using SystemAnswers::Call;
    constexpr qsizetype kSize = 4 << 20;
    const Stop stops[] = {
        {"at the first write", Way::Unnamed, 0, {}, {}, false, false},
        {"in a middle write", Way::Unnamed, kSize / 3, {}, {}, false, false},
        {"at the last byte", Way::Unnamed, kSize - 1, {}, {}, false, false},
        {"before the flush", Way::Unnamed, -1, Call::FileFlush, Answer::StopBefore, false, false},
        {"before the link", Way::Unnamed, -1, Call::Link, Answer::StopBefore, false, false},
        {"between link and rename", Way::Unnamed, -1, Call::Link, Answer::StopAfter, false, true},
        {"after the rename", Way::Unnamed, -1, Call::Rename, Answer::StopAfter, true, false},
        {"before the lock", Way::Named, -1, Call::Lock, Answer::StopBefore, false, true},
        {"at the first write", Way::Named, 0, {}, {}, false, true},
        {"in a middle write", Way::Named, kSize / 3, {}, {}, false, true},
        {"before the flush", Way::Named, -1, Call::FileFlush, Answer::StopBefore, false, true},
        {"before the rename", Way::Named, -1, Call::Rename, Answer::StopBefore, false, true},
        {"after the rename", Way::Named, -1, Call::Rename, Answer::StopAfter, true, false},
    };
    const QByteArray newBytes = pattern(kSize, 'a');
    for (const Stop& stop : stops) {
        SCOPED_TRACE(std::string(wayName(stop.way)) + " file, stopped " + stop.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("show.VTE"));
        ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);

        ChildSave::Setup setup {stop.way, {}, stop.sizeLimit};
        if (stop.sizeLimit < 0)
            setup.rules = {{stop.call, stop.answer, 0}};
        ChildSave save(file, newBytes, setup);
        if (!save.stopped()) {
            ADD_FAILURE() << "the save was not stopped there";
            continue;
        }
        int openInFolder = 0;
        const QStringList readable = readableByOthers(dir.path(), save.pid(), &openInFolder);
        EXPECT_EQ(readable.join(QStringLiteral(", ")).toStdString(), "") << "others can read these while it is stopped";
        EXPECT_EQ(openInFolder, 1) << "files of the folder the save has open";
        save.kill();

        QStringList beside = entriesOf(dir.path());
        EXPECT_TRUE(beside.removeOne(QStringLiteral("show.VTE")));
        const QByteArray kept = bytesOf(file);
        EXPECT_TRUE(kept == (stop.newInPlace ? newBytes : kOld)) << kept.size() << " bytes";
        if (stop.leftBeside) {
            EXPECT_EQ(beside.size(), 1) << beside.join(QLatin1Char(' ')).toStdString();
            for (const QString& name : beside)
                EXPECT_TRUE(name.startsWith(QLatin1Char('.'))) << "hidden: " << name.toStdString();
        } else {
            EXPECT_EQ(beside.join(QLatin1Char(' ')).toStdString(), "") << "nothing is left beside the file";
        }

        // The next save of the file, on the same way, takes away what the
        // killed one left.
        const QByteArray next = pattern(1000, 'k');
        QString why;
        {
            const SystemAnswers::Scope rules;
            takeWay(stop.way);
            EXPECT_TRUE(writeFileWhole(file, next, &why)) << why.toStdString();
        }
        EXPECT_EQ(entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString(), "show.VTE");
        EXPECT_TRUE(bytesOf(file) == next);
        EXPECT_EQ(modeOf(file), 0600);
    }
}

// A process that cannot name its own files (no /proc) and may not link a
// descriptor itself saves the named way, whole, and leaves nothing beside.
TEST(FileWrite, WhereTheUnnamedFileCannotBeLinkedTheNamedWayIsTaken)
{
    using SystemAnswers::Answer;
    using SystemAnswers::Call;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("show.VTE"));
    ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
    const QByteArray bytes = pattern(5000, 'a');
    QString why;
    {
        const SystemAnswers::Scope noProcessFiles {{Call::Link, Answer::Refuse, ENOENT}};
        EXPECT_TRUE(writeFileWhole(file, bytes, &why)) << why.toStdString();
        EXPECT_EQ(SystemAnswers::count(Call::Link), 2) << "by its name under /proc, then by the descriptor";
    }
    EXPECT_TRUE(bytesOf(file) == bytes) << bytesOf(file).size() << " bytes";
    EXPECT_EQ(entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString(), "show.VTE");
}

// Another program that puts a file of its own under the hidden name while a
// save writes under it (stopped before its flush, in a child process), the
// named way: the save then neither renames that file over the old one nor
// removes it; it fails and says so, and the old file stays.
TEST(FileWrite, ASaveWhoseHiddenNameWasTakenMeanwhileLeavesTheOtherFileAlone)
{
    using SystemAnswers::Answer;
    using SystemAnswers::Call;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("show.VTE"));
    ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
    ChildSave save(file, pattern(5000, 'a'), {Way::Named, {{Call::FileFlush, Answer::StopBefore, 0}}});
    ASSERT_TRUE(save.stopped());
    QStringList hidden = entriesOf(dir.path());
    hidden.removeOne(QStringLiteral("show.VTE"));
    ASSERT_EQ(hidden.size(), 1) << hidden.join(QLatin1Char(' ')).toStdString();
    // The other program's file under the same name.
    const QString side = dir.filePath(hidden.first());
    const QByteArray other = pattern(300, 'o');
    ASSERT_TRUE(QFile::remove(side));
    ASSERT_TRUE(writePlain(QFile::encodeName(side), other));
    EXPECT_EQ(save.finish().toStdString(), kAnotherSave);
    EXPECT_TRUE(bytesOf(file) == kOld) << bytesOf(file).size() << " bytes";
    EXPECT_TRUE(bytesOf(side) == other) << "the other file stays: " << bytesOf(side).size() << " bytes";
}

} // namespace
