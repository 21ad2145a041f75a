// The cue/solo plug-in as the host sees it: the built module is loaded and
// driven through its exported factory, its add-on and its window's editor
// interface; windows are bound to the real memory API with the test console
// attached.

#include "tests/plugins/monitorcue/cuesolotestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/meters/cmeter.h"
#include "parambind/csimplenotifier.h"
#include "platform/host/editorplugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

using namespace CueTest;

// Identifier the add-on must report for its one editor; it is the first field of the expected
// description.
const QUuid kCueSoloEditor(0x6744A940, 0x1A3E, 0x43BC, 0xA6, 0xE9, 0x43, 0x82, 0x92, 0xA6, 0x1B, 0x02);

// Fixture that loads the built cue/solo module through the shared add-on test base and adds a
// checked, typed child lookup on top of the base's own.
class CueSoloPluginTest : public PluginTest::AddOnTest {
protected:
    // Passes the module path fixed at build time to the base, so every test runs against the real
    // built plug-in.
    CueSoloPluginTest()
        : AddOnTest(QStringLiteral(RX8C_MONITORCUE_PLUGIN))
    {
    }

    // Plugs the cue-specific memory reset into the base fixture's override point, so each test
    // starts from the same cue memory.
    void resetMemory() override { resetCueMemory(); }

    using AddOnTest::child;
    // Finds the named descendant of the open window as T. A missing window or child yields null
    // and records a non-fatal failure naming the object, so the test continues and callers can
    // still test for null.
    template <class T>
    T* child(const QString& name)
    {
        // The window is a guarded pointer that may already be null, for example after a close has
        // deleted it, so it is checked before any lookup.
        T* found = window ? window->findChild<T*>(name) : nullptr;
        // Streams the missing object's name into the failure message, so a renamed widget is
        // reported by name rather than as a bare null.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
};

// The add-on must describe exactly one editor, with the object name the window will carry and the
// menu path the host walks.
TEST_F(CueSoloPluginTest, DescribesOneEditorUnderWindowsMonitor)
{
    // The menu path marks submenu levels with "[/]" and the menu accelerator with '&'; the three
    // trailing numbers are compared exactly as given.
    PluginTest::expectOneEditor(addOn, {kCueSoloEditor, QStringLiteral("CueSolo"),
                                        QStringLiteral("&Windows[/]Monitor[/]Cue/Solo"), 300, 1501, 0x8000});
}

TEST_F(CueSoloPluginTest, CreatesTheFixedModelessWindowThatDeletesItselfOnClose)
{
    // Preset to kOk so the next check proves GP_create itself wrote kFailure, rather than passing
    // on a value left over.
    long error = kOk;
    // Type 2 is refused: no window is returned and the error out-parameter is set.
    EXPECT_EQ(addOn->GP_create(2, &error), nullptr);
    EXPECT_EQ(error, kFailure);

    ASSERT_NE(open(false), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("CueSolo"));
    // The window is top-level, with no parent widget.
    EXPECT_EQ(window->parentWidget(), nullptr);
    // Delete-on-close is what lets the close at the end of this test destroy the window.
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cue/Solo"));
    EXPECT_EQ(window->size(), QSize(671, 461));
    // Minimum and maximum both equal the size, so layout and resize requests cannot change it.
    EXPECT_EQ(window->minimumSize(), QSize(671, 461));
    EXPECT_EQ(window->maximumSize(), QSize(671, 461));
    EXPECT_EQ(window->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(34, 34, 34));
    // The background texture has exactly the window's size, so the picture covers the window with
    // no tiling.
    EXPECT_EQ(window->palette().brush(QPalette::Window).texture().size(), QSize(671, 461));
    window->show();
    // A resize to 800 x 600 is clamped by the equal minimum and maximum sizes; the check below
    // proves the size stays 671 x 461.
    window->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(671, 461));

    // No per-window state: the private-data calls answer 0x80000008.
    PluginTest::expectModelessWindow(extensions(), addOn, kFailure);

