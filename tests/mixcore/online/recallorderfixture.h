#pragma once
// The editor linked to the test console for the tests of the recall order,
// its read-back and what ends them: a console that can lose a message of the
// editor on the way, do something of its own right before or right after it
// takes a message, and change every channel of a parameter in one message;
// the messages the editor sends; and a fixture that stores, compares and
// waits until the link is quiet.

#include "tests/mixcore/online/memorydifferences.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "testconsole/testconsole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace RecallOrderTests {

using TestWait::waitUntil;
using TestWait::waitWithoutEvents;

inline constexpr std::uint32_t kAll = 0x1FFF;
inline constexpr int kScene = 0;
inline constexpr int kInputChannel = 3;
inline constexpr short kInputOn = 37;
inline constexpr short kInputFader = 39;
// The console moves the faders of inputs 33 to 48 and switches inputs 33 to 35.
inline constexpr int kFirstMoved = 32;
inline constexpr int kMovedFaders = 16;
inline constexpr int kMovedSwitches = 3;
// Switched off after the recall: input 40, whose channel every recall here
// writes.
inline constexpr int kLaterSwitched = 39;
// The short name of input 4, which the field of the name tests shows.
inline constexpr short kInputName = 132;
inline constexpr short kNamedInput = 3;

// The test console, which can be told to take no notice of the next
// read-only maximum request or of the next message equal to a given one, as
// if it had been lost on the way, to do something of its own right before or
// right after it takes a message, to change every channel of a parameter in
// one message, and whose port can hold a message of the editor in the
// sending thread.
class Console : public TestConsole {
public:
    std::atomic<bool> loseReadOnlyMaxRequest {false};

    // The next message of the editor that `which` accepts is held in the
    // thread that sends it (sendHeld turns true) until `until` holds, and
    // then refused or taken. `until` is asked on that thread.
    void holdSend(std::function<bool(const QByteArray&)> which, std::function<bool()> until, bool refuse)
    {
        std::lock_guard<std::mutex> guard(m_holdLock);
        m_holdWhich = std::move(which);
        m_holdUntil = std::move(until);
        m_refuseHeld = refuse;
    }
    std::atomic<bool> sendHeld {false};
    bool MP_send(int length, const void* bytes) override
    {
        const QByteArray m(static_cast<const char*>(bytes), length);
        std::function<bool()> until;
        bool refuse = false;
        {
            std::lock_guard<std::mutex> guard(m_holdLock);
            if (m_holdWhich && m_holdWhich(m)) {
                m_holdWhich = nullptr;
                until = std::move(m_holdUntil);
                refuse = m_refuseHeld;
            }
        }
        if (until) {
            sendHeld = true;
            EXPECT_TRUE(waitWithoutEvents(until)) << "a message held in the sending thread";
            if (refuse)
                return false;
        }
        return TestConsole::MP_send(length, bytes);
    }

    void loseNext(const QByteArray& message)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_lose = message;
    }
    // Whether the message to be lost has come (and was lost).
    bool lost()
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        return m_lose.isEmpty();
    }

    void setBeforeTaking(std::function<void(const QByteArray&)> first)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_beforeTaking = std::move(first);
    }
    void setAfterTaking(std::function<void(const QByteArray&)> then)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_afterTaking = std::move(then);
    }
    // A change of every channel of a parameter made on the console: stored,
    // and sent to the editor as one message (channel field 127).
    void changeEveryChannelOnConsole(int element, int parameter, const std::vector<std::int32_t>& values)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        NS_SyncUtil::TParamChange change;
        int base = 0;
        ASSERT_TRUE(NS_SyncUtil::paramMessageType(element, change.type, base));
        change.element = element;
        change.parameter = parameter;
        change.channelField = NS_SyncUtil::kAllChannelsField;
        change.allChannels = true;
        change.values = values;
        QByteArray message;
        ASSERT_EQ(NS_SyncUtil::encodeParamChange(message, deviceNumber(), change), NS_SyncUtil::kLinkOk);
        for (std::size_t c = 0; c < values.size(); ++c)
            ASSERT_TRUE(setConsoleValue(element, parameter, int(c), values[c]));
        reply(message);
    }

protected:
    void handleMessage(const QByteArray& message) override
    {
        if (message.contains("LibRdMax") && loseReadOnlyMaxRequest.exchange(false))
            return;
        if (!m_lose.isEmpty() && message == m_lose) {
            m_lose.clear();
            return;
        }
        if (m_beforeTaking)
            m_beforeTaking(message);
        TestConsole::handleMessage(message);
        if (m_afterTaking)
            m_afterTaking(message);
    }

private:
    std::mutex m_holdLock;
    std::function<bool(const QByteArray&)> m_holdWhich;
    std::function<bool()> m_holdUntil;
    bool m_refuseHeld = false;
    QByteArray m_lose;
    std::function<void(const QByteArray&)> m_beforeTaking;
    std::function<void(const QByteArray&)> m_afterTaking;
};

struct Address {
    short element;
    short parameter;
    short channel;
};

