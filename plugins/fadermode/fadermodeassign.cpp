/*
 * Builds and drives the fader-mode assign form. The constructor lays out the fixed widgets from
 * tables of pointers to members, and languageChange() gives them their texts and addresses. init()
 * builds the 48 cells through ComponentLayout, whose signal fills the parallel pop-up, label and
 * name-observer lists. postInitialize() binds each cell pop-up to the memory API once per API.
 * From then on a cell's raw selection goes through selectChannel(), which takes the label text,
 * the colours and the followed name from FaderMode::cellAssignment. The clear slots ask first,
 * then set cells to position 1 and bank choices to position 0.
 */
#include "plugins/fadermode/fadermodeassign.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tnameobserver.h"
#include "plugins/common/cbuttongroupframe.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/fadermode/cellassignment.h"
#include "plugins/fadermode/componentlayout.h"

#include <QLabel>
#include <QPalette>

#include <iterator>

using namespace NS_Form;
using FaderMode::CellKind;

const QColor FaderModeAssign::inputChNameColor(0, 255, 0);
const QColor FaderModeAssign::outputChNameColor(255, 165, 165);
const QColor FaderModeAssign::dcaChNameColor(255, 255, 0);
const QColor FaderModeAssign::inputChColor(167, 207, 211);
const QColor FaderModeAssign::outputChColor(255, 150, 0);
const QColor FaderModeAssign::dcaChColor(255, 255, 255);
const QColor FaderModeAssign::noneChColor(255, 255, 255);
const QColor FaderModeAssign::stayChColor(0, 255, 0);