    // No pages to select: every sub-identifier answers 0 and changes nothing.
    auto* stack = child<QStackedWidget>("cueFunctionWStack");
    // Remembers the raised page, so the loop below can show that no sub-identifier switches pages.
    const int page = stack->currentIndex();
    // A sample of sub-identifiers, low values and one higher, all accepted with kOk.
    for (int subId : {0, 1, 2, 13})
        EXPECT_EQ(addOn->GP_selectSubId(window, subId), kOk) << subId;
    EXPECT_EQ(stack->currentIndex(), page);

    // Closing only queues deletion; the posted deferred-delete event must be delivered before the
    // guarded pointer becomes null.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The 16 x 16 solo-safe buttons lie in twelve rows.
const int kRowTop[12] = {184, 203, 222, 241, 269, 288, 307, 326, 354, 373, 392, 411};

// One expected widget placement: an object name and a geometry relative to the parent widget, so
// widgets inside the stack pages use their frame's coordinates.
struct Placed {
    QString name;
    // Parent-relative rectangle compared against QWidget::geometry().
    QRect geometry;
};

// Builds all 129 expected placements: 41 written out, then the regularly spaced solo-safe grid
// computed from kRowTop.
std::vector<Placed> expectedPlaces()
{
    // Hand-placed widgets: switches, dials, displays, meters, the fader, the stack with its two
    // frames, and the set-all and clear-all buttons.
    std::vector<Placed> places = {
        {"soloOnOff", {39, 37, 63, 16}},           {"cueMode", {39, 88, 63, 16}},
        {"cueFunctionWStack", {19, 124, 104, 157}}, {"cueFunctionRX8C2Frame", {0, 0, 104, 157}},
        {"mixCueLinkOnOff", {20, 32, 63, 16}},     {"cueSelLinkOnOff", {20, 79, 63, 16}},
        {"federCueReleaseOnOff", {20, 126, 63, 16}}, {"cueFunctionDPU7EFrame", {0, 0, 104, 157}},
        {"cueSelLinkOnOffDPU7E", {20, 32, 63, 16}}, {"federCueReleaseOnOffcueSelLinkOnOffDPU7E", {20, 79, 63, 16}},
        {"cueTrimInputDisplay", {145, 48, 45, 15}}, {"cueTrimDCADisplay", {267, 48, 45, 15}},
        {"cueTrimOutputDisplay", {389, 48, 45, 15}}, {"cueTrimInput", {147, 64, 42, 40}},
        {"cueTrimDCA", {269, 66, 42, 40}},         {"cueTrimOutput", {391, 66, 42, 40}},
        {"cueLocInputPFL", {197, 69, 50, 11}},     {"cueLocInputAFL", {197, 86, 50, 11}},
        {"cueLocInputPostPan", {197, 103, 50, 11}}, {"cueDCAUnity", {319, 44, 50, 11}},
        {"cueLocDCAPrePan", {319, 86, 50, 11}},    {"cueLocDCAPostPan", {319, 103, 50, 11}},
        {"cueLocOutputPFL", {442, 86, 50, 11}},    {"cueLocOutputPostOn", {442, 103, 50, 11}},
        {"levelMeterL", {565, 26, 6, 110}},        {"levelMeterR", {592, 26, 6, 110}},
        {"cuePointPreDelay", {517, 151, 63, 16}},  {"cuePointPostDelay", {585, 151, 63, 16}},
        {"cueDelayTimeDisplay", {519, 216, 45, 15}}, {"cueDelayTime", {521, 234, 42, 40}},
        {"cueDelayBypass", {510, 391, 63, 16}},    {"cueDelayOn", {510, 410, 63, 16}},
        {"cueOut", {590, 410, 63, 16}},            {"cueLevelFader", {612, 209, 16, 169}},
        {"cueLevelDisplay", {601, 392, 41, 11}},   {"inputSoloSafeSetAll", {250, 132, 53, 16}},
        {"inputSoloSafeClearAll", {250, 151, 53, 16}}, {"outputSoloSafeSetAll", {431, 132, 53, 16}},
        {"outputSoloSafeClearAll", {431, 151, 53, 16}}, {"setupSoloSafeStereoAL", {410, 307, 53, 16}},
        {"setupSoloSafeStereoBL", {410, 326, 53, 16}},
    };
    // StIn n and FxRtn n share column x = 250 with a 19-pixel pitch, starting at 184 and 269.
    // These are the first and fifth row tops. Example: StIn3 is at 184 + 2 * 19 = 222.
    for (int n = 1; n <= 4; ++n) {
        places.push_back({QStringLiteral("setupSoloSafeStIn%1").arg(n), {250, 184 + 19 * (n - 1), 53, 16}});
        places.push_back({QStringLiteral("setupSoloSafeFxRtn%1").arg(n), {250, 269 + 19 * (n - 1), 53, 16}});
    }
    for (int n = 1; n <= 48; ++n) {
        // Inputs 1 to 24 fill two columns over rows 0 to 11, and inputs 25 to 48 restart at row 0
        // in the next pair. Example: input 26 gives row (26 - 25) / 2 = 0.
        const int row = n <= 24 ? (n - 1) / 2 : (n - 25) / 2;
        // Odd numbers take the left column of each pair and even numbers the right. Example: input
        // 5 lands at x 152 in row 2 (y 222), and input 48 at x 222 in row 11 (y 411).
        const int x = n <= 24 ? (n % 2 ? 152 : 173) : (n % 2 ? 201 : 222);
        places.push_back({QStringLiteral("setupSoloSafeInput%1").arg(n), {x, kRowTop[row], 16, 16}});
    }
    // Mixes 1 to 24 use columns 361 and 382 across all twelve rows, odd on the left.
    for (int n = 1; n <= 24; ++n)
        places.push_back(
            {QStringLiteral("setupSoloSafeMix%1").arg(n), {n % 2 ? 361 : 382, kRowTop[(n - 1) / 2], 16, 16}});
    // Matrices 1 to 8 use columns 410 and 431 in the first four rows; the stereo buttons sit below
    // them in the same column 410.
    for (int n = 1; n <= 8; ++n)
        places.push_back(
            {QStringLiteral("setupSoloSafeMatrix%1").arg(n), {n % 2 ? 410 : 431, kRowTop[(n - 1) / 2], 16, 16}});
    return places;
}

TEST_F(CueSoloPluginTest, EveryWidgetHasItsFixedPlace)
{
    ASSERT_NE(open(false), nullptr);
    window->show();
    QCoreApplication::processEvents();
    const std::vector<Placed> places = expectedPlaces();
    // Guards the list itself: 41 fixed entries, 8 StIn/FxRtn, 48 inputs, 24 mixes and 8 matrices.
    EXPECT_EQ(places.size(), 41u + 8 + 48 + 24 + 8);
    for (const Placed& p : places) {
        auto* widget = child<QWidget>(p.name);
        // A missing widget is already reported by child(), so only found widgets are compared.
        if (widget)
            EXPECT_EQ(widget->geometry(), p.geometry) << p.name.toStdString();
    }
    // Widget counts by class catch extra or lost controls that the name list alone would not
    // notice.
    EXPECT_EQ(window->findChildren<COnOffButton*>().size(), 114);
    // Four dials: the three cue trims and the delay time, matching the dial table of the next
    // test.
    EXPECT_EQ(window->findChildren<CDial*>().size(), 4);
    EXPECT_EQ(window->findChildren<CFader*>().size(), 1);
    EXPECT_EQ(window->findChildren<CMeter*>().size(), 2);
    EXPECT_EQ(window->findChildren<CLabelDisplay*>().size(), 5);
    // The cue functions lie on the two pages of the stack.
    auto* stack = child<QStackedWidget>("cueFunctionWStack");
    // The stack holds exactly two pages; each page widget is named without the "Frame" suffix, and
    // the placed frames sit inside them.
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("cueFunctionRX8C2"));
    EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("cueFunctionDPU7E"));
    // The fader-release switch belongs to the first page's frame, and the DPU7E link switch to the
    // second page's frame.
    EXPECT_EQ(child<QWidget>("federCueReleaseOnOff")->parentWidget()->objectName(),
              QStringLiteral("cueFunctionRX8C2Frame"));
    EXPECT_EQ(child<QWidget>("cueSelLinkOnOffDPU7E")->parentWidget()->objectName(),
              QStringLiteral("cueFunctionDPU7EFrame"));
}

