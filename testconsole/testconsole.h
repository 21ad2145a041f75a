#pragma once
// An in-process console behind the MIDI proxy interface, for tests and for
// using the editor online without hardware. It receives whole system-
// exclusive messages from the editor (MP_send), keeps a log of them and
// answers through a sink, on a delivery thread of its own, as a real port
// delivers on its MIDI thread.
//
// It speaks the console's protocol with the console's coders (handleMessage):
// it keeps its own copy of the console memory, stores the parameter changes
// the editor sends, answers parameter requests with the stored value, and
// makes changes of its own (changeOnConsole) that go to the editor as a
// console's would. It keeps library entries of its own: the editor's library
// functions change them, and library changes made on the console
// (libraryChangeOnConsole) go to the editor. While it has a sink it sends a sign of life every second.
// Hooks for tests: inject a message, go silent, corrupt the checksum of the
// next reply, lose the next messages from the editor, hold the wire to the
// editor until a given message from it has been taken.
//
// The link runs at full speed (every message is there at once) or at MIDI
// speed, where each direction is a wire of its own that carries one byte in
// 320 us (31,250 bit/s, ten bits a byte): a message arrives when its last
// byte has crossed the wire, and the next one starts only after it. At MIDI
// speed the console handles the editor's messages on its delivery thread
// when they arrive; the delivery thread waits for the next arrival on its
// clock, so the time the wire takes passes without anyone sleeping.

#include "mixcore/link/coding/consolecoding.h"
#include "platform/host/hostinterfaces.h"
#include "testconsole/consolefunctions.h"
#include "testconsole/consolememory.h"
#include "testconsole/consolestreams.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <optional>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CLibraryBase;

class TestConsole : public TMIDIProxyInOut {
public:
    using Sink = std::function<void(const QByteArray&)>;

    // The port the test console appears as, for input and output alike.
    static QString portName();
    static QUuid portUuid();

    enum class LinkSpeed { Full, Midi };
    static constexpr int kMidiBitsPerSecond = 31250;
    static constexpr int kBitsPerByte = 10;
    // The time a message of this many bytes takes on the MIDI wire.
    static std::chrono::microseconds wireTime(qint64 bytes);

    TestConsole();
    ~TestConsole() override;
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    // Where the console's messages go (the editor's MIDI input). Replacing
    // or clearing the sink waits for a delivery in progress to end.
    void setSink(Sink sink);

    // TMIDIProxyInOut
    QUuid MP_port(int direction) const override;
    // Accepts the test console's own port or none.
    HResult MP_setPorts(const QUuid& input, const QUuid& output, int reserved) override;
    QString MP_portName(int direction) const override;
    // Takes one whole message (F0 ... F7). Anything else is counted as
    // malformed and not handled; the port still accepts it, as a real port
    // would.
    bool MP_send(int length, const void* bytes) override;

    // What the console has received, in order (lost and malformed messages
    // are not in it).
    QList<QByteArray> received() const;
    int receivedCount() const;
    void clearReceived();
    // Waits until at least count messages are in the log.
    bool waitForReceived(int count, int timeoutMs) const;
    int malformedCount() const;
    int droppedCount() const;

    // Console to editor: delivered even while the console is silent.
    void inject(const QByteArray& message);
    // A silent console receives and logs, but neither answers nor handles.
    void setSilent(bool silent);
    bool isSilent() const;
    // The next reply leaves with a wrong checksum.
    void corruptNextReplyChecksum();
    // The next n messages from the editor are lost on the way.
    void dropNext(int n);

    // The link's speed; full speed unless set. Messages already on their way
    // keep the times they were given.
    void setLinkSpeed(LinkSpeed speed);
    LinkSpeed linkSpeed() const;
    // The bytes that went over the link in each direction so far, at either
    // speed (signs of life included; lost and malformed messages too, since
    // they crossed the wire).
    qint64 bytesFromEditor() const { return m_bytesFromEditor.load(); }
    qint64 bytesToEditor() const { return m_bytesToEditor.load(); }

