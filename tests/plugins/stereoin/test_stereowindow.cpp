// The "ST IN" window compiled into the test: the layer template's masks and
// stacking on the real strips, the window's saved state, the marshalled mask,
// the strips' binding to the program's memory API (with the test console),
// the strip's own behaviour and the surround marking.

#include "mixwidgets/controls/c48vdial.h"
#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/cauxchild.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchconfirmations.h"
#include "plugins/stereoin/stereoieditorextensions.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/plugintestsession.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>

#include <memory>
#include <thread>

namespace {

using namespace PluginTest;

// Drives the stereo-input window directly, without the host. A fixture builds one
// StereoIEditorExtensions with no parent, reaches its four CStin1_4 strips and their named
// sections, and binds it to api() only in the tests that need console values. Visibility is a
// 32-bit mask whose bit n shows collapsible layer n, and the tests check how setVisibility,
// modifyLayer and ppd_load map that mask onto layer indexes and restack sections. Values written
// with write() before bind() are read as the strips bind; writes after it arrive later, so those
// checks wait or process events first.
constexpr short kInputPan = 38;
constexpr short kPanMode = 0;
// Channel of the first stereo input's left side; each strip takes two channels from here, left
// then right.
constexpr short kStereoIn1Left = 48;
constexpr short kInputFader = 39;
constexpr short kPatchInInput = 125;

class StereoWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<StereoIEditorExtensions>(nullptr); }

    // Strips are numbered from 1 here; QList::value gives a null pointer for a number outside 1..4
    // instead of indexing out of range.
    CStin1_4* strip(int number) const { return window->strips().value(number - 1); }
    QWidget* section(int number, const char* name) const
    {
        // The composite aux is taken from the strip's CompositeAux member; every other name goes
        // through the strip's own section() lookup.
        if (QString::fromLatin1(name) == QLatin1String("CompositeAux"))
            return strip(number)->CompositeAux;
        return strip(number)->section(name);
    }
    // An ASSERT here ends only bind() itself, so a test that calls it keeps running after a failed
    // bind, with the failure recorded.
    void bind() { ASSERT_EQ(window->EX_postInitialize(&api()), kOk); }

    // Declared before the window, which it outlives.
    FakeMemAPI otherApi;
    // Made fresh for each test with no parent, so it is a top-level window that the tests size and
    // show themselves.
    std::unique_ptr<StereoIEditorExtensions> window;
};

TEST_F(StereoWindowTest, FourStripsMakeTheWindowAndItsStateIsTheVisibilityMask)
{
    EXPECT_EQ(window->size(), QSize(314, 817));
    EXPECT_EQ(window->maximumSize(), QSize(314, 817));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ST IN"));
    ASSERT_EQ(window->strips().size(), 4);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(strip(s)->objectName(), QStringLiteral("ChannelStrip%1").arg(s));
        EXPECT_EQ(strip(s)->size(), QSize(78, 815));
        EXPECT_EQ(strip(s)->hotChan->text(), QStringLiteral("STIN %1").arg(s));
    }
    EXPECT_EQ(window->getNumLayers(), 4);

    QVariant state;
    EXPECT_EQ(window->ppd_save(&state), kOk);
    // With everything shown, the saved state is the full 32-bit mask, not reduced to the
    // collapsible bits 0x0007F7FF.
    EXPECT_EQ(state.toUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(window->ppd_save(nullptr), kFailure);
    EXPECT_EQ(window->ppd_load(nullptr), kFailure);

    // A saved mask comes back; one that does not convert reads as 0.
    const QVariant saved(0x0007F000u);
    EXPECT_EQ(window->ppd_load(&saved), kOk);
    EXPECT_EQ(window->getVisibility(), 0x0007F000u);
    ASSERT_EQ(window->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0x0007F000u);
    const QVariant junk(QStringLiteral("many"));
    EXPECT_EQ(window->ppd_load(&junk), kOk);
    // The unconvertible value hides every collapsible layer, yet ppd_load still answers kOk.
    EXPECT_EQ(window->getVisibility(), 0u);
}

