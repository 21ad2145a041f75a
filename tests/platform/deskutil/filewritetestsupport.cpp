/*
 * Provides helpers for file-write tests: patterned data, plain writes, directory listings, file
 * contents and permission modes. ChildSave runs NS_Utilities::writeFileWhole in a forked child,
 * after choosing the named or unnamed way, an optional file-size limit and scripted system
 * answers. The child reports either kSaved or the failure reason through a pipe. If the limit is
 * set without cut, the child stops itself at the limit, so the parent can inspect the half-written
 * state before goOn or finish lets it continue. The destructor kills and reaps any child still
 * alive.
 */
#include "tests/platform/deskutil/filewritetestsupport.h"

#include "platform/deskutil/filewrite.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace FileWriteTest {

QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, '\0');
    // Byte i is seed plus i mod 61, so the pattern repeats every 61 bytes.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

bool writePlain(const QByteArray& path, const QByteArray& bytes)
{
    // The mode 0640 is reduced by the process umask.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // A short write counts as failure, and close is still called when it occurs.
    return ::close(fd) == 0 && whole;
}

void takeWay(Way way)
{
    // Unnamed needs no rule; Named makes the unnamed-file call refuse with EOPNOTSUPP.
    if (way == Way::Named)
        SystemAnswers::set({SystemAnswers::Call::UnnamedFile, SystemAnswers::Answer::Refuse, EOPNOTSUPP});
}

const char* wayName(Way way)
{
    return way == Way::Unnamed ? "unnamed" : "named";
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int modeOf(const QString& path)
{
    struct stat st {};
    // lstat reports a symlink's own mode; the mask keeps the permission bits plus setuid, setgid
    // and sticky, and -1 means the path could not be examined.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

namespace {

// In the child: the limit and what the write that would pass it meets.
void limitSize(long long bytes, bool cut)
{
    struct sigaction atLimit {};
    // With cut, SIGXFSZ is ignored, so a write past the limit fails or comes up short instead of
    // killing the process. Otherwise the handler stops the child, and the parent sees it stopped
    // at the limit.
    atLimit.sa_handler = cut ? SIG_IGN : [](int) { ::raise(SIGSTOP); };
    ::sigaction(SIGXFSZ, &atLimit, nullptr);
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes, so the hard limit stays as it was.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

ChildSave::ChildSave(const QString& path, const QByteArray& bytes, const Setup& setup)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(channel[0]);
        ::umask(022);
        takeWay(setup.way);
        if (setup.sizeLimit >= 0)
            limitSize(setup.sizeLimit, setup.cut);
        for (const SystemAnswers::Rule& rule : setup.rules)
            SystemAnswers::set(rule);
        QString why;
        // The child's configuration runs in a fixed order (way, limit, rules) before the single
        // write, and the report is the only thing sent back.
        const QByteArray report = (NS_Utilities::writeFileWhole(path, bytes, &why) ? QString::fromLatin1(kSaved) : why)
                                      .toUtf8();
        const bool sent = ::write(channel[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    m_report = channel[0];
    if (m_child < 0) {
        ADD_FAILURE() << "no child process";
        return;
    }
    // The constructor returns once the child has stopped or ended.
    waitForStopOrEnd();
}

ChildSave::~ChildSave()
{
    kill();
    if (m_report >= 0)
        ::close(m_report);
}

void ChildSave::waitForStopOrEnd()
{
    int status = 0;
    pid_t waited = -1;
    while ((waited = ::waitpid(m_child, &status, WUNTRACED)) < 0 && errno == EINTR) { }
    // WUNTRACED lets waitpid return for a stopped child too; anything other than a stop means the
    // child was reaped, so m_child becomes -1 and kill later does nothing.
    m_stopped = waited == m_child && WIFSTOPPED(status);
    if (!m_stopped)
        m_child = -1; // ended, and reaped
}

void ChildSave::goOn()
{
    if (!m_stopped)
        return;
    ::kill(m_child, SIGCONT);
    waitForStopOrEnd();
}

QString ChildSave::finish()
{
    // A child may stop more than once; it is resumed until it ends, then the pipe is read to
    // end-of-file, retrying on EINTR.
    while (m_stopped)
        goOn();
    QByteArray report;
    char buffer[512];
    ssize_t n = 0;
    while (m_report >= 0 && ((n = ::read(m_report, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0)
            report.append(buffer, n);
    return QString::fromUtf8(report);
}

void ChildSave::kill()
{
    // Nothing is done when the child has already been reaped or fork failed, since m_child is then
    // -1.
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGKILL);
    while (::waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) { }
    m_child = -1;
    m_stopped = false;
}

} // namespace FileWriteTest
