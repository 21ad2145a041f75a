/*
 * Exercises HostClientServices against a real MainWindow: the link-state indicator, the status
 * bar, editor windows made by an injected opener, close queries, saving and loading of the host's
 * session section, and the reference-counted sync objects. The fixture builds a fresh window and
 * services for each test. Openers and extension finders are injected as lambdas, so the editor
 * windows are plain labels or VariantWindow objects. Calls from other threads and window deletions
 * only take effect once the test runs events, so each test flushes them explicitly before it
 * checks. The byte-level tests build sections from hex in SectionBytes and read them in the Qt 3
 * stream format.
 */
#include "host/clientservices.h"
#include "host/closequery.h"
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
#include <QPointer>
#include <QStatusBar>
#include <QThread>

#include "tests/host/closequerywindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class HostClientServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        // The services are given the window they act on; every check below reads its results back
        // from that window.
        services = std::make_unique<HostClientServices>(window.get());
    }
    void TearDown() override
    {
        // The services are destroyed before the window whose pointer they were given.
        services.reset();
        window.reset();
    }
    // An opener that makes a label per editor and counts its calls.
    void useLabelOpener()
    {
        // The opener hands back a new label through out and returns kOk. The opened count lets
        // tests tell a reused window from a newly opened one.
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
    // Each fixture instance draws fresh random editor ids, so no test depends on a fixed
    // identifier.
    const QUuid editorA = QUuid::createUuid();
    const QUuid editorB = QUuid::createUuid();
};

TEST_F(HostClientServicesTest, TheWindowHasItsTitleMenusAndIndicator)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RX8CV2 Editor"));
    // The link indicator sits in the top-right corner of the menu bar.
    EXPECT_EQ(window->menuBar()->cornerWidget(Qt::TopRightCorner), window->linkIndicator());
    // The console's warnings find the status bar through the workspace's parent.
    EXPECT_EQ(window->workspace()->parentWidget(), window.get());
    // With no editors open, the Windows entry is shown but disabled, and the status bar stays
    // hidden until some status text arrives.
    EXPECT_TRUE(window->allEditorsMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window->allEditorsMenu()->isEnabled());
    EXPECT_TRUE(window->statusBar()->isHidden());
    QWidget* holder = nullptr;
    EXPECT_EQ(services->CS_mainWindow(&holder), kOk);
    EXPECT_EQ(holder, window.get());
    // A null out-pointer is refused with kNullPointer rather than written through.
    EXPECT_EQ(services->CS_mainWindow(nullptr), kNullPointer);
}

TEST_F(HostClientServicesTest, LinkStateFollowsTheClientServices)
{
    struct Step {
        int state;
        HResult result;
        LinkState shown;
    };
    // States 1 to 3 and 0 are accepted. States 4 and -1 are refused with kInvalidArg and leave the
    // indicator as it was: after 3 it shows NotResponding, and it keeps showing that through both
    // refusals until 0 brings back Offline.
    const Step steps[] = {
        {1, kOk, LinkState::Waiting},     {2, kOk, LinkState::Online},
        {3, kOk, LinkState::NotResponding}, {4, kInvalidArg, LinkState::NotResponding},
        {-1, kInvalidArg, LinkState::NotResponding}, {0, kOk, LinkState::Offline},
    };
    EXPECT_EQ(window->linkState(), LinkState::Offline);
    for (const Step& s : steps) {
        EXPECT_EQ(services->CS_showLinkState(s.state), s.result) << s.state;
        EXPECT_EQ(window->linkState(), s.shown) << s.state;
        // The indicator mirrors the state as an int in its linkState property.
        EXPECT_EQ(window->linkIndicator()->property("linkState").toInt(), int(s.shown));
        EXPECT_TRUE(window->linkIndicator()->text().contains(LinkStates::text(s.shown)));
        // The menu bar's corner keeps room for every text.
        EXPECT_GE(window->linkIndicator()->minimumWidth(), window->linkIndicator()->sizeHint().width());
    }
}

