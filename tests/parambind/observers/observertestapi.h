#pragma once
// A memory API with a small value store and a bound value that follows the
// observer contract: on the GUI thread it shows the stored value at once, on
// any other thread it queues a refresh.

#include "parambind/tmemproxybasic.h"
#include "parambind/tobserverproxy.h"
#include "tests/parambind/testmemapi.h"

#include <QCoreApplication>
#include <QObject>
#include <QSet>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

class ObserverTestAPI : public TestMemAPI {
public:
    ObserverTestAPI() { initialize(); }

    // One stored value per test parameter; any address reads it.
    std::atomic<int> value {0};
    std::atomic<int> serviced {0};

    int MAPI_getIndParam(short, short, short, bool, long* result) const override
    {
        setResult(result, kOk);
        return value.load();
    }
    HResult MAPI_serviceFrequentTasks() override
    {
        serviced.fetch_add(1);
        return kOk;
    }
    // Threads waiting for the API lock right now.
    int lockWaiters() const { return m_lockWaiters.load(); }
    HResult MAPI_lock(bool lock) const override
    {
        if (!lock)
            return TestMemAPI::MAPI_lock(false);
        m_lockWaiters.fetch_add(1);
        const HResult result = TestMemAPI::MAPI_lock(true);
        m_lockWaiters.fetch_sub(1);
        return result;
    }

private:
    mutable std::atomic<int> m_lockWaiters {0};
};

class TestValue : public QObject, public TMemProxyBasic {
    Q_OBJECT

public:
    explicit TestValue(IMemAPI* api) { setMemAPI(api); }
    // Observers call process directly from other threads: a bound value
    // leaves its proxies (under the API lock) before it is torn down.
    ~TestValue() override
    {
        if (memAPI()) {
            for (quint32 key : std::as_const(keys))
                memAPI()->MAPI_unregisterObserver(this, key);
        }
    }

    void bind(quint32 key)
    {
        keys.insert(key);
        memAPI()->MAPI_registerObserver(this, key, nullptr);
    }
    void unbind(quint32 key)
    {
        keys.remove(key);
        memAPI()->MAPI_unregisterObserver(this, key);
    }

    QSet<quint32> keys;
    int refreshes = 0;          // GUI-thread refreshes
    int shown = -1;             // the value last shown
    std::vector<int> history;   // every value shown
    std::atomic<int> offGui {0}; // calls that came on another thread
    // Runs inside a GUI-thread refresh, after the value was read.
    std::function<void()> duringRefresh;

public slots:
    void process(const quint8*, int, quint32) override
    {
        if (!memAPI())
            return;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            offGui.fetch_add(1);
            MAPI_postObserverEvent(memAPI(), this);
            return;
        }
        shown = memAPI()->MAPI_getIndParam(1, 2, 3, false, nullptr);
        ++refreshes;
        history.push_back(shown);
        if (duringRefresh)
            duringRefresh();
    }
};
