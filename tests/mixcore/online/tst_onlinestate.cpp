// The online word and what its changes set off: the initial
// synchronisation, the link-drop actions, the hard states and the request
// to synchronise again.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/onlinestate.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

using namespace NS_SyncUtil;

namespace {

const QByteArray kSignOfLife = QByteArray::fromHex("F07D102A0B7FF7");

QByteArray request(int element, int parameter, int channel)
{
    QByteArray bytes;
    encodeParamRequest(bytes, 0, element, parameter, channel);
    return bytes;
}

class OnlineWord : public OnlineTest {
protected:
    int value(int e, int p, int c) { return api->MAPI_getIndParam(short(e), short(p), short(c), false, nullptr); }
    void set(int e, int p, int c, int v)
    {
        ASSERT_EQ(api->MAPI_setIndParam(short(e), short(p), short(c), v, 0x1FFF, IMemAPI::ePostNone), kOk);
    }
    // The requests of the initial synchronisation, in their order: the
    // warning request last, only when the workspace sits in a main window.
    QList<QByteArray> initialSyncMessages(bool mainWindow = false)
    {
        QList<QByteArray> expected;
        expected << QByteArray::fromHex("F07D302A0B04321101F7"); // 328/16/0
        for (int p = 0; p < api->MAPI_getNumParams(312, nullptr); ++p)
            expected << request(312, p, 0);
        expected << request(329, 0, 0);
        for (int c = 0; c < api->MAPI_getNumChannels(366, nullptr); ++c)
            expected << request(366, 0, c);
        expected << QByteArray::fromHex("F07D302A0B03340701F7"); // 197/6/0
        expected << request(197, 10, 0);
        expected << QByteArray::fromHex("F07D302A0B004C696252644D61785343454E455F5F5FF7");
        for (int unit = 0; unit < 12; ++unit)
            expected << QByteArray::fromHex("F07D302A0B31") + char(unit) + QByteArray::fromHex("F7");
        if (mainWindow)
            expected << QByteArray::fromHex("F07D302A0B30F7");
        return expected;
    }
};

TEST_F(OnlineWord, TheFirstConsoleMessageBringsTheLinkUpAndAsksForTheInitialSet)
{
    // The console's warnings are asked for as the main window asks for them:
    // only when the workspace is that of a main window.
    QMainWindow window;
    auto* workspace = new QMdiArea;
    window.setCentralWidget(workspace);
    QMdiArea loose;
    for (QMdiArea* area : {&loose, workspace}) {
        const bool mainWindow = area == workspace;
        SCOPED_TRACE(mainWindow ? "main window" : "no main window");
        ASSERT_EQ(api->MAPI_setWorkspace(area), kOk);
        api->MAPI_setOnline(1);
        ASSERT_EQ(value(366, 0, 0), 0);
        console.clearSent();
        read(kSignOfLife);
        EXPECT_EQ(api->MAPI_online(), 3u);
        EXPECT_EQ(console.sent(), initialSyncMessages(mainWindow));
        // Answering again asks nothing more.
        console.clearSent();
        read(kSignOfLife);
        EXPECT_TRUE(console.sent().isEmpty());
    }
    api->MAPI_setWorkspace(nullptr);
}

TEST_F(OnlineWord, AHardStateKeepsTheLinkWaiting)
{
    api->MAPI_setOnline(1);
    set(197, 10, 0, 1);
    console.clearSent();
    api->consoleAnswered();
    EXPECT_EQ(api->MAPI_online(), 1u);
    EXPECT_TRUE(api->hardWasBusy());
    EXPECT_TRUE(console.sent().isEmpty());
    set(197, 10, 0, 0);
    set(366, 0, 0, 1);
    api->consoleAnswered();
    EXPECT_EQ(api->MAPI_online(), 1u);
    set(366, 0, 0, 0);
    api->consoleAnswered();
    EXPECT_EQ(api->MAPI_online(), 3u);
    EXPECT_EQ(console.sent(), initialSyncMessages());
}

TEST_F(OnlineWord, TheUserIsAskedOnceToSynchroniseAgain)
{
    QMdiArea workspace;
    workspace.show();
    ASSERT_EQ(api->MAPI_setWorkspace(&workspace), kOk);
    QStringList shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->windowTitle() + "|" + box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(10);

    set(197, 10, 0, 1);
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    set(197, 10, 0, 0);
    // Two transitions to fully online before the GUI thread gets to it.
    api->consoleAnswered();
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    EXPECT_TRUE(waitUntil([&] { return !api->hardWasBusy(); }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown, QStringList {"RX8CV2|In Console, Cascade Synchronized or File Accessed.\nPlease Re-Synchronize."});

    // Without a hard state since, the next transition asks nothing: the
    // transition ran here, and whatever it posted for the GUI thread runs
    // now.
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
    api->MAPI_setWorkspace(nullptr);
}

TEST_F(OnlineWord, WithoutAWindowToAskFromTheRequestWaitsForTheNextTime)
{
    set(197, 10, 0, 1);
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    set(197, 10, 0, 0);
    api->consoleAnswered();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(api->hardWasBusy());
}

TEST_F(OnlineWord, TakingTheLinkOfflineClearsTheConsoleLocksAndIgnoresInput)
{
    QSignalSpy attributes(api->companion(), SIGNAL(libAttrChanged(int,int,int)));
    set(328, 16, 0, 1);
    set(366, 0, 0, 1);
    set(197, 10, 0, 1);
    api->MAPI_setOnline(0);
    EXPECT_EQ(value(328, 16, 0), 0);
    EXPECT_EQ(value(366, 0, 0), 0);
    EXPECT_EQ(value(197, 10, 0), 0);
    EXPECT_EQ(library(0).calls(), QStringList {"SetUserReadOnlyMax 0 0 0"});
    EXPECT_TRUE(attributes.contains(QList<QVariant> {0, 0, 0}));
    EXPECT_EQ(api->MAPI_online(), 0u);

    // A fader change from the console is not taken.
    const int before = value(39, 0, 0);
    QByteArray change;
    encodeParamChange(change, 0, 39, 0, 0, before == 100 ? 200 : 100);
    read(change);
    EXPECT_EQ(value(39, 0, 0), before);
    read(consoleFunction("LibStr__", "SCENE___", {7, 512}));
    EXPECT_EQ(library(0).calls().size(), 1);
}

TEST_F(OnlineWord, LeavingFullyOnlineKeepingTheLinkEnabledKeepsTheBusyStates)
{
    set(366, 0, 0, 1);
    set(328, 16, 0, 1);
    api->MAPI_setOnline(1);
    EXPECT_EQ(value(328, 16, 0), 0);
    EXPECT_EQ(value(366, 0, 0), 1);
}

TEST_F(OnlineWord, ASystemSetupChangeRunsTheInitialSynchronisationOnTheGuiThread)
{
    EXPECT_EQ(api->MAPI_sysSetupChanged(), kOk);
    EXPECT_TRUE(console.sent().isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(console.sent(), initialSyncMessages());
}

TEST_F(OnlineWord, TheInitialSynchronisationStopsAtTheFirstUnsentRequest)
{
    api->MAPI_setOnline(1);
    console.clearSent();
    EXPECT_NE(api->initialSync(), kOk);
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(OnlineWord, AllChannelRequestsOfTheCueInputsCoverFourMore)
{
    const TPrePostParams list[] = {{207, 0, ::OnlineState::kAll}, {short(0x8000), 0, 0}};
    EXPECT_EQ(api->query_params(list), kOk);
    EXPECT_EQ(console.sent().size(), api->MAPI_getNumChannels(207, nullptr) + 4);
    EXPECT_EQ(console.sent().back(), request(207, 0, api->MAPI_getNumChannels(207, nullptr) + 3));
}

} // namespace
