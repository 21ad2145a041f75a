/*
 * Streams simulated meter levels and time code from a background thread, and answers the editor's
 * meter, time-code, version and warning requests. handleRequest stores the requested meter groups
 * with their expiry times, and the time-code state, under m_lock, then wakes the thread. run
 * sleeps until something streams, then calls streamOnce once per interval. streamOnce builds every
 * message under the lock and hands them to m_send after releasing it. holdLevel and setTimeCode
 * pin values that the generated messages then carry in place of the moving ones.
 */
#include "testconsole/consolestreams.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/coding/versioncoding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace NS_SyncUtil;

namespace {

// Highest level levelAt returns, the largest 12-bit value; a held level may still go up to 0x3FFF.
constexpr int kTopLevel = 4095;
// Clip lamps light above this level.
constexpr int kClipLevel = 3900;
// Bits in one clip message: four 7-bit bytes carry 28 bits, and the upper four of them stay zero.
constexpr int kClipChannels = 24;

// A slowly moving level, each meter on its own phase and speed.
int levelAt(int meter, double seconds)
{
    // The phase steps by 0.618 of a cycle per meter, and the speed repeats every seven meters (0.2
    // to 0.5 cycles a second), so neighbouring meters move out of step.
    const double phase = meter * 0.618;
    const double speed = 0.2 + (meter % 7) * 0.05;
    const double wave = std::sin(2.0 * std::numbers::pi * (speed * seconds + phase));
    // Example: meter 0 at 0 s gives sin(0) = 0 and level 2600. The wave swings the level from 1100
    // to 4100 before clamping, so its peaks flatten at 4095 and pass kClipLevel.
    return std::clamp(int(2600 + 1500 * wave), 0, kTopLevel);
}

} // namespace

// m_thread is the last member declared, so run starts only after every other member, m_born
// included, is set up.
TestConsoleStreams::TestConsoleStreams(Send send, Device device)
    : m_send(std::move(send))
    , m_device(std::move(device))
    , m_thread([this] { run(); })
{
}

// m_stop is set under the lock so run cannot miss it between checking its predicate and waiting.
// join then waits for any streamOnce in progress to finish sending.
TestConsoleStreams::~TestConsoleStreams()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// Meter and time-code requests change streaming state and reach the notify at the end. Version and
// warning requests reply directly and return without waking the stream thread. A decode failure
// returns false with nothing changed.
bool TestConsoleStreams::handleRequest(const TMessageView& view)
{
    if (view.msgClass != kClassRequest)
        return false;
    const Clock::time_point now = Clock::now();
    switch (view.type) {
    case kTypeMeter: {
        TMeterSelector selector;
        if (decodeMeterRequest(view, selector) != kLinkOk)
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        // A stop request ends every group at once. A request for all meters is accepted but adds
        // nothing.
        if (selector[0] == kMeterSelectStop) {
            m_groups.clear();
        } else if (selector[0] != kMeterSelectAll) {
            // Every meter at once is never asked for: only groups stream.
            const std::uint32_t key = std::uint32_t(selector[0]) << 24 | std::uint32_t(selector[1]) << 16
                | std::uint32_t(selector[2]) << 8 | selector[4];
            // The key packs selector bytes 0, 1, 2 and 4 into one word, high to low, and
            // meterMessage unpacks it as group, parameter and first channel. Asking again for the
            // same key only moves its expiry to kRequestLifetimeMs past now.
            m_groups.insert(key, now + std::chrono::milliseconds(kRequestLifetimeMs));
        }
        break;
    }
    case kTypeTimeCode: {
        bool start = false;
        if (decodeTimeCodeRequest(view, start) != kLinkOk)
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        // A start while the code is already running keeps the old start time, so a repeated start
        // does not rewind it.
        if (start && !m_timeCode)
            m_timeCodeStart = now;
        m_timeCode = start;
        break;
    }
    case kTypeSoftwareVersion: {
        int unit = 0;
        if (decodeVersionRequest(view, unit) != kLinkOk)
            return false;
        // Units the console does not have stay silent.
        if (unit < int(std::size(kUnitVersions))) {
            QByteArray bytes;
            // The reply carries the unit number and that unit's fixed eight-character text.
            const TSoftwareVersion version {std::uint8_t(unit), QByteArray(kUnitVersions[unit])};
            if (encodeVersion(bytes, m_device(), version) == kLinkOk)
                m_send(bytes);
        }
        return true;
    }
    case kTypeWarning: {
        if (decodeWarningRequest(view) != kLinkOk)
            return false;
        QList<QByteArray> due;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Expired warnings are dropped first, so each remaining one has some time left. That
            // time is truncated to whole seconds and raised to at least 1, so a warning with 0.4 s
            // left reports 1.
            m_warnings.removeIf([&](const Warning& w) { return w.until <= now; });
            for (const Warning& w : std::as_const(m_warnings)) {
                const auto left = std::chrono::duration_cast<std::chrono::seconds>(w.until - now).count();
                QByteArray bytes;
                const TConsoleWarning warning {std::uint16_t(w.number), std::uint8_t(w.level),
                                               std::uint8_t(std::max<long long>(1, left)), w.text};
                if (encodeWarning(bytes, m_device(), warning) == kLinkOk)
                    due.append(bytes);
            }
        }
        // m_send runs without m_lock held, as in streamOnce, so the stream thread is not blocked
        // while replies go out.
        for (const QByteArray& bytes : std::as_const(due))
            m_send(bytes);
        return true;
    }
    default:
        return false;
    }
    m_changed.notify_all();
    return true;
}

