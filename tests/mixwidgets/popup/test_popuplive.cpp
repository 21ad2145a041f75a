// Pop-ups bound to the real memory API with the test console attached: what
// a choice writes reaches the editor's memory and the console, a refused
// choice writes nothing, and a change made on the console shows in the
// pop-up.

#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopupitem.h"
#include "mixwidgets/popup/cpopuplabel.h"
#include "tests/mixwidgets/popup/popuptestapi.h"
#include "tools/gallery/consolesession.h"
#include "tools/gallery/page_popup.h"
#include "tests/common/workerscan.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace {

using TestWait::waitUntil;

// Fixture that opens a console session before each test and binds pop-ups to that session's memory
// API.
class PopupLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is opened from the test executable's directory; if it fails to open, SetUp
        // stops with the session's error text.
        ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
        window.resize(400, 200);
    }

    // Creates a pop-up as a child of the window, with its names, address and position set. Binding
    // happens later, in bindAll.
    CPopup* make(const QString& address, const QString& labels, int x)
    {
        auto* popup = new CPopup(&window);
        popup->setLabels(labels);
        popup->setNamedAddress(address);
        popup->setGeometry(x, 10, 60, 14);
        return popup;
    }
    // The window is shown before the server is assigned, and the assignment must return kOk.
    void bindAll()
    {
        window.show();
        ASSERT_EQ(session.api()->MAPI_assignServer(&window, 0), kOk);
    }
    // Reads the parameter at the pop-up's own address from the editor's memory.
    int memory(const CPopup* p) const
    {
        const IMemAPI::TSingleAddress& a = p->ownAddress();
        return session.api()->MAPI_getIndParam(a.element, a.parameter, a.channel, false, nullptr);
    }
    // The console holds the value (it went out over the link).
    bool consoleHas(const CPopup* p, int value)
    {
        const IMemAPI::TSingleAddress& a = p->ownAddress();
        // Polls until the console holds the value and returns the result of waitUntil.
        return waitUntil([&] { return session.console().consoleValue(a.element, a.parameter, a.channel) == value; });
    }
    // A change made on the console, once the editor's memory holds it.
    bool changeOnConsole(const CPopup* p, int value)
    {
        const IMemAPI::TSingleAddress& a = p->ownAddress();
        // Returns false as soon as any stage fails: the console change itself, its delivery, or
        // the memory reaching the value.
        if (!session.console().changeOnConsole(a.element, a.parameter, a.channel, value))
            return false;
        // Delivered first: a value the memory holds already must not let a
        // late console message overwrite what the test writes next.
        if (!session.console().waitUntilDelivered(TestWait::kDeadlineMs))
            return false;
        // Only once memory holds the value can the test know the change has arrived.
        return waitUntil([&] { return memory(p) == value; });
    }
    // Opens the grid and clicks the cell of a position.
    void clickName(CPopup* p, int position)
    {
        // The press opens the grid. Both the grid and the cell are asserted before the click, so
        // that a missing cell stops the test instead of being clicked.
        QTest::mousePress(p, Qt::LeftButton, {}, QPoint(5, 5));
        CPopupItem* grid = p->PopupItem();
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->cell(position), nullptr);
        QTest::mouseClick(grid->cell(position), Qt::LeftButton, {}, QPoint(3, 3));
        // The closed grid's deletion is flushed so the next clickName opens a new grid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so the window and its pop-ups go before the session
    // they are bound to.
    ConsoleSession session;
    QWidget window;
};

} // namespace

TEST_F(PopupLiveTest, ChoiceReachesMemoryAndConsoleAndConsoleChangesShow)
{
    CPopup* abc = make(QStringLiteral("00kSetupCueDelay/kDelayTime"), QStringLiteral("A;B;C"), 10);
    bindAll();
    ASSERT_TRUE(abc->memAPIReady());
    // Sets a known starting value so the checks that follow do not depend on what the console held
    // before.
    ASSERT_TRUE(changeOnConsole(abc, 0));
    ASSERT_EQ(abc->text(), QStringLiteral("A"));

    clickName(abc, 1);
    EXPECT_EQ(memory(abc), 1);
    EXPECT_TRUE(consoleHas(abc, 1));
    EXPECT_EQ(abc->text(), QStringLiteral("B"));

    ASSERT_TRUE(changeOnConsole(abc, 2));
    EXPECT_TRUE(waitUntil([&] { return abc->text() == QLatin1String("C"); }));
    // Every refresh of the pop-up asks for its list first: once that
    // happened with the new value in memory, the pop-up has shown it.
    int refreshes = 0;
    // Counts updateTableId emissions only while memory already holds 5. Because every refresh asks
    // for the list first, one such emission means the pop-up has seen the value 5.
    QObject::connect(abc, &CPopup::updateTableId, abc, [&] { refreshes += memory(abc) == 5 ? 1 : 0; });
    ASSERT_TRUE(changeOnConsole(abc, 5));
    ASSERT_TRUE(waitUntil([&] { return refreshes > 0; }));
    // The value 5 lies past the three names, so "C" and selection 2 remain.
    EXPECT_EQ(abc->text(), QStringLiteral("C")) << "a value beyond the list keeps the shown name";
    EXPECT_EQ(abc->currentSelection(), 2);
}

