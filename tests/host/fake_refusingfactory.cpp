// A console-model library whose factory makes no memory API. It counts its
// live factory objects so a test can see that the host released them.
#include "platform/host/com.h"

#include <atomic>

namespace {
std::atomic<int> g_live {0};

class RefusingFactory : public IUnknown {
public:
    RefusingFactory() { ++g_live; }
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        if (!out)
            return kNoInterface;
        *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return ++m_count; }
    long Release() override
    {
        const long count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    ~RefusingFactory() override { --g_live; }

private:
    std::atomic<long> m_count {1};
};
} // namespace

extern "C" __attribute__((visibility("default"))) IUnknown* MemAPI_Factory()
{
    return new RefusingFactory;
}

extern "C" __attribute__((visibility("default"))) int rx8c_fake_live_objects()
{
    return g_live.load();
}
