#pragma once
// The memory API with a MIDI proxy that records what reaches the console,
// and a bound widget for undo snapshots: the fixture of the companion and
// undo tests.

#include "tests/parambind/fakehost.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "parambind/tmemproxy.h"
#include "tests/common/waituntil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

// Records every message; safe for the worker's thread.
class SafeMidiProxy : public TMIDIProxyInOut {
public:
    QUuid MP_port(int) const override { return QUuid(); }
    HResult MP_setPorts(const QUuid&, const QUuid&, int) override { return kOk; }
    QString MP_portName(int) const override { return QString(); }
    bool MP_send(int length, const void* bytes) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sent.append(QByteArray(static_cast<const char*>(bytes), length));
        return true;
    }
    QList<QByteArray> sent() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sent;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sent.clear();
    }

private:
    mutable std::mutex m_lock;
    QList<QByteArray> m_sent;
};

// A control bound to one parameter, as a fader would be.
class BoundControl : public QWidget, public TMemProxy {
public:
    BoundControl(IMemAPI* api, short element, short parameter, short channel)
    {
        setMemAPI(api);
        setMemAPIaddress(element, parameter, channel);
    }
    void connectMemAPI() override {}
    void process(const quint8* data, int operation, quint32) override
    {
        int value = 0;
        processValue(data, operation, value);
    }
};

using TestWait::waitUntil;

class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(api, nullptr);
        ASSERT_NE(api->mixerMemory(), nullptr);
        ASSERT_EQ(api->MAPI_associate(&proxy, &prefs, 0, &services), kOk);
        QCoreApplication::processEvents(); // what construction posted
    }
    void TearDown() override
    {
        receiverScope.disconnect();
        QObject::disconnect(api->companion(), nullptr, &receiverScope, nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
        QCoreApplication::processEvents();
    }

    CorvoIMemAPIQObject* companion() const { return api->companion(); }
    int value(short e, short p, short c) const { return api->MAPI_getIndParam(e, p, c, false, nullptr); }
    void write(short e, short p, short c, int v)
    {
        api->MAPI_setIndParam(e, p, c, v, 0x1FFF, IMemAPI::ePostNone);
    }
    // Messages sent so far that begin with the given bytes.
    QList<QByteArray> sentFor(const char* prefixHex) const
    {
        const QByteArray prefix = QByteArray::fromHex(prefixHex);
        QList<QByteArray> out;
        for (const QByteArray& m : proxy.sent())
            if (m.startsWith(prefix))
                out.append(m);
        return out;
    }

    // Connections of a test end with it.
    QObject receiverScope;
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    SafeMidiProxy proxy;
    MapPrefs prefs;
    NullClientServices services;
};
