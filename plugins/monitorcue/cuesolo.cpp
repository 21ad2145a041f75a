/*
 * Builds the cue/solo form in code from constant tables, each pairing a widget member with its
 * object name, its named address, its picture and its place. The constructor runs buildCueSection
 * and then buildSoloSafeSection to create every widget through the helpers in the anonymous
 * namespace. It then calls languageChange, which gives every control its translated address. Last,
 * it wires each dial and the fader to its value display, and the four set and clear buttons to
 * their slots. postInitialize must follow binding: it installs the SOLO confirmation and shows the
 * first cue-function page. Only when memapi() yields an API does it create the notifiers that call
 * pairModeChanged and cuePointChanged, and the set-all and clear-all slots write through that same
 * API.
 */
#include "plugins/monitorcue/cuesolo.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/meters/cmeter.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "platform/deskutil/nsutilities.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/monitorcue/soloonconfirm.h"

#include <QFrame>
#include <QStackedWidget>

#include <iterator>

using namespace NS_Form;

namespace {

using CueButton = NS_Form::FormButton<CueSolo>;
// Expands to a pointer to member and that member's name as a string, so a row's object name always
// matches the member it fills; it is undefined again once the tables are done.
#define FORM_BUTTON(member) &CueSolo::member, #member
// Only marks the string for translation in the CueSolo context; the text is translated later, in
// languageChange through CueSolo::tr, so each language's catalogue can map an address.
#define ADDRESS(text) QT_TRANSLATE_NOOP("CueSolo", text)

// A switch of the form at its place, with its picture and its clip value
// (0: a plain on/off switch; k: lit while the parameter holds k - 1, and
// writes k - 1, so that switches on one parameter act as a radio group).
struct PlacedButton {
    // Supplies the member pointer, the object name and an optional address; the kSoloSafeActions
    // rows give no address, and setAddresses then leaves those buttons unbound.
    CueButton button;
    const char* picture;
    QRect geometry;
    // makeSwitches passes this to setBoolClipValue only when it is non-zero, so a 0 leaves the
    // button's own default behaviour untouched.
    int clipValue = 0;
};

// These switches are parented to the form itself. Each cue-location group and the cue point share
// one address per group and differ only by clip value: the input group writes 0 for PFL, 1 for AFL
// and 2 for post-pan.
const PlacedButton kSwitches[] = {
    {{FORM_BUTTON(soloOnOff), ADDRESS("00kSetupCue/kSoloOn")}, "tarso_cue_nsw_on_l.png", {39, 37, 63, 16}},
    {{FORM_BUTTON(cueMode), ADDRESS("00kSetupCue/kCueLast")}, "tarso_cue_nsw_lastcue.png", {39, 88, 63, 16}},
    {{FORM_BUTTON(cueLocInputPFL), ADDRESS("00kSetupCue/kCueLocInput")}, "tarso_cue_nsw_pfl.png", {197, 69, 50, 11}, 1},
    {{FORM_BUTTON(cueLocInputAFL), ADDRESS("00kSetupCue/kCueLocInput")}, "tarso_cue_nsw_afl.png", {197, 86, 50, 11}, 2},
    {{FORM_BUTTON(cueLocInputPostPan), ADDRESS("00kSetupCue/kCueLocInput")}, "tarso_cue_nsw_post_pan.png",
     {197, 103, 50, 11}, 3},
    {{FORM_BUTTON(cueDCAUnity), ADDRESS("00kSetupCue/kCueDCAUnity")}, "tarso_cue_nsw_on.png", {319, 44, 50, 11}},
    {{FORM_BUTTON(cueLocDCAPrePan), ADDRESS("00kSetupCue/kCueLocDCA")}, "tarso_cue_nsw_pre_pan.png",
     {319, 86, 50, 11}, 1},
    {{FORM_BUTTON(cueLocDCAPostPan), ADDRESS("00kSetupCue/kCueLocDCA")}, "tarso_cue_nsw_post_pan.png",
     {319, 103, 50, 11}, 2},
    {{FORM_BUTTON(cueLocOutputPFL), ADDRESS("00kSetupCue/kCueLocOutput")}, "tarso_cue_nsw_pfl.png",
     {442, 86, 50, 11}, 1},
    {{FORM_BUTTON(cueLocOutputPostOn), ADDRESS("00kSetupCue/kCueLocOutput")}, "tarso_cue_nsw_post_on.png",
     {442, 103, 50, 11}, 2},
    {{FORM_BUTTON(cuePointPreDelay), ADDRESS("00kSetupMeterSetup/kMeterSetupCuePoint")}, "tarso_cue_nsw_pre_del.png",
     {517, 151, 63, 16}, 1},
    {{FORM_BUTTON(cuePointPostDelay), ADDRESS("00kSetupMeterSetup/kMeterSetupCuePoint")},
     "tarso_cue_nsw_post_del.png", {585, 151, 63, 16}, 2},
    {{FORM_BUTTON(cueDelayBypass), ADDRESS("00kSetupCueDelay/kDelayBypass")}, "tarso_cue_nsw_auto_byp.png",
     {510, 391, 63, 16}},
    {{FORM_BUTTON(cueDelayOn), ADDRESS("00kSetupCueDelay/kDelayOn")}, "tarso_cue_nsw_on_l.png", {510, 410, 63, 16}},
    {{FORM_BUTTON(cueOut), ADDRESS("00kSetupCue/kCueOutOn")}, "tarso_cue_nsw_cue_out.png", {590, 410, 63, 16}},
};

// The cue functions of the console's own engine (page 0) and of the DPU7E
// engine (page 1), placed in their page's frame.
const PlacedButton kCueFunctionsRX8C2[] = {
    {{FORM_BUTTON(mixCueLinkOnOff), ADDRESS("00kSetupCue/kMixCueLink")}, "tarso_cue_nsw_on_l.png", {20, 32, 63, 16}},
    {{FORM_BUTTON(cueSelLinkOnOff), ADDRESS("00kSetupCue/kCueSelLink")}, "tarso_cue_nsw_on_l.png", {20, 79, 63, 16}},
    {{FORM_BUTTON(federCueReleaseOnOff), ADDRESS("00kSetupCue/kFaderCueRelease")}, "tarso_cue_nsw_on_l.png",
     {20, 126, 63, 16}},
};

// Both pages put their switches at the same coordinates, each inside its own frame; the stack
// shows one page at a time, so only one set is seen at once.
const PlacedButton kCueFunctionsDPU7E[] = {
    {{FORM_BUTTON(cueSelLinkOnOffDPU7E), ADDRESS("00kSetupCue/kCueSelLink")}, "tarso_cue_nsw_on_l.png",
     {20, 32, 63, 16}},
    {{FORM_BUTTON(federCueReleaseOnOffcueSelLinkOnOffDPU7E), ADDRESS("00kSetupCue/kFaderCueRelease")},
     "tarso_cue_nsw_on_l.png", {20, 79, 63, 16}},
};

// Set all and clear all: push buttons bound to nothing.
const PlacedButton kSoloSafeActions[] = {
    {{FORM_BUTTON(inputSoloSafeSetAll)}, "tarso_cue_nsw_setall.png", {250, 132, 53, 16}},
    {{FORM_BUTTON(inputSoloSafeClearAll)}, "tarso_cue_nsw_clear_all.png", {250, 151, 53, 16}},
    {{FORM_BUTTON(outputSoloSafeSetAll)}, "tarso_cue_nsw_setall.png", {431, 132, 53, 16}},
    {{FORM_BUTTON(outputSoloSafeClearAll)}, "tarso_cue_nsw_clear_all.png", {431, 151, 53, 16}},
};

// The mono inputs 1-48: channel n - 1.
const CueButton kInputSoloSafe[] = {
    {FORM_BUTTON(setupSoloSafeInput1), ADDRESS("00kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput2), ADDRESS("01kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput3), ADDRESS("02kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput4), ADDRESS("03kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput5), ADDRESS("04kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput6), ADDRESS("05kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput7), ADDRESS("06kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput8), ADDRESS("07kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput9), ADDRESS("08kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput10), ADDRESS("09kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput11), ADDRESS("0AkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput12), ADDRESS("0BkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput13), ADDRESS("0CkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput14), ADDRESS("0DkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput15), ADDRESS("0EkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput16), ADDRESS("0FkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput17), ADDRESS("10kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput18), ADDRESS("11kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput19), ADDRESS("12kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput20), ADDRESS("13kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput21), ADDRESS("14kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput22), ADDRESS("15kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput23), ADDRESS("16kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput24), ADDRESS("17kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput25), ADDRESS("18kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput26), ADDRESS("19kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput27), ADDRESS("1AkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput28), ADDRESS("1BkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput29), ADDRESS("1CkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput30), ADDRESS("1DkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput31), ADDRESS("1EkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput32), ADDRESS("1FkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput33), ADDRESS("20kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput34), ADDRESS("21kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput35), ADDRESS("22kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput36), ADDRESS("23kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput37), ADDRESS("24kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput38), ADDRESS("25kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput39), ADDRESS("26kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput40), ADDRESS("27kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput41), ADDRESS("28kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput42), ADDRESS("29kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput43), ADDRESS("2AkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput44), ADDRESS("2BkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput45), ADDRESS("2CkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput46), ADDRESS("2DkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput47), ADDRESS("2EkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeInput48), ADDRESS("2FkSetupSoloSafeInput/kSoloSafe")},
};

// A stereo input or effect return has one button, on its first (even)
// channel: stereo inputs 1-4 on channels 48-55, effect returns 1-4 on 56-63.
const CueButton kStInSoloSafe[] = {
    {FORM_BUTTON(setupSoloSafeStIn1), ADDRESS("30kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeStIn2), ADDRESS("32kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeStIn3), ADDRESS("34kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeStIn4), ADDRESS("36kSetupSoloSafeInput/kSoloSafe")},
};

const CueButton kFxRtnSoloSafe[] = {
    {FORM_BUTTON(setupSoloSafeFxRtn1), ADDRESS("38kSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeFxRtn2), ADDRESS("3AkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeFxRtn3), ADDRESS("3CkSetupSoloSafeInput/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeFxRtn4), ADDRESS("3EkSetupSoloSafeInput/kSoloSafe")},
};

// Mixes 1-24 on channels 0-23; these are the 24 channels that setAllOutputSoloSafe writes for this
// element.
const CueButton kMixSoloSafe[] = {
    {FORM_BUTTON(setupSoloSafeMix1), ADDRESS("00kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix2), ADDRESS("01kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix3), ADDRESS("02kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix4), ADDRESS("03kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix5), ADDRESS("04kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix6), ADDRESS("05kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix7), ADDRESS("06kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix8), ADDRESS("07kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix9), ADDRESS("08kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix10), ADDRESS("09kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix11), ADDRESS("0AkSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix12), ADDRESS("0BkSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix13), ADDRESS("0CkSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix14), ADDRESS("0DkSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix15), ADDRESS("0EkSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix16), ADDRESS("0FkSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix17), ADDRESS("10kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix18), ADDRESS("11kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix19), ADDRESS("12kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix20), ADDRESS("13kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix21), ADDRESS("14kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix22), ADDRESS("15kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix23), ADDRESS("16kSetupSoloSafeMix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMix24), ADDRESS("17kSetupSoloSafeMix/kSoloSafe")},
};

// Matrices 1-8 on channels 0-7, laid out by numberedButton in four rows of two.
const CueButton kMatrixSoloSafe[] = {
    {FORM_BUTTON(setupSoloSafeMatrix1), ADDRESS("00kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix2), ADDRESS("01kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix3), ADDRESS("02kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix4), ADDRESS("03kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix5), ADDRESS("04kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix6), ADDRESS("05kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix7), ADDRESS("06kSetupSoloSafeMatrix/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeMatrix8), ADDRESS("07kSetupSoloSafeMatrix/kSoloSafe")},
};

// Stereo A and B: stereo channels 0 and 2.
const CueButton kStereoSoloSafe[] = {
    {FORM_BUTTON(setupSoloSafeStereoAL), ADDRESS("00kSetupSoloSafeStereo/kSoloSafe")},
    {FORM_BUTTON(setupSoloSafeStereoBL), ADDRESS("02kSetupSoloSafeStereo/kSoloSafe")},
};

// A knob with the display that shows its value and takes typed numbers.
struct PlacedDial {
    // Pointers to members, so one constant table can both fill and later reach the dial and
    // display members of any CueSolo.
    CDial* CueSolo::*dial;
    const char* name;
    const char* address;
    QRect geometry;
    // The upper end of the dial's range; the lower end is always 0, so the trims run 0..30 and the
    // delay time 0..100000.
    int maximum;
    // Passed unchanged to CDial::setTableId; the three trims share one value and the delay time
    // uses another.
    int tableId;
    CLabelDisplay* CueSolo::*display;
    const char* displayName;
    QRect displayGeometry;
};

// Walked by buildCueSection to create the widgets, then by languageChange and the constructor to
// address and connect them. buildCueSection must therefore run first, or those loops would
// dereference unset members.
const PlacedDial kDials[] = {
    {&CueSolo::cueTrimInput, "cueTrimInput", ADDRESS("00kSetupCue/kCueTrimInput"), {147, 64, 42, 40}, 30, -11,
     &CueSolo::cueTrimInputDisplay, "cueTrimInputDisplay", {145, 48, 45, 15}},
    {&CueSolo::cueTrimDCA, "cueTrimDCA", ADDRESS("00kSetupCue/kCueTrimDCA"), {269, 66, 42, 40}, 30, -11,
     &CueSolo::cueTrimDCADisplay, "cueTrimDCADisplay", {267, 48, 45, 15}},
    {&CueSolo::cueTrimOutput, "cueTrimOutput", ADDRESS("00kSetupCue/kCueTrimOutput"), {391, 66, 42, 40}, 30, -11,
     &CueSolo::cueTrimOutputDisplay, "cueTrimOutputDisplay", {389, 48, 45, 15}},
    {&CueSolo::cueDelayTime, "cueDelayTime", ADDRESS("00kSetupCueDelay/kDelayTime"), {521, 234, 42, 40}, 100000,
     -6, &CueSolo::cueDelayTimeDisplay, "cueDelayTimeDisplay", {519, 216, 45, 15}},
};

#undef FORM_BUTTON
#undef ADDRESS

// Fixes the table sizes that other code hard-codes: inputButton splits at 24, pairModeChanged
// loops over 48 and 24 entries, and inputSoloSafeButton bounds its index by this size.
static_assert(std::size(kInputSoloSafe) == 48);
// 24 mixes give twelve rows of two, which fill all three four-row blocks of soloSafeRowTop.
static_assert(std::size(kMixSoloSafe) == 24);
static_assert(std::size(kMatrixSoloSafe) == 8);

// The solo-safe switches of the console memory: parameter 0 of each element,
// one channel each.
constexpr int kSoloSafe = 0;
// Pairs an element number with its channel count, so setValueToAllChannels writes channels 0 ..
// channels - 1.
struct SoloSafeElement {
    int element;
    int channels;
};
// 64 channels rather than 48, so set all and clear all also reach the stereo inputs and effect
// returns on channels 48-63, including the odd channels, which have no button.
constexpr SoloSafeElement kInputSoloSafeElement {202, 64}; // kSetupSoloSafeInput
// The array order is the order in which the output set and clear slots write: mixes, then
// matrices, then stereo.
constexpr SoloSafeElement kOutputSoloSafeElements[] = {
    {203, 24}, // kSetupSoloSafeMix
    {204, 8},  // kSetupSoloSafeMatrix
    {205, 4},  // kSetupSoloSafeStereo
};

const QColor kWindowColour(34, 34, 34);
const QColor kDisplayText(165, 207, 211);
const QColor kDisplayBackground(20, 30, 49);
constexpr QSize kWindowSize(671, 461);
constexpr QSize kNumberButton(16, 16);
constexpr QSize kNamedButton(53, 16);

// The rows of the 16 x 16 solo-safe buttons: four rows a block, three blocks.
int soloSafeRowTop(int row)
{
    // Rows are 19 pixels apart within a block, and blocks are 85 apart. For example, row 0 gives
    // 184, row 3 gives 241, row 4 gives 269, and row 5 gives 184 + 19 + 85 = 288.
    return 184 + 19 * (row % 4) + 85 * (row / 4);
}

// Numbered buttons two to a row, n counted from 1: odd n in the left column.
QRect numberedButton(int n, int leftX, int rightX)
{
    // Row (n - 1) / 2 puts n = 1 and n = 2 on row 0, left and right. n = 9 lands on row 4, the
    // first row of the second block, at top 269.
    return QRect(QPoint(n % 2 == 1 ? leftX : rightX, soloSafeRowTop((n - 1) / 2)), kNumberButton);
}

// Mono inputs 1-24 in the first pair of columns, 25-48 in the second.
QRect inputButton(int n)
{
    // n = 24 becomes the right column at x 173 on row 11, top 411; n = 25 is renumbered to 1 and
    // placed at x 201, top 184.
    return n <= 24 ? numberedButton(n, 152, 173) : numberedButton(n - 24, 201, 222);
}

QPixmap numberedPicture(int number)
{
    // The picture is chosen purely by number, which is what lets pairModeChanged relabel a button
    // by loading a different number's picture.
    return NS_Utilities::loadPixmap(QString::asprintf("tarso_cue_nsw_%d.png", number));
}

// The common maker for every on/off button on the form; the buttons take focus only on click and
// record no undo step.
COnOffButton* makeSwitch(QWidget* parent, const char* name, const QPixmap& picture, const QRect& geometry)
{
    auto* button = new COnOffButton(parent, name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCombinedImage(picture);
    // The combined picture is split into three sub-images, so every picture passed in here is
    // expected to hold three of them.
    button->setProperty("nSubImages", 3);
    button->setUndoEnable(false);
    return button;
}

// The parent can differ from the form: the cue-function switches go into a page frame, while the
// pointers to them are still stored in the form's members.
template <std::size_t N>
void makeSwitches(CueSolo* form, QWidget* parent, const PlacedButton (&table)[N])
{
    for (const PlacedButton& row : table) {
        COnOffButton* button = makeSwitch(parent, row.button.name, picture(row.picture), row.geometry);
        if (row.clipValue != 0)
            button->setBoolClipValue(row.clipValue);
        // Stores the new button through the row's pointer to member; languageChange and the
        // constructor reach it again later through the same member.
        form->*row.button.member = button;
    }
}

// Place and pictureOf both receive the 1-based button number i + 1. The buttons are always
// parented to the form, and the table order sets their numbers.
template <std::size_t N, class Place, class Picture>
void makeSoloSafeButtons(CueSolo* form, const CueButton (&table)[N], Place place, Picture pictureOf)
{
    for (std::size_t i = 0; i < N; ++i)
        form->*table[i].member = makeSwitch(form, table[i].name, pictureOf(int(i) + 1), place(int(i) + 1));
}

// Each call clears the button's text and then binds it, but only when the row gives an address;
// CueSolo::tr is used here because this helper is not a member of CueSolo.
template <std::size_t N>
void setAddresses(CueSolo* form, const PlacedButton (&table)[N])
{
    for (const PlacedButton& row : table) {
        COnOffButton* button = form->*row.button.member;
        button->setText(QString());
        if (row.button.address)
            button->setNamedAddress(CueSolo::tr(row.button.address));
    }
}

// Used for the CueButton tables and relies on the NS_Form helpers; the local setAddresses above is
// picked by overload only for PlacedButton tables.
template <std::size_t N>
void setAddressesAndClearTexts(CueSolo* form, const CueButton (&table)[N])
{
    NS_Form::setAddresses(form, table);
    NS_Form::clearTexts(form, table);
}

// Made editable so that a typed number emits valueChanged(double), which the constructor routes to
// the matching dial's or fader's acceptNum.
CLabelDisplay* makeDisplay(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* display = new CLabelDisplay(parent, name);
    display->setGeometry(geometry);
    QPalette palette = display->palette();
    palette.setColor(QPalette::WindowText, kDisplayText);
    palette.setColor(QPalette::Window, kDisplayBackground);
    display->setPalette(palette);
    display->setFont(consoleFont(QStringLiteral("Tolvane Dot Font 1"), 8));
    display->setEditable(true);
    return display;
}

// Created without an address; languageChange gives it one, and cuePointChanged later switches it
// between pre-delay and post-delay.
CMeter* makeMeter(QWidget* parent, const char* name, const QPoint& at)
{
    auto* meter = new CMeter(parent, name);
    meter->setObjectName(QString::fromLatin1(name));
    meter->setMeterImage(picture("tarso_cue_meter.png"));
    meter->setMeterBgndImage(picture("tarso_cue_meter_bak.png"));
    meter->setMeterSelector(CMeter::eMtr_CueSolo);
    meter->move(at);
    meter->setPeakHoldEnabled(true);
    return meter;
}

QStackedWidget* makeStack(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(QString::fromLatin1(name));
    stack->setGeometry(geometry);
    return stack;
}

// A page of the cue-function stack: a plain widget holding a frame with the
// page's panel.
QWidget* makeCueFunctionPage(QStackedWidget* stack, const char* name, QFrame*& frame, const char* frameName,
                             const char* panel)
{
    auto* page = new QWidget(stack);
    page->setObjectName(QString::fromLatin1(name));
    // The frame is handed back through the reference parameter so the caller can parent its
    // switches to it; its size equals the stack's 104 x 157, so the panel fills the page.
    frame = pictureFrame(page, frameName, panel, QSize(104, 157));
    frame->setFrameShadow(QFrame::Plain);
    frame->move(0, 0);
    // Pages are indexed in the order they are added, so the RX8C2 page, added first, is page 0.
    stack->addWidget(page);
    return page;
}

} // namespace

CueSolo::CueSolo(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    // Falls back to "CueSolo" when no name is given, so the object name is never empty.
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("CueSolo"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal minimum and maximum sizes, together with the fixed size policy, lock the window to 671
    // x 461, which matches the fixed widget coordinates used throughout.
    setMinimumSize(kWindowSize);
    setMaximumSize(kWindowSize);
    setBackgroundColour(this, kWindowColour);
    setBackgroundPicture(this, picture("tarso_cue_solo_bak.png"));

    // Both build steps must finish before languageChange, which dereferences every widget member.
    buildCueSection();
    buildSoloSafeSection();

    languageChange();
    resize(kWindowSize.expandedTo(minimumSizeHint()));

    // Two-way links: the dial's displayed text goes to its display, and a number typed into the
    // display goes back to the dial.
    for (const PlacedDial& row : kDials) {
        connect(this->*row.dial, SIGNAL(textualValueChange(const QString&)), this->*row.display,
                SLOT(setText(const QString&)));
        connect(this->*row.display, SIGNAL(valueChanged(double)), this->*row.dial, SLOT(acceptNum(double)));
    }
    connect(cueLevelFader, SIGNAL(textualValueChange(const QString&)), cueLevelDisplay, SLOT(setText(const QString&)));
    connect(cueLevelDisplay, SIGNAL(valueChanged(double)), cueLevelFader, SLOT(acceptNum(double)));
    // The four action buttons carry no address, so these connections are their only effect.
    connect(inputSoloSafeSetAll, SIGNAL(clicked()), this, SLOT(setAllInputSoloSafe()));
    connect(inputSoloSafeClearAll, SIGNAL(clicked()), this, SLOT(clearAllInputSoloSafe()));
    connect(outputSoloSafeSetAll, SIGNAL(clicked()), this, SLOT(setAllOutputSoloSafe()));
    connect(outputSoloSafeClearAll, SIGNAL(clicked()), this, SLOT(clearAllOutputSoloSafe()));
}

CueSolo::~CueSolo() = default;

void CueSolo::buildCueSection()
{
    makeSwitches(this, this, kSwitches);

    // The stack's rectangle matches the page frames' 104 x 157, so page switching never moves the
    // switches.
    cueFunctionWStack = makeStack(this, "cueFunctionWStack", QRect(19, 124, 104, 157));
    cueFunctionRX8C2 = makeCueFunctionPage(cueFunctionWStack, "cueFunctionRX8C2", cueFunctionRX8C2Frame,
                                           "cueFunctionRX8C2Frame", "tarso_cue_solo_bak_cuefunc_rx8c2.png");
    // The switches are parented to the page frame, not to the form, so they show and hide with
    // their page.
    makeSwitches(this, cueFunctionRX8C2Frame, kCueFunctionsRX8C2);
    cueFunctionDPU7E = makeCueFunctionPage(cueFunctionWStack, "cueFunctionDPU7E", cueFunctionDPU7EFrame,
                                           "cueFunctionDPU7EFrame", "tarso_cue_solo_bak_cuefunc_dpu7e.png");
    makeSwitches(this, cueFunctionDPU7EFrame, kCueFunctionsDPU7E);

    for (const PlacedDial& row : kDials) {
        this->*row.display = makeDisplay(this, row.displayName, row.displayGeometry);
        auto* dial = new CDial(this, row.name);
        dial->setObjectName(QString::fromLatin1(row.name));
        dial->setGeometry(row.geometry);
        dial->setFocusPolicy(Qt::ClickFocus);
        dial->setCombinedImage(picture("tarso_cue_knb_120right.png"));
        // The knob picture holds 62 sub-images, and the last one, index 61, is shown when the dial
        // is disabled.
        dial->setProperty("nSubImages", 62);
        dial->setProperty("disabledImageIndex", 61);
        dial->setMinimum(0);
        dial->setMaximum(row.maximum);
        dial->setTableId(row.tableId);
        dial->setUndoEnable(false);
        this->*row.dial = dial;
    }

    levelMeterL = makeMeter(this, "levelMeterL", QPoint(565, 26));
    levelMeterR = makeMeter(this, "levelMeterR", QPoint(592, 26));

    cueLevelFader = new CFader(this, "cueLevelFader");
    cueLevelFader->setObjectName(QStringLiteral("cueLevelFader"));
    cueLevelFader->setGeometry(612, 209, 16, 169);
    cueLevelFader->setFocusPolicy(Qt::ClickFocus);
    // No background of its own: the window's picture shows through it, at
    // the fader's place in the window.
    cueLevelFader->setAutoFillBackground(false);
    cueLevelFader->setThumbImage(picture("tarso_cue_fdr_level.png"));
    // Passed straight to the fader; its meaning is defined by CFader.
    cueLevelFader->setFlipValues(true);
    // The fader's table id, passed unchanged to CFader; it differs from the dials' values.
    cueLevelFader->setTableId(3);
    cueLevelFader->setUndoEnable(false);
    cueLevelFader->setNumDefaultKind(2);
    cueLevelDisplay = makeDisplay(this, "cueLevelDisplay", QRect(601, 392, 41, 11));
}

// The action buttons are built first, then the numbered and named solo-safe buttons, each group at
// its own column x.
void CueSolo::buildSoloSafeSection()
{
    makeSwitches(this, this, kSoloSafeActions);
    // Made non-checkable so these buttons do not latch; a press only emits clicked(), which goes
    // to the set and clear slots.
    for (const PlacedButton& row : kSoloSafeActions)
        (this->*row.button.member)->setCheckable(false);

    makeSoloSafeButtons(this, kInputSoloSafe, inputButton, numberedPicture);
    // A factory that returns a picture loader for a format. For example,
    // named("tarso_cue_nsw_stin%d.png") applied to 3 loads tarso_cue_nsw_stin3.png.
    const auto named = [](const char* format) {
        return [format](int n) { return NS_Utilities::loadPixmap(QString::asprintf(format, n)); };
    };
    // Stereo inputs take tops 184, 203, 222 and 241; effect returns, at 269 + 19(n - 1), take 269
    // to 326, the same rows as the second block of soloSafeRowTop.
    makeSoloSafeButtons(
        this, kStInSoloSafe, [](int n) { return QRect(QPoint(250, 184 + 19 * (n - 1)), kNamedButton); },
        named("tarso_cue_nsw_stin%d.png"));
    makeSoloSafeButtons(
        this, kFxRtnSoloSafe, [](int n) { return QRect(QPoint(250, 269 + 19 * (n - 1)), kNamedButton); },
        named("tarso_cue_nsw_fxrtn%d.png"));
    makeSoloSafeButtons(
        this, kMixSoloSafe, [](int n) { return numberedButton(n, 361, 382); }, numberedPicture);
    makeSoloSafeButtons(
        this, kMatrixSoloSafe, [](int n) { return numberedButton(n, 410, 431); }, numberedPicture);
    // Built one by one because their pictures are named rather than numbered; they are still
    // listed in kStereoSoloSafe so that languageChange addresses them.
    setupSoloSafeStereoAL = makeSwitch(this, "setupSoloSafeStereoAL", picture("tarso_cue_nsw_stereo_a.png"),
                                       QRect(QPoint(410, 307), kNamedButton));
    setupSoloSafeStereoBL = makeSwitch(this, "setupSoloSafeStereoBL", picture("tarso_cue_nsw_stereo_b.png"),
                                       QRect(QPoint(410, 326), kNamedButton));
}

void CueSolo::languageChange()
{
    setWindowTitle(tr("Cue/Solo"));
    // Every table is addressed here, including the action buttons, which only get their texts
    // cleared because they have no address.
    setAddresses(this, kSwitches);
    setAddresses(this, kCueFunctionsRX8C2);
    setAddresses(this, kCueFunctionsDPU7E);
    setAddresses(this, kSoloSafeActions);
    setAddressesAndClearTexts(this, kInputSoloSafe);
    setAddressesAndClearTexts(this, kStInSoloSafe);
    setAddressesAndClearTexts(this, kFxRtnSoloSafe);
    setAddressesAndClearTexts(this, kMixSoloSafe);
    setAddressesAndClearTexts(this, kMatrixSoloSafe);
    setAddressesAndClearTexts(this, kStereoSoloSafe);

    for (const PlacedDial& row : kDials) {
        (this->*row.dial)->setNamedAddress(tr(row.address));
        (this->*row.display)->setText(QString());
    }
    // The fader's address is set apart from the tables because it is the only fader.
    cueLevelFader->setNamedAddress(tr("00kSetupCue/kCueDigitalLevel"));
    cueLevelDisplay->setText(QString());
    // Both displays that accept typed numbers get a two-decimal entry format; the trim displays
    // keep their default.
    cueLevelDisplay->setEditFormat(tr("%.2f"));
    cueDelayTimeDisplay->setEditFormat(tr("%.2f"));
    // The meters start on the pre-delay addresses, the same ones cuePointChanged uses for cue
    // point 0.
    levelMeterL->setNamedAddress(tr("00kMeterCueRaw/kMeterCuePreDelay"));
    levelMeterR->setNamedAddress(tr("01kMeterCueRaw/kMeterCuePreDelay"));
}

// With this null, postInitialize stops after dropping the notifiers, and setValueToAllChannels and
// the meter binding in cuePointChanged do nothing, unless a subclass returns an API.
IMemAPI* CueSolo::memapi() const
{
    return nullptr;
}

void CueSolo::postInitialize()
{
    soloOnOff->setOnOffConfirm(new SoloOnConfirm(this));
    // Always returns the stack to the RX8C2 page when binding.
    cueFunctionWStack->setCurrentWidget(cueFunctionRX8C2);
    // Drops the notifiers of any earlier binding before new ones are made.
    dropNotifiers();
    IMemAPI* api = memapi();
    if (!api)
        return;
    // Each notifier watches one address and calls the named slot with an int, so cuePointChanged
    // and pairModeChanged run when those parameters change.
    m_cuePointNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupCuePoint"),
                                                 0, SLOT(cuePointChanged( int )));
    m_pairModeNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupPairMode/kPairMode"), 0,
                                                 SLOT(pairModeChanged( int )));
}

CSimpleNotifier* CueSolo::cuePointNotifier() const
{
    // A QPointer reads null once its notifier is deleted, so this yields null both before binding
    // and after dropNotifiers.
    return m_cuePointNotifier.data();
}

CSimpleNotifier* CueSolo::pairModeNotifier() const
{
    return m_pairModeNotifier.data();
}

void CueSolo::dropNotifiers()
{
    // Deleting a null pointer does nothing, and a QPointer clears itself when its object is
    // destroyed, so calling this twice or before binding is harmless.
    delete m_cuePointNotifier.data();
    delete m_pairModeNotifier.data();
}

void CueSolo::setValueToAllChannels(int element, int parameter, int count, int value)
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The flags are fetched once and reused for every channel of the loop.
    const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
    // Channel numbers are narrowed to short; for the inputs (element 202, count 64) this makes 64
    // writes, channels 0 to 63.
    for (int channel = 0; channel < count; ++channel)
        api->MAPI_setIndParam(short(element), short(parameter), short(channel), value, flags, IMemAPI::ePostToConsole);
}

void CueSolo::setAllInputSoloSafe()
{
    setValueToAllChannels(kInputSoloSafeElement.element, kSoloSafe, kInputSoloSafeElement.channels, 1);
}

void CueSolo::clearAllInputSoloSafe()
{
    setValueToAllChannels(kInputSoloSafeElement.element, kSoloSafe, kInputSoloSafeElement.channels, 0);
}

void CueSolo::setAllOutputSoloSafe()
{
    // Writes 24, then 8, then 4 channels, in the array's order.
    for (const SoloSafeElement& outputs : kOutputSoloSafeElements)
        setValueToAllChannels(outputs.element, kSoloSafe, outputs.channels, 1);
}

void CueSolo::clearAllOutputSoloSafe()
{
    for (const SoloSafeElement& outputs : kOutputSoloSafeElements)
        setValueToAllChannels(outputs.element, kSoloSafe, outputs.channels, 0);
}

COnOffButton* CueSolo::inputSoloSafeButton(int index) const
{
    // Rejects negatives and anything at or beyond the table's size of 48, so callers get null
    // instead of indexing out of range.
    if (index < 0 || index >= int(std::size(kInputSoloSafe)))
        return nullptr;
    return this->*kInputSoloSafe[index].member;
}

QPixmap CueSolo::soloSafeButtonPixmap(int number) const
{
    // Converts from 0-based to 1-based, so 0 loads the picture numbered 1.
    return numberedPicture(number + 1);
}

void CueSolo::pairModeChanged(int mode)
{
    // Skips a missing button, then reloads the image and the erase pixmap so the new picture is
    // shown rather than the cached one.
    const auto relabel = [this](int index, int number) {
        COnOffButton* button = inputSoloSafeButton(index);
        if (!button)
            return;
        button->setCombinedImage(soloSafeButtonPixmap(number));
        button->reloadImage();
        button->updateErasePixmap(nullptr);
    };
    // Each index i shows i + 1, restoring the plain numbering.
    if (mode == 0) {
        for (int index = 0; index < 48; ++index)
            relabel(index, index);
    } else if (mode == 1) {
        // The console pairs input b + 1 with input b + 25.
        for (int b = 0; b < 24; ++b)
            relabel(2 * b, b);
        // With b = 0, index 0 shows 1 and index 1 shows 25; with b = 23, index 46 shows 24 and
        // index 47 shows 48.
        for (int b = 0; b < 24; ++b)
            relabel(2 * b + 1, 24 + b);
    }
}

void CueSolo::cuePointChanged(int cuePoint)
{
    // Cue point 0 selects the pre-delay meter addresses, and 1 selects the post-delay ones.
    if (cuePoint == 0) {
        levelMeterL->setNamedAddress(QStringLiteral("00kMeterCueRaw/kMeterCuePreDelay"));
        levelMeterR->setNamedAddress(QStringLiteral("01kMeterCueRaw/kMeterCuePreDelay"));
    } else if (cuePoint == 1) {
        levelMeterL->setNamedAddress(QStringLiteral("00kMeterCueRaw/kMeterCuePostDelay"));
        levelMeterR->setNamedAddress(QStringLiteral("01kMeterCueRaw/kMeterCuePostDelay"));
    }
    // Setting an address disconnects a meter; binding connects it again.
    if (IMemAPI* api = memapi()) {
        // Left and right are bound to server channels 0 and 1, in the same order as their
        // addresses 00 and 01.
        api->MAPI_assignServerChannel(levelMeterL, 0);
        api->MAPI_assignServerChannel(levelMeterR, 1);
    }
}
