#pragma once
// Progress of a total recall as the host receives it. The recall reports
// from its own thread; the handler passes each report on to the GUI thread
// as a signal.

#include "platform/host/hostinterfaces.h"

#include <QObject>
#include <QString>

#include <atomic>

class HostProgressHandler : public QObject, public IMPClientProgressHandler {
    Q_OBJECT
public:
    explicit HostProgressHandler(QObject* parent = nullptr);

    // IMPClientProgressHandler, from any thread.
    void progress(void* context, int done, int total, const char16_t* text) override;
    void progressError(void* context, HResult code) override;

    // The last failure reported, 0 when none.
    HResult lastError() const { return m_lastError.load(); }
    void clearError() { m_lastError.store(kOk); }

    // Texts longer than this are cut.
    static constexpr int kMaxText = 1024;

signals:
    void progressed(int done, int total, const QString& text);
    void failed(int code);

private:
    std::atomic<HResult> m_lastError {kOk};
};