TEST_F(HostClientServicesTest, CallsFromOtherThreadsArriveOnTheGuiThread)
{
    // Both calls are made on a worker thread. Waiting for the worker and deleting it first ensures
    // both calls have returned. The state is still Offline afterwards, which shows the calls were
    // queued, and processEvents then delivers them.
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
    // An empty text hides the status bar again and clears its message.
    EXPECT_EQ(services->CS_showStatus(QString()), kOk);
    EXPECT_TRUE(window->statusBar()->isHidden());
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(HostClientServicesTest, StartingWithoutAnOpenerFails)
{
    // w starts out non-null so the test can see that the failed start writes null to it.
    QWidget* w = reinterpret_cast<QWidget*>(0x1);
    EXPECT_EQ(services->CS_startWidget(&editorA, 1, &w, 0, 1), kFailure);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(services->CS_startWidget(nullptr, 1, &w, 0, 1), kNullPointer);
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &w), kFailure);
    EXPECT_EQ(services->CS_activeWidget(&w), kFailure);
}

TEST_F(HostClientServicesTest, PreparingPortsAsksTheHostsProxy)
{
    // With no preparer set the call fails; once a preparer is set, each call runs it once and
    // returns its result.
    EXPECT_EQ(services->CS_preparePorts(), kFailure) << "no proxy to prepare";
    int prepared = 0;
    services->setPortPreparer([&prepared] {
        ++prepared;
        return kOk;
    });
    EXPECT_EQ(services->CS_preparePorts(), kOk);
    EXPECT_EQ(prepared, 1);
}

TEST_F(HostClientServicesTest, EditorWindowsOpenOnceAndClose)
{
    useLabelOpener();
    QWidget* first = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 1, &first, 0, 1), kOk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window->workspace()->subWindowList().size(), 1);
    QWidget* again = nullptr;
    // Starting the same editor and sub-identifier again returns the existing window, and the
    // opener still counts only one call.
    EXPECT_EQ(services->CS_startWidget(&editorA, 1, &again, 0, 1), kOk);
    EXPECT_EQ(again, first);
    EXPECT_EQ(opened, 1);
    QWidget* other = nullptr;
    // A different sub-identifier of the same editor gets its own window.
    EXPECT_EQ(services->CS_startWidget(&editorA, 2, &other, 0, 1), kOk);
    EXPECT_NE(other, first);
    QWidget* found = nullptr;
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &found), kOk);
    EXPECT_EQ(found, first);
    EXPECT_EQ(services->CS_findWidget(&editorB, 1, &found), kFailure);
    // A value of 7 in the fourth argument is refused with kInvalidArg, whereas 0 is accepted
    // everywhere else.
    EXPECT_EQ(services->CS_startWidget(&editorA, 1, &found, 7, 1), kInvalidArg);

    // Closing with null closes every editor window. The sub-windows disappear from the list only
    // after the deferred deletes run.
    EXPECT_EQ(services->CS_closeWidget(nullptr), kOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workspace()->subWindowList().isEmpty());
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &found), kFailure);
}