TEST_F(CueSoloPluginTest, ControlsCarryTheirPicturesAndSettings)
{
    ASSERT_NE(open(false), nullptr);
    // Rules shared by every on/off button: three sub-images, click-only focus, no undo, no text,
    // and a non-null combined picture.
    for (COnOffButton* button : window->findChildren<COnOffButton*>()) {
        const std::string name = button->objectName().toStdString();
        EXPECT_EQ(button->property("nSubImages").toInt(), 3) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus) << name;
        EXPECT_FALSE(button->isUndoEnable()) << name;
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->combinedImage().isNull()) << name;
    }
    // A sample of buttons with their picture file and clip value. The location and cue-point
    // switches carry clip values 1 to 3; the plain on/off switches carry 0.
    const struct {
        const char* name;
        const char* picture;
        int clipValue;
    } buttons[] = {
        {"soloOnOff", "tarso_cue_nsw_on_l.png", 0},          {"cueMode", "tarso_cue_nsw_lastcue.png", 0},
        {"cueLocInputAFL", "tarso_cue_nsw_afl.png", 2},      {"cueLocInputPostPan", "tarso_cue_nsw_post_pan.png", 3},
        {"cueDCAUnity", "tarso_cue_nsw_on.png", 0},          {"cueLocDCAPrePan", "tarso_cue_nsw_pre_pan.png", 1},
        {"cueLocOutputPostOn", "tarso_cue_nsw_post_on.png", 2}, {"cuePointPostDelay", "tarso_cue_nsw_post_del.png", 2},
        {"cueDelayBypass", "tarso_cue_nsw_auto_byp.png", 0}, {"cueOut", "tarso_cue_nsw_cue_out.png", 0},
        {"inputSoloSafeSetAll", "tarso_cue_nsw_setall.png", 0},
        {"outputSoloSafeClearAll", "tarso_cue_nsw_clear_all.png", 0},
        {"setupSoloSafeInput48", "tarso_cue_nsw_48.png", 0}, {"setupSoloSafeMix24", "tarso_cue_nsw_24.png", 0},
        {"setupSoloSafeMatrix8", "tarso_cue_nsw_8.png", 0},  {"setupSoloSafeStIn3", "tarso_cue_nsw_stin3.png", 0},
        {"setupSoloSafeFxRtn2", "tarso_cue_nsw_fxrtn2.png", 0},
        {"setupSoloSafeStereoBL", "tarso_cue_nsw_stereo_b.png", 0},
    };
    for (const auto& b : buttons) {
        auto* button = child<COnOffButton>(b.name);
        ASSERT_NE(button, nullptr);
        // shows() compares the button against the named picture from the kit.
        EXPECT_TRUE(shows(button, QString::fromLatin1(b.picture))) << b.name;
        EXPECT_EQ(button->boolClipValue(), b.clipValue) << b.name;
    }
    // Set all and clear all are push buttons; every other button toggles.
    for (const char* name :
         {"inputSoloSafeSetAll", "inputSoloSafeClearAll", "outputSoloSafeSetAll", "outputSoloSafeClearAll"})
        EXPECT_FALSE(child<COnOffButton>(name)->isCheckable()) << name;
    EXPECT_TRUE(child<COnOffButton>("setupSoloSafeInput1")->isCheckable());

    // One knob picture is shared by all four dials.
    const QImage knob = kitPicture(QStringLiteral("tarso_cue_knb_120right.png"));
    const struct {
        const char* name;
        int maximum;
        int tableId;
    } dials[] = {
        {"cueTrimInput", 30, -11},
        {"cueTrimDCA", 30, -11},
        {"cueTrimOutput", 30, -11},
        {"cueDelayTime", 100000, -6},
    };
    for (const auto& d : dials) {
        auto* dial = child<CDial>(d.name);
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(dial->combinedImage().toImage(), knob) << d.name;
        // 62 sub-images, with the disabled look on index 61, the last one.
        EXPECT_EQ(dial->property("nSubImages").toInt(), 62) << d.name;
        EXPECT_EQ(dial->property("disabledImageIndex").toInt(), 61) << d.name;
        EXPECT_EQ(dial->minimum(), 0) << d.name;
        EXPECT_EQ(dial->maximum(), d.maximum) << d.name;
        EXPECT_EQ(dial->tableId(), d.tableId) << d.name;
        EXPECT_FALSE(dial->isUndoEnable()) << d.name;
        EXPECT_EQ(dial->focusPolicy(), Qt::ClickFocus) << d.name;
    }

    auto* fader = child<CFader>("cueLevelFader");
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->thumbImage().toImage(), kitPicture(QStringLiteral("tarso_cue_fdr_level.png")));
    // The thumb's device-independent width of 16 equals the fader's placed width, so the thumb
    // fills the track across.
    EXPECT_EQ(fader->thumbImage().deviceIndependentSize().width(), 16);
    // Values are flipped and the fader uses table 3 and default kind 2, checked exactly as given.
    EXPECT_TRUE(fader->flipValues());
    EXPECT_EQ(fader->tableId(), 3);
    EXPECT_EQ(fader->numDefaultKind(), 2);
    EXPECT_FALSE(fader->isUndoEnable());
    EXPECT_EQ(fader->focusPolicy(), Qt::ClickFocus);
    // The window's picture shows through the fader.
    EXPECT_FALSE(fader->autoFillBackground());

    // Every value display uses the same colours and an 8-pixel dot font, with DejaVu Sans as the
    // second family in case the first is missing, and it starts editable and empty.
    for (CLabelDisplay* display : window->findChildren<CLabelDisplay*>()) {
        const std::string name = display->objectName().toStdString();
        EXPECT_EQ(display->palette().color(QPalette::WindowText), QColor(165, 207, 211)) << name;
        EXPECT_EQ(display->palette().color(QPalette::Window), QColor(20, 30, 49)) << name;
        EXPECT_EQ(display->font().families().value(0), QStringLiteral("Tolvane Dot Font 1")) << name;
        EXPECT_EQ(display->font().families().value(1), QStringLiteral("DejaVu Sans")) << name;
        EXPECT_EQ(display->font().pixelSize(), 8) << name;
        EXPECT_TRUE(display->editable()) << name;
        EXPECT_TRUE(display->text().isEmpty()) << name;
    }
    // Typed numbers: two decimals for the delay and the level, the default
    // one decimal for the trims.
    EXPECT_EQ(child<CLabelDisplay>("cueDelayTimeDisplay")->editFormat(), QStringLiteral("%.2f"));
    EXPECT_EQ(child<CLabelDisplay>("cueLevelDisplay")->editFormat(), QStringLiteral("%.2f"));
    for (const char* name : {"cueTrimInputDisplay", "cueTrimDCADisplay", "cueTrimOutputDisplay"})
        EXPECT_TRUE(child<CLabelDisplay>(name)->editFormat().isEmpty()) << name;

    for (const char* name : {"levelMeterL", "levelMeterR"}) {
        auto* meter = child<CMeter>(name);
        ASSERT_NE(meter, nullptr);
        // Both meters use the cue/solo selector with peak hold and the kit's meter and background
        // pictures.
        EXPECT_EQ(meter->meterSelector(), CMeter::eMtr_CueSolo) << name;
        EXPECT_TRUE(meter->peakHoldEnabled()) << name;
        EXPECT_EQ(meter->meterImage().toImage(), kitPicture(QStringLiteral("tarso_cue_meter.png"))) << name;
        EXPECT_EQ(meter->meterBgndImage().toImage(), kitPicture(QStringLiteral("tarso_cue_meter_bak.png"))) << name;
    }
    // Both meters share the same named address; the two-digit prefix is the only difference, 00 on
    // the left and 01 on the right.
    EXPECT_EQ(child<CMeter>("levelMeterL")->namedAddress(), QStringLiteral("00kMeterCueRaw/kMeterCuePreDelay"));
    EXPECT_EQ(child<CMeter>("levelMeterR")->namedAddress(), QStringLiteral("01kMeterCueRaw/kMeterCuePreDelay"));
}