TEST_F(StereoWindowTest, LayerIndexesAndCollapsibleIndexesAreKeptApart)
{
    const NS_Utilities::CLayerData& layers = strip(1)->getLayeringData();
    // There are 20 layers, and mask 0x0007F7FF has bits 0–10 and 12–18 set, so layers 11 and 19
    // are the only ones that cannot collapse, as the next checks confirm.
    EXPECT_EQ(layers.count(), 20);
    EXPECT_EQ(layers.collapsibleMask(), 0x0007F7FFu);
    EXPECT_FALSE(window->isLayerCollapsible(11));
    EXPECT_FALSE(window->isLayerCollapsible(19));
    EXPECT_TRUE(window->isLayerCollapsible(12));

    const struct {
        unsigned int from;
        const char* name;
        unsigned int at;
    } names[] = {
        {0, nullptr, 0},        {1, "+48V", 1},  {4, nullptr, 4},       {11, "MIX 1-4", 12},
        {17, "MIX 21-24", 17}, {18, "Pan/Balance", 18}, {19, nullptr, 20},
    };
    // getLayerName takes the layer index by reference and moves it past a layer that cannot
    // collapse. From 11 it lands on 12 and names MIX 1-4; from 19 it runs to 20, past the last
    // layer, and gives a null string. The at column records where each start ends up.
    for (const auto& n : names) {
        unsigned int i = n.from;
        const QString name = window->getLayerName(i);
        EXPECT_EQ(i, n.at) << n.from;
        if (n.name)
            EXPECT_EQ(name, QLatin1String(n.name)) << n.from;
        else
            EXPECT_TRUE(name.isNull()) << n.from;
    }

    // Collapsible index 11 is layer 12, the first send layer.
    window->modifyLayer(11, true);
    EXPECT_TRUE(window->isLayerHidden(11));
    EXPECT_FALSE(window->isLayerHidden(10));
    // Clearing bit 11 turns 0xFFFFFFFF into 0xFFFFF7FF, and bit 10 stays set.
    EXPECT_EQ(window->getVisibility(), 0xFFFFFFFFu & ~(1u << 11));
}

TEST_F(StereoWindowTest, MaskZeroLeavesChannelNumberAndFaderStackedFromTheTop)
{
    // Mask 0 hides every collapsible layer, so only the channel number and the fader remain,
    // packed from y = 0 with no gap between them.
    window->setVisibility(0);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(section(s, "Channel_No")->pos(), QPoint(0, 0));
        EXPECT_TRUE(section(s, "Channel_No")->isVisibleTo(strip(s)));
        EXPECT_EQ(section(s, "Fader")->pos(), QPoint(0, 14));
        EXPECT_TRUE(section(s, "Fader")->isVisibleTo(strip(s)));
        for (const char* hidden : {"Source", "HA_Gain", "Equalizer", "Pan"})
            EXPECT_FALSE(section(s, hidden)->isVisibleTo(strip(s))) << hidden;
        EXPECT_EQ(strip(s)->CompositeAux->height(), 0);
    }
    // 14 for the channel number plus 231 for the fader, plus the same 2 pixels by which the
    // 817-pixel window exceeds an 815-pixel strip: 247. The maximum height shrinks with it.
    EXPECT_EQ(window->height(), 14 + 231 + 2);
    EXPECT_EQ(window->maximumHeight(), 14 + 231 + 2);

    // The same mask again does not resize; modifyLayer re-lays even when the
    // bit already has its value.
    window->setMaximumHeight(817);
    window->resize(314, 400);
    // An unchanged mask leaves the geometry alone, so the manual resize to 400 and the maximum of
    // 817 survive.
    window->setVisibility(0);
    EXPECT_EQ(window->height(), 400);
    EXPECT_EQ(window->maximumHeight(), 817);
    // Bit 3 is already clear under mask 0, yet the window is restacked back to 247.
    window->modifyLayer(3, true);
    EXPECT_EQ(window->height(), 14 + 231 + 2);

    // Everything shown again: the form's own stacking.
    window->setVisibility(0xFFFFFFFFu);
    EXPECT_EQ(window->height(), 817);
    // With all layers shown, the fader sits at the bottom of the 815-pixel strip: 815 - 231 = 584.
    EXPECT_EQ(section(1, "Fader")->pos(), QPoint(0, 815 - 231));
}

