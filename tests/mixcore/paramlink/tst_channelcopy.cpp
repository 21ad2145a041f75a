// Whole-channel copy and paste through the memory API, the channel
// numbering of the windows and the load lock.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

#include "mixcore/link/channelnumbering.h"

#include <QBuffer>

namespace {

using ChannelCopy = ParamLinkTest;

// Select channels 0–63 map to module 0, 64–87 to module 1, 88–95 to module 2 and 96–99 to module
// 3; 100 and above give module 0, channel 0. For example, 70 gives module 1, channel 70 − 64 = 6.
TEST(ChannelNumbering, SelectChannelsAndModules)
{
    struct Case {
        std::uint16_t select, module, channel;
    };
    const Case cases[] = {{0, 0, 0}, {63, 0, 63}, {64, 1, 0}, {70, 1, 6}, {88, 2, 0}, {95, 2, 7},
                          {96, 3, 0}, {99, 3, 3}, {100, 0, 0}, {120, 0, 0}};
    for (const Case& c : cases) {
        // Starting at 9, a value no case expects, shows that the module is written even for
        // out-of-range selects.
        std::uint16_t module = 9;
        EXPECT_EQ(SelectChToModuleCh(c.select, &module), c.channel) << c.select;
        EXPECT_EQ(module, c.module) << c.select;
    }
    EXPECT_EQ(ModuleChToSelectCh(2, 5), 93);
    EXPECT_EQ(ModuleChToSelectCh(1, 0), 64);
    EXPECT_EQ(ModuleChToSelectCh(3, 3), 99);
    // Module 4 is past the last module, so the result is 0, like an out-of-range select.
    EXPECT_EQ(ModuleChToSelectCh(4, 3), 0);
}

TEST_F(ChannelCopy, CopyAndPasteWithinOneModule)
{
    element(39)->SetIndParamCore(3, 0, 777, kPreviewStateCurrent);
    // With nothing copied yet, pasting is refused.
    EXPECT_FALSE(api->MAPI_canPasteCh(5));
    EXPECT_EQ(api->MAPI_pasteCh(5), kFailure);
    ASSERT_EQ(api->MAPI_copyCh(3), kOk);
    EXPECT_TRUE(api->MAPI_canPasteCh(5));
    // Channel 66 lies in module 1, while the copied channel 3 lies in module 0.
    EXPECT_FALSE(api->MAPI_canPasteCh(66)); // a mix bus
    EXPECT_EQ(api->MAPI_pasteCh(66), kFailure);

    // An undo and a redo record before the paste: the paste leaves both histories empty.
    for (char value : {'\x01', '\x02'}) {
        auto* record = new QBuffer;
        record->setData(QByteArray::fromHex("0009 0027 0000 000000") + value); // fader of input 10
        api->MAPI_pushUndoObject(record);
    }
    // Two records pushed and one undone leave one record in each history.
    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    ASSERT_TRUE(api->MAPI_hasUndoData());
    ASSERT_TRUE(api->MAPI_hasRedoData());
    ASSERT_EQ(api->MAPI_pasteCh(5), kOk);
    EXPECT_EQ(element(39)->GetIndParamCore(5, 0, kPreviewStateAuto), 777);
    EXPECT_FALSE(api->MAPI_hasUndoData());
    EXPECT_FALSE(api->MAPI_hasRedoData());
    // The pasted fader reaches the console.
    EXPECT_TRUE(TestWait::waitUntil([this] { return !changesSent().isEmpty(); }));
}

TEST_F(ChannelCopy, MoveCountsAndLocks)
{
    EXPECT_EQ(api->MAPI_getNumMoveChannels(3, 0), 1);
    // Moving a channel onto itself counts no channels.
    EXPECT_EQ(api->MAPI_getNumMoveChannels(3, 3), 0);
    EXPECT_FALSE(api->MAPI_canMoveCh(64));
    EXPECT_EQ(api->MAPI_moveCh(64, 0), kFailure);

    // The operation lock: kParameterLock (4) with kLockInPatch (8) or kLockInChOn (10).
    struct Lock {
        int parameterLock, inPatch, inChOn;
        bool movable;
    };
    // A move is blocked only when kParameterLock is set together with kLockInPatch or kLockInChOn.
    const Lock locks[] = {{0, 0, 0, true}, {0, 1, 1, true}, {1, 0, 0, true}, {1, 1, 0, false}, {1, 0, 1, false}};
    for (const Lock& l : locks) {
        element(328)->SetIndParamCore(0, 4, l.parameterLock, kPreviewStateCurrent);
        element(328)->SetIndParamCore(0, 8, l.inPatch, kPreviewStateCurrent);
        element(328)->SetIndParamCore(0, 10, l.inChOn, kPreviewStateCurrent);
        EXPECT_EQ(api->MAPI_canMoveCh(3), l.movable) << l.parameterLock << l.inPatch << l.inChOn;
    }
    // The loop's last row, {1, 0, 1}, is still in force, so this move fails.
    EXPECT_EQ(api->MAPI_moveCh(3, 0), kFailure);
    element(328)->SetIndParamCore(0, 4, 0, kPreviewStateCurrent);

    // A move through the memory API reaches the console.
    element(39)->SetIndParamCore(3, 0, 612, kPreviewStateCurrent);
    // Clearing the log means that only messages from the move can satisfy the wait below.
    proxy.clear();
    ASSERT_EQ(api->MAPI_moveCh(3, 0), kOk);
    EXPECT_EQ(element(39)->GetIndParamCore(0, 0, kPreviewStateAuto), 612);
    EXPECT_TRUE(TestWait::waitUntil([this] { return !changesSent().isEmpty(); }));

    EXPECT_FALSE(api->MAPI_isLoadLock());
    element(328)->SetIndParamCore(0, 16, 1, kPreviewStateCurrent);
    EXPECT_TRUE(api->MAPI_isLoadLock());
    element(328)->SetIndParamCore(0, 16, 0, kPreviewStateCurrent);
    // The first load-lock source is cleared again, so the next check shows that element 197's flag
    // alone raises the load lock.
    element(197)->SetIndParamCore(0, 6, 1, kPreviewStateCurrent);
    EXPECT_TRUE(api->MAPI_isLoadLock());
}

} // namespace
