#pragma once
// Vx_Guard: one marshalled refresh of a bound value, queued from another
// thread by MAPI_postObserverEvent and run on the GUI thread.

#include <QObject>
#include <QPointer>

class IMemAPI;

class Vx_Guard : public QObject {
    Q_OBJECT

public:
    // The value's toolkit object (watched) and the memory API to lock (not
    // null; a guard whose memory API went away only releases itself).
    Vx_Guard(QObject* value, IMemAPI* api);
    ~Vx_Guard() override;

    Vx_Guard(const Vx_Guard&) = delete;
    Vx_Guard& operator=(const Vx_Guard&) = delete;

    // The marshalled call: runs the refresh of the guard given as target and
    // deletes it. Nothing for a target that is not a guard. GUI thread.
    static void refresh_bridge(QObject* target);

    // Called by a memory API that goes away: its queued refreshes no longer
    // touch it (they only release their guards).
    static void forgetMemAPI(const IMemAPI* api);

    // The number of guards alive in the process (queued refreshes).
    static int pendingCount();

private:
    void refresh();

    QPointer<QObject> m_value;
    IMemAPI* m_api;
};
