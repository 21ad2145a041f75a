// Notifiers and the name observer on the console memory API itself: real
// named addresses, the window binding, writes and changes from the console's
// thread.

#include "testcontrols.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/corvoimemapi.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tnameobserver.h"
#include "tests/common/workerscan.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

constexpr short kNameInputChannel = 132;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectSelCh = 15;
constexpr unsigned int kConsoleFlags = 0x1FDF;

// A value written by the console for channel c carries the channel -(c + 1).
short fromConsole(short channel)
{
    return static_cast<short>(-channel - 1);
}

class ConsoleMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(api, nullptr);
        CMarshallDispatcher::ensureInstance();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override
    {
        window.reset(); // the values go before the memory API
        QCoreApplication::sendPostedEvents();
        if (api)
            api->Release();
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    std::unique_ptr<TestReceiver> window = std::make_unique<TestReceiver>();
};

TEST_F(ConsoleMemory, ANotifierFollowsTheSelectedChannelAndWritesIt)
{
    api->MAPI_setIndParam(kBackupKeySelect, kKeySelectSelCh, 0, 4, 0x1FFF, IMemAPI::ePostNone);
    CSimpleNotifier* notifier = CSimpleNotifier::Create(*api, window.get(), QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"),
                                                        0, SLOT(take(int)));
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->namedAddress(), QStringLiteral("VOID"));
    EXPECT_EQ(window->values, std::vector<int> {4});

    notifier->setValue(12);
    EXPECT_EQ(api->MAPI_getIndParam(kBackupKeySelect, kKeySelectSelCh, 0, false, nullptr), 12);
    EXPECT_EQ(window->values, (std::vector<int> {4, 12}));

    // Changes from the console's thread arrive on the GUI thread, once per
    // burst.
    std::thread([&] {
        for (int v = 20; v <= 30; ++v)
            api->MAPI_setIndParamAndDirty(kBackupKeySelect, kKeySelectSelCh, fromConsole(0), v, kConsoleFlags);
    }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->values, (std::vector<int> {4, 12, 30}));
}

TEST_F(ConsoleMemory, AChannelNameIsWrittenAndReadAsParameterWords)
{
    TestNameField field;
    TNameObserver* observer =
        TNameObserver::CreateAndConnect(&field, QStringLiteral("FEkNameInputChannel/kNameShort"), false);
    api->MAPI_assignServer(&field, 3);
    QCoreApplication::sendPostedEvents();
    // The memory's reset recalls scene 0, which recalls its linked input
    // patch entry 0 with the factory input names.
    EXPECT_EQ(field.text(), QStringLiteral("CH 4"));

    observer->setShortName(QStringLiteral("Vox"));
    EXPECT_EQ(static_cast<quint32>(api->MAPI_getIndParam(kNameInputChannel, 0, 3, false, nullptr)), 0x566F7820u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(field.text(), QStringLiteral("Vox "));

    QSignalSpy emissions(observer, SIGNAL(nameChange(QString)));
    std::thread([&] {
        api->MAPI_setIndParamAndDirty(kNameInputChannel, 0, fromConsole(3), 0x4B69636B, kConsoleFlags);
        api->MAPI_setIndParamAndDirty(kNameInputChannel, 0, fromConsole(3), 0x534E5220, kConsoleFlags);
    }).join();
    // The worker, woken by the name written above, has looked at everything
    // while the burst's refresh was still queued (so it queued none of its
    // own); the queued refresh runs now.
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr), false));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(emissions.size(), 1);
    EXPECT_EQ(field.text(), QStringLiteral("SNR "));
}

} // namespace