namespace {

// Bank rows repeat every kRowPitch pixels: row k of the bank pop-ups and clear-bank button k move
// down by 42 * k, so bank C (k = 2) puts its machine pop-up at y = 47 + 84 = 131.
constexpr int kBanks = 6;
constexpr int kFadersPerBank = 8;
// Six banks of eight give 48 cells; cell i is bank i / 8, fader i % 8 + 1.
constexpr int kCells = kBanks * kFadersPerBank;
constexpr int kRowPitch = 42;

// The cells' grid: the first cell's place in the window, the gaps between
// cells, and the rows of banks A to F level with the bank pop-ups.
constexpr QPoint kCellOrigin(148, 46);
constexpr int kCellHGap = 3;
constexpr int kCellVGap = 14;

// The fixed widgets of the window.
constexpr QRect kClearAll(771, 25, 52, 15);
// Tall enough for six clear-bank buttons: the last sits at 42 * 5 = 210 and is 15 high, so it ends
// at 225.
constexpr QRect kClearBankGroup(771, 53, 52, 225);
constexpr QSize kClearBankButton(52, 15);
constexpr QRect kMachine(30, 47, 42, 26);
constexpr QRect kInput(89, 47, 42, 26);
constexpr QRect kStinFxrtn(697, 47, 62, 26);
constexpr QRect kStereoA(697, 308, 62, 11);
constexpr QRect kStereoB(697, 330, 62, 11);

const QColor kPopupBackground(31, 31, 79);

// The cells' named address: channel code and fader number.
const char* const kCellAddress = "0%1kSetupDCAAssign/kDCAAssign%2";
// Every cell pop-up gets a notifier on this address in postInitialize(), so a change of pair mode
// rebuilds its channel list.
const char* const kPairModeAddress = "00kSetupPairMode/kPairMode";
// Positions of the DCA group 8, monitor and cue of machines #3, #2 and #1,
// highest first. The memory refuses a cell the DCA group 8 and the monitor
// of another machine, so the list offers neither; the machines' cue goes
// with them.
constexpr int kRemovedRanges[][2] = {{423, 425}, {317, 319}, {211, 213}};
// The console itself: inputs, stereo-input and effect-return halves, mixes
// 1-16, mixes 17-24 with the matrices, its eight DCA groups with monitor and
// cue; each machine the same up to its DCA groups 1-7.
const char* const kCellGroups = "2;48;16;16;16;10;48;16;16;16;7;48;16;16;16;7;48;16;16;16;7";

// One row kind of bank pop-ups: the members for banks A to F, their object
// names, the parameter and the entries.
struct BankPopups {
    // Pointers to members let one loop create, name, store and connect the six pop-ups of a row.
    CPopup* FaderModeAssign::*members[kBanks];
    const char* name;
    QRect geometry;
    int columns;
    const char* parameter;
    const char* entries;
    const char* groups;
    // An invalid size, the default, leaves the pop-up's menu cell size as it is.
    QSize menuCell;
};

#define BANK_MEMBERS(stem)                                                                                    \
    {&FaderModeAssign::stem##1, &FaderModeAssign::stem##2, &FaderModeAssign::stem##3,                          \
     &FaderModeAssign::stem##4, &FaderModeAssign::stem##5, &FaderModeAssign::stem##6}
// Three rows, in the order bankPopups() returns them: machine, input layer, stereo-input /
// effect-return.
const BankPopups kBankPopups[] = {
    {BANK_MEMBERS(popupMachineId), "popupMachineId", kMachine, 1, "kMachineAssign", "STAY;#1;#2;#3", nullptr, {}},
    {BANK_MEMBERS(popupInput), "popupInput", kInput, 1, "kInputChAssign", "STAY;1-24;25-48", nullptr, {}},
    {BANK_MEMBERS(popupStinFxrtn), "popupStinFxrtn", kStinFxrtn, 2, "kStinFxrtnAssign",
     "STAY;STIN;FXRTN;#1 STIN;#1 FXRTN;#2 STIN;#2 FXRTN;#3 STIN;#3 FXRTN", "1;2;2;2;2", QSize(50, 16)},
};
#undef BANK_MEMBERS

struct StereoPopup {
    CPopup* FaderModeAssign::*member;
    const char* name;
    QRect geometry;
    const char* address;
    const char* entries;
};
const StereoPopup kStereoPopups[] = {
    {&FaderModeAssign::popupStereoA, "popupStereoA", kStereoA, "00kSetupMonitor/kSTAAssign", "ST A;MONITOR;CUE"},
    {&FaderModeAssign::popupStereoB, "popupStereoB", kStereoB, "00kSetupMonitor/kSTBAssign", "ST B;MONITOR;CUE"},
};
constexpr QSize kStereoMenuCell(45, 16);

using FaderButton = NS_Form::FormButton<FaderModeAssign>;
#define FORM_BUTTON(member) &FaderModeAssign::member, #member
// The clear-bank buttons, group identifiers 0 to 5 for banks A to F.
const FaderButton kClearBankButtons[] = {
    {FORM_BUTTON(clearBankABtn), nullptr, ClickBehaviour::Push},
    {FORM_BUTTON(clearBankBBtn), nullptr, ClickBehaviour::Push},
    {FORM_BUTTON(clearBankCBtn), nullptr, ClickBehaviour::Push},
    {FORM_BUTTON(clearBankDBtn), nullptr, ClickBehaviour::Push},
    {FORM_BUTTON(clearBankEBtn), nullptr, ClickBehaviour::Push},
    {FORM_BUTTON(clearBankFBtn), nullptr, ClickBehaviour::Push},
};
// A one-element table, so the clear-all button goes through the same table helpers as the
// clear-bank buttons.
const FaderButton kClearAllButton[] = {
    {FORM_BUTTON(clearAllBtn), nullptr, ClickBehaviour::Push},
};
#undef FORM_BUTTON
static_assert(std::size(kClearBankButtons) == kBanks);

const char kBankLetters[] = "ABCDEF";

// The text colours of a cell's pop-up and name label for the kind of its
// value.
struct CellColours {
    QColor popup;
    QColor label;
};

// Stay paints the pop-up green and the label white; unassigned, monitor and cue fall out of the
// switch to white for both.
CellColours cellColours(CellKind kind)
{
    switch (kind) {
    case CellKind::Stay:
        return {FaderModeAssign::stayChColor, FaderModeAssign::noneChColor};
    case CellKind::Input:
        return {FaderModeAssign::inputChColor, FaderModeAssign::inputChNameColor};
    case CellKind::Output:
        return {FaderModeAssign::outputChColor, FaderModeAssign::outputChNameColor};
    case CellKind::Dca:
        return {FaderModeAssign::dcaChColor, FaderModeAssign::dcaChNameColor};
    case CellKind::Unassigned:
    case CellKind::Monitor:
    case CellKind::Cue:
        break;
    }
    return {FaderModeAssign::noneChColor, FaderModeAssign::noneChColor};
}

} // namespace

FaderModeAssign::FaderModeAssign(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("FaderModeAssign"));
    setFixedSize(832, 365);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBackgroundPicture(this, picture("tarso_fma_bgnd.png"));
    setFont(consoleFont(QStringLiteral("Tolvane Dot Font 3"), 8));