// A window with unsaved work is asked once before each close, whichever way
// the close comes, and stays open while it refuses.
TEST_F(HostClientServicesTest, AWindowThatKeepsItsWorkStaysOpen)
{
    // A QPointer lets the test see whether the page has been deleted.
    QPointer<CloseQueryWindow> page;
    services->setEditorOpener([&page](const QUuid&, int, QWidget** out) {
        page = new CloseQueryWindow;
        *out = page;
        return kOk;
    });
    QWidget* made = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 6, &made, 0, 1), kOk);
    ASSERT_EQ(made, page.data());
    // The frame is the sub-window that holds the page; closing it is the close-box path.
    QWidget* frame = made->parentWidget();
    ASSERT_NE(frame, nullptr);

    // Each entry is one way a close can arrive. Each must ask the page exactly once and, because
    // the page refuses, keep it open.
    const struct {
        const char* how;
        std::function<void()> close;
    } ways[] = {
        {"the window's own close", [&] { EXPECT_EQ(services->CS_closeWidget(made), kCancelled); }},
        {"the close box", [&] { EXPECT_FALSE(frame->close()); }},
        {"all windows", [&] { EXPECT_EQ(services->CS_closeWidget(nullptr), kCancelled); }},
        {"the Windows menu", [&] { window->closeAllEditors(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const int before = page->asked;
        way.close();
        // The deferred deletes are flushed so that a window wrongly closed would really be gone
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page->asked, before + 1);
        EXPECT_EQ(window->workspace()->subWindowList().size(), 1);
    }
    EXPECT_FALSE(NS_CloseQuery::allReadyForClose(window->workspace()));

    page->ready = true;
    EXPECT_TRUE(NS_CloseQuery::allReadyForClose(window->workspace()));

    // Shutting down (the user was asked when quitting), nobody is asked.
    page->ready = false;
    // After shuttingDown, closing with null succeeds without asking the page, even though ready is
    // false, and the page is deleted once the deferred deletes run.
    const int asked = page->asked;
    NS_CloseQuery::shuttingDown(window->workspace());
    EXPECT_EQ(services->CS_closeWidget(nullptr), kOk);
    EXPECT_EQ(page->asked, asked);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    // A window without the query is closed without a question.
    EXPECT_TRUE(NS_CloseQuery::readyForClose(nullptr));
}

// Closing deletes the window only when the events run; a start before then
// makes a new window instead of raising the one that is going.
TEST_F(HostClientServicesTest, AWindowClosedAMomentAgoIsNotRaisedAgain)
{
    useLabelOpener();
    QWidget* first = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 1, &first, 0, 1), kOk);
    // After the close the window still exists until the deferred delete, yet find already fails
    // for it.
    QPointer<QWidget> closed(first);
    EXPECT_EQ(services->CS_closeWidget(first), kOk);
    ASSERT_FALSE(closed.isNull());
    QWidget* found = nullptr;
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &found), kFailure);

    QWidget* second = nullptr;
    // The start made in that gap opens a new window, which the opener count of 2 confirms.
    ASSERT_EQ(services->CS_startWidget(&editorA, 1, &second, 0, 1), kOk);
    EXPECT_NE(second, closed.data());
    EXPECT_EQ(opened, 2);
    QPointer<QWidget> open(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    ASSERT_FALSE(open.isNull());
    // Once the flush has run, only the new window's frame is left in the workspace.
    const QList<QMdiSubWindow*> listed = {qobject_cast<QMdiSubWindow*>(open->parentWidget())};
    EXPECT_EQ(window->workspace()->subWindowList(), listed);
    EXPECT_EQ(services->CS_findWidget(&editorA, 1, &found), kOk);
    EXPECT_EQ(found, open.data());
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
    // The full section reopens both windows in the order they were saved, each with its own editor
    // and sub-identifier.
    ASSERT_EQ(other.CS_loadViaStream(in), kOk);
    ASSERT_EQ(reopened.size(), 2);
    EXPECT_EQ(reopened[0], qMakePair(editorA, 3));
    EXPECT_EQ(reopened[1], qMakePair(editorB, 4));
}

// An editor window whose own state is the variant it is given (none when
// invalid), and which records what it is given to load.
class VariantWindow : public QLabel, public IEditorExtensions {
public:
    explicit VariantWindow(QVariant state) : m_state(std::move(state)) {}
    // When the state is invalid, *state is left untouched, so a window built with QVariant() saves
    // nothing.
    HResult ppd_save(QVariant* state) override
    {
        if (m_state.isValid())
            *state = m_state;
        return kOk;
    }
    HResult ppd_load(const QVariant* state) override
    {
        // Every state handed over for loading is kept, so a test can check both how many there
        // were and what they held.
        loaded.append(*state);
        return kOk;
    }
    // These are stubs that only make the class concrete; the tests read nothing from them.
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override { return kNotImplemented; }
    HResult EX_module(IGenericEditorPluginInterface**) override { return kFailure; }

    QVariantList loaded;

private:
    QVariant m_state;
};

