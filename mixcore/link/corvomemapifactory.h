#pragma once
// The memory-API factory: a reference-counted singleton that the host gets
// from MemAPI_Factory and asks for memory APIs through QueryInterface.

#include "platform/host/com.h"

class CorvoMemAPIFactory : public IUnknown {
public:
    HResult QueryInterface(CFUUIDBytes iid, void** out) override;
    long AddRef() override;
    long Release() override;

    // The factory of MemAPI_Factory: created on the first call with use
    // count 1, else given one more reference.
    static CorvoMemAPIFactory* instance();
    // The current singleton without a new reference (null when none).
    static CorvoMemAPIFactory* existing();
    long useCount() const { return m_useCount; }

private:
    CorvoMemAPIFactory() = default;
    ~CorvoMemAPIFactory() override;

    long m_useCount = 1;
};

// The exported entry point of the console-model library.
extern "C" __attribute__((visibility("default"))) IUnknown* MemAPI_Factory();