    clearAllBtn = pictureButton(this, "clearAllBtn", "tarso_fma_clearall_btn.png", 3, kClearAll);
    clearAllBtn->setOnStateTrigger(COnOffButton::buttonRelease);
    makeActionButtons(this, kClearAllButton);

    clearBankGroup = new CButtonGroupFrame(this, "clearBankGroup");
    clearBankGroup->setGeometry(kClearBankGroup);
    clearBankGroup->setFixedSize(kClearBankGroup.size());
    setBackgroundPicture(clearBankGroup, picture("tarso_fma_clear_bank_bgnd.png"));
    clearBankGroup->setFrameShape(QFrame::StyledPanel);
    clearBankGroup->setFrameShadow(QFrame::Plain);
    clearBankGroup->setLineWidth(0);
    // Button k sits 42 * k below the top of the group, so bank F's button (k = 5) is at y = 210,
    // level with its bank row.
    makeButtons(this, clearBankGroup, kClearBankButtons, "tarso_fma_clearbank_btn.png", 3,
                [](int k) { return QRect(QPoint(0, kRowPitch * k), kClearBankButton); });
    makeActionButtons(this, kClearBankButtons);

    for (const BankPopups& row : kBankPopups) {
        for (int k = 0; k < kBanks; ++k) {
            const QByteArray name = QByteArray(row.name) + QByteArray::number(k + 1);
            CPopup* popup = makePopup(name.constData(), row.geometry.translated(0, kRowPitch * k), row.columns);
            if (row.menuCell.isValid())
                popup->setLabelSize(row.menuCell);
            this->*row.members[k] = popup;
        }
    }
    for (const StereoPopup& stereo : kStereoPopups) {
        CPopup* popup = makePopup(stereo.name, stereo.geometry, 1);
        // The stereo pop-ups use font 1, where the rest of the form uses font 3.
        popup->setFont(consoleFont(QStringLiteral("Tolvane Dot Font 1"), 8));
        popup->setLabelSize(kStereoMenuCell);
        this->*stereo.member = popup;
    }

    // Runs only after every fixed pop-up exists, because it dereferences all of them to set
    // addresses and entries.
    languageChange();
    resize(QSize(832, 365).expandedTo(minimumSizeHint()));

    connect(clearAllBtn, SIGNAL(clicked()), this, SLOT(slotClearAll()));
    connect(clearBankGroup, SIGNAL(clicked(int)), this, SLOT(slotClearBank(int)));
    // Bank and stereo pop-ups colour their own text on selectionChanged; the cell pop-ups are
    // connected only when postInitialize() binds them.
    for (const BankPopups& row : kBankPopups)
        for (CPopup* FaderModeAssign::*member : row.members)
            connect(this->*member, SIGNAL(selectionChanged(int,CPopup*)), this, SLOT(setStayColor(int,CPopup*)));
    for (const StereoPopup& stereo : kStereoPopups)
        connect(this->*stereo.member, SIGNAL(selectionChanged(int,CPopup*)), this,
                SLOT(selectStereoChannel(int,CPopup*)));
    // Last, so that the fixed widgets are in place before the cells are built.
    init();
}