TEST_F(HostClientServicesTest, HostSectionCarriesEachWindowsOwnState)
{
    // subId 3 has state 30; subId 4 has none.
    const auto open = [](HostClientServices& s, QList<VariantWindow*>& made) {
        // The opener appends each window to made, which the caller keeps in the same scope as the
        // services it belongs to. Sub-identifier 3 gets state 30, and any other sub-identifier
        // gets none.
        s.setEditorOpener([&made](const QUuid&, int subId, QWidget** out) {
            auto* w = new VariantWindow(subId == 3 ? QVariant(30) : QVariant());
            made.append(w);
            *out = w;
            return kOk;
        });
        // The finder returns null for any widget that is not a VariantWindow.
        s.setEditorExtensionsFinder([](QWidget* w) { return static_cast<IEditorExtensions*>(dynamic_cast<VariantWindow*>(w)); });
    };
    QList<VariantWindow*> first;
    open(*services, first);
    QWidget* w = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editorA, 3, &w, 0, 1), kOk);
    ASSERT_EQ(services->CS_startWidget(&editorB, 4, &w, 0, 1), kOk);
    // Session files are written in the Qt 3 stream format; the section works
    // in the current one as well.
    for (const int version : {int(QDataStream::Qt_3_3), int(QDataStream::Qt_DefaultCompiledVersion)}) {
        SCOPED_TRACE(version);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The same version is set on both the writing stream and the reading stream.
            out.setVersion(version);
            ASSERT_EQ(services->CS_saveViaStream(out), kOk);
        }
        MainWindow otherWindow;
        HostClientServices other(&otherWindow);
        QList<VariantWindow*> reopened;
        open(other, reopened);
        QDataStream in(bytes);
        in.setVersion(version);
        ASSERT_EQ(other.CS_loadViaStream(in), kOk);
        ASSERT_EQ(reopened.size(), 2);
        EXPECT_EQ(reopened[0]->loaded, QVariantList{QVariant(30)});
        // A window that saved nothing is given nothing to load.
        EXPECT_TRUE(reopened[1]->loaded.isEmpty());
    }

    // A section of the first version (no window state) still opens its windows.
    QByteArray older;
    {
        QDataStream out(&older, QIODevice::WriteOnly);
        // This is a hand-written version 1 section: version 1, one window, the editor text, then
        // sub-identifier 3 placed at 0, 0 with size 300 by 200, and no state. The stream keeps its
        // default version for both the write and the read.
        out << quint32(1) << quint32(1) << editorA.toString() << qint32(3) << qint32(0) << qint32(0) << qint32(300)
            << qint32(200);
    }
    MainWindow thirdWindow;
    HostClientServices third(&thirdWindow);
    QList<VariantWindow*> fromOlder;
    open(third, fromOlder);
    QDataStream olderIn(older);
    ASSERT_EQ(third.CS_loadViaStream(olderIn), kOk);
    ASSERT_EQ(fromOlder.size(), 1);
    EXPECT_TRUE(fromOlder[0]->loaded.isEmpty());
}

// The section's bytes, written out: the layout of both versions as a
// session file holds them (Qt 3 stream format).
namespace SectionBytes {
// "{ecbc421c-a96b-47a8-860f-c6db13313140}" as a stream string: 76 bytes of
// UTF-16.
const char* const kEditor =
    "0000004c"
    "007b00650063006200630034003200310063002d0061003900360062002d0034003700610038002d0038"
    "003600300066002d006300360064006200310033003300310033003100340030007d";
// Sub-identifier 1 at x 10, y 20, 682 x 550.
const char* const kPlace = "00000001" "0000000a" "00000014" "000002aa" "00000226";

// The head, the fixed editor and place, and the rest are joined as hex and then decoded into
// bytes.
QByteArray section(const char* head, const char* rest)
{
    return QByteArray::fromHex(QByteArray(head) + kEditor + kPlace + rest);
}
} // namespace SectionBytes

class HostSectionBytesTest : public HostClientServicesTest {
protected:
    // This is the same identifier that kEditor holds as stream text.
    const QUuid editor {QStringLiteral("{ecbc421c-a96b-47a8-860f-c6db13313140}")};
    QList<VariantWindow*> made;

