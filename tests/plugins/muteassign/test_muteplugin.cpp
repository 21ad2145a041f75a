// The mute-group assign plug-in as the host sees it: the built module is
// loaded and driven through its exported factory, its add-on and its
// window's editor interface; windows are bound to the real memory API with
// the test console attached.

#include "tests/plugins/muteassign/mutetestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"
#include "platform/host/editorplugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>


namespace {

using namespace MuteTest;

// The editor's identifier: the add-on describes one editor under it, yet QueryInterface must
// refuse it, since it is no interface identifier.
const QUuid kMuteEditor(0xECBC421C, 0xA96B, 0x47A8, 0x86, 0x0F, 0xC6, 0xDB, 0x13, 0x31, 0x31, 0x40);

// Looks the exported factory up in the built module on each call, so a test may check it for null
// and then call it.
Rx8c2FactoryFunction factory()
{
    return PluginTest::moduleFactory(QStringLiteral(RX8C_MUTEGROUP_PLUGIN));
}

// The add-on's use count, read without changing it.
long useCount(IUnknown* unknown)
{
    // AddRef raises the count by one and Release returns the count it leaves, so the pair hands
    // back the count from before the call and changes nothing: from 1, AddRef gives 2 and Release
    // returns 1.
    unknown->AddRef();
    return unknown->Release();
}

// The shared assign-window fixture, given the module and clearMuteMemory as its memory reset;
// open(false) leaves the window unbound (no notifiers until EX_postInitialize), while the tests
// that edit memory open it with true.
class MutePluginTest : public PluginTest::AssignWindowTest {
protected:
    MutePluginTest()
        : AssignWindowTest(QStringLiteral(RX8C_MUTEGROUP_PLUGIN), clearMuteMemory)
    {
    }

    // Both look the grids up by object name and give null if the form has no such child.
    CGrid* inputGrid() { return child<CGrid>("mutg_in_cGrid"); }
    CGrid* outputGrid() { return child<CGrid>("mutg_out_cGrid"); }
};

TEST(MutePluginFactory, CountsItsUsesAndIsDestroyedByTheLastRelease)
{
    ASSERT_NE(factory(), nullptr);
    // The call on the returned factory makes a new add-on, which starts with one use.
    IUnknown* unknown = factory()();
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(useCount(unknown), 1);
    EXPECT_EQ(unknown->AddRef(), 2);
    EXPECT_EQ(unknown->Release(), 1);
    // The add-on is deleted here, once; a second delete or none at all is
    // reported by the address sanitizer.
    EXPECT_EQ(unknown->Release(), 0);
}

// Each case checks the answer, the out-pointer and the use count: a success adds one reference to
// the add-on itself, a refusal adds none.
TEST_F(MutePluginTest, QueryInterfaceAnswersTheTwoInterfacesOnly)
{
    const struct {
        QUuid iid;
        HResult result;
    } cases[] = {
        {IID_IUnknown, kOk},
        {IID_IGenericEditorPluginInterface, kOk},
        {kMuteEditor, kNoInterface},
        {QUuid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), kNoInterface},
    };
    for (const auto& c : cases) {
        // A non-null start value, so a refusal is seen to write null rather than leave the pointer
        // untouched.
        void* out = reinterpret_cast<void*>(1);
        const long before = useCount(addOn);
        EXPECT_EQ(addOn->QueryInterface(CFUUIDBytes::fromUuid(c.iid), &out), c.result) << c.iid.toString().toStdString();
        if (c.result == kOk) {
            EXPECT_EQ(out, static_cast<void*>(addOn));
            EXPECT_EQ(useCount(addOn), before + 1);
            // Gives back the reference the successful query added, so the next case starts from
            // the same count.
            addOn->Release();
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(useCount(addOn), before);
        }
    }
}

// The record expected: the editor's identifier, its name, no menu path, the two 2900 values and
// the flag word.
TEST_F(MutePluginTest, DescribesOneEditorWithTheRecordDefaults)
{
    // No menu path; the record's default flag bit (the 16-bit field's 0x8000).
    PluginTest::expectOneEditor(addOn, {kMuteEditor, QStringLiteral("Mute Assign"), std::nullopt, 2900, 2900, 0x8000});
}

