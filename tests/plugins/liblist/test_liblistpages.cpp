// The library-list plug-in's add-on and page windows, bound to the program's
// memory API with the test console: the thirteen alike descriptions, the
// page each sub-identifier makes and how it is set up, the binding (once per
// memory API; bound to another one, the old signal and notifier go), the one
// repaint per burst of library changes 750 ms after the first, the output-EQ
// page's EQ/PEQ selector that follows the flag at once, the repaint on a
// change of the protect-mark preference, and pages closed while a repaint
// is pending.

#include "tests/plugins/common/plugintestsupport.h"
#include "tests/plugins/liblist/addonholder.h"
#include "tests/plugins/liblist/pagecompanion.h"
#include "tests/plugins/liblist/refreshwatch.h"
#include "tests/common/timermark.h"

#include "host/editorinfo.h"
#include "host/editormenus.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/cpairedlistwidge.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "platform/host/editorids.h"
#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/libtemplateaddon.h"
#include "plugins/liblist/libtemplateextensions.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using namespace PluginTest;

constexpr short kSetupPreference = 146;
constexpr short kPreference = 0;
constexpr short kProtectMarks = 14;
constexpr int kOutputEQ = 6;
constexpr int kInputEQ = 5;

// Emits the companion's library-attribute signal of the program's memory API.
void announce(int kind)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(programSession().api()->MAPI_qself(), "libAttrChanged", Q_ARG(int, kind),
                                          Q_ARG(int, 0), Q_ARG(int, 0)));
}

// The notifiers of the window that watch the protect-mark preference: by
// their named address, or once the memory API has parsed it, by the address
// it resolved.
int protectMarkNotifiers(QObject* window)
{
    int n = 0;
    for (CSimpleNotifier* notifier : window->findChildren<CSimpleNotifier*>()) {
        const IMemAPI::TSingleAddress& a = notifier->ownAddress();
        if (notifier->namedAddress() == QStringLiteral("0EkSetupPreference/kPreference")
            || (a.element == kSetupPreference && a.parameter == kPreference && a.channel == kProtectMarks))
            ++n;
    }
    return n;
}

class LibListPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        addOn = makeAddOn();
        ASSERT_NE(addOn, nullptr);
        ASSERT_EQ(addOn->GP_initialize(programSession().api(), nullptr), kOk);
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The page of the sub-identifier, bound to the program's memory API.
    template <class Window>
    Window* openBound(int subId)
    {
        long error = -1;
        window = addOn->GP_create(subId, &error);
        EXPECT_EQ(error, kOk);
        auto* page = dynamic_cast<Window*>(window.data());
        EXPECT_NE(page, nullptr) << subId;
        if (page)
            EXPECT_EQ(page->EX_postInitialize(programSession().api()), kOk);
        return page;
    }

    AddOnHolder addOn;
    QPointer<QWidget> window;
};

} // namespace

TEST_F(LibListPages, ThirteenAlikeDescriptionsAndOneEditorCounted)
{
    EXPECT_EQ(QUuid(LibTemplateAddOn::guid), libraryListEditorGuid);
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 1);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(addOn->GP_editorCount(nullptr), 1);

    for (int subId = 1; subId <= 13; ++subId) {
        for (bool raw : {false, true}) {
            error = -1;
            TGP_Information* info = raw ? addOn->GP_rawInformation(subId, &error) : addOn->GP_inforamtion(subId, &error);
            ASSERT_NE(info, nullptr) << subId;
            EXPECT_EQ(error, kOk);
            EXPECT_EQ(info->editorId(), libraryListEditorGuid);
            EXPECT_EQ(info->flags, 0);
            EXPECT_EQ(info->menuGroup, 2900);
            EXPECT_EQ(info->menuOrder, 2900);
            EXPECT_TRUE(!info->title || info->title->isEmpty()) << subId;
            EXPECT_TRUE(!info->menuPath || info->menuPath->isEmpty()) << subId;
            EXPECT_EQ(info->shortcut, nullptr);
            EXPECT_STREQ(info->winCtrlName, "");
            // The host leaves such pages out of Windows > All Editors.
            EditorInfo editor;
            editor.editor = info->editorId();
            editor.flags = info->flags;
            EXPECT_FALSE(EditorMenus::listedInAllEditors(editor));
            EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);
        }
    }
    for (int subId : {0, 14, -1}) {
        error = -1;
        EXPECT_EQ(addOn->GP_inforamtion(subId, &error), nullptr) << subId;
        EXPECT_EQ(error, kFailure);
    }
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kFailure);
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 3), kNotImplemented);
    for (unsigned event : {0u, 1u, 0xFFFFu})
        EXPECT_EQ(addOn->GP_uiEvent(event), kOk);
}

