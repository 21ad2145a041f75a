#pragma once
// Vx_Guard: one marshalled refresh of a bound value, queued from another
// thread by MAPI_postObserverEvent and run on the GUI thread.
//
// Refreshes travel together: each guard joins one queue, and one marshalled
// call is posted for the queue while none is on its way. A flood of changes
// from another thread thus wakes the GUI thread once for all the refreshes
// queued meanwhile, not once for each; each still runs once, in the order
// queued, and shows the value of its moment.

#include <QObject>
#include <QPointer>

class IMemAPI;
class TMemProxyBasic;

class Vx_Guard : public QObject {
    Q_OBJECT

public:
    // The value's toolkit object (watched) and the memory API to lock (not
    // null; a guard whose memory API went away only releases itself).
    // `proxy` is the same value seen as bound value (found once, here).
    Vx_Guard(QObject* value, IMemAPI* api, TMemProxyBasic* proxy = nullptr);
    ~Vx_Guard() override;

    Vx_Guard(const Vx_Guard&) = delete;
    Vx_Guard& operator=(const Vx_Guard&) = delete;

    // The marshalled call: runs the refresh of the guard given as target and
    // deletes it. Nothing for a target that is not a guard. GUI thread.
    static void refresh_bridge(QObject* target);

    // Queues the guard's refresh; posts the queue's marshalled call
    // (refreshQueued_bridge) unless one is on its way.
    static void queue(Vx_Guard* guard);
    // The queue's marshalled call: runs and deletes every guard queued by
    // now. Its target plays no part. GUI thread.
    static void refreshQueued_bridge(QObject* target);

    // Called by a memory API that goes away: its queued refreshes no longer
    // touch it (they only release their guards).
    static void forgetMemAPI(const IMemAPI* api);

    // The number of guards alive in the process (queued refreshes).
    static int pendingCount();

private:
    void refresh();

    QPointer<QObject> m_value;
    TMemProxyBasic* m_proxy;
    IMemAPI* m_api;
};