TEST_F(MutePluginTest, CreatesTheModelessWindowThatDeletesItselfOnClose)
{
    long error = kOk;
    // Indexes 0 and 2 are refused: no window, and kFailure in the error out-parameter.
    EXPECT_EQ(addOn->GP_create(2, &error), nullptr);
    EXPECT_EQ(error, kFailure);
    EXPECT_EQ(addOn->GP_create(0, &error), nullptr);
    EXPECT_EQ(error, kFailure);

    // The window is held by a guarded pointer, so it reads null once Qt has deleted the widget.
    ASSERT_NE(open(false), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("MuteGroupAssign"));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mute Group"));
    // Height is fixed at 550; only the width may change, between 530 and 1117, starting at 682.
    EXPECT_EQ(window->minimumSize(), QSize(530, 550));
    EXPECT_EQ(window->maximumSize(), QSize(1117, 550));
    EXPECT_EQ(window->size(), QSize(682, 550));

    IEditorExtensions* ext = extensions();
    ASSERT_NO_FATAL_FAILURE(PluginTest::expectModelessWindow(ext, addOn, kNotImplemented));

    window->show();
    window->close();
    // Delete-on-close only posts a deferred delete; without delivering those events here the
    // widget would still exist and the null check would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(MutePluginTest, ScrollViewsHoldTheGridsAndTheMinimumWidthScrollsBoth)
{
    ASSERT_NE(open(false), nullptr);
    auto* inView = child<QScrollArea>("mutg_in_grid_view");
    auto* outView = child<QScrollArea>("mutg_out_grid_view");
    ASSERT_TRUE(inView && outView);
    EXPECT_EQ(inView->widget(), child<QWidget>("mutg_in_grid"));
    EXPECT_EQ(outView->widget(), child<QWidget>("mutg_out_grid"));
    // The grids keep their full width inside the views; the input grid, at 928, is wider than the
    // 682-wide window and so needs scrolling.
    EXPECT_EQ(inView->widget()->size(), QSize(928, 167));
    EXPECT_EQ(outView->widget()->size(), QSize(492, 167));
    EXPECT_EQ(inView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(inView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    window->show();
    // At the widest window both grids are seen whole.
    window->resize(1117, 550);
    // Lets the resize and the layout run before the scroll ranges are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 1117);
    EXPECT_EQ(inView->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(outView->horizontalScrollBar()->maximum(), 0);
    // At the narrowest each is reached through its own scroll bar.
    window->resize(300, 550);
    QCoreApplication::processEvents();
    // The minimum size clamps the request: asked for 300, the window is 530 wide.
    EXPECT_EQ(window->width(), 530);
    EXPECT_GT(inView->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(outView->horizontalScrollBar()->maximum(), 0);
    // Switches, grid rows and clear buttons share the same rows.
    auto* grid = inputGrid();
    for (const char* name : {"mutg_in_mute4_2", "mutg_in_clear4"}) {
        auto* button = child<QWidget>(name);
        // Row 3 is master 4, the row of the mute4 switch and the clear4 button; their centres must
        // lie within one pixel of that cell's centre.
        const QPoint cell = grid->mapTo(window, cellCentre(*grid, 0, 3));
        EXPECT_NEAR(button->mapTo(window, button->rect().center()).y(), cell.y(), 1) << name;
    }
}

TEST_F(MutePluginTest, BindingTwiceWithTheSameMemoryApiMakesTheNotifiersOnce)
{
    ASSERT_NE(open(false), nullptr);
    // Opened unbound, the window has made no notifiers yet.
    EXPECT_EQ(notifiers(), 0);
    ASSERT_EQ(extensions()->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(notifiers(), 100);
    // A second binding to the same API must not add a second set of 100.
    EXPECT_EQ(extensions()->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(notifiers(), 100);
    // A null memory API binds nothing and keeps the binding.
    EXPECT_EQ(extensions()->EX_postInitialize(nullptr), kFailure);
    EXPECT_EQ(notifiers(), 100);
    // The grid is still bound after the refused null binding.
    EXPECT_TRUE(inputGrid()->memAPIReady());
}

TEST_F(MutePluginTest, InputMuteSafeButtonsShowTheChannelOfTheirIdentifier)
{
    ASSERT_NE(open(false), nullptr);
    const struct {
        const char* name;
        const char* address;
        short channel;
    } cases[] = {
        {"mutg_in_safe_1", " 0kMuteSafeInput/kMuteSafeOn", 0},
        {"mutg_in_safe_10", " 9kMuteSafeInput/kMuteSafeOn", 9},
        {"mutg_in_safe_17", "10kMuteSafeInput/kMuteSafeOn", 16},
        {"mutg_in_safe_1L", "30kMuteSafeInput/kMuteSafeOn", 48},
        {"mutg_in_safe_F4R", "3fkMuteSafeInput/kMuteSafeOn", 63},
    };
    // The addresses as the form gives them (binding parses them).
    for (const auto& c : cases) {
        auto* button = child<COnOffButton>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->namedAddress(), QString::fromLatin1(c.address)) << c.name;
    }
    clearMuteMemory();
    ASSERT_EQ(extensions()->EX_postInitialize(&api()), kOk);
    for (const auto& c : cases) {
        auto* button = child<COnOffButton>(c.name);
        // Each write is seen by the button at once through its notifier, with no waiting; setting
        // the channel back to 0 makes every case start unchecked.
        write(kMuteSafeInput, c.channel, 1);
        EXPECT_TRUE(button->isChecked()) << c.name;
        write(kMuteSafeInput, c.channel, 0);
        EXPECT_FALSE(button->isChecked()) << c.name;
    }
    // The stereo-B output button shows stereo channel 2.
    auto* stereoB = child<COnOffButton>("mutg_out_safe_STB");
    // Stereo channel 1 is not the one this button shows, so it stays off.
    write(kMuteSafeStereo, 1, 1);
    EXPECT_FALSE(stereoB->isChecked());
    write(kMuteSafeStereo, 2, 1);
    EXPECT_TRUE(stereoB->isChecked());
}

TEST_F(MutePluginTest, MuteMasterSwitchesOfBothSectionsShowOneMaster)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    // Master 3 is channel 2 of the scene mute master word; the switch in each section is bound to
    // it.
    auto* in3 = child<COnOffButton>("mutg_in_mute3_2");
    auto* out3 = child<COnOffButton>("mutg_out_mute3");
    QTest::mouseClick(in3, Qt::LeftButton);
    EXPECT_EQ(value(kSceneMuteMaster, 2), 1);
    EXPECT_TRUE(in3->isChecked());
    EXPECT_TRUE(out3->isChecked());
    EXPECT_FALSE(child<COnOffButton>("mutg_out_mute2")->isChecked());
    // A click on the output switch clears the same channel, and the input switch follows.
    QTest::mouseClick(out3, Qt::LeftButton);
    EXPECT_EQ(value(kSceneMuteMaster, 2), 0);
    EXPECT_FALSE(in3->isChecked());
}

TEST_F(MutePluginTest, ClickingAnInputCellSetsTheBitAndTheConsoleGetsIt)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    // Column 5 is input channel 5 and row 2 is bit 2, so the click sets 0x04 there and leaves the
    // neighbouring channels alone.
    clickCell(*inputGrid(), 5, 2);
    EXPECT_EQ(value(kInputMute, 5), 0x04);
    EXPECT_TRUE(consoleHolds(kInputMute, 5, 0x04));
    EXPECT_EQ(value(kInputMute, 4), 0);
    EXPECT_EQ(value(kInputMute, 6), 0);
    // A second click on the same cell flips the bit back to 0, and the console follows.
    clickCell(*inputGrid(), 5, 2);
    EXPECT_EQ(value(kInputMute, 5), 0);
    EXPECT_TRUE(consoleHolds(kInputMute, 5, 0));
}

TEST_F(MutePluginTest, AConsoleChangeOfAnyChannelRepaintsTheGrid)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CGrid* grid = inputGrid();

    // Counts the grid's paint events that show column 40's master 1 set:
    // only a repaint after the change can.
    struct PaintCounter : QObject {
        CGrid* grid = nullptr;
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Counts a paint only while the grid already reads master 1 set at column 40, so
            // paints from before the console change never count.
            paints += e->type() == QEvent::Paint && grid->valueAt(0, 40) == 1 ? 1 : 0;
            return false;
        }
    } counter;
    counter.grid = grid;
    grid->installEventFilter(&counter);

    // Channel 40 is not the channel the grid's own address names.
    ASSERT_TRUE(session().console().changeOnConsole(kInputMute, 0, 40, 0x81));
    // The console change arrives asynchronously, hence the waits for the memory and then for a
    // repaint.
    EXPECT_TRUE(TestWait::waitUntil([] { return value(kInputMute, 40) == 0x81; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return counter.paints > 0; }));
    EXPECT_EQ(grid->valueAt(0, 40), 1);
    EXPECT_EQ(grid->valueAt(7, 40), 1);
    EXPECT_EQ(grid->valueAt(1, 40), 0);
    // The filter is removed before the local counter goes out of scope, while the grid lives on.
    grid->removeEventFilter(&counter);
}

TEST_F(MutePluginTest, TheLastOutputColumnIsStereoChannelTwo)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    // Stereo channels 1 and 3 have no column; they hold values that must survive the clicks on
    // columns 32 and 33.
    write(kStereoGroup, 1, 0x10);
    write(kStereoGroup, 3, 0x20);
    // Column 33, row 4 sets 0x10 in stereo channel 2; column 32, row 1 sets 0x02 in stereo channel
    // 0.
    clickCell(*outputGrid(), 33, 4);
    EXPECT_EQ(value(kStereoGroup, 2), 0x10);
    EXPECT_TRUE(consoleHolds(kStereoGroup, 2, 0x10));
    clickCell(*outputGrid(), 32, 1);
    EXPECT_EQ(value(kStereoGroup, 0), 0x02);
    EXPECT_EQ(value(kStereoGroup, 1), 0x10);
    EXPECT_EQ(value(kStereoGroup, 3), 0x20);
    // The matrix and mix columns before them.
    clickCell(*outputGrid(), 31, 0);
    EXPECT_EQ(value(kMatrixGroup, 7), 0x01);
    clickCell(*outputGrid(), 23, 7);
    EXPECT_EQ(value(kMixGroup, 23), 0x80);
}

TEST_F(MutePluginTest, OutputClearAsksFirstAndYesClearsTheMastersBitInOneUndoStep)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    // Each word gives its element, its channel, the value before and the value after; master 3 is
    // bit 0x04, so 0x05 becomes 0x01 and 0xFF becomes 0xFB.
    const ClearedWord words[] = {
        {kMixGroup, 0, 0x05, 0x01},    {kMixGroup, 23, 0x04, 0x00},  {kMixGroup, 9, 0x02, 0x02},
        {kMatrixGroup, 3, 0xFF, 0xFB}, {kStereoGroup, 0, 0x04, 0x00}, {kStereoGroup, 2, 0x0C, 0x08},
        // Not shown in this grid: never changed from this window.
        {kStereoGroup, 1, 0x04, 0x04}, {kStereoGroup, 3, 0x04, 0x04}, {kInputMute, 7, 0x04, 0x04},
    };
    auto* clear3 = child<COnOffButton>("mutg_out_clear3");
    ASSERT_NE(clear3, nullptr);
    expectConfirmedClear(
        *clear3, words, QStringLiteral("Clear MUTE MASTER 3 Assigns?"),
        [clear3] {
            // The clear button is a toggle button: the click left it in its
            // on look.
            EXPECT_TRUE(clear3->isChecked());
            ASSERT_TRUE(trackingLookEnded(*clear3));
            EXPECT_TRUE(showsItsOnLook(*clear3));
        },
        [clear3] {
            EXPECT_FALSE(clear3->isChecked());
            // Matrix channel 3 after the clear: 0xFF with bit 0x04 taken out.
            EXPECT_TRUE(consoleHolds(kMatrixGroup, 3, 0xFB));
        });
}

