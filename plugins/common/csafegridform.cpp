/*
 * Builds the recall-safe form: a fixed background frame holding an input and an output patch grid,
 * each with a strip of row labels, name editors and channel safe switches, plus the other safe
 * switches and the set-all and clear-all buttons. beginForm must run first, because it makes the
 * background, the frames and the grids that every later builder uses. finishForm must run last,
 * because it makes the column buttons and connects each one to the slot named after it. Notifiers
 * repaint the grids when a safe mode changes and relabel the input rows when the pair mode
 * changes. Grid cursor moves highlight row labels and scroll the cell into view. memapi and
 * clientServices answer null in this class, and every caller gives up on null.
 */
#include "plugins/common/csafegridform.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tnameobserver.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchlabels.h"
#include "plugins/common/recallsafecommon.h"
#include "plugins/common/safeswitchcommands.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QScrollArea>
#include <QVariant>

using namespace NSRecallSafeCommon;

// The label text colours for normal and selected rows of each side, the name editor text and
// background colours, and the normal and selected label backgrounds.
const QColor CSafeGridForm::s_colInputCh(165, 207, 211);
const QColor CSafeGridForm::s_colInputChSel(51, 102, 214);
const QColor CSafeGridForm::s_colOutputCh(255, 150, 0);
const QColor CSafeGridForm::s_colOutputChSel(128, 75, 0);
const QColor CSafeGridForm::s_colNameEdit(0, 255, 0);
const QColor CSafeGridForm::s_colOutputNameEdit(255, 165, 165);
const QColor CSafeGridForm::s_colNameEditBG(30, 20, 49);
const QColor CSafeGridForm::s_colBGNormal(31, 32, 42);
const QColor CSafeGridForm::s_colBGSel(204, 204, 204);

// Handed unchanged to both grids by layOutGrids. kInputGridWidths has one entry per input field
// (9), and kOutputGridWidths has one per output field (8).
const char* const CSafeGridForm::kCellWidths = "28";
const char* const CSafeGridForm::kInputGridWidths = "2,2,2,2,2,2,2,2,2";
// A wider line before CH TO MIX.
const char* const CSafeGridForm::kOutputGridWidths = "2,2,2,2,2,2,9,2";
// TO MATRIX of the matrix rows; CH TO MIX of the matrix and stereo rows.
const char* const CSafeGridForm::kOutputDisabledCells = "(6, 24, 1, 8);(7, 24, 1, 12)";