    // Stalls the wire to the editor until the console has taken a message
    // from the editor that `until` accepts: what the console sends meanwhile
    // stays on the wire and, once that message has been handled, follows in
    // order (the answers to it behind) as if sent then. A test's way to have
    // console changes on their way at the moment, say, a recall arrives.
    // `until` runs with the delivery queue locked: it must not call the
    // console.
    void holdWireToEditorUntil(std::function<bool(const QByteArray&)> until);

    // Waits until everything on its way to the console or queued for the
    // editor has arrived and left the queue (without a sink, messages are
    // thrown away).
    bool waitUntilDelivered(int timeoutMs) const;
    // Messages handed to a sink so far (signs of life not counted).
    int deliveredCount() const;
    // When the last message from the editor so far had arrived whole (its
    // last byte off the wire at MIDI speed, the send at full speed); the
    // clock's epoch before the first.
    std::chrono::steady_clock::time_point lastArrivalFromEditor() const;
    // At MIDI speed, how late the delivery thread handed the messages to the
    // editor in all, after their last byte had crossed the wire: the time its
    // wakes came after the arrivals it slept for (a loaded machine wakes it
    // late). An answer the editor sends at once is not held back by it; one
    // it sends from another thread is.
    std::chrono::nanoseconds lateDeliveries() const { return std::chrono::nanoseconds(m_lateDeliveriesNs.load()); }

    // The console's device number (0 to 7; others are ignored). Messages for
    // another device number are not handled.
    void setDeviceNumber(int device);
    int deviceNumber() const;
    // How often the console says it is alive while it has a sink; 0 never.
    // The first sign of life follows one interval after this call. At MIDI
    // speed one that falls due while the wire to the editor is busy (up to
    // the moment its last message arrives) is not sent, however late the
    // console's thread gets to it.
    static constexpr int kSignOfLifeIntervalMs = 1000;
    void setSignOfLifeInterval(int milliseconds);
    // How often a sign of life fell due so far, also while silent (a test's
    // barrier: once the count has moved on, the sign of life before has
    // gone or was kept back).
    int signOfLifeTimes() const { return m_lifeTimes.load(); }

    // The console's memory.
    std::int32_t consoleValue(int element, int parameter, int channel);
    // Stores a value without telling the editor; false outside the memory.
    bool setConsoleValue(int element, int parameter, int channel, std::int32_t value);
    // A change made on the console: stored and sent to the editor as a
    // parameter change (nothing while silent). False outside the memory or
    // for an element without parameter messages.
    bool changeOnConsole(int element, int parameter, int channel, std::int32_t value);
    // Parameter changes from the editor stored so far, and parameter
    // requests answered so far.
    int storedChanges();
    int answeredRequests();
    // Messages the console could not make sense of (not its device, not its
    // framing, or fields outside its memory).
    int refusedMessages();

    // The console's libraries (consolelibrarychanges.cpp): an operation on the
    // library of a kind under the console lock, its result (-3 without such
    // a library).
    std::int32_t consoleLibrary(int kind, const std::function<std::int32_t(CLibraryBase&)>& operation);
    // A library function worked on the console ("LibStr__", "LibTitl_" ...):
    // applied to the console's libraries and, when that succeeds, sent to the
    // editor as the console sends it (nothing while silent). The result.
    std::int32_t libraryChangeOnConsole(const NS_SyncUtil::TFunctionMsg& message);

    // Library data in the console's own memory by library kind and index, as
    // the memory API addresses it (consolebulk.cpp): stored library entries,
    // current data of libraries and collections, slot-card blocks. The
    // console answers bulk requests from it and stores the editor's bulk
    // blocks into it. Empty when there is no such data.
    QByteArray consoleLibraryData(int kind, int index);
    // Writes it without telling the editor: 0, else the memory's code.
    std::int32_t setConsoleLibraryData(int kind, int index, const QByteArray& data);
    // The next n bulk blocks the console sends are lost on the way.
    void dropNextBulkBlocks(int n);

    // Meters, time code, warnings and window control (consolestreams.h).
    TestConsoleStreams& streams() { return *m_streams; }

protected:
    // One whole message from the editor, on the sender's thread, with the
    // console lock held. The protocol lives here; the base does nothing.
    virtual void handleMessage(const QByteArray& message);
    // Answers the editor: nothing while silent; the checksum is spoiled when
    // asked for. Callable from handleMessage.
    void reply(const QByteArray& message);
    // The message with a wrong checksum: by default the byte before F7
    // changes (it stays a data byte).
    virtual QByteArray spoilChecksum(const QByteArray& message) const;

