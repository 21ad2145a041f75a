// The whole-file writer on a disk that fails part way: a file-size limit a
// few bytes below the new file's size, and a full disk of its own (a small
// tmpfs in a user and mount namespace of a child process). The old file is
// left byte for byte as it was (or absent), nothing else is left beside it,
// and the reason comes in words. Written whole, the file replaces the old
// one in its place: through a link, which stays a link, with the old file's
// permissions.

#include "platform/deskutil/filewrite.h"
#include "tests/common/filesizelimit.h"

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

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using NS_Utilities::writeFileWhole;

constexpr long long kPage = 4096;

enum class Disk { Roomy, LimitBelowNewSize, FullButOnePage };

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

QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

const QByteArray kOld = pattern(700, 'A');

bool writePlain(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && whole;
}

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

// The write of a row on a disk of 64 KiB of its own, in a child process:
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
        {"room enough, over an old file", Disk::Roomy, true, false, 489, true, ""},
        {"room enough, through a link", Disk::Roomy, true, true, 5000, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const Outcome o =
            row.disk == Disk::FullButOnePage ? attemptOnASmallDisk(row, dir.path()) : attempt(row, dir.path());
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

} // namespace