TEST_F(StereoWindowTest, CollapsingTheFirstSendLayerShrinksTheCompositeAndMovesPanAndFaderUp)
{
    CCompositeAux* sends = strip(2)->CompositeAux;
    const int compositeY = sends->y();
    const int panY = section(2, "Pan")->y();
    const int faderY = section(2, "Fader")->y();
    // Full composite height with every send layer shown; each collapsed send layer takes 33 pixels
    // off it.
    ASSERT_EQ(sends->height(), 214);

    window->modifyLayer(11, true);
    // The composite keeps its top and shrinks from below. Only the sections under it, pan and
    // fader, move up by 33, and the window loses the same amount: 817 - 33 = 784.
    EXPECT_EQ(sends->y(), compositeY);
    EXPECT_EQ(sends->height(), 214 - 33);
    EXPECT_EQ(section(2, "Pan")->y(), panY - 33);
    EXPECT_EQ(section(2, "Fader")->y(), faderY - 33);
    EXPECT_EQ(window->height(), 817 - 33);
    // The first four sends are hidden, the fifth shown.
    EXPECT_TRUE(sends->sends().at(0)->isHidden());
    EXPECT_FALSE(sends->sends().at(4)->isHidden());

    // A section above the composite moves it too.
    window->modifyLayer(2, true);
    // Collapsing index 2 lifts the composite by 52, the space that layer took above it.
    EXPECT_EQ(sends->y(), compositeY - 52);
}

TEST_F(StereoWindowTest, TheLayerMenuListsTheCollapsibleLayersAndAppliesAChoiceByCollapsibleIndex)
{
    // Hides collapsible index 12, which the menu's row 12 (MIX 5-8) must then show unchecked.
    window->modifyLayer(12, true);
    std::unique_ptr<QMenu> menu(NS_Utilities::CLayerHandler::buildMenu(*window));
    const QList<QAction*> actions = menu->actions();
    // One action per collapsible layer: 18, the 20 layers less the two that cannot collapse. Each
    // action's data is its collapsible index, not its layer index.
    ASSERT_EQ(actions.size(), 18);
    const struct {
        int n;
        const char* text;
        bool checked;
    } rows[] = {{0, "Source", true},     {1, "+48V", true},      {4, "Phase", true},
                {10, "Delay", true},     {11, "MIX 1-4", true},  {12, "MIX 5-8", false},
                {16, "MIX 21-24", true}, {17, "Pan/Balance", true}};
    for (const auto& r : rows) {
        EXPECT_EQ(actions.at(r.n)->text(), QLatin1String(r.text)) << r.n;
        EXPECT_EQ(actions.at(r.n)->isChecked(), r.checked) << r.n;
        EXPECT_EQ(actions.at(r.n)->data().toInt(), r.n);
    }
    // applyChoice flips the layer named by the action's data. Action 17 was checked and so hides
    // Pan/Balance, taking strip 1's Pan section with it; action 12 was unchecked and shows MIX 5-8
    // again.
    NS_Utilities::CLayerHandler::applyChoice(*window, actions.at(17));
    EXPECT_TRUE(window->isLayerHidden(17));
    EXPECT_FALSE(section(1, "Pan")->isVisibleTo(strip(1)));
    NS_Utilities::CLayerHandler::applyChoice(*window, actions.at(12));
    EXPECT_FALSE(window->isLayerHidden(12));
    // The handler is a child of the window, so it is deleted with it.
    EXPECT_EQ(window->layerHandler()->parent(), window.get());
}