    // Held around handleMessage; subclasses guard their console state with it.
    std::recursive_mutex& consoleLock() { return m_consoleLock; }

private:
    using Clock = std::chrono::steady_clock;
    struct OnTheWire {
        QByteArray message;
        Clock::time_point arrives; // the end of its wire time; now at full speed
        bool signOfLife = false;
    };

    // A message from the editor as it arrives: logged, lost or refused, and
    // handled.
    void receiveFromEditor(const QByteArray& message);
    void enqueue(const QByteArray& message);
    // A held wire to the editor moves again when this message ends the hold.
    void releaseWireAfter(const QByteArray& message);
    // Under m_queueLock: when a message of this many bytes that starts now
    // arrives on a line that is free from lineFree on (which moves on). An
    // answer the delivery thread sends while it handles a message of the
    // editor starts when that message arrived: the console answers at once,
    // however late its thread woke. Likewise an answer the editor sends while
    // the delivery thread hands it a message starts as if the thread had
    // woken on time: only the editor's own handling delays it.
    Clock::time_point arrival(Clock::time_point& lineFree, qint64 bytes) const;
    void deliveryLoop();
    void deliverSignOfLife();
    void deliverToEditor(const OnTheWire& item);
    // The protocol (consoleprotocol.cpp), with the console lock held.
    void storeParameterChange(const NS_SyncUtil::TMessageView& view);
    void answerParameterRequest(const NS_SyncUtil::TMessageView& view);
    void answerBulkRequest(const NS_SyncUtil::TMessageView& view);
    void receiveBulkBlock(const NS_SyncUtil::TMessageView& view);
    bool fastSyncActive();

    std::recursive_mutex m_consoleLock;
    // Under m_consoleLock.
    TestConsoleMemory m_memory;
    int m_storedChanges = 0;
    int m_answeredRequests = 0;
    int m_refused = 0;
    std::atomic<int> m_device {0};
    QMap<std::pair<int, int>, QByteArray> m_bulkPending;
    int m_dropBulkBlocks = 0;
    // The console's Fast Sync codec ("ZLIB").
    ISyncCompressor* m_compressor = nullptr;

    mutable std::mutex m_logLock;
    mutable std::condition_variable m_logChanged;
    QList<QByteArray> m_log;
    int m_malformed = 0;
    int m_dropped = 0;
    int m_dropNext = 0;
    bool m_silent = false;
    bool m_corruptNext = false;

    mutable std::mutex m_queueLock;
    mutable std::condition_variable m_queueChanged;
    // Under m_queueLock: to the editor, and (at MIDI speed) from it.
    std::deque<OnTheWire> m_queue;
    std::deque<OnTheWire> m_inbound;
    LinkSpeed m_speed = LinkSpeed::Full;
    Clock::time_point m_toEditorFree;
    Clock::time_point m_fromEditorFree;
    Clock::time_point m_lastFromEditor;
    // The arrival of the editor's message the delivery thread handles.
    std::optional<Clock::time_point> m_handledArrival;
    bool m_delivering = false;
    // When the delivery thread last finished handling a message, and how
    // late it woke for the message it hands to the editor now.
    Clock::time_point m_handlingEnded;
    Clock::duration m_lateDelivery {};
    bool m_stop = false;
    // While set, the wire to the editor is held (holdWireToEditorUntil).
    std::function<bool(const QByteArray&)> m_holdUntil;
    int m_delivered = 0;
    int m_lifeIntervalMs = kSignOfLifeIntervalMs;
    std::atomic<int> m_lifeTimes {0};
    Clock::time_point m_nextLife;
    std::atomic<qint64> m_bytesFromEditor {0};
    std::atomic<qint64> m_bytesToEditor {0};
    std::atomic<qint64> m_lateDeliveriesNs {0};

    std::mutex m_sinkLock; // held while a message is delivered
    Sink m_sink;

    std::thread m_thread;

    // Made last and stopped first: its thread answers through reply().
    std::unique_ptr<TestConsoleStreams> m_streams;
};
