// The form of the output-port attenuation window: its widgets, their
// arrangement and styling, the port controls' named addresses and the
// accessors by port index.

#include "plugins/portatt/outputportatt.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

using namespace PortAttLayout;

namespace {

// Background of the window, both page stacks and the left slot frame, and the ground of the MIX
// OUT label.
const QColor kPageColour(31, 32, 42);

// The ports of each block of the form, in accessor order, with the output-
// port number of the first (the others follow on) and where their rows lie.
struct TPortBlock {
    // Used when non-null, indexed by port position; otherwise the name is numberedPrefix followed
    // by index + 1.
    const char* const* prefixes; // object-name prefixes; null: prefix + number
    const char* numberedPrefix;
    int count;
    // Output-port number of index 0; index i uses firstChannel + i in the port addresses.
    int firstChannel;
    // hasName and hasPatch decide whether the row's name or patch control gets an object name;
    // without one, an empty string goes to makePortRow.
    bool hasName;
    bool hasPatch;
    // rows gives each index's y; columns is passed whole to makePortRow.
    const TRows* rows;
    const TColumns* columns;
};

// Six fixed names, matching the 2tr block's count of 6. Likewise, the four stereo, three monitor
// and two cue names below match their blocks' counts.
const char* const k2trPrefixes[] = {"d2TrOut1L", "d2TrOut1R", "d2TrOut2L", "d2TrOut2R", "d2TrOut3L", "d2TrOut3R"};
const char* const kStereoPrefixes[] = {"stereoOutAL", "stereoOutAR", "stereoOutBL", "stereoOutBR"};
const char* const kMonitorPrefixes[] = {"monitorL", "monitorR", "monitorC"};
const char* const kCuePrefixes[] = {"cueL", "cueR"};

// In the order of OutputPortAtt's blocks.
const TPortBlock kPortBlocks[] = {
    {k2trPrefixes, nullptr, 6, 105, true, true, &k2trRows, &k2trColumns},
    {nullptr, "mix", 24, 9, true, true, &kOmniRows, &kOmniColumns},
    {nullptr, "matrix", 8, 33, true, false, &kMatrixRows, &kBusColumns},
    {kStereoPrefixes, nullptr, 4, 0, true, false, &kStereoRows, &kBusColumns},
    {kMonitorPrefixes, nullptr, 3, 4, false, false, &kMonitorRows, &kMonitorColumns},
    {kCuePrefixes, nullptr, 2, 7, false, false, &kCueRows, &kMonitorColumns},
};

// Example: the mix block at index 0 gives "mix1", the matrix block at index 7 gives "matrix8", and
// the 2tr block at index 2 gives "d2TrOut2L".
QString prefix(const TPortBlock& block, int index)
{
    if (block.prefixes)
        return QString::fromLatin1(block.prefixes[index]);
    return QString::fromLatin1(block.numberedPrefix) + QString::number(index + 1);
}

// The port's address in an element of the port parameters: the port number
// in two upper-case hexadecimal digits, then the element and parameter.
QString portAddress(int channel, const char* tail)
{
    // Example: channel 33 (matrix 1) gives "21", and channel 110 (the last 2tr port) gives "6E".
    return QString::asprintf("%02X", channel) + QLatin1String(tail);
}

} // namespace

// Builds both page sets before languageChange, which sets the port addresses on the rows they
// hold. The size is then fixed at 941 by 436, or at the minimum size hint if that is larger. The
// mode buttons are connected last, and display mode 0 is chosen.
OutputPortAtt::OutputPortAtt(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(QString::fromLatin1(name ? name : "OutputPortAtt"));
    setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 1"), 8));
    NS_Form::setBackgroundColour(this, kPageColour);

    buildModeFrame();
    buildOutputPages();
    buildSlotPages();
    languageChange();

    const QSize size = QSize(941, 436).expandedTo(minimumSizeHint());
    resize(size);
    setMinimumSize(size);
    setMaximumSize(size);

    connect(displayModeOutput, SIGNAL(clicked()), this, SLOT(displayModeOutputClicked()));
    connect(displayModeSlot, SIGNAL(clicked()), this, SLOT(displayModeSlotClicked()));
    setDisplayMode(0);
}

OutputPortAtt::~OutputPortAtt() = default;

// A picture frame sized from geometry and moved to its corner.
QFrame* OutputPortAtt::panel(QWidget* parent, const char* name, const QRect& geometry, const char* pictureName)
{
    QFrame* frame = NS_Form::pictureFrame(parent, name, pictureName, geometry.size());
    frame->move(geometry.topLeft());
    return frame;
}

