/*
 * Silences ALSA's own error printing once per process with a do-nothing handler, then, for each
 * SequencerQuiet's lifetime, sends std::cerr into a private buffer while holding a process-wide
 * mutex.
 */
#include "platform/porttransport/sequencerquiet.h"

#include <alsa/asoundlib.h>

#include <iostream>
#include <mutex>
#include <sstream>

namespace {

void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

std::mutex& captureLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

struct SequencerQuiet::Capture {
    // The lock is taken before cerr is swapped; the destructor body restores cerr before the
    // members die, so the lock is the last thing released.
    Capture()
        : guard(captureLock())
        , old(std::cerr.rdbuf(buffer.rdbuf()))
    {
    }
    ~Capture() { std::cerr.rdbuf(old); }

    std::lock_guard<std::mutex> guard;
    std::ostringstream buffer;
    std::streambuf* old;
};

SequencerQuiet::SequencerQuiet()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quietAlsaError); });
    m_capture = std::make_unique<Capture>();
}

SequencerQuiet::~SequencerQuiet() = default;
