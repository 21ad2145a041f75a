#pragma once
// Keeps the ALSA library's and RtMidi's own complaints off the terminal
// while the sequencer is asked something: the callers report failures
// themselves, in one line. While one of these is alive, what RtMidi writes
// to std::cerr goes to a buffer; scopes on different threads take turns.

#include <memory>

class SequencerQuiet {
public:
    SequencerQuiet();
    ~SequencerQuiet();
    SequencerQuiet(const SequencerQuiet&) = delete;
    SequencerQuiet& operator=(const SequencerQuiet&) = delete;

private:
    struct Capture;
    std::unique_ptr<Capture> m_capture;
};
