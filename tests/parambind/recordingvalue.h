#pragma once
// A bound value without a widget that keeps the first four bytes of its last
// delivery (a meter's value and hold, or a time code) and counts deliveries.
// Deliveries may come from any thread.

#include "parambind/tmemproxybasic.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

class RecordingValue : public QObject, public TMemProxyBasic {
    Q_OBJECT
public:
    using Bytes = std::array<quint8, 4>;

    Bytes last() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_last;
    }
    int calls() const { return m_calls.load(); }
    void resetCalls() { m_calls.store(0); }

public slots:
    void process(const quint8* data, int, quint32) override
    {
        if (data) {
            std::lock_guard<std::mutex> guard(m_lock);
            std::copy_n(data, m_last.size(), m_last.begin());
        }
        m_calls.fetch_add(1);
    }

private:
    mutable std::mutex m_lock;
    Bytes m_last {};
    std::atomic<int> m_calls {0};
};
