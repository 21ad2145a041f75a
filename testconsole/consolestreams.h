#pragma once
// The test console's streams and events that are no parameters: level
// meters and the time code, sent every 50 ms while the editor asks for them,
// the console's warnings (sent when they occur, and again on the editor's
// warning request while they are due) and window control, a key on the
// console that asks the editor to show a window; and the software versions
// of the console's units, answered on request (units 0 and 1 only, as a
// console without its optional units answers).
//
// A meter group streams for 10 s after the editor last asked for it (the
// editor asks again every 8 s while it shows the group) and stops at once
// on the stop request. The levels move slowly, each meter on a phase of its
// own, so that a window full of meters looks alive.

#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/coding/timecodecoding.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class TestConsoleStreams {
public:
    // Hands a message to the editor (the console's reply path).
    using Send = std::function<void(const QByteArray&)>;
    // The console's device number.
    using Device = std::function<int()>;

    static constexpr int kStreamIntervalMs = 50;
    static constexpr int kRequestLifetimeMs = 10000;
    static constexpr int kFramesPerSecond = 30;

    TestConsoleStreams(Send send, Device device);
    ~TestConsoleStreams();
    TestConsoleStreams(const TestConsoleStreams&) = delete;
    TestConsoleStreams& operator=(const TestConsoleStreams&) = delete;

    // The version texts the console answers with, eight characters each.
    static constexpr const char* kUnitVersions[] = {"V2.51   ", "V1.08   "};

    // A request from the editor: meters, time code, warnings or a unit's
    // software version. False for any other message, and for a malformed
    // one.
    bool handleRequest(const NS_SyncUtil::TMessageView& view);

    // A warning on the console: sent now, and again on a warning request
    // while its display time lasts. False when it cannot be sent (a number
    // above 16383, a level, time or text byte above 7F).
    bool raiseWarning(int number, int level, int seconds, const QByteArray& text);
    // A window-control key: "WindCtrl" with the window code and number.
    bool sendWindowControl(const QByteArray& code, int number);

    // What streams now: the request keys of the meter groups, and whether
    // the time code runs.
    QList<std::uint32_t> meteredGroups() const;
    bool timeCodeRunning() const;
    int meterMessagesSent() const;
    int timeCodeMessagesSent() const;
    // Shorter streaming intervals for tests; below 1 ms is ignored.
    void setStreamInterval(int milliseconds);
    // Holds one meter (group, parameter and channel of the meter message) at
    // a level from 0 to 16383 instead of letting it move; a level below 0
    // lets it move again. False for a meter no group has.
    bool holdLevel(int group, int parameter, int channel, int level);
    // Stops the running time code at a fixed point: from now on the console
    // sends this time code. False, and nothing changes, for hours above 23,
    // minutes or seconds above 59 or frames at or above kFramesPerSecond.
    bool setTimeCode(int hours, int minutes, int seconds, int frames);

private:
    using Clock = std::chrono::steady_clock;
    struct Warning {
        int number;
        int level;
        QByteArray text;
        Clock::time_point until;
    };

    void run();
    void streamOnce(Clock::time_point now);
    QByteArray meterMessage(std::uint32_t key, double seconds) const;
    // The level of a meter now: held, or moving. Lock held.
    int levelOf(int meter, double seconds) const;
    QByteArray timeCodeMessage(Clock::time_point now) const;

    Send m_send;
    Device m_device;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QMap<std::uint32_t, Clock::time_point> m_groups; // key to the end of its stream
    QMap<int, int> m_heldLevels;                      // meter index to its level
    bool m_timeCode = false;
    Clock::time_point m_timeCodeStart;
    std::optional<NS_SyncUtil::TTimeCode> m_heldTimeCode;
    QList<Warning> m_warnings;
    int m_meterMessages = 0;
    int m_timeCodeMessages = 0;
    int m_intervalMs = kStreamIntervalMs;
    Clock::time_point m_born = Clock::now();
    bool m_stop = false;
    std::thread m_thread;
};