// A parameter change and a parameter request as the editor sends them.
inline QByteArray changeMessage(Address a, std::int32_t value)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamChange(m, 0, a.element, a.parameter, a.channel, value), NS_SyncUtil::kLinkOk);
    return m;
}
inline QByteArray requestMessage(Address a)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamRequest(m, 0, a.element, a.parameter, a.channel), NS_SyncUtil::kLinkOk);
    return m;
}
// A message of the editor that the console takes without answering (the
// software-version request of unit 0): sent by a test to end a hold of the
// wire at a moment of its choosing.
inline QByteArray releaseMessage()
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeVersionRequest(m, 0, 0), NS_SyncUtil::kLinkOk);
    return m;
}

class RecallOrder : public TestConsoleLinkTestOf<Console> {
protected:
    // An operation on one of the editor's libraries, under the API lock as
    // the entry objects run them.
    std::int32_t editorLibrary(int kind, const std::function<std::int32_t(CLibraryBase&)>& operation)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kind]);
        api->MAPI_lock(false);
        return result;
    }
    // Nothing is on its way in either direction, and the editor has nothing
    // left to send.
    bool quiet()
    {
        return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs) && waitUntil([&] { return workerIdle(); })
               && console.waitUntilDelivered(TestWait::kDeadlineMs)
               && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
    }
    // The worker has nothing to do.
    bool workerIdle()
    {
        MemAPITask* task = api->existingWorker();
        return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest());
    }
    std::int32_t editorValue(Address a) { return api->MAPI_getIndParam(a.element, a.parameter, a.channel, false, nullptr); }
    std::int32_t consoleValue(Address a) { return console.consoleValue(a.element, a.parameter, a.channel); }
    // Where a message stands among those the console received; -1 when it
    // is not among them.
    int receivedAt(const QByteArray& message) { return int(console.received().indexOf(message)); }
    // The editor's own faders and switches of the moved inputs (off, and
    // input 40 on), stored in both memories.
    void setInEditor(int base)
    {
        for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
            ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, short(c), base + c, kAll, IMemAPI::ePostToConsole), kOk);
        for (int c = kFirstMoved; c < kFirstMoved + kMovedSwitches; ++c)
            ASSERT_EQ(api->MAPI_setIndParam(kInputOn, 0, short(c), 0, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_EQ(api->MAPI_setIndParam(kInputOn, 0, kLaterSwitched, 1, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] {
            return console.consoleValue(kInputFader, 0, kFirstMoved + kMovedFaders - 1)
                       == base + kFirstMoved + kMovedFaders - 1
                   && console.consoleValue(kInputOn, 0, kFirstMoved + kMovedSwitches - 1) == 0
                   && console.consoleValue(kInputOn, 0, kLaterSwitched) == 1;
        }));
    }
    // The same, then stored into scene `scene` in the editor.
    void storeInEditor(int base, std::uint16_t scene)
    {
        ASSERT_NO_FATAL_FAILURE(setInEditor(base));
        ASSERT_EQ(editorLibrary(kScene, [scene](CLibraryBase& l) { return l.Store(0, 0, scene, kAll, false, false); }),
                  0);
    }
    // The console's burst, on the wire when the console takes the recall
    // (function message `recall`): every moved fader and switch. Right after
    // the recall it switches input 40 off.
    void moveOnConsoleAround(const char* recall, int base)
    {
        console.holdWireToEditorUntil([recall](const QByteArray& m) { return m.contains(recall); });
        for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
            ASSERT_TRUE(console.changeOnConsole(kInputFader, 0, c, base + c));
        for (int c = kFirstMoved; c < kFirstMoved + kMovedSwitches; ++c)
            ASSERT_TRUE(console.changeOnConsole(kInputOn, 0, c, 1));
        console.setAfterTaking([this, recall](const QByteArray& m) {
            if (m.contains(recall))
                EXPECT_TRUE(console.changeOnConsole(kInputOn, 0, kLaterSwitched, 0));
        });
    }
    // One address at `value` in both memories, stored into scene 1 in the
    // editor (and so on the console).
    void storeAddressInScene1(Address a, std::int32_t value)
    {
        ASSERT_EQ(api->MAPI_setIndParam(a.element, a.parameter, a.channel, value, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(quiet());
        // Also where the editor held the value already and sent nothing.
        ASSERT_TRUE(console.setConsoleValue(a.element, a.parameter, a.channel, value));
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }), 0);
        ASSERT_TRUE(quiet());
    }
    std::int32_t recallScene1()
    {
        return editorLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); });
    }
    // Scene 1 recalled and then scene 2, both under one hold of the API
    // lock: the second waits in the sender behind the first's answer.
    void recallScenes1Then2()
    {
        api->MAPI_lock(true);
        CLibraryBase& scenes = *api->library()[kScene];
        const std::int32_t first = scenes.Recall(0, 0, 1, kAll, false, false);
        const std::int32_t second = scenes.Recall(0, 0, 2, kAll, false, false);
        api->MAPI_lock(false);
        ASSERT_EQ(first, 0);
        ASSERT_EQ(second, 0);
    }
    // Every address of the scene's memory area whose stored value differs
    // between the two memories, as "element/parameter/channel editor:console"
    // lines.
    std::string differences()
    {
        std::string out = sceneAreaDifferences(api, console);
        return out;
    }
};

} // namespace RecallOrderTests
