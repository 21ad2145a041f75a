#pragma once
// The memory API against a scripted console: every message the editor sends
// is recorded, a script may answer it, and the answers reach the editor on a
// delivery thread of the console's own, as MIDI input does. Libraries are
// stand-ins that record what is done to them and announce their changes on
// the mixer memory as the libraries do.

#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlibrary.h"
#include "mixcore/link/functionlink.h"
#include "parambind/tmemproxybasic.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using TestWait::waitUntil;

// A bound value that counts the refreshes it is given.
class CountingValue : public QObject, public TMemProxyBasic {
    Q_OBJECT
public:
    // Only process changes the count and it ignores its arguments. The atomic lets the test thread
    // read the count while another thread adds to it.
    int refreshes() const { return m_refreshes.load(); }

public slots:
    void process(const quint8*, int, quint32) override { m_refreshes.fetch_add(1); }

private:
    std::atomic<int> m_refreshes {0};
};

// A parameter change in the form the editor sends it.
inline QByteArray paramChange(int element, int parameter, int channel, int value)
{
    QByteArray change;
    // A non-zero result from the coder is a non-fatal failure, and the buffer is returned as the
    // coder left it.
    EXPECT_EQ(NS_SyncUtil::encodeParamChange(change, 0, element, parameter, channel, value), 0);
    return change;
}

// A console message in the form the console sends it (built with the
// console link's coder).
inline QByteArray consoleFunction(const char* name, const char* kind, std::vector<std::uint16_t> pairs = {},
                                  std::vector<std::uint8_t> bytes = {}, QByteArray text = {}, std::int32_t result = 0)
{
    NS_SyncUtil::TFunctionMsg m;
    m.name = name;
    m.kind = kind;
    m.pairs = std::move(pairs);
    m.bytes = std::move(bytes);
    m.text = std::move(text);
    m.result = result;
    QByteArray out;
    // The coder's result is not checked. Marking the sender as Console makes the editor read the
    // message as one coming from the console.
    NS_SyncUtil::encodeFunction(out, 0, NS_SyncUtil::TSender::Console, m);
    return out;
}

// Stands in for the MIDI port. MP_send runs on the editor's sending thread, while answers leave on
// m_thread. m_lock guards the queue, the log, the script, the sink and the hold and stop flags.
class ScriptedConsole : public TMIDIProxyInOut {
public:
    // The answers to one message from the editor.
    using Script = std::function<QList<QByteArray>(const QByteArray&)>;

    // m_thread is the last member declared, so the mutex, condition variable and queue already
    // exist when run starts.
    ScriptedConsole()
        : m_thread([this] { run(); })
    {
    }
    ~ScriptedConsole() override { stop(); }