TEST_F(StereoWindowTest, TheMaskBridgeRunsOnTheGuiThreadAndIgnoresOtherObjects)
{
    // The bridge is called from a worker thread, and the mask is applied on the GUI thread
    // afterwards, so the test waits for it.
    std::thread worker([this] { StereoIEditorExtensions::safe_setVisibility_bridge(window.get(), 0x00000800u); });
    worker.join();
    EXPECT_TRUE(TestWait::waitUntil([this] { return window->getVisibility() == 0x00000800u; }));
    // Only the channel number, the first send layer and the fader are left.
    EXPECT_EQ(strip(1)->CompositeAux->y(), 14);
    EXPECT_EQ(strip(1)->CompositeAux->height(), 9 + 33);

    // ppd_load off the GUI thread takes the same road.
    const QVariant all(0xFFFFFFFFu);
    // ppd_load from a worker thread answers kOk, and the mask shows up later on the GUI thread.
    std::thread loader([this, &all] { EXPECT_EQ(window->ppd_load(&all), kOk); });
    loader.join();
    EXPECT_TRUE(TestWait::waitUntil([this] { return window->getVisibility() == 0xFFFFFFFFu; }));

    QWidget other;
    // A null pointer and a widget that is not this window are both ignored, so the mask stays all
    // ones.
    StereoIEditorExtensions::safe_setVisibility_bridge(nullptr, 0);
    StereoIEditorExtensions::safe_setVisibility_bridge(&other, 0);
    EXPECT_EQ(window->getVisibility(), 0xFFFFFFFFu);
}

TEST_F(StereoWindowTest, StripThreeAddressesTheThirdStereoInput)
{
    bind();
    CStin1_4* third = strip(3);
    EXPECT_EQ(third->fadFader->element, 39);
    // Strip 3 gets 48 + 2 × 2 = 52 for its left side and 53 for its right. Strip 1 starts at 48,
    // and strip 4's right side is 48 + 2 × 3 + 1 = 55.
    EXPECT_EQ(third->fadFader->channel, 52);
    EXPECT_EQ(third->onofPhaseR->channel, 53);
    EXPECT_EQ(third->onofPhaseL->channel, 52);
    // The direct-out switch names no parameter: the element's first one.
    EXPECT_EQ(third->onofDirectRL->element, 35);
    EXPECT_EQ(third->onofDirectRL->parameter, 0);
    EXPECT_EQ(third->onofDirectRL->channel, 52);
    EXPECT_EQ(third->hotChan->text(), QStringLiteral("STIN 3"));
    EXPECT_EQ(strip(1)->fadFader->channel, 48);
    EXPECT_EQ(strip(4)->onofPhaseR->channel, 55);
}

// A stereo input whose fader is at the bottom reads "-\u221EdB" under its
// fader once bound, whether the window was shown before or after.
TEST_F(StereoWindowTest, TheLevelFieldOfAStereoInputAtMinusInfinity)
{
    const QString minusInfinity = QStringLiteral("-") + QChar(0x221E) + QStringLiteral("dB");
    for (int s = 0; s < 4; ++s)
        write(kInputFader, 0, short(kStereoIn1Left + 2 * s), 0);
    window->show();
    bind();
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(strip(s)->fadFader->value(), 0) << s;
        EXPECT_EQ(strip(s)->labVol->text(), minusInfinity) << s;
    }
}

