/*
 * Gives this program its own openat, fsync, close, flock, linkat and rename calls, each routed
 * through answer() under the rule set for its Call. The real work is done with syscall() directly,
 * so these definitions never call themselves. answer() counts the call, then lets the system
 * answer, refuses with the rule's errno, or raises SIGSTOP before or after the real call. Rules,
 * errors and counts sit in per-call atomic arrays that set(), clear() and count() share across
 * threads.
 */
#include "tests/platform/deskutil/systemanswers.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace SystemAnswers {

namespace {

// One slot per Call enumerator, indexed by int(call). Static storage starts them at zero, and zero
// is Answer::System, so every call goes to the system before any rule is set.
constexpr int kCalls = 7;
std::atomic<int> g_answer[kCalls];
std::atomic<int> g_error[kCalls];
std::atomic<int> g_count[kCalls];

// The answer to a call under its rule; system() asks the system.
template <typename System>
int answer(Call call, System system)
{
    const int at = int(call);
    g_count[at].fetch_add(1);
    switch (Answer(g_answer[at].load())) {
    case Answer::System:
        break;
    case Answer::Refuse:
        // The system is never asked here, so the error comes only from the rule.
        errno = g_error[at].load();
        return -1;
    case Answer::StopBefore:
        ::raise(SIGSTOP);
        break;
    case Answer::StopAfter: {
        // errno is kept across the stop so the caller sees the system's error, not whatever the
        // raise leaves behind.
        const int result = system();
        const int error = errno;
        ::raise(SIGSTOP);
        errno = error;
        return result;
    }
    }
    return system();
}

int openUnder(int folder, const char* path, int flags, mode_t mode)
{
    const auto system = [&] { return int(::syscall(SYS_openat, folder, path, flags, mode)); };
    // O_TMPFILE includes the O_DIRECTORY bit, so only a full match tells an unnamed file apart
    // from a plain folder open.
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return answer(Call::UnnamedFile, system);
    // Only opens of an existing file for writing fall under OpenToWrite; creating and read-only
    // opens go straight to the system.
    if ((flags & O_ACCMODE) != O_RDONLY && (flags & O_CREAT) == 0)
        return answer(Call::OpenToWrite, system);
    return system();
}

// Whether fd is open on a regular file: the flush and close rules are for
// the writer's files, not its folder.
bool regularFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

int renameUnder(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    return answer(Call::Rename,
                  [&] { return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags)); });
}

} // namespace

void set(const Rule& rule)
{
    // The error is stored before the answer, so a call that already sees Refuse also reads this
    // rule's error.
    g_error[int(rule.call)].store(rule.error);
    g_answer[int(rule.call)].store(int(rule.answer));
}

void clear()
{
    for (int at = 0; at < kCalls; ++at) {
        g_answer[at].store(int(Answer::System));
        // Errors are not reset: one is read only under Refuse, and set() always stores it together
        // with that answer.
        g_count[at].store(0);
    }
}

int count(Call call)
{
    return g_count[int(call)].load();
}

} // namespace SystemAnswers

// The calls themselves, taken by every library of the test program.
using SystemAnswers::Call;

extern "C" {

__attribute__((visibility("default"))) int openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    // A mode argument is passed only with O_CREAT or O_TMPFILE; reading it otherwise would take an
    // argument that was never given.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    return SystemAnswers::openUnder(folder, path, flags, mode);
}

// The same call under its large-file name.
__attribute__((visibility("default"), alias("openat"))) int openat64(int folder, const char* path, int flags, ...);

__attribute__((visibility("default"))) int fsync(int fd)
{
    const auto system = [fd] { return int(::syscall(SYS_fsync, fd)); };
    // Folder flushes bypass the rule, so a FileFlush rule hits only the writer's file.
    return SystemAnswers::regularFile(fd) ? SystemAnswers::answer(Call::FileFlush, system) : system();
}

__attribute__((visibility("default"))) int close(int fd)
{
    const auto system = [fd] { return int(::syscall(SYS_close, fd)); };
    if (!SystemAnswers::regularFile(fd))
        return system();
    bool asked = false;
    const int answer = SystemAnswers::answer(Call::FileClose, [&] {
        asked = true;
        return system();
    });
    // A close refused still lets the descriptor go, as a failed one does.
    if (!asked) {
        const int error = errno;
        system();
        errno = error;
    }
    return answer;
}

__attribute__((visibility("default"))) int flock(int fd, int operation) noexcept
{
    return SystemAnswers::answer(Call::Lock, [&] { return int(::syscall(SYS_flock, fd, operation)); });
}

__attribute__((visibility("default"))) int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                                                  int flags) noexcept
{
    return SystemAnswers::answer(
        Call::Link, [&] { return int(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags)); });
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) noexcept
{
    return SystemAnswers::renameUnder(AT_FDCWD, from, AT_FDCWD, to, 0);
}

__attribute__((visibility("default"))) int renameat(int fromFolder, const char* from, int toFolder,
                                                    const char* to) noexcept
{
    return SystemAnswers::renameUnder(fromFolder, from, toFolder, to, 0);
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                                     unsigned int flags) noexcept
{
    return SystemAnswers::renameUnder(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
