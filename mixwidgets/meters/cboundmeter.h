#pragma once
// CBoundMeter: the common part of the meter widgets. A display-only bound
// widget whose named address names one meter of the console: while it is
// connected it is subscribed to that meter's stream (MAPI_reqMeterData) and
// follows the link state through its slot onlineChange(bool). Its picture is
// rendered into an off-screen pixmap when what it shows changes; painting
// only shows that pixmap. The meter never writes to the console.
//
// Meter data reaches process as a block whose bytes 0 and 1 are the level
// and bytes 2 and 3 the held peak, each two 7-bit groups, high group first.

#include "mixwidgets/graphs/cboundgraph.h"

class CBoundMeter : public CFixedBackgroundGraph {
    Q_OBJECT

public:
    explicit CBoundMeter(QWidget* parent = nullptr);
    ~CBoundMeter() override;

    // The level of a meter data block (bytes 0 and 1) and its held peak
    // (bytes 2 and 3).
    static quint16 blockLevel(const quint8* data) { return quint16(data[0] * 128 + data[1]); }
    static quint16 blockHold(const quint8* data) { return quint16(data[2] * 128 + data[3]); }

    // Cancels the subscription when the meter is connected; clears the
    // connected mark.
    void disconnectMemAPI() override;

protected:
    // The address is complete and a memory API is set.
    bool canSubscribe() const { return memAPI() && memAPIReady(); }
    // When the meter is connected and can subscribe: subscribes to (on) or
    // cancels its meter stream and connects or disconnects the memory API's
    // onlineChanged(bool) to the meter's onlineChange(bool). Answers whether
    // it did.
    bool subscribeMeter(bool on);
    // The memory API's link state (MAPI_online() not 0).
    bool apiOnline() const;
    // Cancels the subscription once; for the most derived destructors, so
    // that no meter data reaches a meter being torn down.
    void leaveMeter();
    // Asks for one refresh on the GUI thread (at most one is pending).
    void postRefresh();
};