TEST_F(LibListPages, TerminatingReleasesThePicturesOfTheListCells)
{
    CItemElemPix::m_sPixCache.getPix(QStringLiteral("scne_bak_key.png"), true);
    ASSERT_FALSE(CItemElemPix::m_sPixCache.keys().isEmpty());
    EXPECT_EQ(addOn->GP_terminate(), kOk);
    EXPECT_TRUE(CItemElemPix::m_sPixCache.keys().isEmpty());
}

TEST_F(LibListPages, NoPageBeforeTheMemoryApiIsGiven)
{
    AddOnHolder fresh = makeAddOn();
    for (int subId : {1, 7, 13}) {
        long error = -1;
        EXPECT_EQ(fresh->GP_create(subId, &error), nullptr) << subId;
        EXPECT_EQ(error, kFailure);
    }
}

TEST_F(LibListPages, EachSubIdentifierMakesItsPageSetUpForItsLibrary)
{
    const struct {
        int subId;
        const char* name;
        int kind;
    } cases[] = {{1, "SceneWindow", 0},          {2, "Library list window", 1}, {7, "Library list window", 6},
                 {12, "Library list window", 11}, {13, "Event list window", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subId);
        long error = -1;
        QPointer<QWidget> page = addOn->GP_create(c.subId, &error);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(error, kOk);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(page->parentWidget(), nullptr);
        EXPECT_TRUE(page->testAttribute(Qt::WA_DeleteOnClose));
        ASSERT_NO_FATAL_FAILURE(expectModelessWindow(addOn->GP_extension(page, nullptr), addOn.get(), kOk));

        if (auto* scene = dynamic_cast<LibTemplateExtensionsScene*>(page.data())) {
            EXPECT_EQ(scene->libraryKind(), c.kind);
            EXPECT_EQ(scene->cListInternal->strColTitles(), QStringLiteral("No.;TITLE"));
            EXPECT_EQ(scene->cListFile->strColSizes(), QStringLiteral("35.3;115.6"));
            EXPECT_EQ(scene->cListInternal2->strColTitles(),
                      QStringLiteral(" ; ;PROTECT;SEL.,RECALL;INPUT?INPUT PATCH LIBRARY;OUTPUT?OUTPUT PATCH LIBRARY;"
                                     "HA?HA LIBRARY;COMMENT;TIME STAMP;MIDI EVENT;TX;DELAY TIME;GPI OUT CONTROL,"
                                     "1:2:3:4:5:6:7:8:9:10:11:12;REMOTE TRANSPORT"));
            EXPECT_EQ(scene->cListFile2->strColSizes(),
                      QStringLiteral("0;0;55.6;48.6;48.6?140.6:36.3;48.6?140.6:36.3;48.6?140.6:36.3;230.6;130.6;"
                                     "480.6;36.6;58.6:80.3;20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:"
                                     "20.6;50.6:130.6"));
            // Both lists of a side hold the same scenes, paired; the console
            // side's Recall is on, the file side's off.
            EXPECT_GT(scene->cListInternal->rows().size(), 0);
            EXPECT_EQ(scene->cListInternal->rows().size(), scene->cListInternal2->rows().size());
            EXPECT_GT(scene->cListFile->rows().size(), 0);
            EXPECT_EQ(scene->cListFile->rows().size(), scene->cListFile2->rows().size());
            EXPECT_EQ(scene->cListInternal->partner(), scene->cListInternal2);
            EXPECT_EQ(scene->cListFile2->partner(), scene->cListFile);
            EXPECT_EQ(scene->cListInternal->contentType(), 0);
            EXPECT_EQ(scene->cListInternal->recallEnabled, 1);
            EXPECT_EQ(scene->cListFile->recallEnabled, 0);
            EXPECT_EQ(scene->cListFile2->linkedList, scene->cListInternal);
            EXPECT_EQ(scene->cListInternal2->linkedList, scene->cListFile);
            EXPECT_TRUE(scene->cListFile2->isColumnHidden(1));
        } else if (auto* library = dynamic_cast<LibTemplateExtensions*>(page.data())) {
            EXPECT_EQ(library->libraryKind(), c.kind);
            for (CListWidge* list : {library->cListInternal, library->cListFile}) {
                EXPECT_EQ(list->strColTitles(), QStringLiteral("No.;TITLE; ; "));
                EXPECT_EQ(list->strColSizes(), QStringLiteral("35.3;115.0;36.0;110.0"));
                EXPECT_GT(list->rows().size(), 0);
                EXPECT_EQ(list->contentType(), c.kind);
                EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            }
            EXPECT_EQ(library->cListInternal->linkedList, library->cListFile);
            EXPECT_EQ(library->cListFile->linkedList, library->cListInternal);
            EXPECT_EQ(library->lblDisplay->text(), QStringLiteral("NO FILE"));
            // The selector comes with the binding.
            EXPECT_EQ(library->peqSelector(), nullptr);
        } else {
            auto* events = dynamic_cast<EventTemplateExtensions*>(page.data());
            ASSERT_NE(events, nullptr);
            EXPECT_EQ(events->listNumber(), c.kind);
            EXPECT_EQ(events->cListEvent->strColTitles(), QStringLiteral("No.;EVENT TRIGGER;SCENE TITLE"));
            // The events and the padding below them; the padding above
            // comes a moment later.
            EXPECT_EQ(events->cListEvent->rows().size(), 1050);
        }
        delete page.data();
    }
    for (int subId : {0, 14, -3}) {
        long error = -1;
        EXPECT_EQ(addOn->GP_create(subId, &error), nullptr) << subId;
        EXPECT_EQ(error, kFailure);
    }
}