FaderModeAssign::~FaderModeAssign()
{
    // The lists hold plain pointers, so clearing them deletes nothing; the widgets go with the
    // form as its children.
    m_popups.clear();
    m_labels.clear();
    m_observers.clear();
}

CPopup* FaderModeAssign::makePopup(const char* name, QRect geometry, int columns)
{
    auto* popup = new CPopup(this);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setGeometry(geometry);
    QPalette colours = popup->palette();
    colours.setColor(QPalette::Button, kPopupBackground);
    colours.setColor(QPalette::Window, kPopupBackground);
    popup->setPalette(colours);
    popup->setButtonTextColor(Qt::white);
    popup->setColumnsCount(columns);
    return popup;
}

void FaderModeAssign::languageChange()
{
    setWindowTitle(tr("Fader Mode Assign"));
    clearBankGroup->setWindowTitle(tr("buttonGroup10"));
    clearTexts(this, kClearAllButton);
    clearTexts(this, kClearBankButtons);
    for (const BankPopups& row : kBankPopups) {
        for (int k = 0; k < kBanks; ++k) {
            CPopup* popup = this->*row.members[k];
            // Bank k's address uses channel code 0k, so bank B's machine pop-up reads
            // 01kSetupDCAAssign/kMachineAssign. The texts pass through tr() so a translation can
            // replace them.
            popup->setNamedAddress(tr("0%1kSetupDCAAssign/%2").arg(k).arg(QLatin1String(row.parameter)));
            popup->setLabels(tr(row.entries));
            // Only the stereo-input / effect-return row has groups: 1;2;2;2;2 splits its nine
            // entries into STAY and one pair for each of this console and machines #1 to #3.
            if (row.groups)
                popup->setGroupOverride(tr(row.groups));
        }
    }
    for (const StereoPopup& stereo : kStereoPopups) {
        CPopup* popup = this->*stereo.member;
        popup->setNamedAddress(tr(stereo.address));
        popup->setLabels(tr(stereo.entries));
    }
}

void FaderModeAssign::init()
{
    // The layout places 48 cells in rows of eight from kCellOrigin and emits each frame it makes.
    // The connection must exist before createGroup(), or no cell would be registered.
    auto* layout = new ComponentLayout(this, "componentLayout");
    layout->origin = kCellOrigin;
    layout->firstCell = 0;
    layout->cellCount = kCells;
    layout->columns = kFadersPerBank;
    layout->hGap = kCellHGap;
    layout->vGap = kCellVGap;
    layout->firstNumber = 1;
    layout->secondPoint = QPoint(0, 0);
    connect(layout, SIGNAL(emitWidgetCreated(QWidget*)), this, SLOT(slotWidgetCreated(QWidget*)));
    // Cells are registered in the order the layout creates them, which makes list index i cell i;
    // the layout is deleted once the group exists.
    m_cellContainer = layout->createGroup(nullptr);
    delete layout;
}

IMemAPI* FaderModeAssign::memapi() const
{
    // The plain form has no memory API, so postInitialize() returns at once and selectChannel()
    // sets no names; FaderModeAssignExtensions answers the bound one.
    return nullptr;
}

bool FaderModeAssign::isOnline()
{
    return m_online;
}

void FaderModeAssign::slotWidgetCreated(QWidget* cell)
{
    if (!cell)
        return;
    // Takes the frame's first pop-up and first label; ComponentLayout::createWidget makes each
    // frame with one of each.
    const QList<CPopup*> popups = cell->findChildren<CPopup*>();
    if (!popups.isEmpty())
        m_popups.append(popups.first());
    const QList<QLabel*> labels = cell->findChildren<QLabel*>();
    if (!labels.isEmpty()) {
        m_labels.append(labels.first());
        // The observer starts with no address; selectChannel() later points it at the short name
        // of the chosen channel.
        m_observers.append(TNameObserver::CreateAndConnect(labels.first(), QString(), false));
    }
}

