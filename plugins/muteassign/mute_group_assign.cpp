/*
 * Builds the mute-group assign form in code from static button tables, which the NS_Form helpers
 * turn into buttons placed by per-row geometry lambdas. The constructor builds the input and then
 * the output row of the page; each row is a mute-master switch frame, a grid frame (header, CGrid,
 * mute-safe row) and a clear-button frame. languageChange() then gives the widgets their addresses
 * and texts, and init() adds the input mute-safe addresses, wraps both grids in scroll views and
 * routes keyboard-cursor moves. A click in either clear group reaches clearGridRow(), which clears
 * a grid row only after a Yes answer.
 */
#include "plugins/muteassign/mute_group_assign.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/grid/cgrid.h"
#include "plugins/common/assignpage.h"
#include "plugins/common/cbuttongroupframe.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/gridscrollview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QVariant>

#include <iterator>

using namespace NS_Form;

namespace {

// A button row of this form (see NS_Form::FormButton).
using MuteButton = NS_Form::FormButton<MUTE_Group_Assign>;
// Gives a table row both the member pointer and the member's own name as a string, so the two
// cannot drift apart.
#define FORM_BUTTON(member) &MUTE_Group_Assign::member, #member
// QT_TRANSLATE_NOOP leaves the text unchanged; it only lets translation tools collect the address
// under the form's context.
#define ADDRESS(text) QT_TRANSLATE_NOOP("MUTE_Group_Assign", text)

// Row n is the switch of mute master n + 1. The output table below has the same addresses row for
// row, so an input switch and the output switch of the same row follow one memory value.
const MuteButton kInputMuteSwitches[] = {
    {FORM_BUTTON(mutg_in_mute1_2), ADDRESS("00kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute2_2), ADDRESS("01kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute3_2), ADDRESS("02kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute4_2), ADDRESS("03kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute5_2), ADDRESS("04kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute6_2), ADDRESS("05kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute7_2), ADDRESS("06kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_in_mute8_2), ADDRESS("07kSceneMuteMaster/kMuteMaster")},
};

const MuteButton kOutputMuteSwitches[] = {
    {FORM_BUTTON(mutg_out_mute1), ADDRESS("00kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute2), ADDRESS("01kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute3), ADDRESS("02kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute4), ADDRESS("03kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute5), ADDRESS("04kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute6), ADDRESS("05kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute7), ADDRESS("06kSceneMuteMaster/kMuteMaster")},
    {FORM_BUTTON(mutg_out_mute8), ADDRESS("07kSceneMuteMaster/kMuteMaster")},
};

// In group identifier order 0..63, one under each input grid column; their
// addresses come from initInputMuteSafeButtons().
const MuteButton kInputSafeButtons[] = {
    {FORM_BUTTON(mutg_in_safe_1)},   {FORM_BUTTON(mutg_in_safe_2)},   {FORM_BUTTON(mutg_in_safe_3)},
    {FORM_BUTTON(mutg_in_safe_4)},   {FORM_BUTTON(mutg_in_safe_5)},   {FORM_BUTTON(mutg_in_safe_6)},
    {FORM_BUTTON(mutg_in_safe_7)},   {FORM_BUTTON(mutg_in_safe_8)},   {FORM_BUTTON(mutg_in_safe_9)},
    {FORM_BUTTON(mutg_in_safe_10)},  {FORM_BUTTON(mutg_in_safe_11)},  {FORM_BUTTON(mutg_in_safe_12)},
    {FORM_BUTTON(mutg_in_safe_13)},  {FORM_BUTTON(mutg_in_safe_14)},  {FORM_BUTTON(mutg_in_safe_15)},
    {FORM_BUTTON(mutg_in_safe_16)},  {FORM_BUTTON(mutg_in_safe_17)},  {FORM_BUTTON(mutg_in_safe_18)},
    {FORM_BUTTON(mutg_in_safe_19)},  {FORM_BUTTON(mutg_in_safe_20)},  {FORM_BUTTON(mutg_in_safe_21)},
    {FORM_BUTTON(mutg_in_safe_22)},  {FORM_BUTTON(mutg_in_safe_23)},  {FORM_BUTTON(mutg_in_safe_24)},
    {FORM_BUTTON(mutg_in_safe_25)},  {FORM_BUTTON(mutg_in_safe_26)},  {FORM_BUTTON(mutg_in_safe_27)},
    {FORM_BUTTON(mutg_in_safe_28)},  {FORM_BUTTON(mutg_in_safe_29)},  {FORM_BUTTON(mutg_in_safe_30)},
    {FORM_BUTTON(mutg_in_safe_31)},  {FORM_BUTTON(mutg_in_safe_32)},  {FORM_BUTTON(mutg_in_safe_33)},
    {FORM_BUTTON(mutg_in_safe_34)},  {FORM_BUTTON(mutg_in_safe_35)},  {FORM_BUTTON(mutg_in_safe_36)},
    {FORM_BUTTON(mutg_in_safe_37)},  {FORM_BUTTON(mutg_in_safe_38)},  {FORM_BUTTON(mutg_in_safe_39)},
    {FORM_BUTTON(mutg_in_safe_40)},  {FORM_BUTTON(mutg_in_safe_41)},  {FORM_BUTTON(mutg_in_safe_42)},
    {FORM_BUTTON(mutg_in_safe_43)},  {FORM_BUTTON(mutg_in_safe_44)},  {FORM_BUTTON(mutg_in_safe_45)},
    {FORM_BUTTON(mutg_in_safe_46)},  {FORM_BUTTON(mutg_in_safe_47)},  {FORM_BUTTON(mutg_in_safe_48)},
    {FORM_BUTTON(mutg_in_safe_1L)},  {FORM_BUTTON(mutg_in_safe_1R)},  {FORM_BUTTON(mutg_in_safe_2L)},
    {FORM_BUTTON(mutg_in_safe_2R)},  {FORM_BUTTON(mutg_in_safe_3L)},  {FORM_BUTTON(mutg_in_safe_3R)},
    {FORM_BUTTON(mutg_in_safe_4L)},  {FORM_BUTTON(mutg_in_safe_4R)},  {FORM_BUTTON(mutg_in_safe_F1L)},
    {FORM_BUTTON(mutg_in_safe_F1R)}, {FORM_BUTTON(mutg_in_safe_F2L)}, {FORM_BUTTON(mutg_in_safe_F2R)},
    {FORM_BUTTON(mutg_in_safe_F3L)}, {FORM_BUTTON(mutg_in_safe_F3R)}, {FORM_BUTTON(mutg_in_safe_F4L)},
    {FORM_BUTTON(mutg_in_safe_F4R)},
};

// One under each output grid column: mixes 1-24, matrices 1-8, stereo A and
// B (stereo channels 0 and 2).
const MuteButton kOutputSafeButtons[] = {
    {FORM_BUTTON(mutg_out_safe_1), ADDRESS("00kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_2), ADDRESS("01kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_3), ADDRESS("02kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_4), ADDRESS("03kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_5), ADDRESS("04kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_6), ADDRESS("05kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_7), ADDRESS("06kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_8), ADDRESS("07kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_9), ADDRESS("08kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_10), ADDRESS("09kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_11), ADDRESS("0AkMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_12), ADDRESS("0BkMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_13), ADDRESS("0CkMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_14), ADDRESS("0DkMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_15), ADDRESS("0EkMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_16), ADDRESS("0FkMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_17), ADDRESS("10kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_18), ADDRESS("11kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_19), ADDRESS("12kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_20), ADDRESS("13kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_21), ADDRESS("14kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_22), ADDRESS("15kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_23), ADDRESS("16kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_24), ADDRESS("17kMuteSafeMix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M1), ADDRESS("00kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M2), ADDRESS("01kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M3), ADDRESS("02kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M4), ADDRESS("03kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M5), ADDRESS("04kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M6), ADDRESS("05kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M7), ADDRESS("06kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_M8), ADDRESS("07kMuteSafeMatrix/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_STA), ADDRESS("00kMuteSafeStereo/kMuteSafeOn")},
    {FORM_BUTTON(mutg_out_safe_STB), ADDRESS("02kMuteSafeStereo/kMuteSafeOn")},
};

// The clear buttons stay toggle buttons (the rows' default): each click
// flips the button between its off and on look, and every click asks.
const MuteButton kInputClearButtons[] = {
    {FORM_BUTTON(mutg_in_clear1)}, {FORM_BUTTON(mutg_in_clear2)}, {FORM_BUTTON(mutg_in_clear3)},
    {FORM_BUTTON(mutg_in_clear4)}, {FORM_BUTTON(mutg_in_clear5)}, {FORM_BUTTON(mutg_in_clear6)},
    {FORM_BUTTON(mutg_in_clear7)}, {FORM_BUTTON(mutg_in_clear8)},
};

const MuteButton kOutputClearButtons[] = {
    {FORM_BUTTON(mutg_out_clear1)}, {FORM_BUTTON(mutg_out_clear2)}, {FORM_BUTTON(mutg_out_clear3)},
    {FORM_BUTTON(mutg_out_clear4)}, {FORM_BUTTON(mutg_out_clear5)}, {FORM_BUTTON(mutg_out_clear6)},
    {FORM_BUTTON(mutg_out_clear7)}, {FORM_BUTTON(mutg_out_clear8)},
};

#undef FORM_BUTTON
#undef ADDRESS

// These counts must equal the column counts given to setVerCount() (64 and 34), because safe
// button n is placed at cellLeft(n) of its grid; a row added without a grid column stops the build
// here.
static_assert(std::size(kInputSafeButtons) == 64);
static_assert(std::size(kOutputSafeButtons) == 34);

// Also fills the output row's filler frame, so that frame matches the window colour.
const QColor kWindowColour(58, 58, 71);

// Geometry of the sections (pixels).
constexpr int kSectionHeight = 185;
// The switch frames and clear frames keep these widths; finishAssignPage() is given the switch
// width as well.
constexpr int kSwitchFrameWidth = 81;
constexpr int kClearFrameWidth = 42;
// Each grid frame may shrink to this width and grow to its grid width (928 input, 493 output),
// always 185 pixels high.
constexpr int kGridMinimumWidth = 345;
constexpr int kInputGridWidth = 928;
constexpr int kOutputGridWidth = 493;
// Only the maximum of the output filler; its minimum is 0, so it can take all or none of the spare
// width.
constexpr int kOutputFillerWidth = 436;
constexpr int kHeaderHeight = 33;
constexpr int kGridHeight = 118;
// Equals kHeaderHeight + kGridHeight (33 + 118 = 151), so the safe row starts right under the grid
// and ends at 151 + 18 = 169, inside the 185-pixel section.
constexpr int kSafeRowY = 151;
constexpr int kSafeRowHeight = 18;
// Row pitch of the switches and clear buttons: one grid row.
constexpr int kRowPitch = 15;
// Switch n is this rectangle moved down n row pitches: the eighth (n = 7) is at y = 34 + 105 = 139
// and ends at 150.
constexpr QRect kSwitch(40, 34, 35, 11);
// Moved right to the left edge of its grid column; 3 + 13 = 16 keeps the button inside the
// 18-pixel safe row.
constexpr QRect kSafeButton(0, 3, 13, 13);
// The clear group sits 30 pixels down in the 42 by 185 clear frame and ends at 30 + 124 = 154.
constexpr QRect kClearGroup(0, 30, 42, 124);
// Clear button n is this rectangle moved down n row pitches: the eighth is at y = 2 + 105 = 107
// and ends at 122, inside the 124-pixel group.
constexpr QRect kClearButton(1, 2, 40, 15);

} // namespace

// The order of steps matters: sections before languageChange(), which uses their widgets, and
// init() last, which reads their sizes.
MUTE_Group_Assign::MUTE_Group_Assign(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    // A null name gives the class name as object name.
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("MUTE_Group_Assign"));
    // The helper returns the window layout, the page and the page layout; they are kept in the
    // members the rest of the form uses.
    const TAssignPage parts = makeAssignPage(this, "MUTE_Group_AssignLayout", kWindowColour);
    MUTE_Group_AssignLayout = parts.windowLayout;
    page = parts.page;
    pageLayout = parts.pageLayout;

    // Each section's build call must come before its addSectionRow() call, since the build creates
    // the row layout (layout18, layout31) that is passed there.
    mutg_in_display = addSectionTitle(parts, eInput, "mutg_in_display", "rx8c_dcamga_mutg_in_logo.png");
    buildInputSection();
    addSectionRow(parts, eInput, layout18);
    mutg_split = addDivider(parts, "mutg_split", "rx8c_dcamga_dcag_split_bak.png");
    mutg_out_display = addSectionTitle(parts, eOutput, "mutg_out_display", "rx8c_dcamga_mutg_out_logo.png");
    buildOutputSection();
    addSectionRow(parts, eOutput, layout31);
    finishAssignPage(parts, kSwitchFrameWidth);

    // Sets every address and text of the widgets just built; it dereferences the header and grids,
    // so it cannot run earlier.
    languageChange();
    // 682 by 550, or larger in either dimension if the minimum size hint asks for it.
    resize(QSize(682, 550).expandedTo(minimumSizeHint()));

    // The clicked int is taken as the grid row to clear; clearGridRow() ignores values outside the
    // grid's rows.
    connect(mutg_in_clearGroup, SIGNAL(clicked(int)), this, SLOT(clear_Mute_InputGrid(int)));
    connect(mutg_out_clearGroup, SIGNAL(clicked(int)), this, SLOT(clear_Mute_OutputGrid(int)));
    // Must follow the build: it reads the safe group's button count and the header and grid sizes.
    init();
}

MUTE_Group_Assign::~MUTE_Group_Assign() = default;

void MUTE_Group_Assign::buildInputSection()
{
    // The input row layout; the constructor adds it to the page after this method returns.
    layout18 = sectionRow("layout18");

    // The mute-master switches.
    mutg_in_group = pictureFrame(page, "mutg_in_group", "rx8c_dcamga_mutg_in_left_bak.png",
                                 QSize(kSwitchFrameWidth, kSectionHeight));
    // The switch group covers the whole picture frame, so switch rectangles are measured from the
    // frame's corner.
    mutg_in_muteBGroup = new CButtonGroupFrame(mutg_in_group, "mutg_in_muteBGroup");
    mutg_in_muteBGroup->setGeometry(0, 0, kSwitchFrameWidth, kSectionHeight);
    // The lambda maps row n to its rectangle; row 2 lands at y = 34 + 2 × 15 = 64.
    makeButtons(this, mutg_in_muteBGroup, kInputMuteSwitches, "rx8c_dcamga_mutg_nsw_mute.png", 3,
                [](int n) { return kSwitch.translated(0, kRowPitch * n); });
    layout18->addWidget(mutg_in_group);

    // The channel header, the grid and the mute-safe row.
    mutg_in_grid = new QFrame(page);
    mutg_in_grid->setObjectName(QStringLiteral("mutg_in_grid"));
    // Width may range from 345 to 928 pixels; the height is fixed at 185.
    mutg_in_grid->setMinimumSize(kGridMinimumWidth, kSectionHeight);
    mutg_in_grid->setMaximumSize(kInputGridWidth, kSectionHeight);
    mutg_in_grid->setFrameShape(QFrame::NoFrame);

    mutg_in_label = new StateDisplayWidget(mutg_in_grid);
    mutg_in_label->setObjectName(QStringLiteral("mutg_in_label"));
    // The header spans all 928 pixels; the grid below is 2 pixels narrower and the line label
    // fills those 2 pixels at x = 926.
    mutg_in_label->setGeometry(0, 0, kInputGridWidth, kHeaderHeight);
    mutg_in_label->setCombinedImage(picture("rx8c_dcamga_mutg_in_hor_bak.png"));
    mutg_in_label->setProperty("nSubImages", 2);

    mutg_in_cGrid = new CGrid(mutg_in_grid, "mutg_in_cGrid");
    mutg_in_cGrid->setGeometry(0, kHeaderHeight, kInputGridWidth - 2, kGridHeight);
    mutg_in_cGrid->setFocusPolicy(Qt::ClickFocus);
    // horCount is the row count (clearGridRow() checks row indices against it) and verCount the
    // column count, which must match the 64 safe buttons.
    mutg_in_cGrid->setHorCount(8);
    mutg_in_cGrid->setVerCount(64);
    mutg_in_cGrid->setBallImg(picture("rx8c_dcamga_dcag_bal_red.png"));

    textLabel3_2 = pictureLabel(mutg_in_grid, "textLabel3_2", "rx8c_dcamga_mutg_in_right_line.png");
    textLabel3_2->setGeometry(kInputGridWidth - 2, kHeaderHeight, 2, kGridHeight);

    mutg_in_buttonGroup = new CButtonGroupFrame(mutg_in_grid, "mutg_in_buttonGroup");
    mutg_in_buttonGroup->setGeometry(0, kSafeRowY, kInputGridWidth, kSafeRowHeight);
    setBackgroundPicture(mutg_in_buttonGroup, picture("rx8c_dcamga_mutg_in_btm_bak.png"));
    // Each safe button takes the left edge of its grid column, so the grid's geometry and counts
    // must be set before this call.
    makeButtons(this, mutg_in_buttonGroup, kInputSafeButtons, "rx8c_dcamga_mutg_nsw_on.png", 3,
                [this](int column) { return kSafeButton.translated(mutg_in_cGrid->cellLeft(column), 0); });
    layout18->addWidget(mutg_in_grid);

    // The clear buttons.
    frame24 = new QFrame(page);
    frame24->setObjectName(QStringLiteral("frame24"));
    // Fixed size keeps the clear column from stretching when the window widens.
    frame24->setFixedSize(kClearFrameWidth, kSectionHeight);
    frame24->setFrameShape(QFrame::NoFrame);
    mutg_in_clearGroup = new CButtonGroupFrame(frame24, "mutg_in_clearGroup");
    mutg_in_clearGroup->setGeometry(kClearGroup);
    setBackgroundPicture(mutg_in_clearGroup, picture("rx8c_dcamga_mutg_in_right_bak.png"));
    makeButtons(this, mutg_in_clearGroup, kInputClearButtons, "rx8c_dcamga_dcamute_psw_clear.png", 3,
                [](int n) { return kClearButton.translated(0, kRowPitch * n); });
    // Clear buttons get no address in languageChange(); their clicks reach the clear slots through
    // the group's clicked(int) signal.
    makeActionButtons(this, kInputClearButtons);
    layout18->addWidget(frame24);
}

void MUTE_Group_Assign::buildOutputSection()
{
    // Mirrors buildInputSection() with the output tables, except for a plain picture header, 34
    // grid columns and a filler frame closing the row.
    layout31 = sectionRow("layout31");

    mutg_out_group = pictureFrame(page, "mutg_out_group", "rx8c_dcamga_mutg_out_left_bak.png",
                                  QSize(kSwitchFrameWidth, kSectionHeight));
    mutg_out_muteBGroup = new CButtonGroupFrame(mutg_out_group, "mutg_out_muteBGroup");
    mutg_out_muteBGroup->setGeometry(0, 0, kSwitchFrameWidth, kSectionHeight);
    makeButtons(this, mutg_out_muteBGroup, kOutputMuteSwitches, "rx8c_dcamga_mutg_nsw_mute.png", 3,
                [](int n) { return kSwitch.translated(0, kRowPitch * n); });
    layout31->addWidget(mutg_out_group);

    mutg_out_grid = new QFrame(page);
    mutg_out_grid->setObjectName(QStringLiteral("mutg_out_grid"));
    mutg_out_grid->setMinimumSize(kGridMinimumWidth, kSectionHeight);
    mutg_out_grid->setMaximumSize(kOutputGridWidth, kSectionHeight);
    mutg_out_grid->setFrameShape(QFrame::NoFrame);

    // A plain picture label, unlike the input header: languageChange() gives it no address.
    mutg_out_label = pictureLabel(mutg_out_grid, "mutg_out_label", "rx8c_dcamga_mutg_out_hor_bak.png");
    mutg_out_label->setGeometry(0, 0, kOutputGridWidth, kHeaderHeight);

    mutg_out_cGrid = new CGrid(mutg_out_grid, "mutg_out_cGrid");
    mutg_out_cGrid->setGeometry(0, kHeaderHeight, kOutputGridWidth - 2, kGridHeight);
    mutg_out_cGrid->setFocusPolicy(Qt::ClickFocus);
    mutg_out_cGrid->setHorCount(8);
    // 34 columns, one under each output safe button counted by the static_assert.
    mutg_out_cGrid->setVerCount(34);
    mutg_out_cGrid->setBallImg(picture("rx8c_dcamga_dcag_bal_red.png"));

    textLabel4_2 = pictureLabel(mutg_out_grid, "textLabel4_2", "rx8c_dcamga_mutg_out_right_line.png");
    textLabel4_2->setGeometry(kOutputGridWidth - 2, kHeaderHeight, 2, kGridHeight);

    mutg_out_buttonGroup = new CButtonGroupFrame(mutg_out_grid, "mutg_out_buttonGroup");
    mutg_out_buttonGroup->setGeometry(0, kSafeRowY, kOutputGridWidth, kSafeRowHeight);
    setBackgroundPicture(mutg_out_buttonGroup, picture("rx8c_dcamga_mutg_out_btm_bak.png"));
    makeButtons(this, mutg_out_buttonGroup, kOutputSafeButtons, "rx8c_dcamga_mutg_nsw_on.png", 3,
                [this](int column) { return kSafeButton.translated(mutg_out_cGrid->cellLeft(column), 0); });
    layout31->addWidget(mutg_out_grid);

    frame25 = new QFrame(page);
    frame25->setObjectName(QStringLiteral("frame25"));
    frame25->setFixedSize(kClearFrameWidth, kSectionHeight);
    frame25->setFrameShape(QFrame::NoFrame);
    mutg_out_clearGroup = new CButtonGroupFrame(frame25, "mutg_out_clearGroup");
    mutg_out_clearGroup->setGeometry(kClearGroup);
    setBackgroundPicture(mutg_out_clearGroup, picture("rx8c_dcamga_mutg_out_right_bak.png"));
    makeButtons(this, mutg_out_clearGroup, kOutputClearButtons, "rx8c_dcamga_dcamute_psw_clear.png", 3,
                [](int n) { return kClearButton.translated(0, kRowPitch * n); });
    makeActionButtons(this, kOutputClearButtons);
    layout31->addWidget(frame25);

    // Closes the output row, which is narrower than the input row.
    frame62 = new QFrame(page);
    frame62->setObjectName(QStringLiteral("frame62"));
    // A minimum width of 0 lets the filler vanish when the window is narrow.
    frame62->setMinimumSize(0, kSectionHeight);
    frame62->setMaximumSize(kOutputFillerWidth, kSectionHeight);
    frame62->setFrameShape(QFrame::NoFrame);
    setBackgroundColour(frame62, kWindowColour);
    layout31->addWidget(frame62);
}

void MUTE_Group_Assign::languageChange()
{
    setWindowTitle(tr("Mute Group"));
    // The input mute-safe buttons are left out here; init() addresses them, and a later call of
    // this slot leaves those addresses alone.
    setAddresses(this, kInputMuteSwitches);
    setAddresses(this, kOutputMuteSwitches);
    setAddresses(this, kOutputSafeButtons);
    mutg_in_label->setNamedAddress(tr("00kSetupPairMode/kPairMode"));
    mutg_in_cGrid->setNamedAddress(tr("FEkInputMute/kMuteAssign"));
    // One string holds three addresses separated by ';' for the single output grid.
    mutg_out_cGrid->setNamedAddress(
        tr("FEkMixGroup/kMuteAssign;08FEkMatrixGroup/kMuteAssign;04FEkStereoGroup/kMuteAssign"));

    // Runs over all six tables, including the clear and input safe rows, which get no address
    // here.
    clearTexts(this, kInputMuteSwitches);
    clearTexts(this, kOutputMuteSwitches);
    clearTexts(this, kInputClearButtons);
    clearTexts(this, kOutputClearButtons);
    clearTexts(this, kInputSafeButtons);
    clearTexts(this, kOutputSafeButtons);
}

void MUTE_Group_Assign::init()
{
    // Uses the group's button count, so the safe buttons must already be built.
    initInputMuteSafeButtons();
    // The input view is as wide as the header (928) and as high as the grid frame minus the safe
    // row (185 − 18 = 167).
    m_inputView = insertScrollView(layout18, mutg_in_label->width(),
                                   mutg_in_grid->height() - mutg_in_buttonGroup->height(), mutg_in_grid, {frame24});
    // The output view is one pixel narrower than its header.
    m_outputView = insertScrollView(layout31, mutg_out_label->width() - 1,
                                    mutg_out_grid->height() - mutg_out_buttonGroup->height(), mutg_out_grid,
                                    {frame25, frame62});
    // Both grids share one slot; kbCursorMoved() tells them apart by sender().
    connect(mutg_in_cGrid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
    connect(mutg_out_cGrid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
}

IMemAPI* MUTE_Group_Assign::memapi() const
{
    return nullptr;
}

void MUTE_Group_Assign::setQuestionFunction(QuestionFunction question)
{
    // An empty function brings back the built-in question box.
    m_question = std::move(question);
}

int MUTE_Group_Assign::askQuestion(QWidget* parent, const QString& caption, const QString& text)
{
    // exec() returns the QMessageBox::StandardButton pressed; No is the default and the Escape
    // answer, so only an explicit Yes clears.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec();
}

void MUTE_Group_Assign::clear_Mute_InputGrid(int index)
{
    clearGridRow(mutg_in_cGrid, index);
}

void MUTE_Group_Assign::clear_Mute_OutputGrid(int index)
{
    clearGridRow(mutg_out_cGrid, index);
}

void MUTE_Group_Assign::clearGridRow(CGrid* grid, int index)
{
    // Rows run 0..horCount − 1 (0..7 here); any other index returns without asking.
    if (index < 0 || index >= grid->horCount())
        return;
    const QString caption = tr("CONFIRMATION");
    // Index 0 asks about MUTE MASTER 1.
    const QString text = tr("Clear MUTE MASTER %1 Assigns?").arg(index + 1);
    const int answer = m_question ? m_question(this, caption, text) : askQuestion(this, caption, text);
    // Any answer but QMessageBox::Yes, including other values from a custom function, leaves the
    // row as it is.
    if (answer == QMessageBox::Yes)
        grid->clearRow(index);
}

void MUTE_Group_Assign::setText(const QString&)
{
}

void MUTE_Group_Assign::postInitialize(IMemAPI&)
{
}

void MUTE_Group_Assign::updateMuteOutputGrid(int)
{
    mutg_out_cGrid->update();
}

void MUTE_Group_Assign::updateMuteInputGrid(int)
{
    mutg_in_cGrid->update();
}

void MUTE_Group_Assign::initInputMuteSafeButtons()
{
    // The channel code is the identifier in lower-case hexadecimal, right
    // aligned in two places (" 9", "3f"); the address parser reads the blank
    // as 0 and the letters as upper-case ones.
    for (int id = 0; id < mutg_in_buttonGroup->count(); ++id) {
        // find(id) relies on the group ids following kInputSafeButtons order 0..63; an id with no
        // COnOffButton is skipped. Id 63 gives "3fkMuteSafeInput/kMuteSafeOn".
        if (auto* button = qobject_cast<COnOffButton*>(mutg_in_buttonGroup->find(id)))
            button->setNamedAddress(QString::asprintf("%2xkMuteSafeInput/kMuteSafeOn", id));
    }
}

void MUTE_Group_Assign::kbCursorMoved(int x, int y)
{
    // The pairs tie each grid to its own scroll view, so the moved cursor scrolls the view of the
    // grid that sent it.
    showGridCursor(sender(), {{mutg_in_cGrid, m_inputView}, {mutg_out_cGrid, m_outputView}}, x, y);
}