TEST_F(LibListPages, ABurstOfLibraryChangesGivesOneRepaintByTheTimerItsFirstChangeStarted)
{
    auto* page = openBound<LibTemplateExtensions>(kInputEQ + 1);
    ASSERT_NE(page, nullptr);
    RefreshWatch watch(page);
    // What reached the program's memory API before is repainted first.
    ASSERT_TRUE(programSession().console().waitUntilDelivered(TestWait::kDeadlineMs));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !watch.timer() || !watch.timer()->isActive(); }));

    for (int burst = 0; burst < 2; ++burst) {
        SCOPED_TRACE(burst);
        const int repaints = watch.repaints();
        const int byTheTimer = watch.repaintsByTheTimer();
        ASSERT_EQ(page->pendingRefreshes(), 0);
        // The first change starts the page's timer.
        ASSERT_NO_FATAL_FAILURE(announce(0));
        QTimer* timer = watch.timer();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
        EXPECT_EQ(timer->interval(), 750);
        // The rest of the burst comes before any event runs, so within the
        // delay: it only counts, and the timer runs on as it was started.
        const int starts = watch.starts();
        for (int i = 1; i < 10; ++i)
            ASSERT_NO_FATAL_FAILURE(announce(i % 12));
        EXPECT_EQ(page->pendingRefreshes(), 10);
        EXPECT_EQ(watch.starts(), starts);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(watch.repaints(), repaints);

        // The timer fires once and makes the one repaint; with the timer
        // stopped, nothing more is to come.
        const int firings = watch.firings();
        ASSERT_TRUE(TestWait::waitUntil([&] { return watch.repaints() > repaints; }));
        EXPECT_EQ(watch.firings(), firings + 1);
        EXPECT_EQ(watch.repaintsByTheTimer(), byTheTimer + 1);
        EXPECT_EQ(watch.repaints(), repaints + 1);
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(page->pendingRefreshes(), 0);

        // Bound again to the same memory API: nothing is bound twice, so a
        // change counts once.
        EXPECT_EQ(page->EX_postInitialize(programSession().api()), kOk);
        EXPECT_EQ(protectMarkNotifiers(page), 1);
    }
    ASSERT_NO_FATAL_FAILURE(announce(3));
    EXPECT_EQ(page->pendingRefreshes(), 1);
}

TEST_F(LibListPages, TheOutputEQPageFollowsTheFlagAtOnce)
{
    IMemAPIxtnd* xtnd = programSession().api()->MAPI_xtndInterface(nullptr);
    ASSERT_NE(xtnd, nullptr);
    ASSERT_EQ(xtnd->MAPI_setOutEQLibPEQ(true), kOk);
    QCoreApplication::processEvents();

    auto* page = openBound<LibTemplateExtensions>(kOutputEQ + 1);
    ASSERT_NE(page, nullptr);
    CValueRangeProxy* selector = page->peqSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_FALSE(selector->inActiveMode());
    EXPECT_EQ(selector->getValue(), 1);

    // The flag's own announcement (kind 6) sets the selector at once, with
    // the repaint still pending.
    ASSERT_EQ(xtnd->MAPI_setOutEQLibPEQ(false), kOk);
    QCoreApplication::processEvents();
    EXPECT_EQ(selector->getValue(), 0);
    EXPECT_GE(page->pendingRefreshes(), 1);
    ASSERT_EQ(xtnd->MAPI_setOutEQLibPEQ(true), kOk);
    QCoreApplication::processEvents();
    EXPECT_EQ(selector->getValue(), 1);

    // Any other kind leaves the selector. (Set quietly: the selector's own
    // changes write the flag.)
    selector->blockSignals(true);
    selector->setValue(0);
    selector->blockSignals(false);
    for (int kind : {0, 5, 7, 11}) {
        ASSERT_NO_FATAL_FAILURE(announce(kind));
        EXPECT_EQ(selector->getValue(), 0) << kind;
    }
    ASSERT_NO_FATAL_FAILURE(announce(kOutputEQ));
    EXPECT_EQ(selector->getValue(), 1);
    EXPECT_GT(page->pendingRefreshes(), 1);
    ASSERT_EQ(xtnd->MAPI_setOutEQLibPEQ(false), kOk);

    // No other page has a selector.
    delete window.data();
    auto* gate = openBound<LibTemplateExtensions>(8);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->peqSelector(), nullptr);
}