    // Calling stop twice does no harm, because the second call finds the thread no longer
    // joinable. TearDown and the destructor both call it.
    void stop()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // The flag is set under the lock so that run's wait predicate cannot miss it between
            // its check and its sleep.
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void setSink(std::function<void(const QByteArray&)> sink)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // run copies the sink under this lock before each delivery, so a delivery already running
        // keeps the old sink.
        m_sink = std::move(sink);
    }
    void setScript(Script script)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_script = std::move(script);
    }
    // MP_send keeps the sender until its answers have been handed to the
    // editor's input, so that they arrive while the send is going on
    // (answeredDuringSend tells that they did).
    void holdSendUntilAnswered(bool on) { m_holdSend = on; }
    bool answeredDuringSend() const { return m_answeredDuringSend.load(); }
    // While answers are held they wait in the queue; released, they leave in
    // order.
    void holdAnswers()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_held = true;
    }
    void releaseAnswers()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_held = false;
        }
        m_changed.notify_all();
    }

    QUuid MP_port(int) const override { return QUuid(); }
    HResult MP_setPorts(const QUuid&, const QUuid&, int) override { return kOk; }
    QString MP_portName(int) const override { return QString(); }
    // The script is copied under the lock and called outside it. A script may therefore call
    // sent() or inject() without deadlocking on the non-recursive mutex. MP_send always reports
    // success.
    bool MP_send(int length, const void* bytes) override
    {
        const QByteArray message(static_cast<const char*>(bytes), length);
        Script script;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_sent.append(message);
            script = m_script;
        }
        if (script) {
            const QList<QByteArray> answers = script(message);
            if (!answers.isEmpty()) {
                std::lock_guard<std::mutex> guard(m_lock);
                for (const QByteArray& a : answers)
                    m_queue.push_back(a);
            }
            // This only wakes run. It happens whenever a script is set, even if the script gave no
            // answers.
            m_changed.notify_all();
        }
        // With holding on, this waits up to kDeadlineMs for the queue to empty. If answers are
        // held with holdAnswers, the queue stays full, the wait times out and answeredDuringSend
        // becomes false. If the script answered nothing and nothing else is queued, it returns
        // true at once.
        if (m_holdSend.load()) {
            std::unique_lock<std::mutex> lock(m_lock);
            const bool answered = m_changed.wait_for(lock, std::chrono::milliseconds(TestWait::kDeadlineMs),
                                                     [&] { return m_queue.empty(); });
            m_answeredDuringSend = answered;
        }
        return true;
    }

    // Console to editor, on the delivery thread.
    void inject(const QByteArray& message)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // An injected message queues behind any script answers not yet delivered, so the
            // editor reads everything in arrival order.
            m_queue.push_back(message);
        }
        m_changed.notify_all();
    }
    // The queue alone is not enough: run pops a message before delivering it. m_delivering covers
    // the time its sink is still running.
    bool waitDelivered(int timeoutMs = TestWait::kDeadlineMs)
    {
        return waitUntil(
            [&] {
                std::lock_guard<std::mutex> guard(m_lock);
                return m_queue.empty() && !m_delivering;
            },
            timeoutMs);
    }

    QList<QByteArray> sent() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Returns a copy, so callers can iterate without holding the lock.
        return m_sent;
    }
    // The sent messages that begin with the given bytes.
    QList<QByteArray> sentStartingWith(const QByteArray& prefix) const
    {
        QList<QByteArray> out;
        // The filter runs on the snapshot that sent() returns, outside the lock.
        for (const QByteArray& m : sent())
            if (m.startsWith(prefix))
                out.append(m);
        return out;
    }
    void clearSent()
    {
        // This clears only the log. Answers still queued are delivered as usual.
        std::lock_guard<std::mutex> guard(m_lock);
        m_sent.clear();
    }

private:
    // The delivery loop. It sleeps until it is stopped or a message is queued and not held. Stop
    // is checked first, so messages still queued are dropped.
    void run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stop || (!m_queue.empty() && !m_held); });
            if (m_stop)
                return;
            const QByteArray next = m_queue.front();
            m_queue.pop_front();
            // m_delivering is set before the unlock so that waitDelivered never sees an empty
            // queue with a delivery in flight.
            m_delivering = true;
            auto sink = m_sink;
            // The sink runs unlocked because the editor may send from inside MAPI_readMIDI, and
            // MP_send takes this same lock.
            lock.unlock();
            // Without a sink the message is discarded.
            if (sink)
                sink(next);
            lock.lock();
            m_delivering = false;
            // This wakes a held MP_send, which rechecks whether the queue is empty. waitDelivered
            // polls instead of waiting on this.
            m_changed.notify_all();
        }
    }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    QList<QByteArray> m_sent;
    Script m_script;
    std::function<void(const QByteArray&)> m_sink;
    // This is read by MP_send without the lock, so it is atomic, unlike m_held, which is only
    // touched under m_lock.
    std::atomic<bool> m_holdSend {false};
    std::atomic<bool> m_answeredDuringSend {false};
    bool m_held = false;
    bool m_delivering = false;
    bool m_stop = false;
    std::thread m_thread;
};

// A library that records the operations done to it. Store, Clear, SetTitle
// and SetProtect announce their change on the mixer memory with the flags
// they were given, as the libraries do.
class StandInLibrary : public TFunctionLibrary {
public:
    // With a null api, announce does nothing and the library only logs.
    StandInLibrary(int kind, CorvoIMemAPI* api) : m_kind(kind), m_api(api) {}

