// The VCA-compressor form in its window over the test console: the shell's
// values, the knee stepping through its three states, the value texts with
// and without their units, and the meters on their table.

#include "plugins/vcadyn/vcadsaddon.h"
#include "tests/plugins/common/addoneffectwindowtest.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/meters/cpixmapmeter.h"

namespace {

using namespace AddOnEffectTest;

// The effect's row in the effect type table and its type number: the window's ownType must equal
// the row, and the memory API looks up the associated editor by the type number.
constexpr int kOwnRow = 55;
constexpr int kTypeNumber = 51;
constexpr short kUnit = 3;
// The knee's parameter number, passed through param() like the numbers of the other effect
// parameters.
constexpr int kKnee = 2;
// The editor id that the shell reports for its DYN31S editor and that the memory API associates
// with type 51.
const QUuid kEditorGuid(0xB69B8F74, 0x7784, 0x47C6, 0x9E, 0x27, 0x27, 0x15, 0x6E, 0x0D, 0x2B, 0x32);

class VcadsFormTest : public AddOnWindowTest<VCADS_AddOn> {
protected:
    void SetUp() override
    {
        AddOnWindowTest::SetUp();
        // The effect runs on unit 3 with its six parameters at their defaults before any window
        // opens.
        runEffectOn(kOwnRow, 6, {kUnit});
    }
    // A picture button takes no second press until the delay after its
    // release has ended: the knee is clicked once it is ready again.
    static void clickKnee(QWidget* window)
    {
        // The window is taken as a plain QWidget, so the same helper serves the unbound window and
        // the opened one.
        auto* knee = find<COnOffButton>(window, "vcad_swKneeButton");
        ASSERT_NE(knee, nullptr);
        // A click that lands during the release delay would be dropped, and the next expected knee
        // state would never come.
        ASSERT_TRUE(TestWait::waitUntil([knee] { return !knee->isClicked(); }));
        QTest::mouseClick(knee, Qt::LeftButton);
    }
};

TEST_F(VcadsFormTest, TheShellStatesTheVcaCompressorsValues)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 8);
    // The information block is handed out by the shell and goes back through GP_releaseInformation
    // once the title and id are checked.
    TGP_Information* info = addOn->GP_inforamtion(8, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("DYN31S"));
    EXPECT_EQ(info->editorId(), kEditorGuid);
    addOn->GP_releaseInformation(info);
    QUuid editor;
    int subId = -1;
    ASSERT_EQ(api().MAPI_getAssociatedEditor(kEffect, kEffectType, 0, kTypeNumber, editor, subId), kOk);
    EXPECT_EQ(editor, kEditorGuid);
    // Sub-id 1 is the number later passed to GP_create to build this form directly.
    EXPECT_EQ(subId, 1);

    // Windows number units from 1: console unit 3 opens as "Unit 4", as the title below shows.
    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("DYN31S"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn31s [Unit 4] [Locked]"));
    EXPECT_EQ(window->ownType(), kOwnRow);
    EXPECT_EQ(window->size(), QSize(530, 60));
}

TEST_F(VcadsFormTest, TheKneeStepsThroughItsStatesFromTheOneShown)
{
    // Unbound, a click writes nothing.
    long error = -1;
    // Built straight from the shell, the window has no unit, so a knee click has nowhere to write.
    // It goes into the fixture's windows list with the ones from open().
    QPointer<Window> unbound = dynamic_cast<Window*>(addOn->GP_create(1, &error));
    ASSERT_FALSE(unbound.isNull());
    windows.append(unbound.data());
    // Unit 0's knee is set to 0 first, so a value still at 0 after the click shows that nothing
    // was written.
    write(kEffect, param(kKnee), 0, 0);
    clickKnee(unbound);
    EXPECT_EQ(value(kEffect, param(kKnee), 0), 0);
    EXPECT_EQ(find<StateDisplayWidget>(unbound, "stateDisplayWidget")->value(), 0);

    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    auto* shown = find<StateDisplayWidget>(window, "stateDisplayWidget");
    write(kEffect, param(kKnee), kUnit, 0);
    QCoreApplication::processEvents();
    // Starting from 0, three clicks give 1, 2 and then 0 again: the knee wraps after its third
    // state.
    for (int expected : {1, 2, 0}) {
        clickKnee(window);
        EXPECT_EQ(value(kEffect, param(kKnee), kUnit), expected);
        EXPECT_EQ(shown->value(), expected);
    }
    // A state set on the console shows, and the next click steps from it.
    ASSERT_TRUE(session().console().changeOnConsole(kEffect, param(kKnee), kUnit, 2));
    ASSERT_TRUE(TestWait::waitUntil([&] { return shown->value() == 2; }));
    clickKnee(window);
    EXPECT_EQ(value(kEffect, param(kKnee), kUnit), 0);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(kKnee), kUnit, 0));
}

TEST_F(VcadsFormTest, RatioShowsItsWholeTextAndTheOthersDropTheirUnits)
{
    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    const struct {
        const char* dial;
        const char* label;
        bool whole;
    } rows[] = {
        {"vcad_thresholdDial", "vcad_thresholdLabel", false}, {"vcad_attackDial", "vcad_attackLabel", false},
        {"vcad_releaseDial", "vcad_releaseLabel", false},     {"vcad_ratioDial", "vcad_ratioLabel", true},
        {"vcad_outputDial", "vcad_outputLabel", false},
    };
    for (const auto& row : rows) {
        auto* dial = find<CDial>(window, row.dial);
        auto* label = find<CLabelDisplay>(window, row.label);
        ASSERT_TRUE(dial && label);
        QString text;
        // The text the dial sends is captured, so the label's text can be compared with it.
        QObject::connect(dial, &CDial::textualValueChange, label, [&text](const QString& t) { text = t; });
        QTest::keyClick(dial, Qt::Key_Up);
        ASSERT_GT(text.size(), 2) << row.dial;
        // Except for ratio, each label shows the dial's text without its last two characters. The
        // ASSERT_GT above makes sure there is something left after the cut.
        EXPECT_EQ(label->text(), row.whole ? text : text.left(text.size() - 2)) << row.dial;
        EXPECT_TRUE(label->dotMatrix()) << row.label;
    }
}

TEST_F(VcadsFormTest, TheMetersMoveThroughTheirTwentyPictures)
{
    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    const struct {
        int level;
        int picture;
    } steps[] = {{1796, 0}, {1797, 1}, {4095, 19}, {0, 0}};
    for (const char* name : {"vcadGRMeter", "vcadLvlMeter_L", "vcadLvlMeter_R"}) {
        auto* meter = find<CPixmapMeter>(window, name);
        ASSERT_NE(meter, nullptr);
        for (const auto& s : steps) {
            const quint8 level[] = {quint8(s.level >> 7), quint8(s.level & 0x7F)};
            meter->process(level, 0, 0);
            EXPECT_EQ(meter->currentSubImage(), s.picture) << name << " level " << s.level;
        }
    }
}

} // namespace