TEST_F(LibListPages, TheProtectMarkPreferenceRepaintsTheConsoleListAtOnce)
{
    for (int subId : {1, 9}) {
        SCOPED_TRACE(subId);
        delete window.data();
        QWidget* page = subId == 1 ? static_cast<QWidget*>(openBound<LibTemplateExtensionsScene>(subId))
                                   : openBound<LibTemplateExtensions>(subId);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(protectMarkNotifiers(page), 1);
        RefreshWatch watch(page);
        const int before = sessionMemory(kSetupPreference, kPreference, kProtectMarks);
        ASSERT_TRUE(sessionChangeOnConsole(kSetupPreference, kPreference, kProtectMarks, before ? 0 : 1));
        // At once: not the delayed repaint of library changes.
        EXPECT_TRUE(TestWait::waitUntil([&] { return watch.repaints() >= 1; }));
        EXPECT_EQ(watch.repaintsByTheTimer(), 0);
        ASSERT_TRUE(sessionChangeOnConsole(kSetupPreference, kPreference, kProtectMarks, before));
    }
}

TEST_F(LibListPages, BoundToAnotherMemoryApiTheOldSignalAndNotifierGo)
{
    auto* page = openBound<LibTemplateExtensionsScene>(1);
    ASSERT_NE(page, nullptr);
    CompanionMemAPI other;
    ASSERT_EQ(page->EX_postInitialize(&other), kOk);
    EXPECT_EQ(page->memapi(), &other);
    EXPECT_GE(other.assignServerCalls, 1);
    EXPECT_EQ(protectMarkNotifiers(page), 1);

    // The program's companion no longer reaches the page; the other one does.
    ASSERT_NO_FATAL_FAILURE(announce(0));
    EXPECT_EQ(page->pendingRefreshes(), 0);
    emit other.companion.libAttrChanged(0, 3, 0);
    EXPECT_EQ(page->pendingRefreshes(), 1);

    // And back: the other companion goes.
    ASSERT_EQ(page->EX_postInitialize(programSession().api()), kOk);
    emit other.companion.libAttrChanged(0, 3, 0);
    EXPECT_EQ(page->pendingRefreshes(), 1);
    EXPECT_EQ(protectMarkNotifiers(page), 1);
    // A null memory API is refused and changes nothing.
    EXPECT_EQ(page->EX_postInitialize(nullptr), kFailure);
    EXPECT_EQ(page->memapi(), programSession().api());
}

TEST_F(LibListPages, PagesClosedWhileARepaintIsPendingAreNotCalledAfterwards)
{
    for (int subId : {1, 2, 13}) {
        SCOPED_TRACE(subId);
        long error = -1;
        QPointer<QWidget> page = addOn->GP_create(subId, &error);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(addOn->GP_extension(page, nullptr)->EX_postInitialize(programSession().api()), kOk);
        page->show();
        ASSERT_NO_FATAL_FAILURE(announce(1));
        page->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull());
    }
    // The delay passes and the companion announces again with the pages gone.
    ASSERT_TRUE(TestWait::waitPast(750));
    ASSERT_NO_FATAL_FAILURE(announce(1));
}

TEST_F(LibListPages, TheEventListRepaintsAtEveryChange)
{
    auto* page = openBound<EventTemplateExtensions>(13);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->memapi(), programSession().api());
    QSignalSpy repaints(page, &EventTemplateExtensions::listRepainted);
    for (int kind : {0, 6, 11})
        ASSERT_NO_FATAL_FAILURE(announce(kind));
    EXPECT_EQ(repaints.count(), 3);
    // Bound again: still one connection.
    EXPECT_EQ(page->EX_postInitialize(programSession().api()), kOk);
    ASSERT_NO_FATAL_FAILURE(announce(2));
    EXPECT_EQ(repaints.count(), 4);
}