// Every level the fader can stand at reads whole in the field under it: the
// widest text of the fader's whole range fits the field's width.
TEST_F(StereoWindowTest, TheLevelFieldHoldsEveryLevelTextWhole)
{
    window->show();
    bind();
    CStin1_4* first = strip(1);
    const QFontMetrics metrics(first->labVol->font());
    QString widest;
    // Steps the first fader through its whole range and keeps the text that measures widest in the
    // field's font.
    for (int value = first->fadFader->minimum(); value <= first->fadFader->maximum(); ++value) {
        first->fadFader->setValue(value);
        const QString text = first->labVol->text();
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    ASSERT_FALSE(widest.isEmpty());
    // Every strip's field is checked against the text found on strip 1, using each field's own
    // font.
    for (int s = 1; s <= 4; ++s)
        EXPECT_LE(QFontMetrics(strip(s)->labVol->font()).horizontalAdvance(widest), strip(s)->labVol->width())
            << s << " " << widest.toStdString();
}

// The level meters draw the unlit part of their bar dark, as the bar
// pictures' own ground.
TEST_F(StereoWindowTest, TheLevelMetersUnlitPartIsDark)
{
    window->show();
    for (CMeter* meter : {strip(1)->metL, strip(4)->metR}) {
        meter->setValue(0);
        // Rendered over white so that an unpainted bar would read bright. A lightness below 40 of
        // 255 at the top middle means the meter painted a dark ground.
        QImage face(meter->size(), QImage::Format_ARGB32_Premultiplied);
        face.fill(Qt::white);
        meter->render(&face);
        EXPECT_LT(face.pixelColor(face.width() / 2, 1).lightness(), 40);
    }
}

TEST_F(StereoWindowTest, GainBackgroundFollowsWhichGainDialsAreEnabled)
{
    CStin1_4* first = strip(1);
    const struct {
        bool left;
        bool right;
        int background;
    } cases[] = {{false, false, 0}, {false, true, 2}, {true, false, 1}, {true, true, 3}};
    for (const auto& c : cases) {
        first->dialHAGainL->setEnabled(c.left);
        first->dialHaGainR->setEnabled(c.right);
        first->changeEnabledStatus4gain(true);
        EXPECT_EQ(first->haGainBackground(), c.background) << c.left << c.right;
    }
    first->dialHAGainL->setEnabled(false);
    first->dialHaGainR->setEnabled(false);
    first->changeEnabledStatus4gain(false);
    // With both dials off, the section's window brush is the disabled ground picture; with only
    // the right dial on, it is the right-only picture.
    const QBrush ground = first->section("HA_Gain")->palette().brush(QPalette::Window);
    EXPECT_EQ(ground.texture().toImage(),
              NS_Form::picture("rx8c_stin_layr_bak_stin_hagain_disabled.png").toImage());
    first->dialHaGainR->setEnabled(true);
    first->changeEnabledStatus4gain(false);
    EXPECT_EQ(first->section("HA_Gain")->palette().brush(QPalette::Window).texture().toImage(),
              NS_Form::picture("rx8c_stin_layr_bak_fxrtn_hagain_r.png").toImage());
}

// A stereo input whose left channel has no head amp patched: the left gain
// dial, its value field and the section's ground all say so once the window
// is bound, as they do when the patch changes later.
TEST_F(StereoWindowTest, AnUnpatchedInputDisablesItsGainFieldAndGround)
{
    // Value 0 for kPatchInInput on channel 48 before bind leaves strip 1's left input without a
    // head amp patched.
    write(kPatchInInput, 0, kStereoIn1Left, 0);
    window->show();
    bind();
    CStin1_4* first = strip(1);
    ASSERT_FALSE(first->dialHAGainL->isEnabled());
    const auto consistent = [](CStin1_4* s) {
        EXPECT_EQ(s->labHaGainL->isEnabled(), s->dialHAGainL->isEnabled());
        EXPECT_EQ(s->labHaGainR->isEnabled(), s->dialHaGainR->isEnabled());
        // Each value field follows its dial, and the ground index is derived from both dials, so
        // strips 2 to 4 are checked for consistency without any patch written for them.
        EXPECT_EQ(s->haGainBackground(), (s->dialHaGainR->isEnabled() ? 2 : 0) + (s->dialHAGainL->isEnabled() ? 1 : 0));
    };
    for (int s = 1; s <= 4; ++s)
        consistent(strip(s));
    EXPECT_FALSE(first->labHaGainL->isEnabled());

    // Patching it later enables them again, and unpatching disables them.
    write(kPatchInInput, 0, kStereoIn1Left, 1);
    // Runs the pending events so the patch change reaches the strip before the check.
    QCoreApplication::processEvents();
    consistent(first);
    write(kPatchInInput, 0, kStereoIn1Left, 0);
    QCoreApplication::processEvents();
    consistent(first);
    EXPECT_FALSE(first->labHaGainL->isEnabled());
}

TEST_F(StereoWindowTest, PanModeThreeSwitchesBothPanKnobsAndTheSourcesLoseTheEntriesAStereoInputCannotTake)
{
    // Pan mode 0 is written for strip 1's left channel before bind, which gives the pan knob
    // picture.
    write(kInputPan, kPanMode, kStereoIn1Left, 0);
    bind();
    CStin1_4* first = strip(1);
    const QImage pan = NS_Form::picture("tarso_stin_layr_knb_center_61.png").toImage();
    const QImage balance = NS_Form::picture("rx8c_stin_layr_knb_center_71plusdisabled.png").toImage();
    EXPECT_EQ(first->dialPanL->combinedImage().toImage(), pan);
    // Mode 3 turns both of strip 1's knobs to the balance picture once the change reaches them,
    // while strip 2 on channel 50 keeps the pan picture.
    write(kInputPan, kPanMode, kStereoIn1Left, 3);
    EXPECT_TRUE(TestWait::waitUntil([&] { return first->dialPanR->combinedImage().toImage() == balance; }));
    EXPECT_EQ(first->dialPanL->combinedImage().toImage(), balance);
    // The frame count stays that of the form, which the picture is drawn with.
    EXPECT_EQ(first->dialPanL->nSubImages(), 61);
    EXPECT_EQ(strip(2)->dialPanL->combinedImage().toImage(), pan);
    // Mode 1 brings back the pan picture, and mode 0 is written last to restore the value set at
    // the start.
    write(kInputPan, kPanMode, kStereoIn1Left, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return first->dialPanL->combinedImage().toImage() == pan; }));
    write(kInputPan, kPanMode, kStereoIn1Left, 0);

    for (CStin1_4* s : window->strips()) {
        for (CPopup* popup : {s->popSourceL, s->popSourceR}) {
            // Each source list leaves out raw values 137–148 (12) and 159–166 (8) from 167
            // entries, leaving 147. calculateValueFromIndex maps a list position back to its raw
            // value.
            ASSERT_EQ(popup->labelList().size(), 167 - 12 - 8) << popup->objectName().toStdString();
            for (int position = 0; position < popup->labelList().size(); ++position) {
                const int raw = popup->calculateValueFromIndex(position);
                EXPECT_FALSE((raw >= 137 && raw <= 148) || (raw >= 159 && raw <= 166)) << position;
            }
            // Each source popup confirms a choice through the input-patch confirmation class.
            EXPECT_NE(dynamic_cast<NSPatchCommon::InPatchIConfirmUserAction*>(popup->userConfirmAction()), nullptr);
        }
    }
}

