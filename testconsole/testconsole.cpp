/*
 * Plays the console end of a MIDI link for tests. The editor writes through MP_send, and replies,
 * injected messages and signs of life reach it through the sink set by setSink. Messages from the
 * editor are checked, logged and handled under the console lock. This happens at once, or, at MIDI
 * speed, on the delivery thread once their modelled wire time has passed. Everything bound for the
 * editor waits in m_queue, stamped by arrival, and deliveryLoop hands it out in time order. Test
 * hooks can silence the console, drop messages, corrupt a reply's checksum and hold the wire until
 * a chosen message arrives.
 */
#include "testconsole/testconsole.h"

#include "mixcore/link/coding/messageview.h"
#include "platform/synccompressor/zlibsynccompressor.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {
QByteArray signOfLife(int device)
{
    QByteArray bytes;
    NS_SyncUtil::encodeSignOfLife(bytes, device);
    return bytes;
}

constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;

// F0, data bytes, F7.
bool isWholeMessage(const QByteArray& m)
{
    // Requires F0 first, F7 last and only 7-bit bytes in between; F0 F7 alone counts as whole.
    if (m.size() < 2 || std::uint8_t(m.front()) != kSysexStart || std::uint8_t(m.back()) != kSysexEnd)
        return false;
    for (qsizetype i = 1; i + 1 < m.size(); ++i)
        if (std::uint8_t(m[i]) & 0x80)
            return false;
    return true;
}
} // namespace

QString TestConsole::portName()
{
    return QStringLiteral("RX8C test console");
}

QUuid TestConsole::portUuid()
{
    // 4E1C9A70-3B55-4C8E-A2D1-7F0B6C3E9D24
    return QUuid(0x4E1C9A70, 0x3B55, 0x4C8E, 0xA2, 0xD1, 0x7F, 0x0B, 0x6C, 0x3E, 0x9D, 0x24);
}

TestConsole::TestConsole()
    : m_nextLife(Clock::now() + std::chrono::milliseconds(kSignOfLifeIntervalMs))
    , m_thread([this] { deliveryLoop(); })
    , m_streams(std::make_unique<TestConsoleStreams>([this](const QByteArray& m) { reply(m); },
                                                     [this] { return m_device.load(); }))
{
    // The codec id reported by the compressor is written into the console memory at 398. id starts
    // as kCodecNone before codecId is asked.
    auto* compressor = new ZlibSyncCompressor;
    m_compressor = compressor;
    std::uint32_t id = kCodecNone;
    compressor->codecId(&id);
    m_memory.setValue(398, 0, 0, static_cast<std::int32_t>(id)); // kCodecType
}

TestConsole::~TestConsole()
{
    // The streams are destroyed first, so their thread stops calling reply, and with it enqueue,
    // before the delivery thread ends.
    m_streams.reset();
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_stop = true;
    }
    m_queueChanged.notify_all();
    m_thread.join();
    if (m_compressor)
        m_compressor->Release();
}

void TestConsole::setSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    m_sink = std::move(sink);
}

QUuid TestConsole::MP_port(int direction) const
{
    // Directions 0 and 1 both report the one virtual port; any other direction gets a null id.
    return direction == 0 || direction == 1 ? portUuid() : QUuid();
}

HResult TestConsole::MP_setPorts(const QUuid& input, const QUuid& output, int reserved)
{
    if (reserved != 0)
        return kInvalidArg;
    // A null id leaves that side unset and is accepted; any port other than the console's own
    // fails.
    auto acceptable = [](const QUuid& id) { return id.isNull() || id == portUuid(); };
    return acceptable(input) && acceptable(output) ? kOk : kFailure;
}

QString TestConsole::MP_portName(int direction) const
{
    return direction == 0 || direction == 1 ? portName() : QString();
}