void OutputPortAtt::buildModeFrame()
{
    modeFrame = panel(this, "modeFrame", kModeFrame, "tarso_opa_bak_att_mode.png");
    displayModeOutput =
        NS_Form::pictureButton(modeFrame, "displayModeOutput", "tarso_opa_nsw_output.png", 3, kDisplayModeOutput);
    displayModeSlot =
        NS_Form::pictureButton(modeFrame, "displayModeSlot", "tarso_opa_nsw_slot.png", 3, kDisplayModeSlot);
    // Both mode buttons take focus only on a click.
    for (COnOffButton* button : {displayModeOutput, displayModeSlot})
        button->setFocusPolicy(Qt::ClickFocus);
}

// Each stack gets its output page first, at index 0; buildSlotPages adds the slot pages after it.
void OutputPortAtt::buildOutputPages()
{
    pageStackL = new QStackedWidget(this);
    pageStackL->setObjectName(QStringLiteral("pageStackL"));
    pageStackL->setGeometry(kPageStackL);
    NS_Form::setBackgroundColour(pageStackL, kPageColour);
    outputPageL = new QWidget(pageStackL);
    outputPageL->setObjectName(QStringLiteral("outputPageL"));
    frame10 = new QFrame(outputPageL);
    frame10->setObjectName(QStringLiteral("frame10"));
    // The inner frame fills the whole page.
    frame10->setGeometry(QRect(QPoint(0, 0), kPageStackL.size()));
    frame10->setFrameShape(QFrame::NoFrame);
    frameA = panel(frame10, "frameA", kFrameA, "tarso_opa_bak_att_out_1.png");
    pageStackL->addWidget(outputPageL);

    pageStackR = new QStackedWidget(this);
    pageStackR->setObjectName(QStringLiteral("pageStackR"));
    pageStackR->setGeometry(kPageStackR);
    NS_Form::setBackgroundColour(pageStackR, kPageColour);
    outputPageR = new QWidget(pageStackR);
    outputPageR->setObjectName(QStringLiteral("outputPageR"));
    frameOutput = new QFrame(outputPageR);
    frameOutput->setObjectName(QStringLiteral("frameOutput"));
    frameOutput->setGeometry(QRect(QPoint(0, 0), kPageStackR.size()));
    frameOutput->setFrameShape(QFrame::NoFrame);
    frameB = panel(frameOutput, "frameB", kFrameB, "tarso_opa_bak_att_out_2.png");
    mixOutLabel = new QLabel(frameB);
    mixOutLabel->setObjectName(QStringLiteral("mixOutLabel"));
    mixOutLabel->setGeometry(kMixOutLabel);
    NS_Form::setColours(mixOutLabel, QColor(153, 153, 153), kPageColour);
    frameC = panel(frameOutput, "frameC", kFrameC, "tarso_opa_bak_att_out_3.png");
    frameD = panel(frameOutput, "frameD", kFrameD, "tarso_opa_bak_att_out_4.png");
    pageStackR->addWidget(outputPageR);

    // The 2tr ports go to frameA on the left page and the mixes to frameB. The matrix, stereo,
    // monitor and cue ports all share frameC, and frameD gets no rows.
    makeBlock(e2tr, frameA);
    makeBlock(eOmni, frameB);
    for (Block block : {eMatrix, eStereo, eMonitor, eCue})
        makeBlock(block, frameC);
}

// Runs after buildOutputPages, because it adds to the stacks that function creates; its pages land
// at index 1.
void OutputPortAtt::buildSlotPages()
{
    // A white, empty widget at the given geometry; nothing is put on it here.
    auto placeholder = [](QWidget* parent, const char* name, const QRect& geometry) {
        auto* host = new QWidget(parent);
        host->setObjectName(QString::fromLatin1(name));
        host->setGeometry(geometry);
        NS_Form::setBackgroundColour(host, Qt::white);
        return host;
    };

    slotPageL = new QWidget(pageStackL);
    slotPageL->setObjectName(QStringLiteral("slotPageL"));
    frame11 = new QFrame(slotPageL);
    frame11->setObjectName(QStringLiteral("frame11"));
    frame11->setGeometry(QRect(QPoint(0, 0), kPageStackL.size()));
    frame11->setFrameShape(QFrame::NoFrame);
    NS_Form::setBackgroundColour(frame11, kPageColour);
    slotAttPlaceholder1 = placeholder(frame11, "slotAttPlaceholder1", kSlotPlaceholder1);
    pageStackL->addWidget(slotPageL);

    slotPageR = new QWidget(pageStackR);
    slotPageR->setObjectName(QStringLiteral("slotPageR"));
    frameSlot = new QFrame(slotPageR);
    frameSlot->setObjectName(QStringLiteral("frameSlot"));
    frameSlot->setGeometry(QRect(QPoint(0, 0), kPageStackR.size()));
    frameSlot->setFrameShape(QFrame::NoFrame);
    slotAttPlaceholder2 = placeholder(frameSlot, "slotAttPlaceholder2", kSlotPlaceholder2);
    slotAttPlaceholder3 = placeholder(frameSlot, "slotAttPlaceholder3", kSlotPlaceholder3);
    slotAttPlaceholder4 = placeholder(frameSlot, "slotAttPlaceholder4", kSlotPlaceholder4);
    pageStackR->addWidget(slotPageR);
}

