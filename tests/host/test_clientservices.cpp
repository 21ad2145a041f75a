#include "host/clientservices.h"
#include "host/linkstateindicator.h"
#include "host/mainwindow.h"
#include "platform/host/editorplugin.h"

#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

class HostClientServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        services = std::make_unique<HostClientServices>(window.get());
    }
    void TearDown() override
    {
        services.reset();
        window.reset();
    }
    // An opener that makes a label per editor and counts its calls.
    void useLabelOpener()
    {
        services->setEditorOpener([this](const QUuid& editor, int subId, QWidget** out) {
            ++opened;
            auto* label = new QLabel(QStringLiteral("%1 %2").arg(editor.toString()).arg(subId));
            *out = label;
            return kOk;
        });
    }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<HostClientServices> services;
    int opened = 0;
    const QUuid editorA = QUuid::createUuid();
    const QUuid editorB = QUuid::createUuid();
};

TEST_F(HostClientServicesTest, TheWindowHasItsTitleMenusAndIndicator)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RX8CV2 Editor"));
    EXPECT_EQ(window->menuBar()->cornerWidget(Qt::TopRightCorner), window->linkIndicator());
    // The console's warnings find the status bar through the workspace's parent.
    EXPECT_EQ(window->workspace()->parentWidget(), window.get());
    EXPECT_TRUE(window->allEditorsMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window->allEditorsMenu()->isEnabled());
    EXPECT_TRUE(window->statusBar()->isHidden());
    QWidget* holder = nullptr;
    EXPECT_EQ(services->CS_mainWindow(&holder), kOk);
    EXPECT_EQ(holder, window.get());
    EXPECT_EQ(services->CS_mainWindow(nullptr), kNullPointer);
}

TEST_F(HostClientServicesTest, LinkStateFollowsTheClientServices)
{
    struct Step {
        int state;
        HResult result;
        LinkState shown;
    };
    const Step steps[] = {
        {1, kOk, LinkState::Waiting},     {2, kOk, LinkState::Online},
        {3, kOk, LinkState::NotResponding}, {4, kInvalidArg, LinkState::NotResponding},
        {-1, kInvalidArg, LinkState::NotResponding}, {0, kOk, LinkState::Offline},
    };
    EXPECT_EQ(window->linkState(), LinkState::Offline);
    for (const Step& s : steps) {
        EXPECT_EQ(services->CS_showLinkState(s.state), s.result) << s.state;
        EXPECT_EQ(window->linkState(), s.shown) << s.state;
        EXPECT_EQ(window->linkIndicator()->property("linkState").toInt(), int(s.shown));
        EXPECT_TRUE(window->linkIndicator()->text().contains(LinkStates::text(s.shown)));
        // The menu bar's corner keeps room for every text.
        EXPECT_GE(window->linkIndicator()->minimumWidth(), window->linkIndicator()->sizeHint().width());
    }
}

TEST_F(HostClientServicesTest, CallsFromOtherThreadsArriveOnTheGuiThread)
{
    QThread* worker = QThread::create([this] {
        services->CS_showLinkState(2);
        services->CS_showStatus(QStringLiteral("Scene memory protected"));
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(window->linkState(), LinkState::Offline); // not yet delivered
    QCoreApplication::processEvents();
    EXPECT_EQ(window->linkState(), LinkState::Online);
    EXPECT_FALSE(window->statusBar()->isHidden());
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Scene memory protected"));
}

TEST_F(HostClientServicesTest, StatusTextShowsAndHidesTheStatusBar)
{
    EXPECT_EQ(services->CS_showStatus(QStringLiteral("Console warning")), kOk);
    EXPECT_FALSE(window->statusBar()->isHidden());
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Console warning"));
    EXPECT_EQ(services->CS_showStatus(QString()), kOk);
    EXPECT_TRUE(window->statusBar()->isHidden());
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(HostClientServicesTest, StartingWithoutAnOpenerFails)
{
    QWidget* w = reinterpret_cast<QWidget*>(0x1);
    EXPECT_EQ(services->CS_startWidget(&editorA, 1, &w, 0, 1), kFailure);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(services->CS_startWidget(nullptr, 1, &w, 0, 1), kNullPointer);
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &w), kFailure);
    EXPECT_EQ(services->CS_activeWidget(&w), kFailure);
}

TEST_F(HostClientServicesTest, EditorWindowsOpenOnceAndClose)
{
    useLabelOpener();
    QWidget* first = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 1, &first, 0, 1), kOk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window->workspace()->subWindowList().size(), 1);
    QWidget* again = nullptr;
    EXPECT_EQ(services->CS_startWidget(&editorA, 1, &again, 0, 1), kOk);
    EXPECT_EQ(again, first);
    EXPECT_EQ(opened, 1);
    QWidget* other = nullptr;
    EXPECT_EQ(services->CS_startWidget(&editorA, 2, &other, 0, 1), kOk);
    EXPECT_NE(other, first);
    QWidget* found = nullptr;
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &found), kOk);
    EXPECT_EQ(found, first);
    EXPECT_EQ(services->CS_findWidget(&editorB, 1, &found), kFailure);
    EXPECT_EQ(services->CS_startWidget(&editorA, 1, &found, 7, 1), kInvalidArg);

    EXPECT_EQ(services->CS_closeWidget(nullptr), kOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workspace()->subWindowList().isEmpty());
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &found), kFailure);
}