bool TestConsole::MP_send(int length, const void* bytes)
{
    if (!bytes || length < 1)
        return false;
    const QByteArray message(static_cast<const char*>(bytes), length);
    m_bytesFromEditor.fetch_add(length);
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        // At MIDI speed the bytes join m_inbound, stamped with their wire arrival, and the
        // delivery thread handles them. Otherwise they are handled on the caller's thread before
        // MP_send returns.
        if (m_speed == LinkSpeed::Midi) {
            // The port takes the bytes at once; the console has them when
            // the last one has crossed the wire.
            m_inbound.push_back({message, arrival(m_fromEditorFree, length)});
            m_queueChanged.notify_all();
            return true;
        }
        m_lastFromEditor = Clock::now();
    }
    receiveFromEditor(message);
    return true;
}

void TestConsole::receiveFromEditor(const QByteArray& message)
{
    bool handle = false;
    {
        std::lock_guard<std::mutex> guard(m_logLock);
        // Dropping comes first, so a dropped message is neither checked nor logged. A silent
        // console still logs whole messages but does not act on them.
        if (m_dropNext > 0) {
            --m_dropNext;
            ++m_dropped;
        } else if (!isWholeMessage(message)) {
            ++m_malformed;
        } else {
            m_log.append(message);
            handle = !m_silent;
        }
    }
    m_logChanged.notify_all();
    if (handle) {
        // The recursive lock lets code called from handleMessage take the console lock again on
        // this thread.
        std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
        handleMessage(message);
        releaseWireAfter(message);
    }
}

void TestConsole::holdWireToEditorUntil(std::function<bool(const QByteArray&)> until)
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        // While a predicate is set, queued messages to the editor stay where they are; setting a
        // new one replaces the previous one.
        m_holdUntil = std::move(until);
    }
    m_queueChanged.notify_all();
}

void TestConsole::releaseWireAfter(const QByteArray& message)
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        // The predicate is tested against each message the console handles, and the first match
        // lifts the hold.
        if (!m_holdUntil || !m_holdUntil(message))
            return;
        m_holdUntil = nullptr;
        // The wire moves from now on: what waited follows in order.
        m_toEditorFree = {};
        for (OnTheWire& item : m_queue)
            item.arrives = arrival(m_toEditorFree, item.message.size());
    }
    m_queueChanged.notify_all();
}

QList<QByteArray> TestConsole::received() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_log;
}

int TestConsole::receivedCount() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return int(m_log.size());
}

void TestConsole::clearReceived()
{
    std::lock_guard<std::mutex> guard(m_logLock);
    m_log.clear();
}

bool TestConsole::waitForReceived(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_logLock);
    // True once at least count messages are logged; false when the timeout passes first.
    return m_logChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_log.size() >= count; });
}

int TestConsole::malformedCount() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_malformed;
}

int TestConsole::droppedCount() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_dropped;
}

void TestConsole::inject(const QByteArray& message)
{
    // Injected messages get the reply path's wire timing but bypass the silent and
    // corrupt-checksum settings.
    enqueue(message);
}

void TestConsole::setSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(m_logLock);
    m_silent = silent;
}

bool TestConsole::isSilent() const
{
    std::lock_guard<std::mutex> guard(m_logLock);
    return m_silent;
}

void TestConsole::corruptNextReplyChecksum()
{
    std::lock_guard<std::mutex> guard(m_logLock);
    m_corruptNext = true;
}

void TestConsole::dropNext(int n)
{
    std::lock_guard<std::mutex> guard(m_logLock);
    // A negative count acts as zero.
    m_dropNext = n > 0 ? n : 0;
}

void TestConsole::reply(const QByteArray& message)
{
    bool corrupt = false;
    {
        std::lock_guard<std::mutex> guard(m_logLock);
        if (m_silent)
            return;
        // A silent console discards the reply and keeps the corrupt flag for a later reply.
        // Otherwise the flag spoils only this one reply.
        corrupt = m_corruptNext;
        m_corruptNext = false;
    }
    enqueue(corrupt ? spoilChecksum(message) : message);
}

QByteArray TestConsole::spoilChecksum(const QByteArray& message) const
{
    QByteArray spoilt = message;
    // Flips the low bit of the byte before F7, which is the checksum position, and keeps the byte
    // 7-bit, so 0x35 becomes 0x34. Messages under three bytes are left unchanged.
    if (spoilt.size() >= 3)
        spoilt[spoilt.size() - 2] = char((std::uint8_t(spoilt[spoilt.size() - 2]) ^ 0x01) & 0x7F);
    return spoilt;
}

