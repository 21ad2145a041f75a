#pragma once
// The memory API with a recording MIDI proxy, fully online, and bound values
// that count their refreshes: the fixture of the parameter-access and
// parameter-message tests.

#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/memory/element.h"
#include "parambind/memapitask.h"
#include "parambind/observerkey.h"
#include "parambind/tmemproxybasic.h"

#include <QByteArray>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

// The five bytes of a value: bits 28-31, 21-27, 14-20, 7-13, 0-6.
inline QByteArray valueBytes(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    QByteArray b;
    for (int shift : {28, 21, 14, 7, 0})
        b.append(char((u >> shift) & (shift == 28 ? 0x0F : 0x7F)));
    return b;
}

// A hand-made parameter change: the head bytes given in hexadecimal (from F0
// to the channel field), the values, F7.
inline QByteArray changeMessage(const char* headHex, const std::vector<std::int32_t>& values)
{
    QByteArray m = QByteArray::fromHex(headHex);
    for (std::int32_t v : values)
        m.append(valueBytes(v));
    m.append(char(0xF7));
    return m;
}

// A MIDI proxy that records every message, in the order it was handed
// over; safe for senders on other threads.
class LoggingMidiProxy : public TMIDIProxyInOut {
public:
    QUuid MP_port(int) const override { return QUuid(); }
    HResult MP_setPorts(const QUuid&, const QUuid&, int) override { return kOk; }
    QString MP_portName(int) const override { return QString(); }
    bool MP_send(int length, const void* bytes) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sent.push_back(QByteArray(static_cast<const char*>(bytes), length));
        return accept.load();
    }

    QList<QByteArray> messages() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sent;
    }
    int count() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return int(m_sent.size());
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sent.clear();
    }
    // Waits until at least n messages were sent.
    bool waitFor(int n, int timeoutMs = TestWait::kDeadlineMs) const
    {
        return TestWait::waitUntil([&] { return count() >= n; }, timeoutMs);
    }

    std::atomic<bool> accept {true};

private:
    mutable std::mutex m_lock;
    QList<QByteArray> m_sent;
};

// A bound value that counts the refreshes it is given.
class CountingValue : public QObject, public TMemProxyBasic {
    Q_OBJECT
public:
    int refreshes() const { return m_refreshes.load(); }

public slots:
    void process(const quint8*, int, quint32) override { m_refreshes.fetch_add(1); }

private:
    std::atomic<int> m_refreshes {0};
};

class ParamLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(api, nullptr);
        ASSERT_NE(api->mixerMemory(), nullptr);
        ASSERT_EQ(api->MAPI_associate(&proxy, &prefs, 0, &services), kOk);
        setOnlineWord(3);
    }
    void TearDown() override
    {
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // Sets the online word as it stands, without the transitions (the
    // initial synchronisation would send its requests).
    void setOnlineWord(unsigned int word) { api->StdIMemAPI::MAPI_setOnline(word); }
    // The parameter changes (and other send-class messages) the editor sent.
    QList<QByteArray> changesSent() const { return sentFor("f07d10"); }

    CElement* element(int e) const { return api->mixerMemory()->GetElement(static_cast<std::uint32_t>(e)); }
    // Whether (e, p, c) is dirty for every set of flags (without clearing).
    bool dirtyFor(int e, int p, int c, unsigned int flags) const
    {
        for (unsigned int bit = 1; bit <= 0x1000; bit <<= 1)
            if ((flags & bit) && !element(e)->GetIndParamDirty(c, p, bit, false))
                return false;
        return true;
    }
    bool dirtyForAny(int e, int p, int c, unsigned int flags) const
    {
        return element(e)->GetIndParamDirty(c, p, flags, false);
    }
    void registerValue(CountingValue& value, int e, int p, int c)
    {
        ASSERT_EQ(api->MAPI_registerObserver(&value, observerKey(e, p, c), nullptr), kOk);
    }
    // The messages sent so far that begin with the given bytes.
    QList<QByteArray> sentFor(const char* prefixHex) const
    {
        const QByteArray prefix = QByteArray::fromHex(prefixHex);
        QList<QByteArray> out;
        for (const QByteArray& m : proxy.messages())
            if (m.startsWith(prefix))
                out.append(m);
        return out;
    }
    // Waits until at least n messages that begin with the given bytes were sent.
    bool waitForSent(const char* prefixHex, int n, int timeoutMs = TestWait::kDeadlineMs) const
    {
        return TestWait::waitUntil([&] { return sentFor(prefixHex).size() >= n; }, timeoutMs);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    LoggingMidiProxy proxy;
    MapPrefs prefs;
    NullClientServices services;
};