namespace {

// The bit of the mode word each column shows. Input: ALL, ATT, EQ, GATE,
// COMP, DELAY, FADER, ON, MIX SEND. Output: ALL, EQ, COMP, DELAY, FADER, ON,
// TO MATRIX, CH TO MIX.
const char* const kInputColumnBits = "0,1,2,3,4,6,5,9,7";
// inputBitOrder and outputBitOrder append these lists after the row range. For rows a to b, the
// output grid gets "a,b:0,1,2,4,3,7,5,6".
const char* const kOutputColumnBits = "0,1,2,4,3,7,5,6";

// Rows stand 15 pixels apart, with 2 extra pixels after every group of 4; see getButtonPos.
constexpr int kRowPitch = 15;
constexpr int kGroupRows = 4;
constexpr int kGroupGap = 2;

// Both rectangles sit at row 0 and are moved down by getButtonPos(row). The label starts at x 1
// and is 47 wide; the editor starts at x 50 and is 35 wide.
constexpr QRect kRowLabel(1, 0, 47, 13);
constexpr int kLabelIndent = 2;
constexpr QRect kNameEditor(50, 0, 35, 12);
// The name editors' maximum length.
constexpr int kShortNameLength = 4;

// One group of the other safe switches: object name (the prefix of the
// numbered names of a group of more than one), picture (between
// "tarso_recl_tsw_" and the number), the element after the stem, the first
// channel, the first switch's geometry and the steps to the next ones.
struct OtherSafeGroup {
    const char* name;
    const char* picture;
    const char* element;
    // The number of switches. Only a count above 1 adds a suffix to the name and picture.
    int count;
    int firstChannel;
    QRect first;
    // The switches per row. Switch k sits at first moved by ((k % columns) * dx, (k / columns) *
    // dy). For GEQ switch k = 3, that is column 1 and row 1, so (658 + 39, 118 + 15) = (697, 133).
    int columns;
    int dx;
    int dy;
    bool letters;  // a, b, c, d in place of 1, 2, 3, 4
    bool inFrame;  // in the MIDI-remote and plug-in frame
    bool inverted; // on while the value is 0
};

// The table order is the order of m_otherSafeButtons, and setOtherSafeAddresses walks the same
// order. The counts 8 + 1 + 8 + 20 + 4 + 4 + 1 add up to 46. An empty picture gives a bare suffix
// picture, as in "tarso_recl_tsw_a.png". The plug-in switches start at channel 4, so plugin_1 to
// plugin_4 bind channels 04 to 07 of the same element as the MIDI-remote switches.
const OtherSafeGroup kOtherSafeGroups[] = {
    {"dca_", "dca_", "DCA", 8, 0, {619, 118, 37, 11}, 1, 0, 15, false, false, false},
    {"dca_name", "dca_name", "MuteMaster", 1, 1, {619, 244, 37, 20}, 1, 0, 0, false, false, true},
    {"eff_", "eff_", "Effect", 8, 0, {736, 118, 51, 11}, 1, 0, 15, false, false, false},
    {"geq_", "geq_", "GEQ", 20, 0, {658, 118, 37, 11}, 2, 39, 15, false, false, false},
    {"midiremote_", "", "MIDIRemote", 4, 0, {0, 18, 16, 16}, 4, 22, 0, true, true, false},
    {"plugin_", "", "MIDIRemote", 4, 4, {0, 67, 16, 16}, 4, 22, 0, false, true, false},
    {"mutemaster", "mutemaster", "MuteMaster", 1, 0, {662, 342, 82, 16}, 1, 0, 0, false, false, false},
};
// Must equal the sum of the table's counts; makeOtherSafeButtons asserts this.
constexpr int kOtherSafeCount = 46;

// The frames both windows place alike (x, y, width, height; on
// "background" unless named).
constexpr QSize kBackgroundSize(800, 555);
// kInputFrame is the scrolled input area on the background. The output pieces are placed inside
// the output frame's content.
constexpr QRect kInputFrame(11, 147, 297, 370);
constexpr QRect kOutputContent(0, 0, 256, 557);
constexpr QRect kOutputGrid(111, 1, 140, 554);
constexpr int kOutputGridMinimumHeight = 367;
constexpr QRect kOutputLabelsFrame(0, 0, 111, 570);
constexpr QSize kOutputLabelsMinimum(73, 367);
constexpr QRect kMidiRemoteAndPluginFrame(662, 373, 82, 83);
// kInputFields and kOutputFields are the grid columns, and they match the entries of the
// column-bit and line-width lists.
constexpr int kCursorThickness = 4;
constexpr int kInputFields = 9;
constexpr int kOutputFields = 8;
// The x of each output channel switch within the output labels frame.
constexpr int kOutputChannelSwitchX = 89;

// The set-all and clear-all buttons: the rows they stand on, and the
// columns on the background.
constexpr int kSetY = 519;
// Field 0 of a side gets the 28-wide "all" button at its all-x. Field f ≥ 1 gets a 13-wide button
// at first-x + 15 * (f - 1). Input field 3 therefore sits at 173 + 30 = 203. Output CH TO MIX
// would sit at 477 + 90 = 567, but safeColumns moves it to 574.
constexpr int kClearY = 534;
constexpr int kInputAllX = 143;
constexpr int kInputFieldX = 173;
constexpr int kOutputFieldX = 477;
constexpr int kOutputChToMixX = 574;
constexpr int kColumnPitch = 15;
constexpr int kAllWidth = 28;
constexpr int kFieldWidth = 13;

// The upper GEQ units, those an active effect unit may take.
constexpr int kFirstSharedGeqUnit = 12;

// The pair mode, resolved once per process.
IMemAPI::TSymbolQuery s_pairModeSymbol[] = {
    {"kSetupPairMode/kPairMode", -1, -1},
    {nullptr, -1, -1},
};

// A borderless frame with a fixed geometry.
QFrame* plainFrame(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

// rows go to setHorCount and columns to setVerCount. A null ball picture gives an empty pixmap.
CGrid* safeGrid(QWidget* parent, const char* name, const QRect& geometry, int rows, int columns,
                const char* ballPicture)
{
    auto* grid = new CGrid(parent, name);
    grid->setGeometry(geometry);
    grid->setHorCount(rows);
    grid->setVerCount(columns);
    grid->setCursorThickness(kCursorThickness);
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->setBallImg(ballPicture ? NS_Form::picture(ballPicture) : QPixmap());
    return grid;
}

// A single-switch group gets no suffix. Other groups get a 1-based number, or a letter when
// letters is set: GEQ k = 0 gives "geq_1", and MIDI-remote k = 2 gives "midiremote_c".
QString suffixOf(const OtherSafeGroup& group, int k)
{
    if (group.count == 1)
        return QString();
    return group.letters ? QString(QLatin1Char(char('a' + k))) : QString::number(k + 1);
}

// Two upper-case hex digits: channel 10 gives "0A", and channel 3 gives "03".
QString channelCode(int channel)
{
    return QString::asprintf("%02X", channel);
}

// The first widget, w itself or one of its descendants in depth-first
// order, that inherits the class.
QWidget* firstOfClass(QWidget* w, const char* className)
{
    // Children that are not widgets cast to null and end here, so they are skipped.
    if (!w)
        return nullptr;
    if (w->inherits(className))
        return w;
    for (QObject* child : w->children()) {
        if (QWidget* found = firstOfClass(qobject_cast<QWidget*>(child), className))
            return found;
    }
    return nullptr;
}

} // namespace

// The form class is what isActiveEditorWindow searches for. The element stem goes into each named
// address the form builds. No widgets exist until beginForm.
CSafeGridForm::CSafeGridForm(const char* formClass, const char* elementStem, QWidget* parent, Qt::WindowFlags fl)
    : QWidget(parent, fl)
    , m_formClass(formClass)
    , m_elementStem(elementStem)
{
}

CSafeGridForm::~CSafeGridForm() = default;

// "first,last:bits", from the row range and the column-bit list above.
QString CSafeGridForm::inputBitOrder()
{
    return QStringLiteral("%1,%2:%3").arg(kFirstInputRow).arg(kLastInputRow).arg(QLatin1String(kInputColumnBits));
}

QString CSafeGridForm::outputBitOrder()
{
    return QStringLiteral("%1,%2:%3").arg(kFirstOutputRow).arg(kLastOutputRow).arg(QLatin1String(kOutputColumnBits));
}

// One line height per row, with 4 after each fourth row: 8 rows give "2,2,2,4,2,2,2,4".
QString CSafeGridForm::gridHeights(int rows)
{
    QStringList lines;
    for (int row = 0; row < rows; ++row)
        lines.append(row % kGroupRows == kGroupRows - 1 ? QStringLiteral("4") : QStringLiteral("2"));
    return lines.join(QLatin1Char(','));
}

// Row 0 gives 1, row 3 gives 46, and row 4 gives 60 + 2 + 1 = 63, which adds the gap after the
// first group.
int CSafeGridForm::getButtonPos(int row)
{
    return kRowPitch * row + kGroupGap * (row / kGroupRows) + 1;
}

// "%2d" pads the number to two places: mix index 0 gives "MIX 1", and index 11 gives "MIX12". A
// stereo row must have an index from 0 to 3. A row of any other type gives an empty string.
QString CSafeGridForm::getOutputChannelNumberString(int row)
{
    static const QString stereo[] = {QStringLiteral("ST AL"), QStringLiteral("ST AR"), QStringLiteral("ST BL"),
                                     QStringLiteral("ST BR")};
    const int index = outputChIndex(row);
    switch (outputChType(row)) {
    case eMix:
        return QString::asprintf("MIX%2d", index + 1);
    case eMatrix:
        return QString::asprintf("MTRX%d", index + 1);
    case eStereo:
        return stereo[index];
    default:
        return QString();
    }
}

// The short-name address of the row's output, such as "0AkNameMixModule/kNameShort" for mix index
// 10. Any other type gives an empty string, and makeNameEditor then binds nothing.
QString CSafeGridForm::getOutputShortnameNamedAddressForIndex(int row)
{
    const int index = outputChIndex(row);
    switch (outputChType(row)) {
    case eMix:
        return channelCode(index) + QStringLiteral("kNameMixModule/kNameShort");
    case eMatrix:
        return channelCode(index) + QStringLiteral("kNameMatrixModule/kNameShort");
    case eStereo:
        return channelCode(index) + QStringLiteral("kNameStereoOutModule/kNameShort");
    default:
        return QString();
    }
}

// Channel code, element stem, output kind, then the parameter. Matrix index 2 with kRecallSafeOn
// gives "02" + stem + "Matrix/kRecallSafeOn". A row of any other type gives an empty string, which
// makeRowSwitch leaves unbound.
QString CSafeGridForm::outputSafeAddress(int row, const char* elementStem, const char* parameter)
{
    const char* kind = nullptr;
    switch (outputChType(row)) {
    case eMix:
        kind = "Mix";
        break;
    case eMatrix:
        kind = "Matrix";
        break;
    case eStereo:
        kind = "Stereo";
        break;
    default:
        return QString();
    }
    return channelCode(outputChIndex(row)) + QLatin1String(elementStem) + QLatin1String(kind) + QLatin1Char('/')
        + QLatin1String(parameter);
}

// The label helper takes a 1-based channel: channel 0 is passed as 1.
QString CSafeGridForm::getChannelLabel(IMemAPI* api, int channel, bool verticalPairMode)
{
    return NSPatchCommon::setChannelLabel(api, true, static_cast<signed char>(channel + 1), verticalPairMode);
}

// Null in this class. getVerticalPairMode, the unit-switch updates and the column commands all
// receive it and check for null themselves.
IMemAPI* CSafeGridForm::memapi() const
{
    return nullptr;
}

// Null in this class, so isActiveEditorWindow answers false.
IClientServices* CSafeGridForm::clientServices() const
{
    return nullptr;
}

// ---------------------------------------------------------------------------
// Making the form

void CSafeGridForm::watchGrids()
{
    // Needs the grids from buildFrames. Mouse cursor moves drive the label highlight, and keyboard
    // cursor moves scroll the cell into view. The event filter routes Enter and Leave on both
    // grids to eventFilter. These string-based connections are checked only at run time.
    CGrid* input = input_safe_cGrid;
    CGrid* output = output_safe_cGrid;
    connect(input, SIGNAL(cursorMoved(int,int)), this, SLOT(inputCursorMoved(int,int)));
    connect(output, SIGNAL(cursorMoved(int,int)), this, SLOT(outputCursorMoved(int,int)));
    connect(input, SIGNAL(kbCursorMoved(int,int)), this, SLOT(inputGridKbCursorMoved(int,int)));
    connect(output, SIGNAL(kbCursorMoved(int,int)), this, SLOT(outputGridKbCursorMoved(int,int)));
    input->installEventFilter(this);
    output->installEventFilter(this);
}

// The view covers the whole frame, has no horizontal bar, and has a vertical bar only when needed.
// The content becomes the view's widget; its size is read before and applied again after, so it
// keeps that size at the view's origin. The view is named after the content, as in
// "input_frame_2_view".
QScrollArea* CSafeGridForm::makeScrollView(QWidget* frame, QWidget* content)
{
    auto* view = new QScrollArea(frame);
    view->setObjectName(content->objectName() + QStringLiteral("_view"));
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWidth(0);
    view->setGeometry(0, 0, frame->width(), frame->height());
    view->setWidgetResizable(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QSize size = content->size();
    view->setWidget(content);
    content->move(0, 0);
    content->resize(size);
    return view;
}

// Named prefix plus the 1-based row, as in "input_ch_1". Autofill makes the Window colour paint
// the background, and show() makes a label added to a visible parent appear.
QLabel* CSafeGridForm::makeRowLabel(QWidget* parent, const char* prefix, int row, const QString& text,
                                    const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(prefix) + QString::number(row + 1));
    label->setGeometry(kRowLabel.translated(0, getButtonPos(row)));
    label->setIndent(kLabelIndent);
    label->setText(text);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Window, s_colBGNormal);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    label->show();
    return label;
}