TEST_F(MutePluginTest, ArrowKeysScrollOnlyTheViewOfTheirGrid)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* inBar = child<QScrollArea>("mutg_in_grid_view")->horizontalScrollBar();
    auto* outBar = child<QScrollArea>("mutg_out_grid_view")->horizontalScrollBar();
    ASSERT_GT(inBar->maximum(), 0);
    ASSERT_EQ(inBar->value(), 0);
    CGrid* grid = inputGrid();
    // Key events only go to the focused grid, so the focus is set before the key clicks.
    grid->setFocus();
    for (int i = 0; i < 63; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    // 63 steps right from column 0 reach column 63, the last of the 64 input channels, and the
    // view scrolls to its end while the output view stays at 0.
    EXPECT_EQ(grid->cursorCell(), QPoint(63, 0));
    EXPECT_EQ(inBar->value(), inBar->maximum());
    EXPECT_EQ(outBar->value(), 0);
    for (int i = 0; i < 63; ++i)
        QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(inBar->value(), 0);
}

TEST_F(MutePluginTest, TheChannelHeaderFollowsThePairingMode)
{
    ASSERT_NE(open(true), nullptr);
    auto* header = child<StateDisplayWidget>("mutg_in_label");
    // The header shows the pair mode of setup channel 0 and follows each write at once, with no
    // waiting.
    EXPECT_EQ(header->value(), 0);
    write(kSetupPairMode, 0, 1);
    EXPECT_EQ(header->value(), 1);
    write(kSetupPairMode, 0, 0);
    EXPECT_EQ(header->value(), 0);
}

} // namespace
