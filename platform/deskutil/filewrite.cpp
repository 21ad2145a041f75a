#include "platform/deskutil/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NS_Utilities {

namespace {

bool fail(QString* why, int error)
{
    if (why)
        *why = qt_error_string(error);
    return false;
}

// The file a path names: a link is followed to its target, also one that
// does not exist yet, so that a save replaces the file and keeps the link.
QString finalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// A new file beside the target that nobody else has opened; -1 with errno
// when none can be made.
int createBeside(const QString& target, QByteArray* name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = QFile::encodeName(target) + '.';
        for (int i = 0; i < 6; ++i)
            candidate += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Every byte, taking up a short write again; 0, or the errno that stopped it.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO; // a regular file never takes nothing without a reason
        at += written;
        left -= written;
    }
    return 0;
}

// The rename is on the disk too. A folder that cannot be flushed (some file
// systems refuse) does not undo the save: the file is in place.
void flushFolder(const QString& target)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* why)
{
    if (path.isEmpty())
        return fail(why, ENOENT);
    const QString target = finalTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && S_ISREG(existing.st_mode) && ::access(targetName.constData(), W_OK) != 0)
        return fail(why, errno);

    QByteArray temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0)
        return fail(why, errno);
    int error = writeAll(fd, bytes);
    if (error == 0 && exists && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777); // as it was; a refusal keeps the new file's own
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    // Closed in any case: after an interrupted close the descriptor is gone.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), targetName.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return fail(why, error);
    }
    flushFolder(target);
    return true;
}

} // namespace NS_Utilities
