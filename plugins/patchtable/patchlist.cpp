/*
 * Builds the patch list form and wires its rows once a memory API exists. The constructor lays out
 * a fixed-size base frame with a button strip, a VSC lamp bound to a named address and two picture
 * panels. init then fills the panels through two patchLayout objects, whose creation signals
 * append each cell to m_inputRows or m_outputRows. postInitialize treats output list index i as
 * row 64 + i and does nothing while memapi() is null, which it always is in this class.
 * handle_VerticalChange rewrites the input labels for the pair mode.
 */
#include "plugins/patchtable/patchlist.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/imemapi.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/csearchablepopup.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchconfirmations.h"
#include "plugins/common/patchlabels.h"
#include "plugins/patchtable/patchlayout.h"

#include <QFrame>
#include <QVBoxLayout>

using namespace NS_Form;

namespace {

const QColor kBaseColour(67, 68, 78);
const QColor kPanelColour(31, 32, 42);
constexpr QSize kBase(730, 508);
// The whole frame: the window's smallest size holds all of it.
constexpr QSize kSmallestWindow(732, 508);
// The import and export rectangles below are in the strip's coordinates, not Base's.
constexpr QRect kButtonStrip(12, 20, 120, 24);
constexpr QRect kImportButton(6, 5, 52, 15);
constexpr QRect kExportButton(62, 5, 52, 15);
constexpr QRect kVscLamp(144, 25, 99, 15);
// Sized to the layout: 1 + 3 x 128 + 2 x 12 = 409 pixels for three input columns, 1 + 2 x 136 + 12
// = 285 for two output columns, and 1 + 24 x 16 + 23 x 2 = 431 for the height of a full column.
constexpr QRect kInputPanel(12, 64, 410, 432);
constexpr QRect kOutputPanel(432, 64, 286, 432);

// The output patch's source values of a bus: destination - 63 for the
// mixes, matrices and stereo outputs, destination + 88 for the fixed buses.
constexpr int kBusOffset = -63;
// destinationOf gives 100-106 only for output rows 100-106, so only these rows take the fixed-bus
// threshold and offset in their rules.
constexpr unsigned short kFixedBusThreshold = 100;
constexpr unsigned short kFixedBusOffset = 88;
// The effect inputs of the output patch list (entries 89-104), which only
// the mixes feed.
constexpr int kFirstEffectInput = 89;
constexpr int kLastEffectInput = 104;
// Output list indices 0-23 (rows 64-87) are the mixes. Only they get the effect-input rule, and
// every later row loses the effect-input menu entries.
constexpr int kMixRows = 24;

QFrame* panel(QWidget* parent, const char* name, const char* picture, const QRect& place)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    setBackgroundColour(frame, kPanelColour);
    setBackgroundPicture(frame, NS_Form::picture(picture));
    return frame;
}

COnOffButton* pushButton(QWidget* parent, const char* name, const char* picture, const QRect& place)
{
    COnOffButton* button = pictureButton(parent, name, picture, 3, place);
    // A push button: it acts on release and springs back.
    button->setCheckable(false);
    button->setOnStateTrigger(COnOffButton::buttonRelease);
    return button;
}

} // namespace

// The steps run in this order because languageChange needs both buttons and init needs both
// panels. The minimum size is set before the resize so the window opens with the whole frame.
PatchList::PatchList(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PatchList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Fixed size and top-left alignment keep the frame from stretching when the window is made
    // larger.
    Base = new QFrame(this);
    Base->setObjectName(QStringLiteral("Base"));
    Base->setFixedSize(kBase);
    Base->setFrameShape(QFrame::NoFrame);
    setBackgroundColour(Base, kBaseColour);
    Base->setFont(consoleFont(QStringLiteral("Tolvane Dot Font 3"), 8));
    layout->addWidget(Base, 0, Qt::AlignLeft | Qt::AlignTop);

    btnFrame = pictureFrame(Base, "btnFrame", "rx8c_ptch_bak_btn.png", kButtonStrip.size());
    btnFrame->move(kButtonStrip.topLeft());
    importButton = pushButton(btnFrame, "importButton", "rx8c_ptch_psw_import.png", kImportButton);
    exportButton = pushButton(btnFrame, "exportButton", "rx8c_ptch_psw_export.png", kExportButton);
    connect(importButton, SIGNAL(clicked()), this, SLOT(importEvent()));
    connect(exportButton, SIGNAL(clicked()), this, SLOT(exportEvent()));

    dispVsc = new StateDisplayWidget(Base);
    dispVsc->setObjectName(QStringLiteral("dispVsc"));
    dispVsc->setGeometry(kVscLamp);
    dispVsc->setCombinedImage(NS_Form::picture("tarso_ptchlst_vsc.png"));
    dispVsc->setnSubImages(2);
    dispVsc->setNamedAddress(QStringLiteral("00kSetupVSCOn/kVSCOn"));

    inputFrame = panel(Base, "inputFrame", "rx8c_ptch_bak_input.png", kInputPanel);
    outputFrame = panel(Base, "outputFrame", "rx8c_ptch_bak_output.png", kOutputPanel);

    setMinimumSize(kSmallestWindow);
    languageChange();
    init();
    resize(kSmallestWindow);
}