// Both sides name their editors "name_edit_<row + 1>", in different frames. An empty address
// leaves the editor unbound.
CNameEditor* CSafeGridForm::makeNameEditor(QWidget* parent, int row, const QColor& colour, const QString& address)
{
    auto* editor = new CNameEditor(parent, nullptr);
    editor->setObjectName(QStringLiteral("name_edit_") + QString::number(row + 1));
    editor->setGeometry(kNameEditor.translated(0, getButtonPos(row)));
    editor->setMaxLength(kShortNameLength);
    editor->setFrame(false);
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setTextMargins(0, 0, 0, 0);
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, s_colNameEditBG);
    colours.setColor(QPalette::Text, colour);
    editor->setPalette(colours);
    if (!address.isEmpty())
        TNameObserver::CreateAndConnect(editor, address, false);
    return editor;
}

// The strip is one picture of three sub-images. The switch never takes focus. It gets a named
// address only when the address is not empty.
COnOffButton* CSafeGridForm::makeRowSwitch(QWidget* parent, const char* prefix, int row, int x, const QPixmap& strip,
                                           const QString& address, QSize size)
{
    const QString name = QLatin1String(prefix) + QString::number(row + 1);
    auto* button = new COnOffButton(parent, name.toLatin1().constData());
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(QRect(QPoint(x, getButtonPos(row)), size));
    button->setFixedSize(size);
    button->setCombinedImage(strip);
    button->setProperty("nSubImages", 3);
    if (!address.isEmpty())
        button->setNamedAddress(address);
    return button;
}

