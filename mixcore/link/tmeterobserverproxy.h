#pragma once
// Level meters. The console sends meter levels only while the editor asks
// for them, group by group; they are no parameters of the memory.
//
// TMeterObserverProxy is registered under the reserved observer key of the
// meter data while meters are in use. It keeps the console sending exactly
// the meter groups that bound meters use (a request per group, repeated
// every 8000 ms), spreads each incoming meter message over one
// CMeterObserverElement per meter, and ten times a second has every meter
// that received something hand its value to the bound meters connected to
// it. A meter keeps the highest value between two updates (a gain-reduction
// meter the lowest) and, with peak hold on, the highest value seen.
//
// Meter messages are decoded on the thread that delivers the console's
// bytes, under the API lock; each meter's value changes under that lock;
// signals, timers and the bound meters run on the GUI thread.

#include "parambind/tobserverproxy.h"

#include <QMap>
#include <QPointer>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

class CSimpleNotifier;
class CorvoIMemAPI;
class IMemAPI;
class QTimer;

// One meter: its current value and peak hold (two bytes each, high byte
// first), whether peak hold is on, its meter point and whether it is a
// gain-reduction meter.
class CMeterObserverElement : public TObserverProxy {
    Q_OBJECT
public:
    // The rest value of a gain-reduction meter (bytes 3F 7F); plain meters rest at 0.
    static constexpr std::uint16_t kGainReductionRest = 0x3F7F;

    CMeterObserverElement(IMemAPI* api, bool gainReduction);

    // A value from the console: the two bytes at value (under the API lock).
    void activate(const quint8* value) override;
    // Current value to its rest value, hold 0, dirty.
    void initMeter();
    void setDirty();

    bool isGainReduction() const { return m_gainReduction != 0; }
    // Current value (bytes 0, 1) and hold (bytes 2, 3).
    std::array<quint8, 4> value() const;
    bool isDirty() const;
    bool peakHoldOn() const { return m_peakHold != 0; }

public slots:
    void peakHoldChange(int on);
    void positionChange(int position);
    void resetMeter();
    // The display tick: a dirty meter emits its value.
    void updateMeter();

private:
    void updateParam(const quint8* value);
    // Emits trigger with current value and hold, then lets the current value
    // rest until the next value arrives.
    void emitParam();
    std::uint16_t restValue() const { return m_gainReduction ? kGainReductionRest : 0; }

    std::uint16_t m_current = 0;
    std::uint16_t m_hold = 0;
    int m_peakHold = 0;
    int m_point = 0;
    int m_gainReduction = 0;
    int m_dirty = 0;
    int m_received = 0;
    IMemAPI* m_api = nullptr;
};

class TMeterObserverProxy : public TObserverProxy {
    Q_OBJECT
public:
    static constexpr int kMeterCount = 1840;
    static constexpr int kKeepAliveMs = 8000;
    static constexpr int kUpdateMs = 100;
    static constexpr int kPointDebounceMs = 200;

    // For the memory API that owns it; the notifiers of peak hold and the two
    // meter points are made and bound at once.
    explicit TMeterObserverProxy(CorvoIMemAPI* api);
    // Sends the stop request when metering is active; deletes every meter.
    ~TMeterObserverProxy() override;

    // The meter index of a meter element's parameter and channel; -1 for an
    // element that is no meter element or a parameter or channel it has not.
    static int meterIndex(int element, int parameter, int channel);
    // The request key of the group, parameter and channel of a meter element
    // (0 for none).
    static quint32 groupKey(int element, int parameter, int channel);

    // The meter of an address, made on first use, marked dirty otherwise;
    // null for an address that is no meter. API lock held.
    CMeterObserverElement* channelProxy(int element, int parameter, int channel);
    // The meter of an index when made; null otherwise.
    CMeterObserverElement* meter(int index) const;
    // Changes the number of users of a request key; the new number.
    int changeGroupUsage(quint32 key, int delta);
    int groupUsage(quint32 key) const;