TEST_F(CueSoloPluginTest, EveryBoundControlShowsItsParameterOnceBound)
{
    // Opened with the argument true, so every check below can rely on memAPIReady.
    ASSERT_NE(open(true), nullptr);
    // Expected element, parameter and channel for a sample of buttons. Channels are not simply
    // position minus one: StIn2 reads channel 50, FxRtn4 channel 62 and StereoBL channel 2.
    const struct {
        const char* name;
        short element;
        short parameter;
        short channel;
    } bound[] = {
        {"soloOnOff", kSetupCue, kSoloOn, 0},
        {"cueMode", kSetupCue, kCueLast, 0},
        {"cueSelLinkOnOffDPU7E", kSetupCue, kCueSelLink, 0},
        {"federCueReleaseOnOffcueSelLinkOnOffDPU7E", kSetupCue, kFaderCueRelease, 0},
        {"cueLocOutputPFL", kSetupCue, kCueLocOutput, 0},
        {"cueDelayOn", kSetupCueDelay, kDelayOn, 0},
        {"cueDelayBypass", kSetupCueDelay, kDelayBypass, 0},
        {"cueOut", kSetupCue, kCueOutOn, 0},
        {"cuePointPreDelay", kSetupMeterSetup, kMeterSetupCuePoint, 0},
        {"setupSoloSafeInput1", kSetupSoloSafeInput, 0, 0},
        {"setupSoloSafeInput48", kSetupSoloSafeInput, 0, 47},
        {"setupSoloSafeStIn2", kSetupSoloSafeInput, 0, 50},
        {"setupSoloSafeFxRtn4", kSetupSoloSafeInput, 0, 62},
        {"setupSoloSafeMix24", kSetupSoloSafeMix, 0, 23},
        {"setupSoloSafeMatrix8", kSetupSoloSafeMatrix, 0, 7},
        {"setupSoloSafeStereoAL", kSetupSoloSafeStereo, 0, 0},
        {"setupSoloSafeStereoBL", kSetupSoloSafeStereo, 0, 2},
    };
    for (const auto& b : bound) {
        auto* button = child<COnOffButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->memAPIReady()) << b.name;
        EXPECT_EQ(button->ownAddress().element, b.element) << b.name;
        EXPECT_EQ(button->ownAddress().parameter, b.parameter) << b.name;
        EXPECT_EQ(button->ownAddress().channel, b.channel) << b.name;
    }
    const struct {
        const char* name;
        short element;
        short parameter;
    } controls[] = {
        {"cueTrimInput", kSetupCue, kCueTrimInput}, {"cueDelayTime", kSetupCueDelay, kDelayTime},
        {"cueLevelFader", kSetupCue, kCueDigitalLevel}, {"levelMeterR", kMeterCueRaw, kMeterCuePreDelay},
    };
    for (const auto& c : controls) {
        // Dials, the fader and meters are reached through TMemProxy, since their address is
        // checked on that base, not their widget class; only element and parameter are compared
        // here.
        auto* proxy = dynamic_cast<TMemProxy*>(child<QWidget>(c.name));
        ASSERT_NE(proxy, nullptr) << c.name;
        EXPECT_TRUE(proxy->memAPIReady()) << c.name;
        EXPECT_EQ(proxy->ownAddress().element, c.element) << c.name;
        EXPECT_EQ(proxy->ownAddress().parameter, c.parameter) << c.name;
    }
    // Every bound control of the window, the hidden page's included.
    int boundControls = 0;
    // Counts every memory-bound descendant, including those on the stack page that is not raised,
    // so binding cannot depend on visibility.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* proxy = dynamic_cast<TMemProxy*>(w))
            boundControls += proxy->memAPIReady() ? 1 : 0;
    EXPECT_EQ(boundControls, 110 + 4 + 1 + 2);
    // The first page of the cue functions is raised, the other never.
    EXPECT_EQ(child<QStackedWidget>("cueFunctionWStack")->currentWidget()->objectName(),
              QStringLiteral("cueFunctionRX8C2"));

    // Each button shows its own parameter and channel.
    write(kSetupSoloSafeStereo, 0, 1, 1);
    // Lighting the channels next to the expected ones, 1 and 51, must leave StereoBL and StIn2
    // off. This proves they read exactly channels 2 and 50.
    write(kSetupSoloSafeInput, 0, 51, 1);
    EXPECT_FALSE(child<COnOffButton>("setupSoloSafeStereoBL")->isChecked());
    EXPECT_FALSE(child<COnOffButton>("setupSoloSafeStIn2")->isChecked());
    write(kSetupSoloSafeStereo, 0, 2, 1);
    write(kSetupSoloSafeInput, 0, 50, 1);
    // Once the exact channels are written, both buttons follow the memory.
    EXPECT_TRUE(child<COnOffButton>("setupSoloSafeStereoBL")->isChecked());
    EXPECT_TRUE(child<COnOffButton>("setupSoloSafeStIn2")->isChecked());
}