PatchList::~PatchList() = default;

// Each connection has to be made before its createGroup, because the cells are reported while the
// group is built; connected afterwards, the row lists would stay empty.
void PatchList::init()
{
    // The layouts live only while they build their rows.
    patchLayout input(inputFrame, 0, kInputRows);
    connect(&input, &patchLayout::inPatchCreated, this, &PatchList::inWidgetCreated);
    inputGroup = input.createGroup(inputFrame);
    patchLayout output(outputFrame, patchLayout::kFirstOutputRow, kOutputRows);
    connect(&output, &patchLayout::outPatchCreated, this, &PatchList::outWidgetCreated);
    outputGroup = output.createGroup(outputFrame);
}

// While this is null, postInitialize, loadCSVFile and saveCSVFile return at once.
IMemAPI* PatchList::memapi() const
{
    return nullptr;
}

void PatchList::inWidgetCreated(QWidget* cell)
{
    if (cell)
        m_inputRows.append(cell);
}

void PatchList::outWidgetCreated(QWidget* cell)
{
    if (cell)
        m_outputRows.append(cell);
}

// m_popupsFinished is set only when an API is present, so the input pop-ups lose their graphic EQ
// outputs exactly once, on the first call that has an API. The output pop-ups are visited on every
// call. Their rules are appended only while the rule list is empty, so repeated calls add none
// twice, while the confirmation, API and selection are renewed each time.
void PatchList::postInitialize()
{
    IMemAPI* api = memapi();
    if (!m_popupsFinished && api) {
        m_popupsFinished = true;
        for (QWidget* cell : std::as_const(m_inputRows))
            if (auto* popup = cell->findChild<CPopup*>())
                NSPatchCommon::removeGraphicEQOutputs(*popup);
    }
    if (!api)
        return;
    for (int i = 0; i < m_outputRows.size(); ++i) {
        QWidget* cell = m_outputRows.at(i);
        auto* search = cell->findChild<CSearchablePopup*>();
        CPopup* popup = search ? search->popup() : nullptr;
        if (!popup)
            continue;
        // Example: index 0 is row 64 and destination 64; index 39 is row 103 and destination 104.
        const int d = patchLayout::destinationOf(patchLayout::kFirstOutputRow + i);
        if (search->rules().isEmpty()) {
            search->setChannel(d);
            // For destinations 100-106 the rules get threshold 100 and offset 88; for all others
            // both are 0.
            const bool fixed = d >= kFixedBusThreshold;
            const unsigned short t = fixed ? kFixedBusThreshold : 0;
            const unsigned short above = fixed ? kFixedBusOffset : 0;
            // Every rule except the effect rule passes the threshold and offset; the effect rule
            // passes only kBusOffset.
            search->appendSearchRule(135, 0, 1, 24, QStringLiteral("kPatchOutOMNIOutSrc/kPatchOut"), kBusOffset, t,
                                     above);
            search->appendSearchRule(136, 0, 16, 4, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), kBusOffset, t,
                                     above);
            if (i < kMixRows)
                search->appendSearchRule(137, 0, 2, 8, QStringLiteral("kPatchOutEffectSrc/kEffectIn%1"), kBusOffset);
            search->appendSearchRule(139, 0, 1, 6, QStringLiteral("kPatchOutD2trSrc/kD2trOut"), kBusOffset, t, above);
            // The two-track outputs follow the slot outputs directly, as the
            // rules number them.
            if (i >= kMixRows)
                popup->removeMenuRange(kFirstEffectInput, kLastEffectInput);
        }
        // A confirmation of this memory API, in place of one made before.
        delete dynamic_cast<QObject*>(popup->userConfirmAction());
        // Built with the API, the form and this row's searchable pop-up.
        popup->setUserConfirmAction(new NSPatchCommon::OutPatchIConfirmUserAction(api, this, search));
        search->connectMemAPI(api);
        // Synced only after the API is connected, using the same destination number as the rules.
        search->syncPopup(d);
    }
}

// Input list index i is labelled as channel i + 1, paired when mode is nonzero, using whatever
// memapi() returns, null included.
void PatchList::handle_VerticalChange(int mode)
{
    IMemAPI* api = memapi();
    for (int i = 0; i < m_inputRows.size(); ++i)
        if (auto* label = m_inputRows.at(i)->findChild<CLabelDisplay*>())
            label->setText(NSPatchCommon::setChannelLabel(api, true, static_cast<signed char>(i + 1), mode != 0));
}

// The buttons show only their pictures, so their texts are cleared.
void PatchList::languageChange()
{
    setWindowTitle(tr("PatchList"));
    importButton->setText(QString());
    exportButton->setText(QString());
}