    // Level metering on or off (the system setup); a change of whether
    // metering is active sends all requests, or the stop request and
    // resets every meter.
    void setState(bool on);
    bool levelMeteringOn() const { return m_levelOn != 0; }
    // Level metering on and not suspended.
    bool meteringActive() const;
    // Raises (with the stop request when metering was active) or lowers
    // (with every request when metering is active again) the suspend count.
    void suspend(bool suspend);
    int suspendCount() const { return m_suspend; }

    // A meter message without its length is not read.
    void activate(const quint8* bytes) override;
    // The body of a meter message after its type byte (group, parameter and
    // channel bytes, then the levels), up to the closing F7. Ignored while
    // level metering is off, for a group above 14 and for levels whose
    // length the selector does not ask for. API lock held.
    void activateData(std::span<const quint8> body);

    // The request of one key alone, under the conditions of postMeterRequest().
    void postMeterRequest(quint32 key);
    // The request for every meter; whether it was sent.
    bool postMeterRequestAll();
    // Starts the keep-alive timer (posted to the GUI thread from elsewhere)
    // unless it runs; nothing while no meter is in use.
    void startMeterRequestTimer();

    // Shorter times for tests; values below 1 ms keep the current ones.
    void setIntervals(int keepAliveMs, int updateMs, int pointDebounceMs);
    bool keepAliveActive() const;
    // The memory API goes: nothing is sent or scheduled any more.
    void detach();

    static void startMeterRequestTimer_bridge(QObject* target);
    static void updateMeter_bridge(QObject* target);

public slots:
    // With level metering on, not suspended and a meter in use: the request
    // of every key in use, then the keep-alive timer.
    void postMeterRequest();
    void handlePeakHoldChanged(int);
    void handleMeterPointChanged(int);
    void handleResetMeter(bool online);
    void changeMeterPoint();
    // The display tick: every meter emits what it received; again in 100 ms
    // while a meter is in use.
    void updateMeter();
    void postMeterStopRequest();

signals:
    void peakHoldChanged(int on);
    void inpPointChanged(int point);
    void outPointChanged(int point);
    void cuePointChanged(int point);
    void meterReset();
    void meterUpdate();

private:
    bool sendSelector(const std::array<std::uint8_t, 5>& selector) const;
    CMeterObserverElement* createElement(int element, int parameter);
    // One group's levels from data on (the end check is the caller's).
    void decodeGroup(int group, int parameterByte, int channelByte, std::span<const quint8> data);
    void activateAll(std::span<const quint8> levels);
    int notifierValue(CSimpleNotifier* notifier) const;
    // A single-shot timer of the proxy that runs a slot, made on first use.
    QTimer* ownTimer(QTimer*& timer, const char* slot);
    // True on the GUI thread; elsewhere posts the bridge there (once while
    // one is on its way) and answers false.
    bool onGuiThreadElsePost(std::atomic<int>& posted, void (*bridge)(QObject*));

    std::atomic<CorvoIMemAPI*> m_api;
    CSimpleNotifier* m_peakHoldNotifier = nullptr;
    CSimpleNotifier* m_inputPointNotifier = nullptr;
    CSimpleNotifier* m_outputPointNotifier = nullptr;
    CSimpleNotifier* m_cuePointNotifier = nullptr; // no code makes one
    int m_suspend = 0;
    int m_online = 1;
    std::array<CMeterObserverElement*, kMeterCount> m_meters {};
    QMap<quint32, int> m_groupUsage;
    int m_levelOn = 1;
    QTimer* m_requestTimer = nullptr;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_pointTimer = nullptr;
    std::atomic<int> m_updatePosted {0};
    std::atomic<int> m_timerPosted {0};
    int m_keepAliveMs = kKeepAliveMs;
    int m_updateMs = kUpdateMs;
    int m_pointDebounceMs = kPointDebounceMs;
};
