#pragma once
// The selected-channel window bound to the real memory API with the test
// console behind it, shown, with its first rebuild done; tests select a
// channel and wait for the rebuild that follows.

#include "plugins/chanedit/selectedchannelieditorextensions.h"
#include "tests/common/waituntil.h"
#include "tests/plugins/chanedit/chanedittestsupport.h"
#include "tests/plugins/common/patchtestsupport.h"

#include <QTest>

#include <memory>

namespace ChaneditTest {

// Counts the rebuilds.
class CountingWindow : public selectedChannelIEditorExtensions {
public:
    using selectedChannelIEditorExtensions::selectedChannelIEditorExtensions;
    int rebuilds = 0;
    void perform_channelChange() override
    {
        ++rebuilds;
        selectedChannelIEditorExtensions::perform_channelChange();
    }
};

class BoundWindowTest : public PatchTest::SessionTest {
protected:
    void SetUp() override
    {
        PatchTest::SessionTest::SetUp();
        window = std::make_unique<CountingWindow>(false, nullptr);
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(TestWait::waitUntil([this] { return window->rebuilds > 0 && window->pendingChannelChanges == 0; }));
    }
    void TearDown() override { window.reset(); }

    // Selects channel c and waits for its rebuild.
    void show(int c)
    {
        const int before = window->rebuilds;
        window->setchannel(c);
        ASSERT_TRUE(TestWait::waitUntil([&] { return window->rebuilds > before && window->pendingChannelChanges == 0; }))
            << c;
        ASSERT_EQ(window->channel(), c);
    }
    // A parameter changed in the editor, once the window heard of it.
    void set(short element, short parameter, short channel, int value)
    {
        write(element, parameter, channel, value);
        QCoreApplication::processEvents();
    }
    bool shown(QWidget* w) const { return w->isVisibleTo(window.get()); }
    bool shown(const char* name) { return shown(child<QWidget>(window.get(), name)); }

    std::unique_ptr<CountingWindow> window;
};

} // namespace ChaneditTest
