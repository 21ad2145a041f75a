/*
 * Builds the six-band equalizer form in code from row tables, in a fixed order: value labels
 * first, then dials (which connect to those labels by name), then buttons, then the graph section
 * with its meters and close bar. After that, parameter addresses are set and signals are wired.
 * The order matters because each step looks up children that an earlier step created. Folding
 * depends on two flags: m_barClosed picks which height applies, and m_controlsMoved records
 * whether the close bar and background have already been shifted for that height. FLAT pushes one
 * undo record of the current parameters, flattens the graph and starts a repeating timer, which a
 * release or a hide stops.
 */
#include "plugins/toneshaper/tsh7.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/cveqgraph.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "parambind/imemapi.h"
#include "plugins/common/formbuilder.h"

#include <QBuffer>
#include <QDataStream>
#include <QFrame>
#include <QHideEvent>
#include <QTimer>

namespace {

// A dial without a table id keeps the dial's own.
constexpr int kNoTable = 0x7FFFFFFF;

// One dial of the form. buildDials applies every field except address, which languageChange
// translates and sets.
struct DialRow {
    const char* name;
    QRect geometry;
    const char* picture;
    // The number of sub-images in the strip picture, stored as nSubImages. It is 51 for most
    // dials, 4 for the two cut dials, and 52 for G1 and G6, whose extra row at index 51 is their
    // disabled picture.
    int images;
    // The strip row shown while disabled, or -1.
    int disabledImage;
    // Passed to setTableId unless it equals kNoTable. kNoTable is the largest int, so none of the
    // negative ids here can match it.
    int tableId;
    // The untranslated parameter path, marked for translation in the TSH7 context. languageChange
    // passes it through tr and sets the result as the named address.
    const char* address;
    // The label that shows the value text, or null.
    const char* label;
};

// The Q dials take the strip numbered one above their own.
const DialRow kDials[] = {
    {"volumeDialLC", {174, 17, 45, 43}, "rx8c_tsh7_VEQVo_LC.png", 4, -1, kNoTable,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam1"), nullptr},
    {"volumeDialF1", {179, 63, 35, 35}, "rx8c_tsh7_VEQVo_F1.png", 51, -1, -118,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam2"), "F1_Label"},
    {"volumeDialG1", {175, 110, 43, 42}, "rx8c_tsh7_VEQVo_G1.png", 52, 51, -119,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam3"), "G1Label"},
    {"volumeDialQ1", {236, 16, 35, 35}, "rx8c_tsh7_VEQVo_Q2.png", 51, -1, -101,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam5"), "Q1Label"},
    {"volumeDialF2", {236, 63, 35, 35}, "rx8c_tsh7_VEQVo_F2.png", 51, -1, -102,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam6"), "F2Label"},
    {"volumeDialG2", {232, 110, 43, 42}, "rx8c_tsh7_VEQVo_G2.png", 51, -1, -103,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam7"), "G2Label"},
    {"volumeDialQ2", {293, 16, 35, 35}, "rx8c_tsh7_VEQVo_Q3.png", 51, -1, -105,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam9"), "Q2Label"},
    {"volumeDialF3", {293, 63, 35, 35}, "rx8c_tsh7_VEQVo_F3.png", 51, -1, -106,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam10"), "F3_Label"},
    {"volumeDialG3", {289, 110, 43, 42}, "rx8c_tsh7_VEQVo_G3.png", 51, -1, -107,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam11"), "G3Label"},
    {"volumeDialQ3", {350, 16, 35, 35}, "rx8c_tsh7_VEQVo_Q4.png", 51, -1, -109,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam13"), "Q3Label"},
    {"volumeDialF4", {350, 63, 35, 35}, "rx8c_tsh7_VEQVo_F4.png", 51, -1, -110,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam14"), "F4_Label"},
    {"volumeDialG4", {346, 110, 43, 42}, "rx8c_tsh7_VEQVo_G4.png", 51, -1, -111,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam15"), "G4Label"},
    {"volumeDialQ4", {407, 16, 35, 35}, "rx8c_tsh7_VEQVo_Q5.png", 51, -1, -113,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam17"), "Q4Label"},
    {"volumeDialF5", {407, 63, 35, 35}, "rx8c_tsh7_VEQVo_F5.png", 51, -1, -114,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam18"), "F5_Label"},
    {"volumeDialG5", {403, 110, 43, 42}, "rx8c_tsh7_VEQVo_G5.png", 51, -1, -115,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam19"), "G5Label"},
    {"volumeDialHC", {459, 17, 45, 43}, "rx8c_tsh7_VEQVo_HC.png", 4, -1, kNoTable,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam21"), nullptr},
    {"volumeDialF6", {464, 63, 35, 35}, "rx8c_tsh7_VEQVo_F6.png", 51, -1, -122,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam22"), "F6_Label"},
    {"volumeDialG6", {460, 110, 43, 42}, "rx8c_tsh7_VEQVo_G6.png", 52, 51, -123,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam23"), "G6Label"},
    {"volumeDialL", {20, 104, 43, 43}, "rx8c_tsh7_VEQVolumeDial.png", 51, -1, -125,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam25"), "volInLabel"},
    {"volumeDialR", {115, 104, 43, 43}, "rx8c_tsh7_VEQVolumeDial.png", 51, -1, -126,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam26"), "volOutLabel"},
};

// The value labels, 43 x 14 each.
struct LabelRow {
    // The object name under which a dial row finds this label.
    const char* name;
    // The top-left corner on the background. The size is always kLabelSize.
    QPoint at;
};
// Every label named in a dial row's label field must appear here, because buildDials looks each
// one up by name and connects to it. That is also why buildLabels runs before buildDials.
const LabelRow kLabels[] = {
    {"Q1Label", {234, 51}},  {"Q2Label", {290, 51}},  {"Q3Label", {346, 51}},  {"Q4Label", {404, 51}},
    {"F1_Label", {175, 95}}, {"F2Label", {234, 95}},  {"F3_Label", {290, 95}}, {"F4_Label", {346, 95}},
    {"F5_Label", {404, 95}}, {"F6_Label", {462, 95}}, {"G1Label", {175, 150}}, {"G2Label", {234, 150}},
    {"G3Label", {290, 150}}, {"G4Label", {346, 150}}, {"G5Label", {404, 150}}, {"G6Label", {462, 150}},
    {"volInLabel", {20, 150}}, {"volOutLabel", {120, 150}},
};
constexpr QSize kLabelSize(43, 14);
const QColor kLabelText(236, 236, 236);
const QColor kLabelBackground(59, 80, 94);

// Toggle rows become checkable buttons. Push rows keep no checked state, so they only emit
// pressed, clicked and released.
enum class Kind { Toggle, Push };

// One picture button. Its address is null for FLAT and the zoom buttons, which act through signal
// connections rather than through a parameter of their own.
struct ButtonRow {
    const char* name;
    QRect geometry;
    const char* picture;
    int images;
    Kind kind;
    const char* address;
    // A child of the form itself rather than of the background.
    bool onForm = false;
};

// driveCleanToggle and typeToggle share kEffectParam27. The LED toggle shows the value, and the
// push switch only triggers typeButtonPushed, which writes the opposite value through the LED.
const ButtonRow kButtons[] = {
    {"sw1Toggle", {187, 164, 23, 23}, "rx8c_tsh7_VEQsw1redOff.png", 4, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam4")},
    {"sw2Toggle", {244, 164, 23, 23}, "rx8c_tsh7_VEQsw2orangeOff.png", 4, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam8")},
    {"sw3Toggle", {301, 164, 23, 23}, "rx8c_tsh7_VEQsw3yellowOff.png", 4, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam12")},
    {"sw4Toggle", {358, 164, 23, 23}, "rx8c_tsh7_VEQsw4greenOff.png", 4, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam16")},
    {"sw5Toggle", {415, 164, 23, 23}, "rx8c_tsh7_VEQsw5blueOff.png", 4, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam20")},
    {"sw6Toggle", {472, 164, 23, 23}, "rx8c_tsh7_VEQsw6purpleOff.png", 4, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam24")},
    {"driveCleanToggle", {31, 47, 52, 29}, "rx8c_tsh7_VEQTypeLEDOn.png", 2, Kind::Toggle,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam27")},
    {"typeToggle", {110, 58, 32, 19}, "rx8c_tsh7_VEQTypeSWOn.png", 2, Kind::Push,
     QT_TRANSLATE_NOOP("TSH7", "FEkEffect/kEffectParam27")},
    {"flatToggle", {152, 166, 18, 18}, "rx8c_tsh7_VEQFlatSWOn.png", 2, Kind::Push, nullptr},
    {"zoomInButton", {490, 203, 21, 11}, "rx8c_tsh7_VEQZoomInOff.png", 2, Kind::Push, nullptr, true},
    {"zoomOutButton", {466, 203, 21, 11}, "rx8c_tsh7_VEQZoomOutOff.png", 2, Kind::Push, nullptr, true},
};

// The objects whose copy records the FLAT press keeps as one undo step, in
// this order; the graph adds the twelve band frequencies and gains, so the
// step holds all 27 parameters.
const char* const kFlatUndoControls[] = {
    "volumeDialLC", "volumeDialQ1", "volumeDialQ2", "volumeDialQ3", "volumeDialQ4", "volumeDialHC",
    "sw1Toggle",    "sw2Toggle",    "sw3Toggle",    "sw4Toggle",    "sw5Toggle",    "sw6Toggle",
    "volumeDialL",  "volumeDialR",  "typeToggle",   "VEQGraphBG",
};

using NS_AddOnEffect::MeterRow;
// Level meters on the raw effect VU channels 1 and 2. makeMeter builds each one with kMeterImages
// pictures from table kLevelMeterTable.
const MeterRow kMeters[] = {
    {"LevelMeterL", {87, 88, 11, 75}, "rx8c_tsh7_VEQLevelMeter_L.png",
     QT_TRANSLATE_NOOP("TSH7", "FEkMeterEffectRaw/kMeterVU1")},
    {"LevelMeterR", {98, 88, 11, 75}, "rx8c_tsh7_VEQLevelMeter_R.png",
     QT_TRANSLATE_NOOP("TSH7", "FEkMeterEffectRaw/kMeterVU2")},
};
constexpr int kMeterImages = 12;

// The open size of the form; the background frame covers all of it.
constexpr QSize kFormSize(530, 400);
const QRect kGraphGeometry(9, 197, 512, 179);
// The bottom 20 pixels of the open form (380 + 20 = 400). Folding moves the bar up by
// kGraphSectionHeight, so it sits at y 380 - 192 = 188, and opening moves it back.
const QRect kCloseBarGeometry(0, 380, 530, 20);
// The part of the close bar that folds the graph section.
const QRect kCloseBarHotSpot(200, 0, 128, 20);

// Looks up a descendant by object name. findChild searches recursively by default, so a name that
// lives under backGround is also found from the form, and the result is null when no child of that
// name and type exists.
template <class Widget>
Widget* child(QWidget* parent, const char* name)
{
    return parent->findChild<Widget*>(QString::fromLatin1(name));
}

} // namespace

TSH7::TSH7(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEffectForm(parent, name ? name : "TSH7", flags)
{
    NS_Form::setDotFont(this);
    // Every control except the zoom buttons is a child of this frame. translateControls changes
    // the frame's fixed height when the graph folds.
    backGround = new QFrame(this);
    backGround->setObjectName(QStringLiteral("backGround"));
    backGround->setGeometry(QRect(QPoint(0, 0), kFormSize));
    backGround->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    NS_Form::setBackgroundPicture(backGround, NS_Form::picture("rx8c_tsh7_VEQBack.png"));

    // Labels are built before dials, because buildDials connects each dial to its label by name.
    buildLabels();
    buildDials();
    buildButtons();
    buildGraphSection();
    // Grows the form only if the children's minimum size hint exceeds 530 x 400. init then takes
    // whatever height results as the open height.
    resize(kFormSize.expandedTo(minimumSizeHint()));
    // Runs after every build step, because it looks up each dial and button by name and uses the
    // result directly.
    languageChange();
    connectControls();
    // Comes last because it reads the final height and creates the timer that the FLAT slots start
    // and stop.
    init();
}

TSH7::~TSH7() = default;

void TSH7::buildLabels()
{
    for (const LabelRow& row : kLabels) {
        auto* label = NS_Form::namedChild<CLabelDisplay>(backGround, row.name);
        label->setGeometry(QRect(row.at, kLabelSize));
        NS_Form::setColours(label, kLabelText, kLabelBackground);
        label->setAlignment(Qt::AlignCenter);
        label->setDotMatrix(true);
    }
    // Kept as members so the cut-type handlers can disable and hide these two labels.
    G1Label = child<CLabelDisplay>(backGround, "G1Label");
    G6Label = child<CLabelDisplay>(backGround, "G6Label");
}

void TSH7::buildDials()
{
    for (const DialRow& row : kDials) {
        auto* dial = NS_Form::namedChild<CDial>(backGround, row.name);
        dial->setGeometry(row.geometry);
        dial->setMinimumSize(row.geometry.size());
        dial->setFocusPolicy(Qt::ClickFocus);
        dial->setCombinedImage(NS_Form::picture(row.picture));
        dial->setProperty("nSubImages", row.images);
        // Only G1 and G6 have a disabled picture, and they are the two gains the cut-type handlers
        // switch off.
        if (row.disabledImage >= 0)
            dial->setProperty("disabledImageIndex", row.disabledImage);
        if (row.tableId != kNoTable)
            dial->setTableId(row.tableId);
        if (row.label) {
            CLabelDisplay* label = child<CLabelDisplay>(backGround, row.label);
            // The label receives the full value text from the dial on every change.
            connect(dial, SIGNAL(textualValueChange(const QString&)), label, SLOT(setText(const QString&)));
        }
    }
    volumeDialLC = child<CDial>(backGround, "volumeDialLC");
    volumeDialHC = child<CDial>(backGround, "volumeDialHC");
    volumeDialG1 = child<CDial>(backGround, "volumeDialG1");
    volumeDialG6 = child<CDial>(backGround, "volumeDialG6");
    volumeDialG1->setMaximumSize(volumeDialG1->size());
}

void TSH7::buildButtons()
{
    for (const ButtonRow& row : kButtons) {
        // The zoom buttons sit on the form itself, so they stay outside the background frame that
        // folding resizes.
        QWidget* parent = row.onForm ? static_cast<QWidget*>(this) : backGround;
        COnOffButton* button = NS_Form::pictureButton(parent, row.name, row.picture, row.images, row.geometry);
        // Only Toggle rows keep a checked state.
        button->setCheckable(row.kind == Kind::Toggle);
    }
    driveCleanToggle = child<COnOffButton>(backGround, "driveCleanToggle");
    typeToggle = child<COnOffButton>(backGround, "typeToggle");
    flatToggle = child<COnOffButton>(backGround, "flatToggle");
    zoomInButton = child<COnOffButton>(this, "zoomInButton");
    zoomOutButton = child<COnOffButton>(this, "zoomOutButton");
    driveCleanToggle->setFixedSize(driveCleanToggle->size());
    typeToggle->setMinimumSize(typeToggle->size());
    flatToggle->setProperty("imagesSwapped", true);
    // FLAT records no undo step of its own. startFlatSeq pushes one combined record instead.
    flatToggle->setUndoEnable(false);
}

void TSH7::buildGraphSection()
{
    VEQGraphBG = NS_Form::namedChild<CVEQGraph>(backGround, "VEQGraphBG");
    VEQGraphBG->setGeometry(kGraphGeometry);
    VEQGraphBG->setAutoFillBackground(false);
    VEQGraphBG->setPixmap(NS_Form::picture("rx8c_tsh7_VEQGraphbackground.png"));

    // Both meters are built on the background with the same picture count and table.
    for (const MeterRow& row : kMeters)
        NS_AddOnEffect::makeMeter(backGround, row, kMeterImages, kLevelMeterTable);
    LevelMeterL = child<CPixmapMeter>(backGround, "LevelMeterL");
    LevelMeterR = child<CPixmapMeter>(backGround, "LevelMeterR");

    closeBarLabel = NS_Form::namedChild<CHotspotLabel>(backGround, "closeBarLabel");
    closeBarLabel->setGeometry(kCloseBarGeometry);
    QPixmap bar = NS_Form::picture("rx8c_tsh7_veqClosedBar.png");
    closeBarLabel->updateErasePixmap(&bar);
    closeBarLabel->setPixmap(bar);
    // Only the middle 128 pixels of the bar (x 200 to 328) raise hotspotClicked, which
    // handleCloseBar turns into a fold or an unfold.
    closeBarLabel->setHotSpot(kCloseBarHotSpot);
}

// Sets the title and each control's translated parameter path, dials first, then buttons, meters
// and the graph.
void TSH7::languageChange()
{
    setWindowTitle(tr("Toneshaper7"));
    for (const DialRow& row : kDials)
        child<CDial>(backGround, row.name)->setNamedAddress(tr(row.address));
    for (const ButtonRow& row : kButtons) {
        // Searched from the form rather than the background, because the zoom buttons are children
        // of the form.
        COnOffButton* button = findChild<COnOffButton*>(QString::fromLatin1(row.name));
        button->setText(QString());
        // A row without an address gets an empty one.
        button->setNamedAddress(row.address ? tr(row.address) : QString());
    }
    for (const MeterRow& row : kMeters)
        NS_AddOnEffect::setMeterAddress(backGround, row, tr(row.address));
    // The graph is bound to the whole effect block rather than to a single parameter.
    VEQGraphBG->setNamedAddress(tr("FEkEffect"));
}

void TSH7::connectControls()
{
    // Each cut dial feeds both the graph's band status and the handler that enables or disables
    // its band's gain dial.
    connect(volumeDialLC, SIGNAL(valueChanged(int)), VEQGraphBG, SLOT(setG1Status(int)));
    connect(volumeDialLC, SIGNAL(valueChanged(int)), this, SLOT(handleChageLowFilterType(int)));
    connect(volumeDialHC, SIGNAL(valueChanged(int)), VEQGraphBG, SLOT(setG6Status(int)));
    connect(volumeDialHC, SIGNAL(valueChanged(int)), this, SLOT(handleChangeHighFilterType(int)));
    // clicked needs a press and a release over the button, so dragging off cancels the algorithm
    // change.
    connect(typeToggle, SIGNAL(clicked()), this, SLOT(typeButtonPushed()));
    // pressed starts FLAT at once, while clicked and released stop the repeat. Only a hold longer
    // than kFlatRepeatMs therefore reaches the timer's doDefault.
    connect(flatToggle, SIGNAL(pressed()), this, SLOT(startFlatSeq()));
    connect(flatToggle, SIGNAL(clicked()), this, SLOT(resetFlatTimer()));
    // A release anywhere ends the repeat, not only one over the button: the
    // mouse leaving the held button, and a release away from it.
    connect(flatToggle, SIGNAL(released()), this, SLOT(resetFlatTimer()));
    // Lets eventFilter stop the repeat on any mouse release that reaches the button.
    flatToggle->installEventFilter(this);
    // Zoom acts on press rather than release.
    connect(zoomInButton, SIGNAL(pressed()), VEQGraphBG, SLOT(doZoomIn()));
    connect(zoomOutButton, SIGNAL(pressed()), VEQGraphBG, SLOT(doZoomOut()));
    connect(closeBarLabel, SIGNAL(hotspotClicked()), this, SLOT(handleCloseBar()));
}

void TSH7::init()
{
    // The base init runs before this form's own state is set up.
    AddOnEffectForm::init();
    m_flatTimer = new QTimer(this);
    m_flatTimer->setObjectName(QStringLiteral("flatTimer"));
    // While FLAT is held, each timeout (every 1000 ms) returns the graph to its defaults.
    connect(m_flatTimer, SIGNAL(timeout()), VEQGraphBG, SLOT(doDefault()));
    m_openHeight = height();
    // For example, a 400-pixel open form folds to 400 - 192 = 208.
    m_closedHeight = m_openHeight - kGraphSectionHeight;
    m_currentHeight = m_openHeight;
    // Marks the controls as already placed for the open state, so the first updateSize only sets
    // the height.
    m_controlsMoved = 1;
    m_barClosed = 0;
    updateSize();
}

void TSH7::updateSize()
{
    // A fixed size stops the user from resizing; the width stays whatever the form already has.
    m_currentHeight = m_barClosed ? m_closedHeight : m_openHeight;
    setFixedSize(width(), m_currentHeight);
}

void TSH7::handleCloseBar()
{
    // Flips between folded and open on each hotspot click.
    m_barClosed = m_barClosed ? 0 : 1;
    // Clearing this flag makes translateControls shift the bar and background exactly once for
    // this change.
    m_controlsMoved = 0;
    translateControls();
    updateSize();
}

void TSH7::setBarStatus(bool closed)
{
    // Returns when nothing changes, because otherwise a repeated call would shift the bar twice in
    // the same direction.
    if (closed == barStatus())
        return;
    m_controlsMoved = 0;
    m_barClosed = closed ? 1 : 0;
    translateControls();
    updateSize();
}

void TSH7::translateControls()
{
    // The shift is -192 when folding and +192 when opening. For example, the close bar moves from
    // y 380 to 188, and the background height from 400 to 208.
    const int shift = m_barClosed ? -kGraphSectionHeight : kGraphSectionHeight;
    // When this runs again with the move already done, it only refreshes visibility.
    if (!m_controlsMoved) {
        closeBarLabel->move(closeBarLabel->x(), closeBarLabel->y() + shift);
        backGround->setFixedHeight(backGround->height() + shift);
    }
    const bool graphShown = !m_barClosed;
    // The graph and zoom buttons are hidden while folded and shown again on opening.
    VEQGraphBG->setVisible(graphShown);
    zoomInButton->setVisible(graphShown);
    zoomOutButton->setVisible(graphShown);
    m_controlsMoved = 1;
}

bool TSH7::flatTimerRunning() const
{
    // False before init creates the timer.
    return m_flatTimer && m_flatTimer->isActive();
}

void TSH7::startFlatSeq()
{
    // Records the current parameters as a single undo step before flattening, so one undo brings
    // back the curve from before the press.
    if (IMemAPI* api = memapi()) {
        if (QBuffer* buffer = api->MAPI_createUndoObject()) {
            if (buffer->open(QIODevice::WriteOnly)) {
                QDataStream stream(buffer);
                // Version and byte order are set explicitly, so the record's layout does not
                // depend on the Qt defaults.
                stream.setVersion(QDataStream::Qt_3_3);
                stream.setByteOrder(QDataStream::BigEndian);
                // Names that are not found, or whose object is not a TMemProxy, are skipped and
                // left out of the record.
                for (const char* name : kFlatUndoControls)
                    if (auto* proxy = dynamic_cast<TMemProxy*>(findChild<QWidget*>(QString::fromLatin1(name))))
                        proxy->copyParameters(stream, 0);
                buffer->close();
            }
            // The memory API takes the buffer over.
            if (api->MAPI_pushUndoObject(buffer) != kOk)
                delete buffer;
        }
    }
    // The graph is flattened whether or not an undo record was made.
    VEQGraphBG->doFlat();
    // Starts the repeat, so the first return to defaults comes one full interval after the press.
    setFlatTimer();
}

void TSH7::setFlatTimer()
{
    // An already active timer is left running, so the interval does not restart.
    if (!m_flatTimer->isActive())
        m_flatTimer->start(kFlatRepeatMs);
}

void TSH7::resetFlatTimer()
{
    // Stopping an idle timer does nothing, so every release path can call this freely.
    m_flatTimer->stop();
}

void TSH7::hideEvent(QHideEvent* event)
{
    resetFlatTimer();
    // The base class still handles the hide after the repeat is stopped.
    AddOnEffectForm::hideEvent(event);
}

bool TSH7::eventFilter(QObject* watched, QEvent* event)
{
    // Only releases on flatToggle matter here.
    if (watched == flatToggle && event->type() == QEvent::MouseButtonRelease)
        resetFlatTimer();
    // Every event still goes on to the base filter; this filter consumes none.
    return AddOnEffectForm::eventFilter(watched, event);
}

void TSH7::setGainUsable(CDial* dial, CLabelDisplay* label, bool usable)
{
    dial->setEnabled(usable);
    label->setEnabled(usable);
    label->setVisible(usable);
}

void TSH7::handleChageLowFilterType(int type)
{
    // Types 0 and 1 disable the G1 gain and hide its label, while type 2 or above enables it
    // again.
    setGainUsable(volumeDialG1, G1Label, type > 1);
}

void TSH7::handleChangeHighFilterType(int type)
{
    // Follows the same rule as the low cut: any type above 1 makes G6 usable.
    setGainUsable(volumeDialG6, G6Label, type > 1);
}

void TSH7::typeButtonPushed()
{
    // Writes the opposite of what the LED shows: checked gives 0 (off) and unchecked gives 2 (on).
    updateTypeDisplay(driveCleanToggle->isChecked() ? 0 : 2);
}

void TSH7::updateTypeDisplay(int state)
{
    driveCleanToggle->handleStateChanged(state);
}