TEST_F(PopupLiveTest, MinimumOfTheParameterOffsetsWhatIsWritten)
{
    // The high-pass frequency starts at 4.
    CPopup* hpf = make(QStringLiteral("00kInputHPF/kEQHPFFreq"), QStringLiteral("F0;F1;F2;F3"), 10);
    bindAll();
    ASSERT_TRUE(hpf->memAPIReady());
    ASSERT_EQ(hpf->parameterMinimum(), 4);
    // The console value 7 with minimum 4 is position 3.
    ASSERT_TRUE(changeOnConsole(hpf, 7));
    // Position 0 writes the minimum plus 0, which is 4, to memory and to the console.
    clickName(hpf, 0);
    EXPECT_EQ(memory(hpf), 4);
    EXPECT_TRUE(consoleHas(hpf, 4));
    // The value 6 maps back to position 6 - 4 = 2.
    ASSERT_TRUE(changeOnConsole(hpf, 6));
    EXPECT_TRUE(waitUntil([&] { return hpf->currentSelection() == 2; }));
}

TEST_F(PopupLiveTest, RemappedInsertSourcesWriteAndShowThroughTheMaps)
{
    // The names come from table 151 instead of a given list, which is why the test checks that the
    // list has more than 160 entries.
    CPopup* insert = make(QStringLiteral("00kPatchInInsertInput/kPatchIn"), QString(), 10);
    insert->setTableId(151);
    insert->setColumnsCount(8);
    insert->setRemapParams(149, 159, 8, true);
    insert->setRemapParams(157, 149, 10, false);
    bindAll();
    ASSERT_TRUE(insert->memAPIReady());
    ASSERT_GT(insert->labelList().size(), 160);

    // With both remaps set, clicking position 150 writes 160, yet the raw selection stays at the
    // clicked position 150.
    clickName(insert, 150);
    EXPECT_EQ(memory(insert), 160);
    EXPECT_TRUE(consoleHas(insert, 160));
    EXPECT_EQ(insert->currentRawSelection(), 150);

    // Going the other way, the value 149 shows position 157 and its name, and the value 160 shows
    // position 150.
    ASSERT_TRUE(changeOnConsole(insert, 149));
    EXPECT_TRUE(waitUntil([&] { return insert->currentRawSelection() == 157; }));
    EXPECT_EQ(insert->text(), insert->labelList().at(157));
    ASSERT_TRUE(changeOnConsole(insert, 160));
    EXPECT_TRUE(waitUntil([&] { return insert->currentRawSelection() == 150; }));
}

TEST_F(PopupLiveTest, RemovedEntriesWriteTheirRawValues)
{
    CPopup* five = make(QStringLiteral("00kSetupCueDelay/kDelayTime"), QStringLiteral("A;B;C;D;E"), 10);
    bindAll();
    ASSERT_TRUE(changeOnConsole(five, 0));
    // Removing positions 2 to 3 leaves A, B and E, but each remaining name still writes its
    // original value.
    five->removeMenuRange(2, 3);
    ASSERT_EQ(five->labelList(), QStringList({"A", "B", "E"}));
    // Position 2 is now "E", which writes its original value 4.
    clickName(five, 2);
    EXPECT_EQ(memory(five), 4);
    EXPECT_TRUE(consoleHas(five, 4));
    // The value 3 belonged to the removed "D", so nothing is selected and the text is empty.
    ASSERT_TRUE(changeOnConsole(five, 3));
    EXPECT_TRUE(waitUntil([&] { return five->currentSelection() == -1; }));
    EXPECT_EQ(five->text(), QString());
}

TEST_F(PopupLiveTest, RefusedConfirmationWritesNothing)
{
    RecordingConfirm hook;
    // An answer of 1 refuses the change, and an answer of 0 accepts it, as the second click shows.
    hook.answer = 1;
    CPopup* abc = make(QStringLiteral("00kSetupCueDelay/kDelayTime"), QStringLiteral("A;B;C"), 10);
    abc->setUserConfirmAction(&hook);
    bindAll();
    ASSERT_TRUE(changeOnConsole(abc, 0));
    clickName(abc, 2);
    // The hook is asked once, with the old value 0 and the new value 2.
    ASSERT_EQ(hook.questions.size(), 1u);
    EXPECT_EQ(hook.questions[0].oldValue, 0);
    EXPECT_EQ(hook.questions[0].newValue, 2);
    // Whatever the choice had marked to send would have left by now.
    ASSERT_TRUE(TestWait::waitForWorkerScan(session.api()->MAPI_memApiTaskObject(nullptr)));
    EXPECT_EQ(memory(abc), 0);
    const IMemAPI::TSingleAddress& a = abc->ownAddress();
    EXPECT_EQ(session.console().consoleValue(a.element, a.parameter, a.channel), 0);
    EXPECT_EQ(abc->text(), QStringLiteral("A"));

    hook.answer = 0;
    clickName(abc, 2);
    EXPECT_EQ(memory(abc), 2);
    EXPECT_TRUE(consoleHas(abc, 2));
}

TEST_F(PopupLiveTest, GalleryPageBindsEveryControlAndShowsConsoleChanges)
{
    // Every memory proxy among the page's children must be ready once the window is bound.
    QWidget* page = makePopupGalleryPage(&window);
    bindAll();
    for (QObject* child : page->children()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(child))
            EXPECT_TRUE(proxy->memAPIReady()) << child->objectName().toStdString();
    }
    auto* patch = page->findChild<CPopup*>(QStringLiteral("inPatch0"));
    ASSERT_NE(patch, nullptr);
    ASSERT_GT(patch->labelList().size(), 3);
    // The console value 3 must show the fourth name of inPatch0's list.
    ASSERT_TRUE(changeOnConsole(patch, 3));
    EXPECT_TRUE(waitUntil([&] { return patch->text() == patch->labelList().at(3); }));
    // inPatch1 is expected to show "---".
    EXPECT_EQ(page->findChild<CPopup*>(QStringLiteral("inPatch1"))->text(), QStringLiteral("---"));
}