    void useVariantOpener(const QVariant& state)
    {
        // Every window opened here gets the same state and is recorded in made.
        services->setEditorOpener([this, state](const QUuid&, int, QWidget** out) {
            auto* w = new VariantWindow(state);
            made.append(w);
            *out = w;
            return kOk;
        });
        services->setEditorExtensionsFinder(
            [](QWidget* w) { return static_cast<IEditorExtensions*>(dynamic_cast<VariantWindow*>(w)); });
    }
    HResult load(const QByteArray& bytes)
    {
        QDataStream in(bytes);
        // Loads always read in the Qt 3 stream format that session files use.
        in.setVersion(QDataStream::Qt_3_3);
        return services->CS_loadViaStream(in);
    }
};

TEST_F(HostSectionBytesTest, AWindowWithItsStateIsWrittenAsTheseBytes)
{
    useVariantOpener(QVariant(30));
    QWidget* w = nullptr;
    ASSERT_EQ(services->CS_startWidget(&editor, 1, &w, 0, 1), kOk);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The place is set on the frame because the section records the frame's geometry, not the
    // page's.
    frame->setGeometry(10, 20, 682, 550);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_3_3);
    ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    // Version 2, one window, its place, then its state: 8 bytes holding the
    // variant int 30 (Qt 3 type code 16).
    EXPECT_EQ(bytes.toHex(), SectionBytes::section("00000002" "00000001", "00000008" "00000010" "0000001e").toHex());
}

TEST_F(HostSectionBytesTest, SectionsOfBothVersionsOpenTheirWindowsWithTheirStates)
{
    const struct {
        const char* name;
        const char* head;
        const char* state;
        QVariant loaded;
    } cases[] = {
        {"version 1", "00000001" "00000001", "", QVariant()},
        {"no state", "00000002" "00000001", "00000000", QVariant()},
        {"int", "00000002" "00000001", "00000008" "00000010" "0000001e", QVariant(30)},
        {"bool", "00000002" "00000001", "00000005" "00000012" "01", QVariant(true)},
        {"uint", "00000002" "00000001", "00000008" "00000011" "00000007", QVariant(7u)},
        {"double", "00000002" "00000001", "0000000c" "00000013" "4004000000000000", QVariant(2.5)},
        {"long long", "00000002" "00000001", "0000000c" "00000021" "0000000000000005", QVariant(qlonglong(5))},
        {"text", "00000002" "00000001", "0000000c" "00000003" "00000004" "00410042", QVariant(QStringLiteral("AB"))},
        {"bytes", "00000002" "00000001", "0000000a" "0000001d" "00000002" "4142", QVariant(QByteArray("AB"))},
    };
    // Each case loads one window and checks its frame geometry and whether it can be found.
    // Closing all windows and flushing afterwards leaves the next case an empty workspace.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        // The opener's own state does not matter here; only what load hands to ppd_load is
        // checked.
        useVariantOpener(QVariant());
        ASSERT_EQ(load(SectionBytes::section(c.head, c.state)), kOk);
        ASSERT_EQ(made.size(), 1);
        auto* frame = qobject_cast<QMdiSubWindow*>(made[0]->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->geometry(), QRect(10, 20, 682, 550));
        QWidget* found = nullptr;
        EXPECT_EQ(services->CS_findWidget(&editor, 1, &found), kOk);
        if (c.loaded.isValid()) {
            ASSERT_EQ(made[0]->loaded.size(), 1);
            // The type is compared separately, so a value read as a different type that happens to
            // compare equal would not pass.
            EXPECT_EQ(made[0]->loaded[0].metaType(), c.loaded.metaType());
            EXPECT_EQ(made[0]->loaded[0], c.loaded);
        } else {
            EXPECT_TRUE(made[0]->loaded.isEmpty());
        }
        services->CS_closeWidget(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HostSectionBytesTest, AMalformedSectionIsRefusedAndOpensNoWindow)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"too many windows", QByteArray::fromHex("00000002" "00000101")},
        {"huge geometry", QByteArray::fromHex(QByteArray("00000001" "00000001") + SectionBytes::kEditor
                                              + "00000001" "80000000" "00000000" "7fffffff" "00000005")},
        {"huge size", QByteArray::fromHex(QByteArray("00000001" "00000001") + SectionBytes::kEditor
                                          + "00000001" "00000000" "00000000" "000186a1" "00000005")},
        {"negative size", QByteArray::fromHex(QByteArray("00000001" "00000001") + SectionBytes::kEditor
                                              + "00000001" "00000000" "00000000" "ffffffff" "00000005")},
        {"bad editor text", QByteArray::fromHex("00000002" "00000001" "00000014" "006e006f00740020006100200075007500690064"
                                                "00000001" "00000000" "00000000" "00000001" "00000001" "00000000")},
        {"unknown version", SectionBytes::section("00000003" "00000001", "00000000")},
        {"version 0", SectionBytes::section("00000000" "00000001", "00000000")},
        {"state of another type", SectionBytes::section("00000002" "00000001", "00000008" "00000002" "00000000")},
        {"state shorter than its value", SectionBytes::section("00000002" "00000001", "00000006" "00000010" "0000")},
        {"state with bytes left over", SectionBytes::section("00000002" "00000001", "00000009" "00000010" "0000001e" "00")},
        {"state past the section", SectionBytes::section("00000002" "00000001", "00000008" "00000010")},
        {"fewer windows than counted", SectionBytes::section("00000002" "00000002", "00000000")},
        // Lengths that no window wrote are refused before anything is read for them.
        {"editor text of 4 GB", QByteArray::fromHex("00000002" "00000001" "fffffffe" "007b")},
        {"editor text longer than an identifier",
         QByteArray::fromHex("00000002" "00000001" "00000082" + QByteArray(260, '0')
                             + "00000001" "00000000" "00000000" "00000001" "00000001" "00000000")},
        {"state of 4 GB", SectionBytes::section("00000002" "00000001", "fffffffe" "00000002")},
        {"state larger than a state",
         SectionBytes::section("00000002" "00000001", "00010001") + QByteArray(0x10001, '\0')},
    };
    // Every case must fail without opening any window, leaving the workspace empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        useVariantOpener(QVariant());
        EXPECT_EQ(load(c.bytes), kFailure);
        EXPECT_TRUE(made.isEmpty());
        EXPECT_TRUE(window->workspace()->subWindowList().isEmpty());
    }
}