void FaderModeAssign::postInitialize()
{
    IMemAPI* api = memapi();
    // Nothing happens without an API, and nothing again for the API already bound, so repeated
    // calls add no second notifier or connection.
    if (!api || api == m_cellsApi)
        return;
    // A window bound before lets go of that binding first, so that only the
    // new memory API is shown and written.
    unbindCells();
    m_cellsApi = api;
    // Online only when both bits 0 and 1 of MAPI_online() are set.
    m_online = (api->MAPI_online() & 3u) == 3u;
    for (int i = 0; i < int(m_popups.size()); ++i) {
        CPopup* popup = m_popups.at(i);
        if (!popup)
            continue;
        // Cell 10 is bank 1, fader 3, and gets the address 01kSetupDCAAssign/kDCAAssign3.
        const int bank = i / kFadersPerBank;
        // UniqueConnection keeps a rebinding from connecting a pop-up twice.
        connect(popup, SIGNAL(rawSelectionChanged(int,CPopup*)), this, SLOT(selectChannel(int,CPopup*)),
                Qt::UniqueConnection);
        popup->setNamedAddress(QString::fromLatin1(kCellAddress).arg(bank).arg(i % kFadersPerBank + 1));
        // The pop-up's server channel is its bank number, 0 to 5.
        api->MAPI_assignServerChannel(popup, bank);
        connect(popup, SIGNAL(dynamicListCreated(CPopup*)), this, SLOT(slotDynamicListCreated(CPopup*)),
                Qt::UniqueConnection);
        // unbindCells() later deletes the pop-up's direct CSimpleNotifier children.
        CSimpleNotifier::Create(*api, popup, QString::fromLatin1(kPairModeAddress), 0,
                                SLOT(forceDynamicListRecreation(int)));
        // Hides or shows the label for the value the pop-up already holds.
        updateChannelNameStatus(i);
    }
    // The last argument, true, connects; unbindCells() passes false to undo it.
    api->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(slotOnlineChanged(bool)), true);
}

void FaderModeAssign::unbindCells()
{
    if (!m_cellsApi)
        return;
    for (CPopup* popup : std::as_const(m_popups)) {
        if (!popup)
            continue;
        disconnect(popup, SIGNAL(rawSelectionChanged(int,CPopup*)), this, SLOT(selectChannel(int,CPopup*)));
        disconnect(popup, SIGNAL(dynamicListCreated(CPopup*)), this, SLOT(slotDynamicListCreated(CPopup*)));
        qDeleteAll(popup->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly));
    }
    for (TNameObserver* observer : std::as_const(m_observers)) {
        if (!observer)
            continue;
        observer->disconnectMemAPI();
        // The observers stay in the list, but lose their memory API and address until the next
        // selectChannel().
        observer->setNamedAddress(QString());
    }
    m_cellsApi->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(slotOnlineChanged(bool)), false);
    // Cleared so that postInitialize() binds again, even for the same API.
    m_cellsApi = nullptr;
}

void FaderModeAssign::slotDynamicListCreated(CPopup* popup)
{
    if (!popup)
        return;
    // Machine #1's block starts at 108, so its DCA group 8, monitor and cue (offsets 103 to 105)
    // sit at 211 to 213; the blocks of #2 and #3 follow, each 106 later.
    for (const auto& range : kRemovedRanges)
        popup->removeMenuRange(range[0], range[1]);
    // The groups add up to the list that is left: 2 + 48 + 16 + 16 + 16 + 10 = 108 for this
    // console and 48 + 16 + 16 + 16 + 7 = 103 for each machine, 417 in all, which is 426 less the
    // nine removed positions.
    popup->setGroupOverride(tr(kCellGroups));
}