// Each column gets a set button at setY and a clear button at clearY, appended in that order. The
// clear name replaces "_set_" with "_clr_", so "input_set_all_eq" becomes "input_clr_all_eq".
// Neither button toggles or records an undo step.
QList<COnOffButton*> CSafeGridForm::makeSetClearButtons(QWidget* parent, const SetClearColumn* columns, int count,
                                                       int setY, int clearY)
{
    constexpr int kHeight = 11;
    QList<COnOffButton*> buttons;
    for (int i = 0; i < count; ++i) {
        const SetClearColumn& column = columns[i];
        QByteArray clearName(column.setName);
        clearName.replace("_set_", "_clr_");
        for (const auto& [name, y] : {std::pair {QByteArray(column.setName), setY}, std::pair {clearName, clearY}}) {
            COnOffButton* button =
                NS_Form::pictureButton(parent, name.constData(), column.picture, 3, QRect(column.x, y, column.width, kHeight));
            button->setCheckable(false);
            button->setUndoEnable(false);
            buttons.append(button);
        }
    }
    return buttons;
}

// Each button's clicked() goes to the form slot "<object name>_clicked()". The "1" prefix marks a
// slot as SLOT() does. A missing slot trips the assert only in debug builds; otherwise the
// connection fails at run time.
void CSafeGridForm::connectToCommands(QObject* form, const QList<COnOffButton*>& buttons)
{
    for (COnOffButton* button : buttons) {
        const QByteArray slot = QMetaObject::normalizedSignature(button->objectName().toLatin1() + "_clicked()");
        Q_ASSERT(form->metaObject()->indexOfSlot(slot.constData()) >= 0);
        QObject::connect(button, SIGNAL(clicked()), form, QByteArray("1" + slot).constData());
    }
}

// Needs the background and the MIDI-remote-and-plugin frame from buildFrames. Each switch is
// checkable, has a fixed size, and uses inverted logic where the table says so.
void CSafeGridForm::makeOtherSafeButtons()
{
    QWidget* midiRemoteAndPluginFrame = midiremote_and_plugin_frame;
    m_otherSafeButtons.clear();
    for (const OtherSafeGroup& group : kOtherSafeGroups) {
        for (int k = 0; k < group.count; ++k) {
            const QString suffix = suffixOf(group, k);
            const QString name = QLatin1String(group.name) + suffix;
            const QString picture =
                QStringLiteral("tarso_recl_tsw_") + QLatin1String(group.picture) + suffix + QStringLiteral(".png");
            const QRect geometry = group.first.translated((k % group.columns) * group.dx, (k / group.columns) * group.dy);
            COnOffButton* button =
                NS_Form::pictureButton(group.inFrame ? midiRemoteAndPluginFrame : background, name.toLatin1().constData(),
                                       picture.toLatin1().constData(), 3, geometry);
            button->setCheckable(true);
            button->setFixedSize(geometry.size());
            button->setInvertedLogic(group.inverted);
            m_otherSafeButtons.append(button);
        }
    }
    Q_ASSERT(m_otherSafeButtons.size() == kOtherSafeCount);
}

// Walks the table in the same order as makeOtherSafeButtons. i stops at the list size, so a short
// list leaves the later groups unbound. plugin_2 gets "05" + stem + "MIDIRemote/kRecallSafeOn".
void CSafeGridForm::setOtherSafeAddresses()
{
    const char* elementStem = m_elementStem;
    qsizetype i = 0;
    for (const OtherSafeGroup& group : kOtherSafeGroups) {
        for (int k = 0; k < group.count && i < m_otherSafeButtons.size(); ++k, ++i) {
            m_otherSafeButtons[i]->setNamedAddress(channelCode(group.firstChannel + k) + QLatin1String(elementStem)
                                                   + QLatin1String(group.element) + QStringLiteral("/kRecallSafeOn"));
        }
    }
}

// The first step of building: a null name takes the default name, then the frames and grids are
// made.
QGridLayout* CSafeGridForm::beginForm(const char* name, const char* defaultName, const char* layoutName,
                                       const FormGeometry& geometry)
{
    setObjectName(QLatin1String(name ? name : defaultName));
    return buildFrames(layoutName, geometry);
}

// The last step. Texts are set after the buttons exist. The size is the larger of windowSize and
// minimumSizeHint in each direction, and it is then fixed. The command connections need the
// buttons made here.
void CSafeGridForm::finishForm(const QList<SafeColumn>& columns, QSize windowSize)
{
    buildColumnButtons(columns);
    languageChange();
    resize(windowSize.expandedTo(minimumSizeHint()));
    setFixedSize(size());
    connectToCommands(this, m_setClearButtons);
}

// Nothing to translate in this class.
void CSafeGridForm::languageChange() {}

