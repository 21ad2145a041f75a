#pragma once
// A small memory API for the meter widgets: the bound-value test API with
// the meter and time-code subscriptions recorded, console meter tables, a
// link state, and a companion that emits the link and frequent-service
// signals the widgets connect to.

#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QObject>

#include <array>
#include <atomic>
#include <vector>

class MeterCompanion : public QObject {
    Q_OBJECT
signals:
    void onlineChanged(bool online);
    void frequentServiceEvent();
};

class MeterTestAPI : public BoundTestAPI {
public:
    static constexpr short kMeterInputRaw = 378;
    static constexpr short kInputGate = 42;
    static constexpr short kInputComp = 45;
    static constexpr short kSetupTCEventParams = 242;

    struct Request {
        bool on;
        TMemProxyBasic* proxy;
        int element = -1;
        int parameter = -1;
        int channel = -1;
    };

    MeterTestAPI()
    {
        setQself(&companion);
        elementNames.insert(QStringLiteral("kMeterInputRaw"), kMeterInputRaw);
        elementNames.insert(QStringLiteral("kInputGate"), kInputGate);
        elementNames.insert(QStringLiteral("kSetupTCEventParams"), kSetupTCEventParams);
        elementNames.insert(QStringLiteral("kSetupLocTimeMMC"), 175);
        parameterNames.insert(QStringLiteral("kMeterInPreFader"), 2);
        parameterNames.insert(QStringLiteral("kMeterInGateGR"), 14);
        parameterNames.insert(QStringLiteral("kGateOn"), 0);
        parameterNames.insert(QStringLiteral("kGateThreshold"), 12);
        parameterNames.insert(QStringLiteral("kTCEventFrameRate"), 5);
        channelCounts.insert(kMeterInputRaw, 64);
        channelCounts.insert(kInputGate, 64);
        channelCounts.insert(kSetupTCEventParams, 1);
        channelCounts.insert(175, 1);
    }
    ~MeterTestAPI() override { setQself(nullptr); }

    HResult MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short e, short p, short c) const override
    {
        Locker locker(*this);
        meterRequests.push_back({on, proxy, e, p, c});
        return kOk;
    }
    HResult MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) const override
    {
        Locker locker(*this);
        timeCodeRequests.push_back({on, proxy});
        return kOk;
    }
    const unsigned short* MAPI_meterTable(int id, int& last, long* result) const override
    {
        const auto it = meterTables.constFind(id);
        if (it == meterTables.constEnd() || it->empty()) {
            last = 0;
            setResult(result, kFailure);
            return nullptr;
        }
        last = int(it->size()) - 1;
        setResult(result, kOk);
        return it->data();
    }
    unsigned int MAPI_online() const override { return online; }

    // Whether the last meter request of the value subscribed it.
    bool subscribed(const TMemProxyBasic* proxy) const
    {
        for (auto it = meterRequests.rbegin(); it != meterRequests.rend(); ++it)
            if (it->proxy == proxy)
                return it->on;
        return false;
    }
    bool followsTimeCode(const TMemProxyBasic* proxy) const
    {
        for (auto it = timeCodeRequests.rbegin(); it != timeCodeRequests.rend(); ++it)
            if (it->proxy == proxy)
                return it->on;
        return false;
    }

    mutable std::vector<Request> meterRequests;
    mutable std::vector<Request> timeCodeRequests;
    QMap<int, std::vector<unsigned short>> meterTables;
    unsigned int online = 3;
    MeterCompanion companion;
};

// A meter data block: level and held peak, two 7-bit groups each.
inline std::array<quint8, 4> meterBlock(int level, int hold = 0)
{
    return {quint8(level >> 7), quint8(level & 0x7F), quint8(hold >> 7), quint8(hold & 0x7F)};
}

// A meter or display that counts the refreshes reaching it on the GUI thread
// (process without data).
template <class Meter>
class Counting : public Meter {
public:
    using Meter::Meter;
    std::atomic<int> refreshes {0};
    void process(const quint8* data, int op, quint32 extra) override
    {
        if (!data)
            refreshes.fetch_add(1);
        Meter::process(data, op, extra);
    }
};