std::chrono::microseconds TestConsole::wireTime(qint64 bytes)
{
    // Whole microseconds, truncated: the byte count times bits per byte, divided by the MIDI bit
    // rate.
    return std::chrono::microseconds(bytes * kBitsPerByte * 1000000 / kMidiBitsPerSecond);
}

TestConsole::Clock::time_point TestConsole::arrival(Clock::time_point& lineFree, qint64 bytes) const
{
    // At full speed everything arrives at once, and the line-free times stay untouched.
    if (m_speed == LinkSpeed::Full)
        return Clock::now();
    const bool onDeliveryThread = std::this_thread::get_id() == m_thread.get_id();
    Clock::time_point start = Clock::now();
    // Called with m_queueLock held. On the delivery thread, a reply to an inbound message is timed
    // from that message's arrival, not from when the thread reached it. A message the editor sends
    // while being handed one is moved back by how late that hand-over woke.
    if (onDeliveryThread && m_handledArrival)
        start = *m_handledArrival;
    else if (onDeliveryThread && &lineFree == &m_fromEditorFree)
        start -= m_lateDelivery; // the editor answers as it is handed a message
    // The line stays busy until the last byte has crossed. If it is free 5 ms from now and the
    // message takes 1 ms, the message arrives at 6 ms, and the next one queues behind it.
    lineFree = std::max(lineFree, start) + wireTime(bytes);
    return lineFree;
}

void TestConsole::setLinkSpeed(LinkSpeed speed)
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_speed = speed;
    }
    m_queueChanged.notify_all();
}

TestConsole::LinkSpeed TestConsole::linkSpeed() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_speed;
}

void TestConsole::enqueue(const QByteArray& message)
{
    // Empty messages are dropped before they take wire time.
    if (message.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queue.push_back({message, arrival(m_toEditorFree, message.size())});
    }
    m_queueChanged.notify_all();
}

bool TestConsole::waitUntilDelivered(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    // True once both directions are empty and no item is being handed over, so work done on the
    // last delivery is waited for too.
    return m_queueChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return m_queue.empty() && m_inbound.empty() && !m_delivering; });
}

std::chrono::steady_clock::time_point TestConsole::lastArrivalFromEditor() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_lastFromEditor;
}

int TestConsole::deliveredCount() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_delivered;
}

void TestConsole::setSignOfLifeInterval(int milliseconds)
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        // Zero or a negative value stops signs of life, and any change restarts the interval from
        // now.
        m_lifeIntervalMs = milliseconds > 0 ? milliseconds : 0;
        m_nextLife = Clock::now() + std::chrono::milliseconds(m_lifeIntervalMs);
    }
    m_queueChanged.notify_all();
}

void TestConsole::deliverSignOfLife()
{
    {
        std::lock_guard<std::mutex> guard(m_logLock);
        // A silent console sends no signs of life.
        if (m_silent)
            return;
    }
    const QByteArray life = signOfLife(m_device.load());
    // The sink is called with m_sinkLock held, so setSink waits for any delivery in progress.
    std::lock_guard<std::mutex> guard(m_sinkLock);
    if (m_sink) {
        m_bytesToEditor.fetch_add(life.size());
        m_sink(life);
    }
}

void TestConsole::deliverToEditor(const OnTheWire& item)
{
    if (item.signOfLife) {
        deliverSignOfLife();
        return;
    }
    bool delivered = false;
    {
        std::lock_guard<std::mutex> guard(m_sinkLock);
        if (m_sink) {
            m_bytesToEditor.fetch_add(item.message.size());
            m_sink(item.message);
            delivered = true;
        }
    }
    // Only messages that reached a sink count as delivered; signs of life are not counted here.
    if (delivered) {
        std::lock_guard<std::mutex> guard(m_queueLock);
        ++m_delivered;
    }
}