// Stores the input row count for layOutGrids. Each side nests frame, then content frame, then grid
// and labels frame inside it; the content frames are what makeScrollViews later puts in scroll
// views. The input grid has geometry.inputRows rows, and the output grid always has kOutputRows.
QGridLayout* CSafeGridForm::buildFrames(const char* layoutName, const FormGeometry& geometry)
{
    NS_Form::setDotFont(this);
    NS_Form::setBackgroundColour(this, s_colBGNormal);
    m_inputRows = geometry.inputRows;

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The frame's size is fixed: 800 x 555, the size of its picture.
    background = NS_Form::pictureFrame(this, "background", geometry.backgroundPicture, kBackgroundSize);
    background->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(background, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    input_frame = plainFrame(background, "input_frame", kInputFrame);
    input_frame_2 = plainFrame(input_frame, "input_frame_2", geometry.inputContent);
    NS_Form::setBackgroundPicture(input_frame_2, NS_Form::picture("tarso_recl_bgcolour.png"));
    input_safe_cGrid = safeGrid(input_frame_2, "input_safe_cGrid", geometry.inputGrid, geometry.inputRows, kInputFields,
                                geometry.ballPicture);
    input_labels_frame = plainFrame(input_frame_2, "input_labels_frame", geometry.inputLabelsFrame);
    input_labels_frame->setLineWidth(geometry.inputLabelsLineWidth);
    NS_Form::setBackgroundPicture(input_labels_frame, NS_Form::picture("tarso_recl_bak_in_strip.png"));

    output_frame = plainFrame(background, "output_frame", geometry.outputFrame);
    output_frame_2 = plainFrame(output_frame, "output_frame_2", kOutputContent);
    NS_Form::setBackgroundPicture(output_frame_2, NS_Form::picture("tarso_recl_bgcolour.png"));
    output_safe_cGrid =
        safeGrid(output_frame_2, "output_safe_cGrid", kOutputGrid, kOutputRows, kOutputFields, geometry.ballPicture);
    output_safe_cGrid->setMinimumHeight(kOutputGridMinimumHeight);
    output_labels_frame = plainFrame(output_frame_2, "output_labels_frame", kOutputLabelsFrame);
    output_labels_frame->setMinimumSize(kOutputLabelsMinimum);
    NS_Form::setBackgroundPicture(output_labels_frame, NS_Form::picture("tarso_recl_bak_out_strip.png"));

    midiremote_and_plugin_frame = plainFrame(background, "midiremote_and_plugin_frame", kMidiRemoteAndPluginFrame);
    NS_Form::setBackgroundPicture(midiremote_and_plugin_frame,
                                  NS_Form::picture("tarso_recl_bak_midiremote_and_plugin.png"));
    makeOtherSafeButtons();
    return layout;
}

// The column order is: the caller's input switch columns, the 9 input fields, the output channel
// switches, the 8 output fields, then the other switches. This order is the order of the set and
// clear buttons. Input field 2 lands at 173 + 15 = 188.
QList<CSafeGridForm::SafeColumn> CSafeGridForm::safeColumns(const QList<SafeColumn>& inputSwitchColumns,
                                                            const char* const (&inputFieldNames)[9],
                                                            const char* const (&outputFieldNames)[8], int outputAllX)
{
    const auto fieldColumn = [](const char* name, int field, int allX, int firstX, ColumnTarget target) {
        if (field == 0)
            return SafeColumn {{name, allX, kAllWidth, "tarso_recl_tsw_all_all.png"}, target, field};
        return SafeColumn {{name, firstX + kColumnPitch * (field - 1), kFieldWidth, "tarso_recl_tsw_all_s.png"}, target,
                           field};
    };
    QList<SafeColumn> columns = inputSwitchColumns;
    for (int field = 0; field < kInputFields; ++field)
        columns.append(fieldColumn(inputFieldNames[field], field, kInputAllX, kInputFieldX, ColumnTarget::InputGrid));
    columns.append({{"output_set_all_ch_safe_onoff", 426, 20, "tarso_recl_tsw_all_safe.png"},
                    ColumnTarget::OutputChannelSwitches});
    for (int field = 0; field < kOutputFields; ++field) {
        SafeColumn column =
            fieldColumn(outputFieldNames[field], field, outputAllX, kOutputFieldX, ColumnTarget::OutputGrid);
        // A wider line stands before CH TO MIX.
        if (field == kOutputFields - 1)
            column.button.x = kOutputChToMixX;
        columns.append(column);
    }
    columns.append({{"other_set_all", 754, 35, "tarso_recl_tsw_all_othersafe.png"}, ColumnTarget::OtherSwitches});
    return columns;
}

// The columns are kept so runColumnCommand can map a button name back to its target and field.
void CSafeGridForm::buildColumnButtons(const QList<SafeColumn>& columns)
{
    m_columns = columns;
    QList<SetClearColumn> buttons;
    for (const SafeColumn& column : columns)
        buttons.append(column.button);
    m_setClearButtons = makeSetClearButtons(background, buttons.constData(), int(buttons.size()), kSetY, kClearY);
}

// Uses m_inputRows, so it must run after beginForm.
void CSafeGridForm::layOutGrids(const QString& inputDisabledCells)
{
    input_safe_cGrid->setCellWidths(QLatin1String(kCellWidths));
    input_safe_cGrid->setGridWidths(QLatin1String(kInputGridWidths));
    input_safe_cGrid->setGridHeights(gridHeights(m_inputRows));
    input_safe_cGrid->setDisabledRects(inputDisabledCells);
    output_safe_cGrid->setCellWidths(QLatin1String(kCellWidths));
    output_safe_cGrid->setGridWidths(QLatin1String(kOutputGridWidths));
    output_safe_cGrid->setGridHeights(gridHeights(kOutputRows));
    output_safe_cGrid->setDisabledRects(QLatin1String(kOutputDisabledCells));
}

// Both grids put channels down the rows and take the bit order that maps each column to one bit of
// the mode word.
void CSafeGridForm::addressGrids()
{
    const QString stem = QLatin1String(m_elementStem);
    // Every channel of each element, row r on channel r of its kind.
    input_safe_cGrid->setNamedAddress(QStringLiteral("FE%1In/kRecallSafeMode").arg(stem));
    input_safe_cGrid->setOrientation(CGrid::ChannelsDown);
    input_safe_cGrid->setBitOrder(inputBitOrder());
    output_safe_cGrid->setNamedAddress(QStringLiteral("FE%1Mix/kRecallSafeMode;08FE%1Matrix/kRecallSafeMode;"
                                                      "04FE%1Stereo/kRecallSafeMode")
                                           .arg(stem));
    output_safe_cGrid->setOrientation(CGrid::ChannelsDown);
    output_safe_cGrid->setBitOrder(outputBitOrder());
}

// Both frame pairs come from buildFrames. The content frames keep their sizes at this point.
void CSafeGridForm::makeScrollViews()
{
    m_inputScrollView = makeScrollView(input_frame, input_frame_2);
    m_outputScrollView = makeScrollView(output_frame, output_frame_2);
}

// Makes one switch per input channel (kInputChannels of them), whatever the grid's row count, each
// bound to channelCode(row) + stem + "In/kRecallSafeOn".
void CSafeGridForm::makeInputChannelSwitches(int x, QSize size, const QPixmap& strip)
{
    m_inputChSafeButtons.clear();
    for (int row = 0; row < kInputChannels; ++row) {
        m_inputChSafeButtons.append(makeRowSwitch(
            input_labels_frame, "chsafe_onoff_", row, x, strip,
            channelCode(row) + QLatin1String(m_elementStem) + QStringLiteral("In/kRecallSafeOn"), size));
    }
}

// The editors are not kept: once made, they bind themselves through their name observers.
void CSafeGridForm::makeInputNameEditors()
{
    for (int row = 0; row < kInputChannels; ++row)
        makeNameEditor(input_labels_frame, row, s_colNameEdit, channelCode(row) + QStringLiteral("kNameInputChannel/kNameShort"));
}

// Makes switches, labels and name editors, one set per output row. Only the switches and labels
// are kept, for the column commands and the highlight.
void CSafeGridForm::makeOutputRows(const QPixmap& switchStrip)
{
    m_outputChSafeButtons.clear();
    for (int row = 0; row < kOutputRows; ++row) {
        m_outputChSafeButtons.append(makeRowSwitch(output_labels_frame, "chsafe_onoff_", row, kOutputChannelSwitchX,
                                                   switchStrip, getOutputNamedAddressForIndex(row)));
    }
    m_outputLabels.clear();
    for (int row = 0; row < kOutputRows; ++row)
        m_outputLabels.append(
            makeRowLabel(output_labels_frame, "output_ch_", row, getOutputChannelNumberString(row), s_colOutputCh));
    for (int row = 0; row < kOutputRows; ++row)
        makeNameEditor(output_labels_frame, row, s_colOutputNameEdit, getOutputShortnameNamedAddressForIndex(row));
}

// Labels start unselected and read the pair mode through getInputChannelNumberString.
void CSafeGridForm::makeInputLabels(int rows)
{
    m_inputLabels.clear();
    for (int row = 0; row < rows; ++row)
        m_inputLabels.append(makeRowLabel(input_labels_frame, "input_ch_", row, getInputChannelNumberString(row),
                                          labelTextColour(true, row, false)));
}

QString CSafeGridForm::getOutputNamedAddressForIndex(int row) const
{
    return outputSafeAddress(row, m_elementStem, "kRecallSafeOn");
}

// Rows outside the input channels give an empty label.
QString CSafeGridForm::getInputChannelNumberString(int row) const
{
    if (row >= 0 && row < kInputChannels)
        return getChannelLabel(memapi(), row, getVerticalPairMode());
    return QString();
}

// Answers true only when the pair-mode parameter reads 1. It answers false with no memory API or
// when the symbol does not resolve.
bool CSafeGridForm::getVerticalPairMode() const
{
    IMemAPI* api = memapi();
    if (!api)
        return false;
    IMemAPI::TSymbolQuery& pairMode = s_pairModeSymbol[0];
    if (pairMode.element < 0)
        api->MAPI_translateSymbolicNames(s_pairModeSymbol);
    if (pairMode.element < 0)
        return false;
    return api->MAPI_getIndParam(pairMode.element, pairMode.parameter, 0, false, nullptr) == 1;
}

// ---------------------------------------------------------------------------
// Notifiers

CSimpleNotifier* CSafeGridForm::notify(IMemAPI& api, const QString& address, int index, const char* slot)
{
    // Each notifier is kept with its index so rebindNotifiers can assign all of them again.
    CSimpleNotifier* notifier = CSimpleNotifier::Create(api, this, address, index, slot);
    m_notifiers.append({notifier, index});
    return notifier;
}

// Entries whose notifier reads null are skipped.
void CSafeGridForm::rebindNotifiers(IMemAPI& api)
{
    for (const auto& [notifier, index] : std::as_const(m_notifiers))
        if (notifier)
            api.MAPI_assignServer(notifier, index);
}

// The pair mode has a single instance, index 0.
void CSafeGridForm::makePairModeNotifier(IMemAPI& api)
{
    notify(api, QStringLiteral("00kSetupPairMode/kPairMode"), 0, SLOT(slotPairModeChange()));
}

// Input channel c listens at index c. Output rows listen at outputChIndex(row), so rows of
// different kinds can share an index. The slots repaint the whole grid, whatever the index.
void CSafeGridForm::makeGridNotifiers(IMemAPI& api)
{
    for (int channel = 0; channel < kInputChannels; ++channel)
        notify(api, channelCode(channel) + QLatin1String(m_elementStem) + QStringLiteral("In/kRecallSafeMode"), channel,
               SLOT(updateInputGrid(int)));
    for (int row = 0; row < kOutputRows; ++row)
        notify(api, outputSafeAddress(row, m_elementStem, "kRecallSafeMode"), outputChIndex(row),
               SLOT(updateOutputGrid(int)));
}

// Every input label is rewritten, because the pair mode changes the labels of all channels.
void CSafeGridForm::slotPairModeChange()
{
    for (int row = 0; row < m_inputLabels.size(); ++row)
        m_inputLabels[row]->setText(getInputChannelNumberString(row));
}

// Clears the grid's background buffer, then asks for a repaint; the changed channel is not used.
void CSafeGridForm::updateInputGrid(int)
{
    input_safe_cGrid->clearBG();
    input_safe_cGrid->update();
}

void CSafeGridForm::updateOutputGrid(int)
{
    output_safe_cGrid->clearBG();
    output_safe_cGrid->update();
}

// ---------------------------------------------------------------------------
// Commands

QList<COnOffButton*> CSafeGridForm::columnSwitches(ColumnTarget target) const
{
    // The grid targets give an empty list; runColumnCommand handles them through the grids
    // instead.
    switch (target) {
    case ColumnTarget::OtherSwitches:
        return m_otherSafeButtons;
    case ColumnTarget::InputChannelSwitches:
        return m_inputChSafeButtons;
    case ColumnTarget::OutputChannelSwitches:
        return m_outputChSafeButtons;
    default:
        return {};
    }
}

// The first column whose set-button name matches is used, and the clear slots pass the set name as
// well. A name with no column does nothing. Switch columns go through NSSafeSwitchCommands with
// memapi(), which may be null.
void CSafeGridForm::runColumnCommand(const char* setName, bool on)
{
    for (const SafeColumn& column : std::as_const(m_columns)) {
        if (qstrcmp(column.button.setName, setName) != 0)
            continue;
        switch (column.target) {
        case ColumnTarget::InputGrid:
            // The grid's own command: one undo step, then the field's bit in
            // every row outside the disabled cells.
            input_safe_cGrid->setAllChannelsForField(column.field, on);
            break;
        case ColumnTarget::OutputGrid:
            output_safe_cGrid->setAllChannelsForField(column.field, on);
            break;
        default:
            NSSafeSwitchCommands::setAllOnOff(memapi(), columnSwitches(column.target), on);
            break;
        }
        return;
    }
}

// Each slot acts on the column of the button it is named after.
#define SAFE_COLUMN_COMMANDS(side, column)                                                                    \
    void CSafeGridForm::side##_set_all_##column##_clicked() { runColumnCommand(#side "_set_all_" #column, true); } \
    void CSafeGridForm::side##_clr_all_##column##_clicked() { runColumnCommand(#side "_set_all_" #column, false); }

// The other-switch column has no "all" in its name, so its two slots are written out in full.
void CSafeGridForm::other_set_all_clicked() { runColumnCommand("other_set_all", true); }
void CSafeGridForm::other_clr_all_clicked() { runColumnCommand("other_set_all", false); }
// SAFE_COLUMN_COMMANDS(input, eq), for example, gives input_set_all_eq_clicked and
// input_clr_all_eq_clicked, both acting on column "input_set_all_eq". Each set and clear button
// needs its slot here, or the assert in connectToCommands fires.
SAFE_COLUMN_COMMANDS(input, ch_safe_onoff)
SAFE_COLUMN_COMMANDS(input, all)
SAFE_COLUMN_COMMANDS(input, on)
SAFE_COLUMN_COMMANDS(input, att)
SAFE_COLUMN_COMMANDS(input, eq)
SAFE_COLUMN_COMMANDS(input, gate)
SAFE_COLUMN_COMMANDS(input, comp)
SAFE_COLUMN_COMMANDS(input, delay)
SAFE_COLUMN_COMMANDS(input, fader)
SAFE_COLUMN_COMMANDS(input, mixsend)
SAFE_COLUMN_COMMANDS(output, ch_safe_onoff)
SAFE_COLUMN_COMMANDS(output, all)
SAFE_COLUMN_COMMANDS(output, on)
SAFE_COLUMN_COMMANDS(output, eq)
SAFE_COLUMN_COMMANDS(output, comp)
SAFE_COLUMN_COMMANDS(output, delay)
SAFE_COLUMN_COMMANDS(output, fader)
SAFE_COLUMN_COMMANDS(output, tomatrix)
SAFE_COLUMN_COMMANDS(output, chtomix)

#undef SAFE_COLUMN_COMMANDS

void CSafeGridForm::numActiveFxChanged(int)
{
    // Both sets of unit switches depend on the number of active effect units.
    updateGeqButtonState();
    updateEffectButtonState();
}

// A shown switch gets an address from the two-digit unit, the stem and the element, and is
// assigned to the server at that unit's index. A hidden switch loses its address. A null button is
// ignored.
void CSafeGridForm::bindUnitSwitch(IMemAPI& api, COnOffButton* button, int unit, bool shown, const char* element)
{
    if (!button)
        return;
    if (shown) {
        button->setNamedAddress(QString::asprintf("%02x", unit) + QLatin1String(m_elementStem) + QLatin1String(element)
                                + QStringLiteral("/kRecallSafeOn"));
        api.MAPI_assignServer(button, unit);
    } else {
        button->setNamedAddress(QString());
    }
    button->setVisible(shown);
}

// Units below kFirstSharedGeqUnit are left as they are.
void CSafeGridForm::updateGeqButtonState()
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    const int active = NSSafeSwitchCommands::activeEffectUnits(api);
    for (int unit = kFirstSharedGeqUnit; unit < NSSafeSwitchCommands::kGeqUnits; ++unit)
        bindUnitSwitch(*api, geqButton(unit), unit, NSSafeSwitchCommands::geqUnitAvailable(unit, active), "GEQ");
}