void FaderModeAssign::selectChannel(int v, CPopup* popup)
{
    // The pop-up's index in m_popups is also the index of its label and observer; an unknown
    // pop-up or a missing label does nothing.
    const int p = int(m_popups.indexOf(popup));
    if (p < 0 || p >= m_labels.size() || !m_labels.at(p))
        return;
    QLabel* label = m_labels.at(p);

    // Value 99 has offset 97: a DCA cell with white pop-up text and a yellow label that follows
    // channel 1 of FEkDCAName/kNameShort. Value 106 gives the monitor and the fixed text MONI.
    const FaderMode::CellAssignment cell = FaderMode::cellAssignment(v);
    const CellColours colours = cellColours(cell.kind);
    // Empty for the named kinds, so no stale fixed text remains when the label follows a name.
    label->setText(cell.fixedText);
    NS_Form::setTextColour(label, colours.label);
    popup->setButtonTextColor(colours.popup);

    TNameObserver* observer = p < m_observers.size() ? m_observers.at(p) : nullptr;
    // For Stay and unassigned values the address is empty and the channel is 0.
    if (IMemAPI* api = memapi(); api && observer) {
        observer->setNamedAddress(cell.nameAddress);
        api->MAPI_assignServerChannel(observer, cell.nameChannel);
    }
    // Values of machines #1 to #3 hide the label even though its observer is set; 205, machine
    // #1's DCA group 2, hides it.
    updateChannelNameStatus(p);
}

void FaderModeAssign::updateChannelNameStatus(int i)
{
    if (i < 0 || i >= m_popups.size() || i >= m_labels.size())
        return;
    CPopup* popup = m_popups.at(i);
    QLabel* label = m_labels.at(i);
    if (!popup || !label)
        return;
    const bool hidden = !FaderMode::showsChannelName(popup->currentRawSelection());
    if (label->isHidden() != hidden)
        label->setHidden(hidden);
}

void FaderModeAssign::setStayColor(int position, CPopup* popup)
{
    // Position 0 of a bank pop-up is STAY, shown green; any other choice is white.
    if (popup)
        popup->setButtonTextColor(position == 0 ? stayChColor : noneChColor);
}

void FaderModeAssign::selectStereoChannel(int position, CPopup* popup)
{
    // Position 0 is ST A or ST B, shown in the output colour; MONITOR and CUE are white.
    if (popup)
        popup->setButtonTextColor(position == 0 ? outputChColor : noneChColor);
}

void FaderModeAssign::slotClearAll()
{
    // One question covers all six banks; clearBank() asks nothing itself.
    if (!NS_Utilities::askQuestion(this, tr("Confirmation"), tr("Clear All Assignments?")))
        return;
    for (int n = 0; n < kBanks; ++n)
        clearBank(n);
}

void FaderModeAssign::slotClearBank(int n)
{
    // The check keeps n inside kBankLetters; n = 2 asks "Clear Bank-C Assigns?".
    if (n < 0 || n >= kBanks)
        return;
    const QString question = tr("Clear Bank-%1 Assigns?").arg(QLatin1Char(kBankLetters[n]));
    if (NS_Utilities::askQuestion(this, tr("Confirmation"), question))
        clearBank(n);
}

std::array<CPopup*, 3> FaderModeAssign::bankPopups(int n) const
{
    // n must be 0 to 5, as it indexes the members array unchecked; clearBank() checks it first.
    std::array<CPopup*, 3> popups {};
    for (std::size_t r = 0; r < std::size(kBankPopups); ++r)
        popups[r] = this->*kBankPopups[r].members[n];
    return popups;
}

void FaderModeAssign::clearBank(int n)
{
    if (n < 0 || n >= kBanks)
        return;
    // Bank n owns cells 8n to 8n + 7, so bank F (n = 5) sets cells 40 to 47 to position 1, "----".
    for (int i = n * kFadersPerBank; i < (n + 1) * kFadersPerBank; ++i)
        if (i < m_popups.size() && m_popups.at(i))
            m_popups.at(i)->setSelection(1);
    // The bank's machine, input-layer and stereo-input / effect-return choices go to position 0,
    // STAY.
    for (CPopup* popup : bankPopups(n))
        popup->setSelection(0);
}

void FaderModeAssign::slotOnlineChanged(bool online)
{
    // A repeat of the known state does nothing; a change re-evaluates every cell's name label.
    if (online == m_online)
        return;
    m_online = online;
    for (int i = 0; i < int(m_popups.size()); ++i)
        updateChannelNameStatus(i);
}