    QStringList calls() const
    {
        std::lock_guard<std::mutex> guard(m_callsLock);
        return m_calls;
    }
    void clearCalls()
    {
        std::lock_guard<std::mutex> guard(m_callsLock);
        m_calls.clear();
    }

    // GetTitle copies exactly these 16 bytes and writes a terminator after them, so its output
    // buffer needs 17 bytes. GetComment copies 32 bytes with no terminator.
    QByteArray title = "Scene Title     ";
    QByteArray comment = QByteArray(32, 'c');
    std::array<std::uint16_t, 20> midi {};
    // Returned by GetTitle, GetComment and GetMIDIMessage, so a test can make a read fail.
    std::int32_t getResult = 0;
    // What StoreUndo and RecallUndo answer.
    std::int32_t undoResult = 0;

    // Announces event 0 with words {kind, number, part, index}. For example, Store(2, 3, 7, …) in
    // kind 4 gives {4, 7, 2, 3}. Recall only logs.
    std::int32_t Store(std::uint16_t part, std::uint16_t index, std::uint16_t number, std::uint32_t flags, bool a,
                       bool b) override
    {
        log(QStringLiteral("Store %1 %2 %3 %4 %5 %6").arg(part).arg(index).arg(number).arg(flags, 0, 16).arg(a).arg(b));
        announce(0, flags, {number, part, index});
        return 0;
    }
    std::int32_t Recall(std::uint16_t part, std::uint16_t index, std::uint16_t number, std::uint32_t flags, bool a,
                        bool b) override
    {
        log(QStringLiteral("Recall %1 %2 %3 %4 %5 %6").arg(part).arg(index).arg(number).arg(flags, 0, 16).arg(a).arg(b));
        return 0;
    }
    std::int32_t Clear(std::uint16_t number, std::uint32_t flags) override
    {
        log(QStringLiteral("Clear %1 %2").arg(number).arg(flags, 0, 16));
        announce(3, flags, {number});
        return 0;
    }
    std::int32_t StoreUndo(std::uint32_t flags) override
    {
        log(QStringLiteral("StoreUndo %1").arg(flags, 0, 16));
        return undoResult;
    }
    std::int32_t RecallUndo(std::uint32_t flags, bool b) override
    {
        log(QStringLiteral("RecallUndo %1 %2").arg(flags, 0, 16).arg(b));
        return undoResult;
    }
    // The editing calls only log and return log's 0.
    std::int32_t EditCopy(std::uint16_t n, std::uint32_t f) override { return log(QStringLiteral("EditCopy %1 %2").arg(n).arg(f, 0, 16)); }
    std::int32_t EditPaste(std::uint16_t n, std::uint32_t f) override { return log(QStringLiteral("EditPaste %1 %2").arg(n).arg(f, 0, 16)); }
    std::int32_t EditClear(std::uint16_t n, bool v, std::uint32_t f) override
    {
        return log(QStringLiteral("EditClear %1 %2 %3").arg(n).arg(v).arg(f, 0, 16));
    }
    std::int32_t EditCut(std::uint16_t n, bool v, std::uint32_t f) override
    {
        return log(QStringLiteral("EditCut %1 %2 %3").arg(n).arg(v).arg(f, 0, 16));
    }
    std::int32_t EditInsert(std::uint16_t n, std::uint32_t f) override { return log(QStringLiteral("EditInsert %1 %2").arg(n).arg(f, 0, 16)); }
    std::int32_t EditUndo(std::uint32_t f) override { return log(QStringLiteral("EditUndo %1").arg(f, 0, 16)); }
    std::int32_t GetTitle(std::uint16_t, char* out) override
    {
        std::memcpy(out, title.constData(), 16);
        out[16] = 0;
        return getResult;
    }
    std::int32_t SetTitle(std::uint16_t n, const char* t, std::uint32_t f) override
    {
        // Exactly 16 bytes of the title are read, with or without a terminator.
        log(QStringLiteral("SetTitle %1 [%2] %3").arg(n).arg(QString::fromLatin1(t, 16)).arg(f, 0, 16));
        announce(5, f, {n});
        return 0;
    }
    std::int32_t SetProtect(std::uint16_t n, bool on, std::uint32_t f) override
    {
        log(QStringLiteral("SetProtect %1 %2 %3").arg(n).arg(on).arg(f, 0, 16));
        // The protect state rides as the third word, as 1 or 0.
        announce(7, f, {n, on ? 1u : 0u});
        return 0;
    }
    std::int32_t SetInPatch(std::uint16_t s, std::uint16_t e, bool on, std::uint32_t f) override
    {
        return log(QStringLiteral("SetInPatch %1 %2 %3 %4").arg(s).arg(e).arg(on).arg(f, 0, 16));
    }
    std::int32_t SetOutPatch(std::uint16_t s, std::uint16_t e, bool on, std::uint32_t f) override
    {
        return log(QStringLiteral("SetOutPatch %1 %2 %3 %4").arg(s).arg(e).arg(on).arg(f, 0, 16));
    }
    std::int32_t SetHALink(std::uint16_t s, std::uint16_t e, bool on, std::uint32_t f) override
    {
        return log(QStringLiteral("SetHALink %1 %2 %3 %4").arg(s).arg(e).arg(on).arg(f, 0, 16));
    }
    std::int32_t GetComment(std::uint16_t, char* out) override
    {
        std::memcpy(out, comment.constData(), 32);
        return getResult;
    }
    std::int32_t SetComment(std::uint16_t s, const char* c, int length, std::uint32_t f) override
    {
        return log(QStringLiteral("SetComment %1 [%2] %3").arg(s).arg(QString::fromLatin1(c, length)).arg(f, 0, 16));
    }
    std::int32_t GetMIDIMessage(std::uint16_t, std::uint16_t* words, bool* enable) override
    {
        // All 20 words are copied out, and enable is always reported false.
        std::copy(midi.begin(), midi.end(), words);
        *enable = false;
        return getResult;
    }
    std::int32_t SetMIDIMessage(std::uint16_t s, const std::uint16_t* w, bool on, std::uint32_t f) override
    {
        QStringList words;
        // Exactly 20 words are read from the caller's array.
        for (int i = 0; i < 20; ++i)
            words << QString::number(w[i]);
        return log(QStringLiteral("SetMIDIMessage %1 %2 [%3] %4").arg(s).arg(on).arg(words.join(' ')).arg(f, 0, 16));
    }
    std::int32_t SetDateTime(std::uint16_t s, const std::uint8_t* r, std::uint32_t f) override
    {
        // Six bytes r[0] to r[5] are read.
        return log(QStringLiteral("SetDateTime %1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(s).arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(r[4]).arg(r[5]).arg(f, 0, 16));
    }
    std::int32_t SetGPIOutControl(std::uint16_t s, std::uint8_t a, std::uint8_t b, std::uint32_t f) override
    {
        return log(QStringLiteral("SetGPIOutControl %1 %2 %3 %4").arg(s).arg(a).arg(b).arg(f, 0, 16));
    }
    std::int32_t SetRemoteTransport(std::uint16_t s, std::uint8_t a, std::uint8_t b, std::uint32_t f) override
    {
        return log(QStringLiteral("SetRemoteTransport %1 %2 %3 %4").arg(s).arg(a).arg(b).arg(f, 0, 16));
    }
    std::int32_t SetRecallSafeMaster(std::uint16_t s, bool on, std::uint32_t f) override
    {
        return log(QStringLiteral("SetRecallSafeMaster %1 %2 %3").arg(s).arg(on).arg(f, 0, 16));
    }
    std::int32_t SetPGMDelay(std::uint16_t s, std::uint8_t d, bool on, std::uint32_t f) override
    {
        return log(QStringLiteral("SetPGMDelay %1 %2 %3 %4").arg(s).arg(d).arg(on).arg(f, 0, 16));
    }
    std::int32_t SetUserReadOnlyMax(std::uint16_t m, std::uint32_t f, bool b) override
    {
        return log(QStringLiteral("SetUserReadOnlyMax %1 %2 %3").arg(m).arg(f, 0, 16).arg(b));
    }

private:
    // Returns 0 so that the setters can return its result as their own success.
    std::int32_t log(const QString& call)
    {
        std::lock_guard<std::mutex> guard(m_callsLock);
        m_calls << call;
        return 0;
    }
    // Word 0 is the library's kind, and the next three come from rest in order. Unused words stay
    // 0 and any beyond the fourth are ignored. So Clear(9, …) in kind 1 gives {1, 9, 0, 0}.
    void announce(std::uint32_t event, std::uint32_t flags, std::initializer_list<std::uint32_t> rest)
    {
        CMixerMemory* memory = m_api ? m_api->mixerMemory() : nullptr;
        if (!memory)
            return;
        std::array<std::uint32_t, 4> words {static_cast<std::uint32_t>(m_kind), 0, 0, 0};
        std::size_t i = 1;
        for (std::uint32_t w : rest)
            if (i < words.size())
                words[i++] = w;
        memory->Announce(event, flags, {words[0], words[1], words[2], words[3]});
    }

    int m_kind;
    CorvoIMemAPI* m_api;
    mutable std::mutex m_callsLock;
    QStringList m_calls;
};

// The memory API, online, with a scripted console and stand-in libraries.
class OnlineTest : public ::testing::Test {
protected:
    // Kept short so that tests waiting for a function's answer that never comes end quickly.
    static constexpr int kShortReplyMs = 150;

    void SetUp() override
    {
        // The dispatcher must exist before the API is associated or taken online.
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(api, nullptr);
        ASSERT_NE(api->mixerMemory(), nullptr);
        // There are twelve library kinds, 0 to 11. The provider gives null for any other kind.
        for (int kind = 0; kind < 12; ++kind)
            libraries[kind] = std::make_unique<StandInLibrary>(kind, api);
        api->functionLink()->setLibraryProvider([this](int kind) -> TFunctionLibrary* {
            return kind >= 0 && kind < 12 ? libraries[kind].get() : nullptr;
        });
        TFunctionLink::Neighbours hooks;
        // The hooks can run off the test thread, so they record under hookLock, as "kind index"
        // strings and unit numbers.
        hooks.pushSelectiveRecall = [this](int kind, int index) {
            std::lock_guard<std::mutex> guard(hookLock);
            selective << QStringLiteral("%1 %2").arg(kind).arg(index);
        };
        hooks.activateEffectUnitEditor = [this](int unit) {
            std::lock_guard<std::mutex> guard(hookLock);
            effectWindows << unit;
        };
        api->functionLink()->setNeighbours(hooks);
        api->functionLink()->setReplyLimitMs(kShortReplyMs);
        ASSERT_EQ(api->MAPI_associate(&console, &prefs, 0, &services), kOk);
        CorvoIMemAPI* editor = api;
        // Set after the association, so the console's answers go straight into the editor's input.
        console.setSink([editor](const QByteArray& m) { editor->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
        api->MAPI_setOnline(3);
        // Posted events caused by associating and going online are handled now, on the test
        // thread, rather than in the middle of a test.
        QCoreApplication::sendPostedEvents();
        // What setup sent and did is forgotten, so the logs hold only what the test causes.
        console.clearSent();
        for (auto& library : libraries)
            library->clearCalls();
    }
    void TearDown() override
    {
        // The delivery thread is stopped before Release, so no answer reaches the API while it is
        // being released.
        console.stop();
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // The console's message read as the editor gives it.
    void read(const QByteArray& message) { api->MAPI_readMIDI(message.constData(), int(message.size()), false, false); }
    // kind must be between 0 and 11, the range SetUp fills.
    StandInLibrary& library(int kind) { return *libraries[kind]; }

    // Created as a member initialiser, before SetUp runs. SetUp asserts that it is not null.
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    ScriptedConsole console;
    MapPrefs prefs;
    NullClientServices services;
    std::array<std::unique_ptr<StandInLibrary>, 12> libraries;
    std::mutex hookLock;
    QStringList selective;
    QList<int> effectWindows;
};