TEST_F(HostClientServicesTest, HostSectionRoundTrip)
{
    useLabelOpener();
    QWidget* w = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 3, &w, 0, 1), kOk);
    ASSERT_EQ(services->CS_startWidget(&editorB, 4, &w, 0, 1), kOk);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    }

    MainWindow otherWindow;
    HostClientServices other(&otherWindow);
    QList<QPair<QUuid, int>> reopened;
    other.setEditorOpener([&](const QUuid& editor, int subId, QWidget** out) {
        reopened.append({editor, subId});
        *out = new QLabel;
        return kOk;
    });
    // Every truncation fails and opens nothing.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QDataStream in(bytes.left(n));
        in.setVersion(QDataStream::Qt_3_3);
        EXPECT_EQ(other.CS_loadViaStream(in), kFailure) << n;
    }
    EXPECT_TRUE(reopened.isEmpty());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    ASSERT_EQ(other.CS_loadViaStream(in), kOk);
    ASSERT_EQ(reopened.size(), 2);
    EXPECT_EQ(reopened[0], qMakePair(editorA, 3));
    EXPECT_EQ(reopened[1], qMakePair(editorB, 4));
}

// An editor window with state of its own: ppd_save gives its number,
// ppd_load records what it was given.
class StatefulWindow : public QLabel, public IEditorExtensions {
public:
    explicit StatefulWindow(int number) : m_number(number) {}
    HResult ppd_save(QVariant* state) override
    {
        if (m_number >= 0)
            *state = m_number;
        return kOk;
    }
    HResult ppd_load(const QVariant* state) override
    {
        loaded.append(*state);
        return kOk;
    }
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override { return kNotImplemented; }
    HResult EX_module(IGenericEditorPluginInterface**) override { return kFailure; }

    QVariantList loaded;

private:
    int m_number;
};

TEST_F(HostClientServicesTest, HostSectionCarriesEachWindowsOwnState)
{
    // subId 3 has state 30; subId 4 has none.
    const auto open = [](HostClientServices& s, QList<StatefulWindow*>& made) {
        s.setEditorOpener([&made](const QUuid&, int subId, QWidget** out) {
            auto* w = new StatefulWindow(subId == 3 ? 30 : -1);
            made.append(w);
            *out = w;
            return kOk;
        });
        s.setEditorExtensionsFinder([](QWidget* w) { return static_cast<IEditorExtensions*>(dynamic_cast<StatefulWindow*>(w)); });
    };
    QList<StatefulWindow*> first;
    open(*services, first);
    QWidget* w = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 3, &w, 0, 1), kOk);
    ASSERT_EQ(services->CS_startWidget(&editorB, 4, &w, 0, 1), kOk);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    }

    MainWindow otherWindow;
    HostClientServices other(&otherWindow);
    QList<StatefulWindow*> reopened;
    open(other, reopened);
    QDataStream in(bytes);
    ASSERT_EQ(other.CS_loadViaStream(in), kOk);
    ASSERT_EQ(reopened.size(), 2);
    EXPECT_EQ(reopened[0]->loaded, QVariantList{QVariant(30)});
    // A window that saved nothing is given nothing to load.
    EXPECT_TRUE(reopened[1]->loaded.isEmpty());

    // A section of the first version (no window state) still opens its windows.
    QByteArray older;
    {
        QDataStream out(&older, QIODevice::WriteOnly);
        out << quint32(1) << quint32(1) << editorA.toString() << qint32(3) << qint32(0) << qint32(0) << qint32(300)
            << qint32(200);
    }
    MainWindow thirdWindow;
    HostClientServices third(&thirdWindow);
    QList<StatefulWindow*> fromOlder;
    open(third, fromOlder);
    QDataStream olderIn(older);
    ASSERT_EQ(third.CS_loadViaStream(olderIn), kOk);
    ASSERT_EQ(fromOlder.size(), 1);
    EXPECT_TRUE(fromOlder[0]->loaded.isEmpty());
}

TEST_F(HostClientServicesTest, SyncContextIsReferenceCounted)
{
    IUnknown* context = services->CS_syncContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context, services->CS_syncContext());
    EXPECT_EQ(context->AddRef(), 2);
    void* out = nullptr;
    EXPECT_EQ(context->QueryInterface(CFUUIDBytes::fromUuid(IID_IUnknown), &out), kOk);
    EXPECT_EQ(out, context);
    EXPECT_EQ(context->Release(), 2);
    EXPECT_EQ(context->QueryInterface(CFUUIDBytes::fromUuid(syncCompressorGuid), &out), kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(context->Release(), 1);
    EXPECT_EQ(services->CS_queryComponent(syncCompressorGuid), nullptr);
}

} // namespace
