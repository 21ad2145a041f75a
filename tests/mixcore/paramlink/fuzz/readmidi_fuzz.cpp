// Fuzz target for MAPI_readMIDI: every input is one message from the console
// (with or without its leading F0), read by a memory API that is online.
// Whatever arrives, no console value may be sent back, and a message that is
// not a whole, well-framed message for this device may not change the online
// word. (The scene-edited indicators of kBackupLibrary, which the memory
// raises itself for every change of a scene parameter, may go out.)
#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/corvoimemapi.h"
#include "parambind/memapitask.h"
#include "platform/host/hostinterfaces.h"
#include "tests/common/workerscan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

class CountingProxy : public TMIDIProxyInOut {
public:
    QUuid MP_port(int) const override { return QUuid(); }
    HResult MP_setPorts(const QUuid&, const QUuid&, int) override { return kOk; }
    QString MP_portName(int) const override { return QString(); }
    bool MP_send(int length, const void* bytes) override
    {
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        // Only send-class messages (F0 7D 1n) could carry a console value;
        // F0 7D 1n 2A 0B 04 18 is a change of kBackupLibrary (302).
        const bool sendClass = length > 3 && (b[2] & 0xF0) == 0x10;
        const bool indicator = length > 7 && b[5] == 0x04 && b[6] == 0x18;
        if (sendClass && !indicator) {
            std::fprintf(stderr, "readmidi fuzz: sent");
            for (int i = 0; i < length; ++i)
                std::fprintf(stderr, " %02X", b[i]);
            std::fprintf(stderr, "\n");
            sends.fetch_add(1);
        }
        return true;
    }
    std::atomic<int> sends {0};
};

struct Harness {
    Harness()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "readmidi_fuzz";
            static char* argv[] = {name, nullptr};
            app = new QCoreApplication(argc, argv);
        }
        api = CorvoIMemAPI::Create();
        if (!api) {
            std::fprintf(stderr, "readmidi fuzz: no memory API\n");
            std::abort();
        }
        api->MAPI_associate(&proxy, nullptr, 0, nullptr);
    }
    ~Harness()
    {
        if (api)
            api->Release();
    }
    QCoreApplication* app = nullptr;
    CountingProxy proxy;
    CorvoIMemAPI* api = nullptr;
};

Harness*& harness()
{
    static Harness* h = nullptr;
    return h;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "readmidi fuzz: %s\n", what);
        std::abort();
    }
}

// The worker sends what a message marked for the console on its own thread.
// Waiting until a scan that walked the elements after this call has ended
// (without running events) pins every such send to the input that caused
// it, so that a finding replays alone instead of landing on a later input.
void settleWorker(const CorvoIMemAPI& api)
{
    const MemAPITask* task = api.existingWorker();
    if (!task)
        return;
    const auto settled = TestWait::workerScanServed(*task);
    const QDeadlineTimer deadline(TestWait::kDeadlineMs);
    while (!settled()) {
        check(!deadline.hasExpired(), "the worker did not finish a scan");
        QThread::yieldCurrentThread();
    }
}

} // namespace

// Ends the memory API (the replay calls it before it returns).
void readmidiFuzzShutdown()
{
    delete harness();
    harness() = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!harness())
        harness() = new Harness;
    Harness& h = *harness();
    const bool beginsAfterF0 = size > 0 && data[0] != 0xF0;
    // The link enabled, the console not yet answering, and no port: the
    // initial synchronisation that an accepted message starts stops at its
    // first request. The word is set as it stands, without its transitions.
    h.api->MAPI_associate(nullptr, nullptr, 0, nullptr);
    h.api->StdIMemAPI::MAPI_setOnline(1);
    h.api->MAPI_readMIDI(size ? data : nullptr, static_cast<int>(size), beginsAfterF0, false);
    settleWorker(*h.api);

    NS_SyncUtil::TMessageView view;
    const bool framed = NS_SyncUtil::parseMessage(std::span<const std::uint8_t>(data, size), beginsAfterF0,
                                                  h.api->deviceNumber(), view)
                        == 0;
    if (!framed)
        check(h.api->MAPI_online() == 1u, "a malformed message changed the online word");
    check((h.api->MAPI_online() & ~3u) == 0, "online word out of range");

    // Sending needs both online bits and a port; with them, nothing the
    // console sent may come back.
    h.api->MAPI_associate(&h.proxy, nullptr, 0, nullptr);
    h.api->StdIMemAPI::MAPI_setOnline(3);
    h.api->MAPI_readMIDI(size ? data : nullptr, static_cast<int>(size), beginsAfterF0, false);
    settleWorker(*h.api);
    check(h.proxy.sends.load() == 0, "a console message was echoed");
    return 0;
}
