// The single-compressor form in its window over the test console: the
// shell's values, the meter modes chosen by the radio buttons, and the value
// texts without their units.

#include "plugins/compressor/sscompsingleaddon.h"
#include "tests/plugins/common/addoneffectwindowtest.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cradiobutton.h"
#include "mixwidgets/meters/cpixmapmeter.h"

namespace {

using namespace AddOnEffectTest;

// Tests the single-compressor add-on through the window-test base, whose SetUp is extended here to
// start the effect in row kOwnRow for unit kUnit. Each test then opens the window with kUnit + 1
// and finds widgets by object name. The tests check four things: what the shell reports about its
// editors, which meter kind each radio button makes visible, which parameters the VU meters stay
// bound to, and that four value labels echo their dial's text.
constexpr int kOwnRow = 53;
constexpr int kTypeNumber = 49;
constexpr short kUnit = 1;
// Identity that two things must agree on: the add-on's information record 1 and the memory API's
// associated-editor lookup for kTypeNumber.
const QUuid kEditorGuid(0x9C0FCA0D, 0xEC09, 0x4C86, 0x97, 0x87, 0xD5, 0xBD, 0xF9, 0x41, 0xD2, 0x6F);
// kMeterEffectRaw's parameters.
constexpr short kMeterGR1 = 4;
// First VU parameter; the left meter is expected here and the right one at the next number. The
// second VU radio moves the pair up by two, from 12 and 13 to 14 and 15.
constexpr short kMeterVU1 = 12;

class SSCompSingleFormTest : public AddOnWindowTest<SSCompSingle_AddOn> {
protected:
    void SetUp() override
    {
        // The base is set up first, so runEffectOn acts only once the window-test base is ready.
        AddOnWindowTest::SetUp();
        runEffectOn(kOwnRow, 7, {kUnit});
    }
};

TEST_F(SSCompSingleFormTest, TheShellStatesTheSingleCompressorsValues)
{
    long error = -1;
    // Eight editors are described, and record 1 is this one; the lookup below must return the same
    // identity with sub-id 1.
    EXPECT_EQ(addOn->GP_editorCount(&error), 8);
    TGP_Information* info = addOn->GP_inforamtion(1, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("DYN45S"));
    EXPECT_EQ(info->editorId(), kEditorGuid);
    // The record is handed back only after its title and identity have been read.
    addOn->GP_releaseInformation(info);
    QUuid editor;
    int subId = -1;
    ASSERT_EQ(api().MAPI_getAssociatedEditor(kEffect, kEffectType, 0, kTypeNumber, editor, subId), kOk);
    EXPECT_EQ(editor, kEditorGuid);
    EXPECT_EQ(subId, 1);

    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("DYN45S"));
    // With kUnit = 1 the window is opened as unit 2, and the title names Unit 2 and carries the
    // [Locked] tag.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn45s [Unit 2] [Locked]"));
    EXPECT_EQ(window->ownType(), kOwnRow);
    EXPECT_EQ(window->size(), QSize(530, 203));
}

