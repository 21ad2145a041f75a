#pragma once
// What the tests of the safe-grid windows (recall safe, selective recall)
// share: a window of the plug-in compiled into the test with its add-on,
// made for each test over the program's memory API, and the steps the tests
// repeat: binding, finding children, clicking a command button, undoing,
// counting what reaches the console, and the set-all check of a grid
// column.

#include "tests/plugins/safety/safetytestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/csimplenotifier.h"
#include "tests/parambind/fakehost.h"

#include <QLabel>

#include <functional>
#include <memory>

namespace SafetyTest {

// The mode parameter of each kind of grid row, on one side (the console's
// recall-safe settings or the current scene's selective recall).
struct ModeElements {
    short input;
    short mix;
    short matrix;
    short stereo;
};
constexpr ModeElements kSetupModes {kSetupRecallSafeIn, kSetupRecallSafeMix, kSetupRecallSafeMatrix,
                                    kSetupRecallSafeStereo};
constexpr ModeElements kSceneModes {kSceneRecallSafeIn, kSceneRecallSafeMix, kSceneRecallSafeMatrix,
                                    kSceneRecallSafeStereo};

// The element and channel of a row of the input or the output grid.
inline std::pair<short, short> modeAddress(const ModeElements& e, bool input, int row)
{
    if (input)
        return {e.input, short(row)};
    if (row < 24)
        return {e.mix, short(row)};
    if (row < 32)
        return {e.matrix, short(row - 24)};
    return {e.stereo, short(row - 32)};
}

// One set-all button of a grid column: the bit of its column, set in every
// row outside firstSkipped to lastSkipped.
struct GridColumn {
    const char* button;
    bool input;
    int bit;
    int firstSkipped;
    int lastSkipped;
};

template <class Window, class AddOn, class Services = NullClientServices>
class SafeGridWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(session().api(), nullptr);
        resetMemory();
        addOn = new AddOn;
        ASSERT_EQ(addOn->GP_initialize(&api(), &services), kOk);
        window = std::make_unique<Window>(addOn);
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        addOn->Release();
        afterTest();
    }
    // Puts back what the tests change, before each test.
    virtual void resetMemory() {}
    // After each test, once the window is gone.
    virtual void afterTest() {}

    void bind(IMemAPI& memory) { ASSERT_EQ(window->EX_postInitialize(&memory), kOk); }
    void bindAndShow(IMemAPI& memory)
    {
        bind(memory);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <class T>
    T* child(QWidget* parent, const QString& name)
    {
        T* found = parent->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The row switch of the prefix on an input or an output row.
    COnOffButton* inputSwitch(const char* prefix, int row)
    {
        return child<COnOffButton>(window->input_labels_frame, QLatin1String(prefix) + QString::number(row + 1));
    }
    COnOffButton* outputSwitch(int row)
    {
        return child<COnOffButton>(window->output_labels_frame, QStringLiteral("chsafe_onoff_%1").arg(row + 1));
    }
    int inputLabelCount()
    {
        int count = 0;
        for (QLabel* label : window->input_labels_frame->template findChildren<QLabel*>())
            count += label->objectName().startsWith(QLatin1String("input_ch_"));
        return count;
    }
    void click(const char* name)
    {
        auto* button = window->template findChild<COnOffButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // A button still showing its last click ignores a new press.
        ASSERT_TRUE(TestWait::waitUntil([&] { return !button->isClicked(); })) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool undoOnce() { return api().MAPI_performUndoRedo(true) == kOk; }
    int notifierCount()
    {
        return int(window->template findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size());
    }
    // The messages the console received, counted up to one write that is
    // sure to reach it after everything sent before it (a setup switch that
    // no command of these tests touches).
    int sentUpToMarker(int v)
    {
        write(kSetupRecallSafeDCA, kRecallSafeOn, 7, v);
        EXPECT_TRUE(consoleHolds(kSetupRecallSafeDCA, kRecallSafeOn, 7, v));
        return session().console().receivedCount();
    }
    // With every mode of the grid at 0, the column's set-all button sets
    // its bit outside the skipped rows (afterSet then checks what else it
    // should have left), and one undo takes it all back.
    void expectColumnSetAsOneUndoStep(const ModeElements& modes, const GridColumn& c,
                                      const std::function<void()>& afterSet = {})
    {
        SCOPED_TRACE(c.button);
        const int rows = c.input ? 64 : 36;
        for (int row = 0; row < rows; ++row) {
            const auto [element, channel] = modeAddress(modes, c.input, row);
            writeIfDifferent(element, kRecallSafeMode, channel, 0);
        }
        api().MAPI_flushUndoBuffers();
        click(c.button);
        for (int row = 0; row < rows; ++row) {
            const auto [element, channel] = modeAddress(modes, c.input, row);
            const bool skipped = row >= c.firstSkipped && row <= c.lastSkipped;
            EXPECT_EQ(value(element, kRecallSafeMode, channel), skipped ? 0 : c.bit) << row;
        }
        if (afterSet)
            afterSet();
        ASSERT_TRUE(undoOnce());
        for (int row = 0; row < rows; ++row) {
            const auto [element, channel] = modeAddress(modes, c.input, row);
            EXPECT_EQ(value(element, kRecallSafeMode, channel), 0) << row;
        }
        EXPECT_FALSE(undoOnce());
    }

    // The effect switches and the upper GEQ switches, when asked, follow the
    // number of active effect units: bound on the window's elements (the
    // stem) and shown, or without address and hidden; the lower GEQ
    // switches are never taken.
    void expectUnitSwitchesFollowTheActiveEffectUnits(const char* stem)
    {
        const struct {
            int active;
            int geqShown; // "geq_13" onwards
            int effShown;
        } cases[] = {{3, 5, 3}, {8, 0, 8}, {0, 8, 0}, {5, 3, 5}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.active);
            write(kNumActiveFx, 0, 0, c.active);
            window->numActiveFxChanged(0);
            for (int k = 0; k < 8; ++k) {
                COnOffButton* geq = window->geqButton(12 + k);
                ASSERT_NE(geq, nullptr);
                EXPECT_EQ(geq->objectName(), QStringLiteral("geq_%1").arg(13 + k));
                const bool shown = k < c.geqShown;
                EXPECT_EQ(!geq->isHidden(), shown) << k;
                EXPECT_EQ(geq->namedAddress(), shown ? QString::asprintf("%02x%sGEQ/kRecallSafeOn", 12 + k, stem) : QString())
                    << k;
                COnOffButton* effect = window->effectButton(k);
                ASSERT_NE(effect, nullptr);
                const bool used = k < c.effShown;
                EXPECT_EQ(!effect->isHidden(), used) << k;
                EXPECT_EQ(effect->namedAddress(), used ? QString::asprintf("%02x%sEffect/kRecallSafeOn", k, stem) : QString())
                    << k;
            }
            EXPECT_FALSE(window->geqButton(11)->isHidden());
        }
        for (int i : {20, -1})
            EXPECT_EQ(window->geqButton(i), nullptr) << i;
        for (int i : {8, -1})
            EXPECT_EQ(window->effectButton(i), nullptr) << i;
    }

    // Declared before the window, which they outlive.
    Services services;
    AddOn* addOn = nullptr;
    std::unique_ptr<Window> window;
};

} // namespace SafetyTest
