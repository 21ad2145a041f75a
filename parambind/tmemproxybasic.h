#pragma once
// TMemProxyBasic: the part of a bound value that the memory API and the
// observers reach. Every bound control, notifier and name observer carries it
// (through TMemProxy) beside its toolkit class.
//
// Observers call process directly in the thread that made the change, always
// under the API lock. A bound value that is registered must therefore leave
// its observers (MAPI_unregisterObserver, which takes that lock) in its most
// derived destructor, before any of its own parts are torn down; after that
// call no observer reaches it any more, and a refresh still queued for it
// finds it gone and does nothing.

#include <QtGlobal>

#include <atomic>

class IMemAPI;

class TMemProxyBasic {
public:
    TMemProxyBasic() = default;
    virtual ~TMemProxyBasic() = default;

    TMemProxyBasic(const TMemProxyBasic&) = delete;
    TMemProxyBasic& operator=(const TMemProxyBasic&) = delete;

    // The change callback: operation 0 refresh, 1 reset to default, 2 paste,
    // 3 copy, 4 reset to the alternative default. May be entered on any
    // thread; off the GUI thread it only calls MAPI_postObserverEvent
    // (parambind/tobserverproxy.h) and returns. Bound values that are toolkit
    // objects also declare it as their slot process(const quint8*,int,quint32),
    // which the observer proxy's trigger signal reaches.
    virtual void process(const quint8* data, int operation, quint32 extra) = 0;
    virtual bool autoUndoDisabled() const { return false; }

    // The memory API the value is bound to; null until the memory API assigns
    // the value.
    IMemAPI* memAPI() const { return m_memAPI; }
    void setMemAPI(IMemAPI* api) { m_memAPI = api; }

    // The pending-refresh counter: 0 at rest, 1 while a marshalled refresh is
    // queued. Changed by atomic add only, under the memory API's lock.
    int pendingRefreshCount() const { return m_pendingRefresh.load(); }
    // Adds delta atomically and answers the value before the add.
    int addPendingRefresh(int delta) { return m_pendingRefresh.fetch_add(delta); }

    // Set by the memory API when the value's address was resolved and it was
    // connected; cleared when it is disconnected.
    bool isConnected() const { return m_connected != 0; }
    void setConnected(bool connected) { m_connected = connected ? 1 : 0; }

    // Set once the memory API has installed its event filter on the value's
    // widget.
    bool eventFilterInstalled() const { return m_eventFilter != 0; }
    void setEventFilterInstalled(bool installed) { m_eventFilter = installed ? 1 : 0; }

private:
    IMemAPI* m_memAPI = nullptr;
    std::atomic<qint32> m_pendingRefresh {0};
    qint32 m_connected = 0;
    qint32 m_eventFilter = 0;
};
