#include "platform/deskutil/filewrite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NS_Utilities {

namespace {

// Stands for "another save of the same file holds the side name": the save
// fails and removes nothing.
constexpr int kAnotherSave = -2;

bool fail(QString* why, int error)
{
    if (why)
        *why = error == kAnotherSave ? QObject::tr("Another save of this file is under way") : qt_error_string(error);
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

// A descriptor that keeps its answer: closed once, on the first of close(),
// a new descriptor put in its place, or the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // 0, or the errno of a close that failed. After an interrupted close the
    // descriptor is gone all the same, and nothing was lost.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) != 0 && errno != EINTR ? errno : 0;
    }

private:
    int m_fd;
};

// The name beside the file under which a save keeps the new bytes until
// they replace the file: hidden, short enough beside any name the folder
// takes, and the same at every save of that file, so that a save cut short
// leaves nothing but this name and the next save of the file removes it.
// A few whole characters of the file's name tell whose it is; the digest
// tells apart the files whose names begin alike.
QByteArray sideName(const QByteArray& name)
{
    qsizetype keep = std::min<qsizetype>(name.size(), 32);
    while (keep > 0 && keep < name.size() && (uchar(name.at(keep)) & 0xC0) == 0x80)
        --keep; // not within a character of several bytes
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
    return '.' + name.left(keep) + '.' + digest + ".part";
}

// What a file is given before any byte goes into it: the old file's
// permissions, never more (the creation narrows them by the umask, and a
// change refused leaves them narrower); a new file those of any new file.
struct Permissions {
    mode_t create = 0666;
    bool exact = false;
};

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