void CSafeGridForm::updateEffectButtonState()
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    const int active = NSSafeSwitchCommands::activeEffectUnits(api);
    for (int unit = 0; unit < NSSafeSwitchCommands::kEffectUnits; ++unit)
        bindUnitSwitch(*api, effectButton(unit), unit, NSSafeSwitchCommands::effectUnitActive(unit, active), "Effect");
}

// The unsigned cast also rejects negative units. Unit i is the direct child of the background
// named "geq_<i + 1>"; unit 0 is "geq_1".
COnOffButton* CSafeGridForm::geqButton(int i) const
{
    if (unsigned(i) >= unsigned(NSSafeSwitchCommands::kGeqUnits) || !background)
        return nullptr;
    return background->findChild<COnOffButton*>(QStringLiteral("geq_%1").arg(i + 1), Qt::FindDirectChildrenOnly);
}

COnOffButton* CSafeGridForm::effectButton(int i) const
{
    if (unsigned(i) >= unsigned(NSSafeSwitchCommands::kEffectUnits) || !background)
        return nullptr;
    return background->findChild<COnOffButton*>(QStringLiteral("eff_%1").arg(i + 1), Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------
// Highlight and cursor

QColor CSafeGridForm::labelTextColour(bool input, int, bool selected) const
{
    // The row does not change the colour.
    if (input)
        return selected ? s_colInputChSel : s_colInputCh;
    return selected ? s_colOutputChSel : s_colOutputCh;
}

// Sets the background to grey when selected, else dark, together with the given text colour.
void CSafeGridForm::paintRowLabel(QLabel* label, bool selected, const QColor& textColour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, selected ? s_colBGSel : s_colBGNormal);
    colours.setColor(QPalette::WindowText, textColour);
    label->setPalette(colours);
}

// row must be a valid index into that side's labels.
void CSafeGridForm::colourLabel(bool input, int row, bool selected)
{
    paintRowLabel((input ? m_inputLabels : m_outputLabels).at(row), selected, labelTextColour(input, row, selected));
}

// Unhighlights the old cursor row when it is valid, then highlights the new row. From cursor 3,
// row 5 moves the highlight to 5; row -1 clears row 3 but leaves the cursor at 3.
void CSafeGridForm::moveHighlight(bool input, int row)
{
    int& cursor = input ? m_inputCursorRow : m_outputCursorRow;
    const QList<QLabel*>& labels = input ? m_inputLabels : m_outputLabels;
    if (row == cursor)
        return;
    if (unsigned(cursor) < unsigned(labels.size()))
        colourLabel(input, cursor, false);
    // A row outside the list (a negative one included) highlights nothing
    // and leaves the cursor row.
    if (unsigned(row) < unsigned(labels.size())) {
        colourLabel(input, row, true);
        cursor = row;
    }
}

// Restores the highlight when the mouse comes back into the grid; an invalid cursor shows nothing.
void CSafeGridForm::highlightCursorRow(bool input)
{
    const int cursor = input ? m_inputCursorRow : m_outputCursorRow;
    if (unsigned(cursor) < unsigned((input ? m_inputLabels : m_outputLabels).size()))
        colourLabel(input, cursor, true);
}

// Unhighlights every row but keeps the cursor, so the next Enter brings the highlight back.
void CSafeGridForm::clearHighlight(bool input)
{
    const qsizetype count = (input ? m_inputLabels : m_outputLabels).size();
    for (int row = 0; row < count; ++row)
        colourLabel(input, row, false);
}

// Only the row matters for the label highlight.
void CSafeGridForm::inputCursorMoved(int, int row)
{
    moveHighlight(true, row);
}

void CSafeGridForm::outputCursorMoved(int, int row)
{
    moveHighlight(false, row);
}

void CSafeGridForm::inputGridKbCursorMoved(int column, int row)
{
    gridKbCursorMoved(input_safe_cGrid, m_inputScrollView, column, row);
}

void CSafeGridForm::outputGridKbCursorMoved(int column, int row)
{
    gridKbCursorMoved(output_safe_cGrid, m_outputScrollView, column, row);
}

// A keyboard move only scrolls the cell into view; the label highlight follows mouse moves only.
void CSafeGridForm::gridKbCursorMoved(CGrid* grid, QScrollArea* view, int column, int row)
{
    ensureCellVisible(grid, view, column, row);
}

// index2PixelRect gives the cell in grid coordinates. ensureVisible then scrolls so the cell's
// top-left corner is visible with margins of the cell's width and height.
void CSafeGridForm::ensureCellVisible(CGrid* grid, QScrollArea* view, int column, int row)
{
    if (!grid || !view || !view->widget())
        return;
    QRect cell;
    grid->index2PixelRect(QPoint(column, row), cell);
    // The cell in the coordinates of the scrolled content.
    const QPoint topLeft = grid->mapTo(view->widget(), cell.topLeft());
    view->ensureVisible(topLeft.x(), topLeft.y(), cell.width(), cell.height());
}

// True only when some widget has focus, the host reports a non-null active widget with result 0,
// and the first widget of the form class within it is this form.
bool CSafeGridForm::isActiveEditorWindow() const
{
    IClientServices* services = clientServices();
    if (!QApplication::focusWidget() || !services)
        return false;
    QWidget* active = nullptr;
    if (services->CS_activeWidget(&active) != 0 || !active)
        return false;
    return firstOfClass(active, m_formClass) == this;
}

// Only the two grids are handled. On Enter, the cursor row is highlighted again, and focus goes to
// the grid only when this window is the active editor. The event is always passed on, so none is
// swallowed.
bool CSafeGridForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool input = watched == input_safe_cGrid;
    if (watched && (input || watched == output_safe_cGrid)) {
        if (event->type() == QEvent::Enter) {
            highlightCursorRow(input);
            if (isActiveEditorWindow())
                static_cast<QWidget*>(watched)->setFocus();
        } else if (event->type() == QEvent::Leave) {
            clearHighlight(input);
        }
    }
    return QWidget::eventFilter(watched, event);
}
