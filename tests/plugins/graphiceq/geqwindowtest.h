#pragma once
// The graphic-EQ window bound to the real memory API with the test console
// behind it (through a memory API that records the undo steps handed to
// it), shown, with its first unit change done; questions are answered by
// the patch tests' scripted question function.

#include "mixwidgets/controls/questionbox.h"
#include "plugins/graphiceq/geqieditorextensions.h"
#include "tests/common/timermark.h"
#include "tests/common/waituntil.h"
#include "tests/plugins/common/forwardingmemapi.h"
#include "tests/plugins/common/patchtestsupport.h"

#include <QBuffer>
#include <QTest>

#include "mixwidgets/controls/cfader.h"

#include <memory>

namespace GEQTest {

constexpr short kGeqPeq = 114;
constexpr short kGEQ = 115;
constexpr short kGEQOn = 1;
constexpr short kGEQFlat = 2;
constexpr short kGEQLimitType = 3;
constexpr short kGEQGain1 = 4;
constexpr short kNumActiveFx = 117;
constexpr short kPatchInGEQSrc = 130;
constexpr short kPatchOutGEQSrc = 138;
constexpr short kPatchInInsertInput = 126;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectGEQ = 36;

// Records the size of every undo step handed over.
class RecordingMemAPI : public ForwardingMemAPI {
public:
    using ForwardingMemAPI::ForwardingMemAPI;
    QList<qint64> pushedSizes;
    HResult MAPI_pushUndoObject(QBuffer* buffer) override
    {
        pushedSizes.append(buffer ? buffer->size() : -1);
        return ForwardingMemAPI::MAPI_pushUndoObject(buffer);
    }
};

// Counts the unit changes, and tells whether the last one came after a
// mark of the test's had fired.
class CountingWindow : public GEQIEditorExtensions {
public:
    using GEQIEditorExtensions::GEQIEditorExtensions;
    int unitChanges = 0;
    const TestWait::TimerMark* mark = nullptr;
    bool lastChangeAfterMark = false;
    void performUnitChange() override
    {
        ++unitChanges;
        lastChangeAfterMark = mark && mark->passed();
        GEQIEditorExtensions::performUnitChange();
    }
};

using Questions = PatchTest::ScriptedQuestions;

class GEQWindowTest : public PatchTest::SessionTest {
protected:
    void SetUp() override
    {
        PatchTest::SessionTest::SetUp();
        recording = std::make_unique<RecordingMemAPI>(api());
        window = open(false);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        windows.clear();
        recording.reset();
    }

    // A new window (locked or not), bound, shown and on its first unit.
    CountingWindow* open(bool locked, const QVariant* state = nullptr)
    {
        auto w = std::make_unique<CountingWindow>(locked, nullptr);
        if (state)
            EXPECT_EQ(w->ppd_load(state), kOk);
        EXPECT_EQ(w->EX_postInitialize(recording.get()), kOk);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_TRUE(TestWait::waitUntil([&] { return w->unitChanges > 0 && w->pendingUnitChange == 0; }));
        windows.push_back(std::move(w));
        return windows.back().get();
    }
    // Shows unit u in the window and waits for the change.
    void showUnit(CountingWindow* w, int u)
    {
        const int before = w->unitChanges;
        w->selectUnit(u);
        if (w->unit() == u && w->pendingUnitChange == 0 && w->unitChanges > 0 && boundUnit(w) == u)
            return;
        ASSERT_TRUE(TestWait::waitUntil([&] { return w->unitChanges > before && w->pendingUnitChange == 0; })) << u;
        ASSERT_EQ(boundUnit(w), u);
    }
    // The unit the form's controls address.
    static int boundUnit(GEQ* w) { return w->geq_on_off_switch->ownAddress().channel; }
    // Waits for the gain page's refresh that a change just made started.
    static bool gainPageRefreshed(GEQ* w)
    {
        return TestWait::waitPast(GEQ::kGainUpdateDelay)
            && TestWait::waitUntil([&] { return w->pendingGainUpdate == 0; });
    }
    int gain(int unit, int band) { return memory(kGEQ, static_cast<short>(kGEQGain1 + band), static_cast<short>(unit)); }

    std::unique_ptr<RecordingMemAPI> recording;
    std::vector<std::unique_ptr<CountingWindow>> windows;
    CountingWindow* window = nullptr;
};

} // namespace GEQTest
