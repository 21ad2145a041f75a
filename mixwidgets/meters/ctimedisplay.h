#pragma once
// CTimeDisplay: the console's running time code as hours, minutes, seconds
// and frames ("00:00:00.00", with a trailing full stop for frame-rate
// settings 1 and 3). While it is bound it follows the memory API's time-code
// stream, asks for it again every 8 seconds and follows the frame-rate
// setting; it repaints at most updateFrequency times a second, paced by the
// memory API's frequent service, and only when the text changed. Unbound or
// destroyed, it withdraws its time-code subscription.
//
// Time code may arrive on the thread that reads the console: there process
// only stores the four bytes (as one word) and posts one refresh.

#include "mixwidgets/graphs/cboundgraph.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <functional>

class CSimpleNotifier;

class CTimeDisplay : public CBoundGraph {
    Q_OBJECT
    Q_PROPERTY(int updateFrequency READ updateFrequency WRITE setUpdateFrequency)

public:
    static constexpr int kDefaultUpdateFrequency = 20;
    static constexpr int kRequestIntervalMs = 8000;

    // The name is not used: the display has no object name.
    explicit CTimeDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CTimeDisplay() override;

    // Repaints per second; the default when the stored value is not above 0.
    int updateFrequency() const;
    // The text last drawn.
    QString text() const { return m_text; }
    int timeCodeFormat() const { return m_timeCodeFormat; }
    bool isDirty() const { return m_dirty.load() != 0; }
    // The keep-alive timer runs.
    bool requestsRunning() const { return m_requestTimer.isActive(); }
    bool followsTimeCode() const { return m_subscribed; }
    // The time the rate limit measures from, in milliseconds; for tests that
    // drive the clock themselves. Null restores the steady clock.
    void setClock(std::function<qint64()> now);

    // Follows the frequent service and the frame-rate setting, subscribes to
    // the time code and starts the keep-alive.
    void connectMemAPI() override;
    // Withdraws the subscription, stops the keep-alive, drops the frame-rate
    // notifier; clears the connected mark.
    void disconnectMemAPI() override;
    QSize sizeHint() const override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setUpdateFrequency(int frequency);
    // Repaints now when the text changed and the last paint is long enough ago.
    void updateIfNeeded();
    // While bound: subscribes to the time code (the console is asked to send it).
    void postTimecodeRequest();
    void setTimeCodeFormat(int format);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 now() const;
    // Withdraws the time-code subscription when the display follows it.
    void leaveTimeCode();

    mutable int m_baseline = 0;
    int m_updateFrequency = kDefaultUpdateFrequency;
    std::atomic<int> m_dirty {0};
    QString m_text = QStringLiteral("00:00:00.00");
    // Hours, minutes, seconds and frames, high byte first.
    std::atomic<quint32> m_timeCode {0};
    QTimer m_requestTimer;
    QElapsedTimer m_clock;
    qint64 m_lastPaint = 0;
    std::function<qint64()> m_now;
    CSimpleNotifier* m_frameRateNotifier = nullptr;
    // The display follows the time code.
    bool m_subscribed = false;
    int m_timeCodeFormat = 0;
};
