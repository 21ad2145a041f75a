/*
 * Builds the DCA-group assign form in code and handles its clear buttons. The constructor takes a
 * page from makeAssignPage and fills it top to bottom: the input title, the input row from
 * buildInputSection, a divider, the output title, the output row from buildOutputSection, and then
 * it closes the page. Each row holds a frame of name fields, a grid frame (header, CGrid, edge
 * lines) and a frame of clear buttons; the output row also has a filler frame. languageChange and
 * init both need the widgets the build steps make, and init needs layout6 and layout12 to wrap the
 * grids in scroll views. A clear-button click reaches clear_Dca_InputGrid or clear_Dca_OutputGrid
 * with its index, which clearGridRow turns into a group number and a confirmed row clear.
 */
#include "plugins/dcagroup/dca_group_assign.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/grid/cgrid.h"
#include "plugins/common/assignpage.h"
#include "plugins/common/cbuttongroupframe.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/gridscrollview.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>

#include <iterator>

using namespace NS_Form;

namespace {

using DcaButton = NS_Form::FormButton<DCA_Group_Assign>;
// Expands a member to its pointer-to-member and its stringized name, so each button's object name
// always matches the member it is stored in.
#define FORM_BUTTON(member) &DCA_Group_Assign::member, #member

// The clear buttons in group identifier order. The first input button is a
// push button; the others keep the buttons' toggling, so that each click
// also flips them between their off and on look.
const DcaButton kInputClearButtons[] = {
    {FORM_BUTTON(dcag_in_clear1), nullptr, ClickBehaviour::Push},
    {FORM_BUTTON(dcag_in_clear2)}, {FORM_BUTTON(dcag_in_clear3)}, {FORM_BUTTON(dcag_in_clear4)},
    {FORM_BUTTON(dcag_in_clear5)}, {FORM_BUTTON(dcag_in_clear6)}, {FORM_BUTTON(dcag_in_clear7)},
    {FORM_BUTTON(dcag_in_clear8)},
};

// Both output clear buttons take the entry's defaults, like every input button after the first.
const DcaButton kOutputClearButtons[] = {
    {FORM_BUTTON(dcag_out_clear1)},
    {FORM_BUTTON(dcag_out_clear2)},
};

#undef FORM_BUTTON

// The name fields, top to bottom: the member and its object name.
struct NameField {
    // A pointer to member lets makeNameFields store each new editor in the right field of
    // whichever form it is given.
    CNameEditor* DCA_Group_Assign::*member;
    const char* name;
};
// Stringizing the member keeps each field's object name equal to its member name.
#define NAME_FIELD(member) {&DCA_Group_Assign::member, #member}
const NameField kInputNames[] = {
    NAME_FIELD(dcag_in_name1), NAME_FIELD(dcag_in_name2), NAME_FIELD(dcag_in_name3), NAME_FIELD(dcag_in_name4),
    NAME_FIELD(dcag_in_name5), NAME_FIELD(dcag_in_name6), NAME_FIELD(dcag_in_name7), NAME_FIELD(dcag_in_name8),
};
const NameField kOutputNames[] = {
    NAME_FIELD(dcag_out_name1),
    NAME_FIELD(dcag_out_name2),
};
#undef NAME_FIELD

// Each name row needs one clear button in the same position; a table that grows without its
// partner stops the build here.
static_assert(std::size(kInputClearButtons) == std::size(kInputNames));
static_assert(std::size(kOutputClearButtons) == std::size(kOutputNames));

const QColor kWindowColour(58, 58, 71);
const QColor kNameText(254, 254, 0);
const QColor kNameBackground(48, 48, 112);
const char* const kNameFontFamily = "Tolvane Dot Font 1";
// The console face is a small dot font; where it is missing the fallback
// face is held to the height that four characters need to show whole in a
// field 9 pixels high.
constexpr int kNameFontPixels = 8;

// Geometry (pixels).
constexpr int kNameFrameWidth = 81;
constexpr int kClearFrameWidth = 42;
constexpr int kGridMinimumWidth = 346;
constexpr int kInputGridWidth = 928;
constexpr int kOutputGridWidth = 493;
constexpr int kInputSectionHeight = 170;
constexpr int kOutputSectionHeight = 80;
constexpr int kOutputFillerWidth = 434;
constexpr int kHeaderHeight = 33;
constexpr int kInputGridHeight = 118;
constexpr int kOutputGridHeight = 28;
// The scroll bar's room under each scrolled grid frame.
constexpr int kScrollBarRoom = 16;
// Row pitch of the names and clear buttons: one grid row.
constexpr int kRowPitch = 15;
// These are the rects of row 0. Row k moves down by k * kRowPitch: name row 3 has its top at 35 +
// 45 = 80, and clear button 7 spans 107 to 122, inside the input group's 124 pixels (output button
// 1 spans 17 to 32, inside 34).
constexpr QRect kNameField(39, 35, 37, 9);
constexpr QRect kClearButton(1, 2, 40, 15);
constexpr QPoint kClearGroupPos(0, 30);
constexpr int kInputClearGroupHeight = 124;
constexpr int kOutputClearGroupHeight = 34;
// The output grid's rows are DCA groups 7 and 8.
constexpr int kOutputFirstGroup = 7;

// Makes one CNameEditor per table entry, parented to `parent` and stacked by row, and writes each
// one into the form member named by the entry. The fields are styled so that only click focus, no
// drops, no frame and centred text apply.
template <std::size_t N>
void makeNameFields(DCA_Group_Assign* form, QWidget* parent, const NameField (&table)[N])
{
    for (std::size_t k = 0; k < N; ++k) {
        auto* field = new CNameEditor(parent, table[k].name);
        field->setGeometry(kNameField.translated(0, kRowPitch * int(k)));
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, kNameText);
        colours.setColor(QPalette::Base, kNameBackground);
        field->setPalette(colours);
        // Starts from the form's font, so only the family and the pixel size differ from the rest
        // of the form.
        QFont font = form->font();
        font.setFamily(QString::fromLatin1(kNameFontFamily));
        font.setPixelSize(kNameFontPixels);
        field->setFont(font);
        field->setFocusPolicy(Qt::ClickFocus);
        field->setAcceptDrops(false);
        field->setFrame(false);
        field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        form->*table[k].member = field;
    }
}

