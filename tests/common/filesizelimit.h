#pragma once
// A disk that takes a file only up to a size: while a FileSizeLimit lives,
// the process may write no byte of any file at or beyond that offset (the
// system refuses with "File too large" instead of ending the process), as a
// disk that fills up in the middle of a save does. The limit and the signal's
// handling are put back when it goes.

#include <csignal>

#include <sys/resource.h>

namespace TestDisk {

class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = rlim_t(bytes);
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit holds (a hard limit below it refuses it).
    bool set() const { return m_set; }

private:
    rlimit m_before {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

} // namespace TestDisk