TEST_F(CueSoloPluginTest, TheSoloQuestionOffersOkAndCancelWithCancelAsDefaultAndEscape)
{
    // Opened bound and shown, because the question box is parented to the window and is checked
    // for that.
    ASSERT_NE(open(true), nullptr);
    window->show();
    auto* solo = child<COnOffButton>("soloOnOff");
    ASSERT_NE(solo, nullptr);

    // Answers the next modal box: Escape, or a click on OK; records it.
    struct Asked {
        // What the test records about the box it answered, read while the box is still open.
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
        QWidget* parent = nullptr;
        bool asked = false;
    };
    // The box runs its own modal loop inside mouseClick, so the answer must come from a timer that
    // fires inside that loop. Each 10 ms tick checks for a modal QMessageBox; ticks before the box
    // appears do nothing.
    const auto answerNext = [](QTimer& poll, Asked& asked, bool ok) {
        // Captures the timer and record by reference; both are locals of the test, so they outlive
        // the box. The timer is the connection's context, so the connection ends with it.
        QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, &asked, ok] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stops at once so later ticks cannot answer a second box.
            poll.stop();
            asked.asked = true;
            asked.caption = box->windowTitle();
            asked.text = box->text();
            asked.icon = box->icon();
            asked.buttons = box->standardButtons();
            // Maps the default push button back to its standard-button value, so it can be
            // compared with QMessageBox::Cancel.
            asked.defaultButton = box->standardButton(box->defaultButton());
            asked.escapeButton = box->standardButton(qobject_cast<QAbstractButton*>(box->escapeButton()));
            asked.parent = box->parentWidget();
            // OK is clicked directly; the other path sends Escape, which must hit the escape
            // button.
            if (ok)
                box->button(QMessageBox::Ok)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        poll.start(10);
    };

    QTimer escapePoll;
    Asked escape;
    // First round: Escape must cancel, leaving the switch off and kSoloOn at 0 in memory.
    answerNext(escapePoll, escape, false);
    QTest::mouseClick(solo, Qt::LeftButton);
    ASSERT_TRUE(escape.asked);
    EXPECT_EQ(escape.caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(escape.text, QStringLiteral("Turn SOLO on?"));
    EXPECT_EQ(escape.icon, QMessageBox::Question);
    EXPECT_EQ(escape.buttons, QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
    EXPECT_EQ(escape.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(escape.escapeButton, QMessageBox::Cancel);
    // The box is parented to the plug-in window, not to the application or a null parent.
    EXPECT_EQ(escape.parent, window.data());
    EXPECT_FALSE(solo->isChecked());
    EXPECT_EQ(value(kSetupCue, kSoloOn), 0);

    QTimer okPoll;
    Asked ok;
    // Second round: OK turns solo on in the button and the memory, and the value reaches the test
    // console.
    answerNext(okPoll, ok, true);
    QTest::mouseClick(solo, Qt::LeftButton);
    ASSERT_TRUE(ok.asked);
    EXPECT_TRUE(solo->isChecked());
    EXPECT_EQ(value(kSetupCue, kSoloOn), 1);
    EXPECT_TRUE(consoleHolds(kSetupCue, kSoloOn, 0, 1));
}

} // namespace