// A named frame with no frame shape, so it draws nothing of its own and only carries its children.
QFrame* plainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

} // namespace

// The order matters: the build steps create every member that languageChange, the connections and
// init then use.
DCA_Group_Assign::DCA_Group_Assign(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    // A null name falls back to the class name.
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("DCA_Group_Assign"));
    const TAssignPage parts = makeAssignPage(this, "DCA_Group_AssignLayout", kWindowColour);
    DCA_Group_AssignLayout = parts.windowLayout;
    page = parts.page;
    page->setMaximumSize(1095, 530);
    pageLayout = parts.pageLayout;

    dcag_in_display = addSectionTitle(parts, eInput, "dcag_in_display", "rx8c_dcamga_dcag_in_logo.png");
    buildInputSection();
    addSectionRow(parts, eInput, layout6);
    dcag_split = addDivider(parts, "dcag_split", "rx8c_dcamga_dcag_split_bak.png");
    dcag_out_display = addSectionTitle(parts, eOutput, "dcag_out_display", "rx8c_dcamga_dcag_out_logo.png");
    buildOutputSection();
    addSectionRow(parts, eOutput, layout12);
    finishAssignPage(parts, kNameFrameWidth);

    languageChange();
    // expandedTo takes the larger value in each dimension, so the window opens at 682x550 unless
    // the minimum size hint needs more.
    resize(QSize(682, 550).expandedTo(minimumSizeHint()));

    // The button groups' clicked(int) carries the button's index in its group, which the slots map
    // to a group number.
    connect(dcag_in_buttonGroup, SIGNAL(clicked(int)), this, SLOT(clear_Dca_InputGrid(int)));
    connect(dcag_out_buttonGroup, SIGNAL(clicked(int)), this, SLOT(clear_Dca_OutputGrid(int)));
    init();
}

DCA_Group_Assign::~DCA_Group_Assign() = default;

