#pragma once
// Turns the byte stream of a MIDI input into whole system-exclusive messages
// (F0 ... F7). Ports may hand system-exclusive data over in pieces, mixed
// with other MIDI traffic; the console link only ever wants whole messages.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>

class SysexReassembler {
public:
    using Emit = std::function<void(const QByteArray&)>;

    // The console's messages stay below 4096 bytes; the default leaves room.
    static constexpr std::size_t kDefaultMaxMessage = 16384;

    // maxMessage counts F0 and F7; values below 2 are raised to 2.
    explicit SysexReassembler(std::size_t maxMessage = kDefaultMaxMessage);

    // Feeds bytes as they arrive and calls deliver once for every message that
    // becomes complete, in order. Bytes outside a message are dropped.
    void feed(const std::uint8_t* data, std::size_t length, const Emit& deliver);

    // Forgets a message in progress.
    void reset();

    bool inMessage() const { return m_state == State::Collecting; }
    std::size_t maxMessage() const { return m_max; }
    // Bytes dropped outside messages (garbage before F0, other MIDI data).
    std::uint64_t droppedBytes() const { return m_droppedBytes; }
    // Messages given up: cut short by another status byte or a new F0, or
    // longer than the limit.
    std::uint64_t droppedMessages() const { return m_droppedMessages; }

private:
    enum class State { Idle, Collecting, SkippingOversize };

    void abandon();

    std::size_t m_max;
    State m_state = State::Idle;
    QByteArray m_buffer;
    std::uint64_t m_droppedBytes = 0;
    std::uint64_t m_droppedMessages = 0;
};