void TestConsole::deliveryLoop()
{
#ifdef __linux__
    // The wire's times are kept to the microsecond, not to the default 50 us
    // of slack a sleeping thread may be woken late by.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    std::unique_lock<std::mutex> lock(m_queueLock);
    while (!m_stop) {
        // The next thing due: a message arriving from the editor, one
        // arriving at the editor, or a sign of life.
        std::optional<Clock::time_point> due;
        // consider keeps the earliest of the candidate times.
        auto consider = [&](Clock::time_point at) {
            if (!due || at < *due)
                due = at;
        };
        if (!m_inbound.empty())
            consider(m_inbound.front().arrives);
        // A held wire keeps the editor-bound queue out of the choice, while inbound messages and
        // signs of life still run.
        if (!m_queue.empty() && !m_holdUntil)
            consider(m_queue.front().arrives);
        if (m_lifeIntervalMs > 0)
            consider(m_nextLife);
        if (!due) {
            m_queueChanged.wait(lock);
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (*due > now) {
            // Woken early by news (a new message, a new interval, the end).
            m_queueChanged.wait_until(lock, *due);
            continue;
        }

        // The sign of life is chosen only when it is the earliest due time; on a tie with a
        // message, the sign of life goes first.
        if (m_lifeIntervalMs > 0 && m_nextLife <= now && m_nextLife == *due) {
            const Clock::time_point fellDue = m_nextLife;
            // The next sign of life is timed from now, so a late wake shifts the schedule instead
            // of sending a burst.
            m_nextLife = now + std::chrono::milliseconds(m_lifeIntervalMs);
            m_lifeTimes.fetch_add(1);
            const QByteArray life = signOfLife(m_device.load());
            if (m_speed == LinkSpeed::Midi) {
                // It takes its turn on the wire like any other message, and
                // goes only when the wire was idle as it fell due: while
                // earlier messages are still on their way the console is
                // plainly alive, and signs of life queued behind a long
                // transfer would only pile up. The wire is judged at the
                // time the sign of life fell due, not when this thread got
                // to it, so that a late wake sends nothing more.
                if (m_toEditorFree < fellDue)
                    m_queue.push_back({life, arrival(m_toEditorFree, life.size()), true});
                // At MIDI speed the sign of life is only queued here; it goes out later through
                // deliverToEditor, with its flag set.
                continue;
            }
            if (m_holdUntil)
                continue; // nothing crosses a held wire
            // Counts as a delivery: what the editor does on it (its first
            // answers start the initial synchronisation) is awaited too.
            m_delivering = true;
            lock.unlock();
            deliverSignOfLife();
            lock.lock();
            m_delivering = false;
            m_queueChanged.notify_all();
            continue;
        }

        // When an inbound item and an outbound item fall due together, the inbound one is handled
        // first.
        const bool fromEditor = !m_inbound.empty() && m_inbound.front().arrives == *due;
        std::deque<OnTheWire>& line = fromEditor ? m_inbound : m_queue;
        const OnTheWire item = std::move(line.front());
        line.pop_front();
        m_delivering = true;
        if (fromEditor) {
            // m_handledArrival lets arrival time any reply to this message from when the message
            // arrived.
            m_handledArrival = item.arrives;
            m_lastFromEditor = item.arrives;
        } else if (m_speed == LinkSpeed::Midi && item.arrives > m_handlingEnded) {
            // Slept for: how late the wake came. A message that arrived
            // while the thread was busy waited for that work instead.
            m_lateDelivery = now - item.arrives;
            // The lateness is kept for arrival to use and is also summed into m_lateDeliveriesNs.
            m_lateDeliveriesNs.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(m_lateDelivery).count());
        }
        lock.unlock();
        if (fromEditor)
            receiveFromEditor(item.message);
        else
            deliverToEditor(item);
        lock.lock();
        // m_handlingEnded tells the next delivery whether it waited on work rather than on sleep.
        // The per-item timing state is cleared before the next item is taken.
        m_handlingEnded = Clock::now();
        m_handledArrival.reset();
        m_lateDelivery = {};
        m_delivering = false;
        m_queueChanged.notify_all();
    }
}
