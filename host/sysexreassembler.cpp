/*
 * Runs a three-state machine over the bytes. Idle drops everything until F0. Collecting appends
 * data bytes until F7 completes a message and delivers it. SkippingOversize drops the rest of a
 * message that outgrew the limit. The state and buffer persist between feed calls, so one message
 * may span any number of them. abandon counts a message given up together with its buffered bytes.
 */
#include "host/sysexreassembler.h"

#include <algorithm>

namespace {
constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;

// Real-time bytes may appear anywhere, even inside a system-exclusive
// message, without ending it.
bool isRealTime(std::uint8_t b)
{
    return b >= 0xF8;
}
} // namespace

SysexReassembler::SysexReassembler(std::size_t maxMessage)
    : m_max(std::max<std::size_t>(maxMessage, 2))
{
}

void SysexReassembler::reset()
{
    if (m_state == State::Collecting)
        abandon();
    m_state = State::Idle;
    m_buffer.clear();
}

void SysexReassembler::abandon()
{
    ++m_droppedMessages;
    m_droppedBytes += std::uint64_t(m_buffer.size());
    m_buffer.clear();
}

void SysexReassembler::feed(const std::uint8_t* data, std::size_t length, const Emit& deliver)
{
    if (!data)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = data[i];
        if (b == kSysexStart) {
            // A new message begins; one still open was cut short.
            if (m_state == State::Collecting)
                abandon();
            m_state = State::Collecting;
            m_buffer.clear();
            m_buffer.append(char(b));
            continue;
        }
        switch (m_state) {
        case State::Idle:
            ++m_droppedBytes;
            break;
        case State::SkippingOversize:
            ++m_droppedBytes;
            // Skipping ends at F7 or at any other non-real-time status byte; a new F0 is handled
            // above.
            if (b == kSysexEnd || (b >= 0x80 && !isRealTime(b)))
                m_state = State::Idle;
            break;
        case State::Collecting:
            if (isRealTime(b)) {
                ++m_droppedBytes;
                break;
            }
            if (b >= 0x80 && b != kSysexEnd) {
                // Any other status byte ends system-exclusive data unfinished.
                abandon();
                ++m_droppedBytes;
                m_state = State::Idle;
                break;
            }
            // With the default of 16384, a message is given up when its 16385th byte arrives, and
            // that byte is counted as dropped even when it is F7.
            if (std::size_t(m_buffer.size()) + 1 > m_max) {
                abandon();
                ++m_droppedBytes;
                m_state = b == kSysexEnd ? State::Idle : State::SkippingOversize;
                break;
            }
            m_buffer.append(char(b));
            if (b == kSysexEnd) {
                const QByteArray message = m_buffer;
                m_buffer.clear();
                m_state = State::Idle;
                if (deliver)
                    deliver(message);
            }
            break;
        }
    }
}