// The bytes into the new file and onto the disk; 0, or the errno.
int fill(int fd, const QByteArray& bytes, const Permissions& permissions)
{
    if (permissions.exact)
        ::fchmod(fd, permissions.create);
    if (const int error = writeAll(fd, bytes))
        return error;
    // A file system that cannot flush a file says so with EINVAL: nothing
    // is lost there.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

// Stands for "the file system offers no unnamed file": the named way is taken.
constexpr int kNoUnnamedFile = -1;

// Whether the side name refers to the file open as fd.
bool namesFile(int folder, const QByteArray& side, int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, side.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// The lock a save holds on its new file for as long as the file has the side
// name, or is about to have it: another save of the same file that finds the
// name taken tries the same lock, and held means that a save is under way.
// 0, kAnotherSave, or the errno. A file system that keeps no locks (a
// network share without its lock service) answers ENOLCK, EOPNOTSUPP or
// EINVAL: there every file counts as unlocked, as before saves locked.
int lock(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno == EWOULDBLOCK)
        return kAnotherSave;
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL ? 0 : errno;
}

// The lock of this save's new file, taken on a descriptor of its own that
// keeps it until the rename: the written descriptor is closed, with its
// answer checked, before that.
int holdLock(int fd, Descriptor& held)
{
    held = Descriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    return held.valid() ? lock(held.get()) : errno;
}

// What sits under the side name, when no save holds its lock: what a save
// cut short left there, removed while the name still refers to the very file
// locked. 0 when the name is free to be taken, kAnotherSave while a save
// holds it, or the errno. Opened for writing where the file allows it:
// network shares lock only a file open for writing.
int clearSide(int folder, const QByteArray& side)
{
    Descriptor file(::openat(folder, side.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid() && errno == EACCES)
        file = Descriptor(::openat(folder, side.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        return errno == ENOENT ? 0 : errno;
    if (const int locked = lock(file.get()))
        return locked;
    if (namesFile(folder, side, file.get()) && ::unlinkat(folder, side.constData(), 0) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

// How often a save takes up the side name again after clearing it: only
// other saves that keep taking it meanwhile use up more than one.
constexpr int kTakes = 4;

// The side name given to this save's file by take() (a link or a creation,
// refused with EEXIST while the name is taken), what holds it cleared
// first; 0, kAnotherSave, or the error of take() or of the clearing.
template <typename Take>
int takeSide(int folder, const QByteArray& side, Take take)
{
    for (int taken = 0; taken < kTakes; ++taken) {
        const int error = take();
        if (error != EEXIST)
            return error;
        if (const int cleared = clearSide(folder, side))
            return cleared;
    }
    return kAnotherSave;
}

// The unnamed file under the side name; 0, kNoUnnamedFile or the errno.
int linkIn(int fd, int folder, const QByteArray& side)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), folder, side.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // Without the process's own files to name it by, a privileged process
    // links the descriptor itself; any other takes the named way.
    if (::linkat(fd, "", folder, side.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno == ENOENT || errno == EPERM ? kNoUnnamedFile : errno;
}

// The bytes in a file without a name in the folder, which nobody else can
// open; locked from the start, and linked in under the side name only once
// it is whole. held keeps the lock.
int fillUnnamed(int folder, const QByteArray& side, const QByteArray& bytes, const Permissions& permissions,
                Descriptor& held)
{
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions.create));
    if (!file.valid())
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? kNoUnnamedFile : errno;
    int error = holdLock(file.get(), held);
    if (error == 0)
        error = fill(file.get(), bytes, permissions);
    if (error == 0)
        error = takeSide(folder, side, [&] { return linkIn(file.get(), folder, side); });
    const int closed = file.close();
    if (error == 0 && closed != 0) {
        ::unlinkat(folder, side.constData(), 0);
        error = closed;
    }
    return error;
}

// The bytes in a new file under the side name, readable by no more than
// the old file; it goes again on any failure. held keeps the lock.
int fillNamed(int folder, const QByteArray& side, const QByteArray& bytes, const Permissions& permissions,
              Descriptor& held)
{
    Descriptor file;
    int error = takeSide(folder, side, [&] {
        file = Descriptor(::openat(folder, side.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   permissions.create));
        return file.valid() ? 0 : errno;
    });
    if (error != 0)
        return error;
    // The name is there a moment before its lock: another save that finds
    // it then takes it for a leftover and removes it, and the check below
    // finds it gone. One that is at it still holds the lock: its file for
    // it to remove.
    error = holdLock(file.get(), held);
    if (error == kAnotherSave)
        return error;
    if (error == 0)
        error = fill(file.get(), bytes, permissions);
    // Another save of the same file that took the name meanwhile has its
    // own file there, which is neither renamed nor removed.
    const bool mine = namesFile(folder, side, file.get());
    const int closed = file.close();
    if (error == 0)
        error = closed;
    if (error == 0 && !mine)
        error = kAnotherSave;
    if (error != 0 && mine)
        ::unlinkat(folder, side.constData(), 0);
    return error;
}

// The rename is on the disk too. A folder that cannot be flushed (some file
// systems refuse) does not undo the save: the file is in place.
void flushFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    const QFileInfo target(finalTarget(path));
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    struct stat existing {};
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;
    Permissions permissions;
    if (exists && S_ISREG(existing.st_mode)) {
        if (::access(targetPath.constData(), W_OK) != 0)
            return fail(why, errno);
        permissions.create = existing.st_mode & 07777;
        permissions.exact = true;
    }

    const Descriptor folder(
        ::open(QFile::encodeName(target.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return fail(why, errno);
    const QByteArray name = QFile::encodeName(target.fileName());
    const QByteArray side = sideName(name);
    // What an earlier save of this file left when it was cut short goes
    // first; another save of it under way fails this one before any byte.
    if (const int cleared = clearSide(folder.get(), side))
        return fail(why, cleared);

    // The lock of the new file, held until it is renamed over the old one.
    Descriptor held;
    int error = fillUnnamed(folder.get(), side, bytes, permissions, held);
    if (error == kNoUnnamedFile)
        error = fillNamed(folder.get(), side, bytes, permissions, held);
    if (error == 0 && ::renameat(folder.get(), side.constData(), folder.get(), name.constData()) != 0) {
        error = errno;
        ::unlinkat(folder.get(), side.constData(), 0);
    }
    held = Descriptor();
    if (error != 0)
        return fail(why, error);
    flushFolder(folder.get());
    return true;
}

} // namespace NS_Utilities