TEST_F(StereoWindowTest, SurroundModeAndBusGroupMarkTheSurroundBusesAmongTheFirstSixteenSends)
{
    const struct {
        int mode;
        int group;
        int firstFixed; // send number from 1, 0 for none
        int lastFixed;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 1, 4},  {1, 1, 9, 12}, {2, 0, 1, 6}, {2, 1, 9, 14},
        {3, 0, 1, 7}, {3, 1, 9, 15}, {4, 0, 0, 0}, {5, 1, 0, 0},
    };
    // Sends 17 to 24 (indexes 16–23) are preset alternately fixed, with even indexes on, so the
    // checks can see that no surround setting touches them.
    for (CStin1_4* s : window->strips())
        for (int k = 16; k < 24; ++k)
            s->CompositeAux->sends().at(k)->SetFixed(k % 2 == 0);
    for (const auto& c : cases) {
        window->updateMixSurrMode(c.mode, c.group);
        for (CStin1_4* s : window->strips()) {
            const QList<CAuxChild*> sends = s->CompositeAux->sends();
            // Only sends 1–16 follow mode and group. Group 0 marks from send 1 and group 1 from
            // send 9; modes 1, 2 and 3 mark 4, 6 and 7 sends, so mode 2 with group 1 fixes sends
            // 9–14. Modes 0, 4 and 5 mark none.
            for (int n = 1; n <= 16; ++n)
                EXPECT_EQ(sends.at(n - 1)->isFixed(), n >= c.firstFixed && n <= c.lastFixed && c.firstFixed > 0)
                    << "mode " << c.mode << " group " << c.group << " MIX " << n;
            for (int k = 16; k < 24; ++k)
                EXPECT_EQ(sends.at(k)->isFixed(), k % 2 == 0) << k;
        }
    }
}