void DCA_Group_Assign::buildInputSection()
{
    layout6 = sectionRow("layout6");

    // The DCA names.
    dcag_in_group = pictureFrame(page, "dcag_in_group", "rx8c_dcamga_dcag_in_ver_left_bak.png",
                                 QSize(kNameFrameWidth, kInputSectionHeight));
    makeNameFields(this, dcag_in_group, kInputNames);
    layout6->addWidget(dcag_in_group);

    // The channel header, the grid and its edge lines.
    dcag_in_grid = plainFrame(page, "dcag_in_grid");
    // The grid frame can shrink to 346 pixels but never grow past 928; the scroll view made in
    // init shows the rest.
    dcag_in_grid->setMinimumSize(kGridMinimumWidth, kInputSectionHeight);
    dcag_in_grid->setMaximumSize(kInputGridWidth, kInputSectionHeight);

    dcag_in_label = new StateDisplayWidget(dcag_in_grid);
    dcag_in_label->setObjectName(QStringLiteral("dcag_in_label"));
    // The header spans the full 928 pixels and is 33 high, so the grid below starts at y = 33.
    dcag_in_label->setGeometry(0, 0, kInputGridWidth, kHeaderHeight);
    dcag_in_label->setCombinedImage(picture("rx8c_dcamga_dcag_in_hor_bak.png"));
    dcag_in_label->setProperty("nSubImages", 2);

    dcag_in_cGrid = new CGrid(dcag_in_grid, "dcag_in_cGrid");
    // The grid is 2 pixels narrower than its frame, which leaves x = 926 to 927 for the right edge
    // line below.
    dcag_in_cGrid->setGeometry(0, kHeaderHeight, kInputGridWidth - 2, kInputGridHeight);
    dcag_in_cGrid->setFocusPolicy(Qt::ClickFocus);
    // horCount is the row count, one per DCA group, that clearGridRow checks indices against; the
    // 64 is the number of columns.
    dcag_in_cGrid->setHorCount(8);
    dcag_in_cGrid->setVerCount(64);
    dcag_in_cGrid->setBallImg(picture("rx8c_dcamga_mutg_bal_yellow.png"));

    textLabel4 = pictureLabel(dcag_in_grid, "textLabel4", "rx8c_dcamga_dca_in_right_line.png");
    textLabel4->setGeometry(kInputGridWidth - 2, kHeaderHeight + 1, 2, kInputGridHeight);
    textLabel3 = pictureLabel(dcag_in_grid, "textLabel3", "rx8c_dcamga_dca_in_btm_bak.png");
    // The bottom strip sits at y = 33 + 118 = 151 and is 3 high, inside the section's 170.
    textLabel3->setGeometry(0, kHeaderHeight + kInputGridHeight, kInputGridWidth, 3);
    layout6->addWidget(dcag_in_grid);

    // The clear buttons.
    frame11 = plainFrame(page, "frame11");
    frame11->setFixedSize(kClearFrameWidth, kInputSectionHeight);
    dcag_in_buttonGroup = new CButtonGroupFrame(frame11, "dcag_in_buttonGroup");
    // The group sits 30 pixels down in the fixed 42x170 frame; its 124-pixel height holds eight
    // 15-pixel rows.
    dcag_in_buttonGroup->setGeometry(QRect(kClearGroupPos, QSize(kClearFrameWidth, kInputClearGroupHeight)));
    setBackgroundPicture(dcag_in_buttonGroup, picture("rx8c_dcamga_dca_in_right_bak.png"));
    // The lambda gives button k its rect one row pitch below button k - 1.
    makeButtons(this, dcag_in_buttonGroup, kInputClearButtons, "rx8c_dcamga_dcamute_psw_clear.png", 3,
                [](int k) { return kClearButton.translated(0, kRowPitch * k); });
    makeActionButtons(this, kInputClearButtons);
    layout6->addWidget(frame11);
}

void DCA_Group_Assign::buildOutputSection()
{
    layout12 = sectionRow("layout12");

    dcag_out_group = pictureFrame(page, "dcag_out_group", "rx8c_dcamga_dcag_out_ver_left.png",
                                  QSize(kNameFrameWidth, kOutputSectionHeight));
    makeNameFields(this, dcag_out_group, kOutputNames);
    layout12->addWidget(dcag_out_group);

    dcag_out_grid = plainFrame(page, "dcag_out_grid");
    dcag_out_grid->setMinimumSize(kGridMinimumWidth, kOutputSectionHeight);
    dcag_out_grid->setMaximumSize(kOutputGridWidth, kOutputSectionHeight);

    dcag_out_label = pictureLabel(dcag_out_grid, "dcag_out_label", "rx8c_dcamga_dcag_out_hor_bak.png");
    dcag_out_label->setGeometry(0, 0, kOutputGridWidth, kHeaderHeight);

    dcag_out_cGrid = new CGrid(dcag_out_grid, "dcag_out_cGrid");
    dcag_out_cGrid->setGeometry(0, kHeaderHeight, kOutputGridWidth - 2, kOutputGridHeight);
    dcag_out_cGrid->setFocusPolicy(Qt::ClickFocus);
    dcag_out_cGrid->setHorCount(2);
    dcag_out_cGrid->setVerCount(34);
    // Row 0 of the output grid is DCA group 7, so row indices stay zero-based while the displayed
    // group numbers start at 7.
    dcag_out_cGrid->setGroupIndexStart(kOutputFirstGroup);
    dcag_out_cGrid->setBallImg(picture("rx8c_dcamga_mutg_bal_yellow.png"));

    textLabel1_2 = pictureLabel(dcag_out_grid, "textLabel1_2", "rx8c_dcamga_dca_out_right_line.png");
    textLabel1_2->setGeometry(kOutputGridWidth - 2, kHeaderHeight, 2, kOutputGridHeight);
    textLabel1 = pictureLabel(dcag_out_grid, "textLabel1", "rx8c_dcamga_dca_out_btm_bak.png");
    textLabel1->setGeometry(0, kHeaderHeight + kOutputGridHeight, kOutputGridWidth, 3);
    layout12->addWidget(dcag_out_grid);

    frame12 = plainFrame(page, "frame12");
    frame12->setFixedSize(kClearFrameWidth, kOutputSectionHeight);
    dcag_out_buttonGroup = new CButtonGroupFrame(frame12, "dcag_out_buttonGroup");
    dcag_out_buttonGroup->setGeometry(QRect(kClearGroupPos, QSize(kClearFrameWidth, kOutputClearGroupHeight)));
    setBackgroundPicture(dcag_out_buttonGroup, picture("rx8c_dcamga_dca_out_right_bak.png"));
    makeButtons(this, dcag_out_buttonGroup, kOutputClearButtons, "rx8c_dcamga_dcamute_psw_clear.png", 3,
                [](int k) { return kClearButton.translated(0, kRowPitch * k); });
    makeActionButtons(this, kOutputClearButtons);
    layout12->addWidget(frame12);

    // Closes the output row, which is narrower than the input row.
    frame39 = plainFrame(page, "frame39");
    frame39->setMinimumSize(0, kOutputSectionHeight);
    frame39->setMaximumSize(kOutputFillerWidth, kOutputSectionHeight);
    setBackgroundColour(frame39, kWindowColour);
    layout12->addWidget(frame39);
}