// Appends one row per port to m_blocks[block] in index order, so a row's list index is its port
// index within the block.
void OutputPortAtt::makeBlock(Block block, QWidget* panel)
{
    const TPortBlock& ports = kPortBlocks[block];
    for (int i = 0; i < ports.count; ++i) {
        const QString name = prefix(ports, i);
        // Example object names: the first mix gives mix1Patch, mix1ChName, mix1Phase and
        // mix1AttLevel. Blocks without a patch or name pass an empty string for it.
        m_blocks[block].append(PortAttForm::makePortRow(
            panel, *ports.columns, ports.rows->y(i),
            {ports.hasPatch ? name + QStringLiteral("Patch") : QString(),
             ports.hasName ? name + QStringLiteral("ChName") : QString(), name + QStringLiteral("Phase"),
             name + QStringLiteral("AttLevel")}));
    }
}

// Besides the texts, this sets each row's phase and level addresses from the block's first channel
// plus the row index; for example, mix 24 is port 32, giving "20kSetupOutPortPhase/kPhase". The
// rows must already exist, so this runs after makeBlock.
void OutputPortAtt::languageChange()
{
    setWindowTitle(tr("Output Port Att"));
    displayModeOutput->setText(QString());
    displayModeSlot->setText(QString());
    for (int block = 0; block < eBlockCount; ++block) {
        const TPortBlock& ports = kPortBlocks[block];
        for (int i = 0; i < m_blocks[block].size(); ++i) {
            const PortAttForm::TPortRow& row = m_blocks[block].at(i);
            // Tested only for the patch control; the phase and level controls are used without a
            // test.
            if (row.patch)
                row.patch->setText(QString());
            row.phase->setText(QString());
            row.phase->setNamedAddress(portAddress(ports.firstChannel + i, "kSetupOutPortPhase/kPhase"));
            row.level->setNamedAddress(portAddress(ports.firstChannel + i, "kSetupOutPortAttLevel/kOutPortLevel"));
            PortAttForm::setLevelFormats(row.level);
        }
    }
    mixOutLabel->setText(tr("MIX OUT"));
}

// An index outside the block's list gives null.
const PortAttForm::TPortRow* OutputPortAtt::row(Block block, int index) const
{
    const QList<PortAttForm::TPortRow>& rows = m_blocks[block];
    return index >= 0 && index < rows.size() ? &rows.at(index) : nullptr;
}

// Each accessor below fetches one control of one row through control. Only the 2tr and mix blocks
// have patch accessors, matching their hasPatch flags.
CPopup* OutputPortAtt::d2TrOutPatchPopup(int index) const
{
    return control(row(e2tr, index), &PortAttForm::TPortRow::patch);
}

QLabel* OutputPortAtt::d2TrOutChNameLabel(int index) const
{
    return control(row(e2tr, index), &PortAttForm::TPortRow::name);
}

COnOffButton* OutputPortAtt::d2TrOutPhaseButton(int index) const
{
    return control(row(e2tr, index), &PortAttForm::TPortRow::phase);
}

CTextSlider* OutputPortAtt::d2TrOutAttLevelSlider(int index) const
{
    return control(row(e2tr, index), &PortAttForm::TPortRow::level);
}

CPopup* OutputPortAtt::mixPatchPopup(int index) const
{
    return control(row(eOmni, index), &PortAttForm::TPortRow::patch);
}

QLabel* OutputPortAtt::mixChNameLabel(int index) const
{
    return control(row(eOmni, index), &PortAttForm::TPortRow::name);
}

COnOffButton* OutputPortAtt::mixPhaseButton(int index) const
{
    return control(row(eOmni, index), &PortAttForm::TPortRow::phase);
}

CTextSlider* OutputPortAtt::mixAttLevelSlider(int index) const
{
    return control(row(eOmni, index), &PortAttForm::TPortRow::level);
}

QLabel* OutputPortAtt::matrixChNameLabel(int index) const
{
    return control(row(eMatrix, index), &PortAttForm::TPortRow::name);
}

COnOffButton* OutputPortAtt::matrixPhaseButton(int index) const
{
    return control(row(eMatrix, index), &PortAttForm::TPortRow::phase);
}

CTextSlider* OutputPortAtt::matrixAttLevelSlider(int index) const
{
    return control(row(eMatrix, index), &PortAttForm::TPortRow::level);
}

QLabel* OutputPortAtt::stereoOutChNameLabel(int index) const
{
    return control(row(eStereo, index), &PortAttForm::TPortRow::name);
}

COnOffButton* OutputPortAtt::stereoOutPhaseButton(int index) const
{
    return control(row(eStereo, index), &PortAttForm::TPortRow::phase);
}

CTextSlider* OutputPortAtt::stereoOutAttLevelSlider(int index) const
{
    return control(row(eStereo, index), &PortAttForm::TPortRow::level);
}