TEST_F(StereoWindowTest, SurroundHandlersNeedBothNotifiersAndFollowTheConsole)
{
    // Before binding there are no notifiers: the handlers change nothing.
    window->handle_surrModeChange(1);
    window->handle_surrBusAllocChange(1);
    EXPECT_FALSE(strip(1)->CompositeAux->sends().at(0)->isFixed());
    EXPECT_FALSE(strip(1)->CompositeAux->sends().at(8)->isFixed());

    constexpr short kSurroundMode = 23;
    constexpr short kSurrBusGroup = 246;
    // Both values are set to 0 before bind, so the strips start with nothing marked.
    write(kSurrBusGroup, 0, 0, 0);
    write(kSurroundMode, 0, 0, 0);
    bind();
    // Mode 1 with group 0 fixes sends 1–4: index 3 is the last one marked and index 4 the first
    // one left unmarked.
    write(kSurroundMode, 0, 0, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return strip(4)->CompositeAux->sends().at(3)->isFixed(); }));
    EXPECT_FALSE(strip(4)->CompositeAux->sends().at(4)->isFixed());
    // Group 1 moves the same four marks to sends 9–12, so index 8 becomes fixed and index 0 is
    // freed.
    write(kSurrBusGroup, 0, 0, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return strip(1)->CompositeAux->sends().at(8)->isFixed(); }));
    EXPECT_FALSE(strip(1)->CompositeAux->sends().at(0)->isFixed());
    // Mode 0 clears every mark, whatever the group written after it.
    write(kSurroundMode, 0, 0, 0);
    write(kSurrBusGroup, 0, 0, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !strip(1)->CompositeAux->sends().at(8)->isFixed(); }));
}

TEST_F(StereoWindowTest, ABindingToAnotherMemoryApiReplacesTheNotifiersAndConfirmations)
{
    auto count = [this] {
        return std::pair(window->findChildren<NSPatchCommon::InPatchIConfirmUserAction*>().size(),
                         window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size());
    };
    EXPECT_EQ(window->EX_postInitialize(nullptr), kOk);
    // Post-initialising with no memory API succeeds and creates neither confirmations nor
    // notifiers.
    EXPECT_EQ(count(), std::pair(qsizetype(0), qsizetype(0)));
    bind();
    const auto once = count();
    // 8 confirmations, two source popups on each of four strips, and 2 notifiers as direct
    // children.
    EXPECT_EQ(once.first, 8);
    EXPECT_EQ(once.second, 2);
    // The same memory API again: nothing new.
    bind();
    EXPECT_EQ(count(), once);
    // Another one: the old ones go first.
    ASSERT_EQ(window->EX_postInitialize(&otherApi), kOk);
    // The old objects go by deferred deletion, so pending deletions are run before counting. An
    // unchanged count then shows that the old set was replaced rather than added to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count(), once);
    EXPECT_EQ(window->memapi(), &otherApi);
    EXPECT_GE(otherApi.assignServerCalls, 4);
}

} // namespace