void DCA_Group_Assign::languageChange()
{
    setWindowTitle(tr("DCA Group"));
    // One address string carries the three output words, separated by semicolons, because the
    // output grid shows mixes, matrices and stereo together.
    dcag_out_cGrid->setNamedAddress(
        tr("FEkMixDCA/kDCAAssign;08FEkMatrixDCA/kDCAAssign;04FEkStereoDCA/kDCAAssign"));
    dcag_in_label->setNamedAddress(tr("00kSetupPairMode/kPairMode"));
    dcag_in_cGrid->setNamedAddress(tr("FEkInputDCA/kDCAAssign"));
    clearTexts(this, kInputClearButtons);
    clearTexts(this, kOutputClearButtons);
}

void DCA_Group_Assign::init()
{
    // The input grid takes the keyboard focus first.
    dcag_in_cGrid->setFocus();
    // The view is as wide as the 928-pixel header and as tall as the grid frame's current height
    // less the scroll bar's room.
    m_inputView = insertScrollView(layout6, dcag_in_label->width(), dcag_in_grid->height() - kScrollBarRoom,
                                   dcag_in_grid, {frame11});
    // The output view is one pixel wider than its header.
    m_outputView = insertScrollView(layout12, dcag_out_label->width() + 1, dcag_out_grid->height() - kScrollBarRoom,
                                    dcag_out_grid, {frame12, frame39});
    // These are connected last because kbCursorMoved reads m_inputView and m_outputView, which are
    // only set above.
    connect(dcag_in_cGrid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
    connect(dcag_out_cGrid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
}

IMemAPI* DCA_Group_Assign::memapi() const
{
    // The form is never bound itself; a subclass that holds a binding overrides this.
    return nullptr;
}

void DCA_Group_Assign::clear_Dca_InputGrid(int index)
{
    // Button index 0 is DCA group 1, so index k asks about group k + 1.
    clearGridRow(dcag_in_cGrid, index, index + 1);
}

void DCA_Group_Assign::clear_Dca_OutputGrid(int index)
{
    // Button index 0 is group 7 and index 1 is group 8, matching setGroupIndexStart above.
    clearGridRow(dcag_out_cGrid, index, index + kOutputFirstGroup);
}

void DCA_Group_Assign::clearGridRow(CGrid* grid, int row, int group)
{
    // An index outside the grid's rows, such as 8 on the eight-row input grid or any negative
    // index, returns without asking anything.
    if (row < 0 || row >= grid->horCount())
        return;
    // Only a Yes answer clears the row; any other answer leaves the assigns as they are.
    if (NS_Utilities::askQuestion(this, tr("CONFIRMATION"), tr("Clear DCA %1 Assigns?").arg(group)))
        grid->clearRow(row);
}

void DCA_Group_Assign::setText(const QString&)
{
}

void DCA_Group_Assign::postInitialize(IMemAPI&)
{
}

void DCA_Group_Assign::updateDcaInputGrid(int)
{
    // The changed value is ignored: every change to a watched word repaints the whole grid.
    dcag_in_cGrid->clearBG();
    dcag_in_cGrid->update();
}

void DCA_Group_Assign::updateDcaOutputGrid(int)
{
    dcag_out_cGrid->clearBG();
    dcag_out_cGrid->update();
}

void DCA_Group_Assign::kbCursorMoved(int x, int y)
{
    // sender() tells which grid moved its cursor, so its view can be scrolled. Called directly
    // rather than through a signal, sender() is null and matches neither grid.
    showGridCursor(sender(), {{dcag_in_cGrid, m_inputView}, {dcag_out_cGrid, m_outputView}}, x, y);
}
