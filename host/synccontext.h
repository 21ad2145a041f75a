#pragma once
// The context object the host hands out for a total recall: a plain
// reference-counted object; the recall holds a reference while it runs.

#include "platform/host/com.h"

#include <atomic>

class SyncContext : public IUnknown {
public:
    // Starts with one reference, owned by the creator.
    SyncContext() = default;

    HResult QueryInterface(CFUUIDBytes iid, void** out) override;
    long AddRef() override;
    long Release() override;

    long useCount() const { return m_count.load(); }

protected:
    ~SyncContext() override = default;

private:
    std::atomic<long> m_count {1};
};