bool TestConsoleStreams::holdLevel(int group, int parameter, int channel, int level)
{
    const auto groups = meterGroups();
    // Levels above 0x3FFF are refused because a meter message carries a level as two 7-bit bytes.
    // Negative levels pass on and release the hold.
    if (group < 0 || group >= kMeterGroupCount || level > 0x3FFF)
        return false;
    const TMeterGroup& g = groups[std::size_t(group)];
    if (parameter < 0 || parameter >= g.parameters || channel < 0 || channel >= g.channels)
        return false;
    // Example: a group with base 100 and 8 channels puts parameter 2, channel 3 at meter 100 + 8 *
    // 2 + 3 = 119, the same index meterMessage reads.
    const int meter = g.base + g.channels * parameter + channel;
    std::lock_guard<std::mutex> guard(m_lock);
    if (level < 0)
        m_heldLevels.remove(meter);
    else
        m_heldLevels.insert(meter, level);
    return true;
}

int TestConsoleStreams::levelOf(int meter, double seconds) const
{
    // Returns the held level when there is one, else the generated one; levelAt is evaluated even
    // for a held meter.
    return m_heldLevels.value(meter, levelAt(meter, seconds));
}

bool TestConsoleStreams::raiseWarning(int number, int level, int seconds, const QByteArray& text)
{
    // The limits follow the encoded field widths: 14 bits for the number, 7 bits each for level
    // and seconds. Encoding happens before any state change, so a failed encode leaves the stored
    // warnings as they were.
    if (number < 0 || number > 0x3FFF || level < 0 || level > 0x7F || seconds < 0 || seconds > 0x7F)
        return false;
    QByteArray bytes;
    const TConsoleWarning warning {std::uint16_t(number), std::uint8_t(level), std::uint8_t(seconds), text};
    if (encodeWarning(bytes, m_device(), warning) != kLinkOk)
        return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A warning with the same number and level replaces the stored one. Seconds of 0 removes
        // it, but the warning is still sent once.
        m_warnings.removeIf([&](const Warning& w) { return w.number == number && w.level == level; });
        if (seconds > 0)
            m_warnings.append({number, level, text, Clock::now() + std::chrono::seconds(seconds)});
    }
    m_send(bytes);
    return true;
}

bool TestConsoleStreams::sendWindowControl(const QByteArray& code, int number)
{
    TFunctionMsg message;
    message.name = "WindCtrl";
    message.kind = code;
    message.pairs = {std::uint16_t(std::clamp(number, 0, 0xFFFF))};
    QByteArray bytes;
    // The number is clamped into 16 bits for the message, but a negative number is then refused,
    // so clamping only affects values above 0xFFFF.
    if (number < 0 || encodeFunction(bytes, m_device(), TSender::Console, message) != kLinkOk)
        return false;
    m_send(bytes);
    return true;
}

QList<std::uint32_t> TestConsoleStreams::meteredGroups() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_groups.keys();
}

bool TestConsoleStreams::timeCodeRunning() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_timeCode;
}

int TestConsoleStreams::meterMessagesSent() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_meterMessages;
}

int TestConsoleStreams::timeCodeMessagesSent() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_timeCodeMessages;
}

void TestConsoleStreams::setStreamInterval(int milliseconds)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A non-positive interval is ignored. A new interval takes effect after the next send,
        // because the pending wait keeps its old deadline.
        if (milliseconds >= 1)
            m_intervalMs = milliseconds;
    }
    m_changed.notify_all();
}

// ---------------------------------------------------------------------------
// The stream

void TestConsoleStreams::run()
{
    // The first wait sleeps while nothing streams. The second sleeps until the next slot and wakes
    // early only for m_stop. next is taken from the time of the previous send, so a stream that
    // restarts after an idle spell goes out at once. The lock is released around streamOnce, which
    // takes it itself.
    std::unique_lock<std::mutex> lock(m_lock);
    Clock::time_point next = Clock::now();
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || !m_groups.isEmpty() || m_timeCode; });
        if (m_stop)
            return;
        if (m_changed.wait_until(lock, next, [&] { return m_stop; }))
            return;
        const Clock::time_point now = Clock::now();
        next = now + std::chrono::milliseconds(m_intervalMs);
        lock.unlock();
        streamOnce(now);
        lock.lock();
    }
}