TEST_F(HostClientServicesTest, SyncContextIsReferenceCounted)
{
    // Repeated calls return the same object, and the services keep their own reference to it.
    IUnknown* context = services->CS_syncContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context, services->CS_syncContext());
    // The count goes from the services' 1 up to 2. QueryInterface for IUnknown then adds one to
    // reach 3, so the Release after it answers 2. The refused query adds nothing and writes null,
    // and the last Release answers 1, which leaves only the services' reference.
    EXPECT_EQ(context->AddRef(), 2);
    void* out = nullptr;
    EXPECT_EQ(context->QueryInterface(CFUUIDBytes::fromUuid(IID_IUnknown), &out), kOk);
    EXPECT_EQ(out, context);
    EXPECT_EQ(context->Release(), 2);
    EXPECT_EQ(context->QueryInterface(CFUUIDBytes::fromUuid(syncCompressorGuid), &out), kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(context->Release(), 1);
}

// The host offers the Fast Sync compressor, with a reference for the caller,
// and nothing else.
TEST_F(HostClientServicesTest, OffersTheSyncCompressor)
{
    // The component comes with a reference for the caller. Querying it for the compressor adds a
    // second reference, so the two Releases answer 1 and then 0. An unknown identifier yields
    // null.
    IUnknown* component = services->CS_queryComponent(syncCompressorGuid);
    ASSERT_NE(component, nullptr);
    void* out = nullptr;
    ASSERT_EQ(component->QueryInterface(CFUUIDBytes::fromUuid(syncCompressorGuid), &out), kOk);
    auto* compressor = static_cast<ISyncCompressor*>(out);
    std::uint32_t id = 0;
    EXPECT_EQ(compressor->codecId(&id), kOk);
    EXPECT_EQ(id, 0x5A4C4942u); // "ZLIB"
    EXPECT_EQ(compressor->Release(), 1);
    EXPECT_EQ(component->Release(), 0);
    EXPECT_EQ(services->CS_queryComponent(QUuid::createUuid()), nullptr);
}

} // namespace