TEST_F(SSCompSingleFormTest, TheRadioButtonsChooseWhatTheMetersShow)
{
    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    // Builds names such as sscmp_VUMeter_L from a kind (VU, GR or Off) and a side (L or R).
    const auto meter = [&](const char* kind, const char* side) {
        return find<CPixmapMeter>(window, (QByteArray("sscmp_") + kind + "Meter_" + side).constData());
    };
    // Which kind shows on both sides.
    const auto shows = [&](const char* kind) {
        // On each side, the meter of the given kind must be visible and the other two hidden. For
        // GR that is six checks, all of which must pass.
        for (const char* side : {"L", "R"})
            for (const char* k : {"VU", "GR", "Off"})
                if (meter(k, side)->isVisible() != (QByteArray(k) == kind))
                    return false;
        return true;
    };
    const auto radio = [&](const char* name) { return find<CRadioButton>(window, name); };
    // Gain reduction is chosen at first, with its meters on parameters 4 and 5.
    EXPECT_TRUE(radio("sscmp_GRRadio")->isChecked());
    EXPECT_TRUE(shows("GR"));
    EXPECT_EQ(meter("GR", "L")->ownAddress().parameter, kMeterGR1);
    EXPECT_EQ(meter("GR", "R")->ownAddress().parameter, kMeterGR1 + 1);

    // Each step gives the radio button to click, the kind that must then show and the left VU
    // parameter expected; the right one is checked at one more.
    const struct {
        const char* radio;
        const char* kind;
        // The VU meters' parameters afterwards.
        short left;
    } steps[] = {
        {"sscmp_Push_10Radio", "VU", kMeterVU1},
        {"sscmp_Push_20Radio", "VU", kMeterVU1 + 2},
        // Back to the gain reduction: the VU meters stay bound.
        {"sscmp_GRRadio", "GR", kMeterVU1 + 2},
        {"sscmp_OffRadio", "Off", kMeterVU1 + 2},
    };
    for (const auto& s : steps) {
        QTest::mouseClick(radio(s.radio), Qt::LeftButton);
        // The check waits until the button is checked and the meters have switched, rather than
        // reading once right after the click.
        EXPECT_TRUE(TestWait::waitUntil([&] { return radio(s.radio)->isChecked() && shows(s.kind); })) << s.radio;
        EXPECT_EQ(meter("VU", "L")->ownAddress().parameter, s.left) << s.radio;
        EXPECT_EQ(meter("VU", "R")->ownAddress().parameter, s.left + 1) << s.radio;
        // Whichever kind is visible, even Off, the VU pair keeps channel kUnit and stays
        // connected.
        EXPECT_EQ(meter("VU", "L")->ownAddress().channel, kUnit) << s.radio;
        EXPECT_TRUE(meter("VU", "L")->isConnected()) << s.radio;
    }
    // The Off meter has one picture only.
    EXPECT_EQ(meter("Off", "L")->nSubImages(), 1);

    // The tables move the meters through their pictures.
    const quint8 full[] = {0x7F, 0x7F};
    // The same two bytes move the GR meter to picture 40 and the VU meter to picture 51.
    meter("GR", "L")->process(full, 0, 0);
    EXPECT_EQ(meter("GR", "L")->currentSubImage(), 40);
    meter("VU", "R")->process(full, 0, 0);
    EXPECT_EQ(meter("VU", "R")->currentSubImage(), 51);
}

TEST_F(SSCompSingleFormTest, FourLabelsShowTheirDialsTextWithoutTheUnit)
{
    Window* window = open(kUnit + 1);
    ASSERT_NE(window, nullptr);
    const struct {
        const char* dial;
        const char* label;
    } rows[] = {{"sscmp_inputDial", "sscmp_inputLabel"},
                {"sscmp_outputDial", "sscmp_outputLabel"},
                {"sscmp_attackDial", "sscmp_attackLabel"},
                {"sscmp_releaseDial", "sscmp_releaseLabel"}};
    for (const auto& row : rows) {
        auto* dial = find<CDial>(window, row.dial);
        auto* label = find<CLabelDisplay>(window, row.label);
        ASSERT_TRUE(dial && label);
        QString text;
        // Stores the text the dial emits, so the label can be compared with it.
        QObject::connect(dial, &CDial::textualValueChange, label, [&text](const QString& t) { text = t; });
        // One Down key press changes the dial's value, which makes it emit its text.
        QTest::keyClick(dial, Qt::Key_Down);
        ASSERT_GT(text.size(), 2) << row.dial;
        // The label holds the dial text without its last two characters; a six-character text
        // gives its first four.
        EXPECT_EQ(label->text(), text.left(text.size() - 2)) << row.dial;
        EXPECT_TRUE(label->dotMatrix()) << row.label;
    }
    // Counting every CLabelDisplay in the window shows that no label exists beyond the four rows.
    EXPECT_EQ(window->findChildren<CLabelDisplay*>().size(), 4) << "the ratio dial has no label";
}

} // namespace