void TestConsoleStreams::streamOnce(Clock::time_point now)
{
    QList<QByteArray> messages;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Expired groups are removed before any message is built, so a group stops at the first
        // tick past its expiry. seconds counts from construction, which keeps levels continuous
        // across stream restarts.
        m_groups.removeIf([&](const auto& group) { return group.value() <= now; });
        const double seconds = std::chrono::duration<double>(now - m_born).count();
        for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
            const QByteArray m = meterMessage(it.key(), seconds);
            // A group whose message cannot be built is skipped and not counted.
            if (!m.isEmpty()) {
                messages.append(m);
                ++m_meterMessages;
            }
        }
        if (m_timeCode) {
            messages.append(timeCodeMessage(now));
            ++m_timeCodeMessages;
        }
    }
    for (const QByteArray& m : std::as_const(messages))
        m_send(m);
}

QByteArray TestConsoleStreams::meterMessage(std::uint32_t key, double seconds) const
{
    const int group = int(key >> 24);
    const int parameter = int((key >> 16) & 0xFF);
    const int first = int((key >> 8) & 0xFF);
    const auto groups = meterGroups();
    if (group < 0 || group >= kMeterGroupCount)
        return {};
    const TMeterGroup& g = groups[std::size_t(group)];
    TMeterData data;
    data.group = std::uint8_t(group);
    data.parameter = std::uint8_t(parameter);
    data.channel = std::uint8_t(first);
    // meterLevelBytes gives the expected payload length for this group, parameter and first
    // channel; a negative length yields an empty message.
    const int bytes = meterLevelBytes(group, parameter, first);
    if (bytes < 0)
        return {};
    if (group == kClipGroup) {
        // One bit field per parameter: channel i in bit i.
        std::uint32_t bits = 0;
        // Each channel's bit is set when its level exceeds kClipLevel. The 28 bits go out as four
        // 7-bit bytes, most significant first (shifts 21, 14, 7, 0).
        for (int c = 0; c < kClipChannels && c < g.channels; ++c)
            if (levelOf(g.base + g.channels * parameter + c, seconds) > kClipLevel)
                bits |= 1u << c;
        for (int shift = 21; shift >= 0; shift -= 7)
            data.levels.append(char((bits >> shift) & 0x7F));
    } else {
        // Each level goes out as two 7-bit bytes, high byte first: 2600 becomes 20 and 40.
        // Channels past the group's last one repeat the last channel's level.
        for (int i = 0; i < bytes / 2; ++i) {
            const int channel = std::min(first + i, g.channels - 1);
            const int level = levelOf(g.base + g.channels * parameter + channel, seconds);
            data.levels.append(char((level >> 7) & 0x7F)).append(char(level & 0x7F));
        }
    }
    // A payload whose length differs from meterLevelBytes, such as a clip group expected at other
    // than four bytes, yields no message.
    if (data.levels.size() != bytes)
        return {};
    QByteArray out;
    return encodeMeterData(out, m_device(), data) == kLinkOk ? out : QByteArray();
}

bool TestConsoleStreams::setTimeCode(int hours, int minutes, int seconds, int frames)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || frames < 0
        || frames >= kFramesPerSecond)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    m_heldTimeCode = TTimeCode {std::uint8_t(hours), std::uint8_t(minutes), std::uint8_t(seconds),
                                std::uint8_t(frames)};
    return true;
}

QByteArray TestConsoleStreams::timeCodeMessage(Clock::time_point now) const
{
    // A held time code goes out unchanged on every tick.
    if (m_heldTimeCode) {
        QByteArray out;
        encodeTimeCode(out, m_device(), *m_heldTimeCode);
        return out;
    }
    // Frames elapsed since the start: 61500 ms at 30 frames a second gives 1845 frames, which
    // splits into 00:01:01:15. Hours wrap at 24.
    const auto frames = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_timeCodeStart).count()
        * kFramesPerSecond / 1000;
    TTimeCode tc;
    tc.frames = std::uint8_t(frames % kFramesPerSecond);
    tc.seconds = std::uint8_t(frames / kFramesPerSecond % 60);
    tc.minutes = std::uint8_t(frames / kFramesPerSecond / 60 % 60);
    tc.hours = std::uint8_t(frames / kFramesPerSecond / 3600 % 24);
    QByteArray out;
    encodeTimeCode(out, m_device(), tc);
    return out;
}
