/*
 * Builds and wires the selected-channel form. The constructor fixes the window's size and
 * background, then creates every child from the rows of selectedchannelform.inc through the CHILD
 * macro. After that it runs languageChange, makes the table of dial, display and window-slot
 * connections, and finally calls init. init sets the form's starting state, builds the two send
 * grids with matrixLayout (whose signals fill pairButtons and sendCells through the window's
 * slots), and sets the pop-up fonts and frequency preprocessors. setMask and shownChannel answer
 * which kind of channel an index is and which channel is shown.
 */
#include "plugins/chanedit/selectedchannel.h"

#include "plugins/chanedit/formfamilies.h"
#include "plugins/chanedit/matrixlayout.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "plugins/common/eqfreqedittextpreprocessor.h"
#include "plugins/common/formbuilder.h"

#include <QFont>
#include <QSizePolicy>

#include <iterator>

using namespace SelectedChannelForm;

selectedChannel::selectedChannel(QWidget* parent, const char* name, Qt::WindowFlags fl) : QWidget(parent, fl)
{
    setObjectName(QString::fromLatin1(name ? name : "selectedChannel"));
    // A fixed policy in both directions that keeps whatever height-for-width flag the current
    // policy has.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    // With equal minimum and maximum sizes, the window cannot be resized away from 825 x 670.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    NS_Form::setBackgroundPicture(this, NS_Form::picture("tarso_slch_bak.png"));
    setFont(formFont(font(), kDotFontFamily));

    // The order matters: languageChange and connectChildren use the child members, which are null
    // until buildChildren assigns them, and init uses them last.
    buildChildren();
    languageChange();
    resize(QSize(kWidth, kHeight).expandedTo(minimumSizeHint()));
    connectChildren();
    init();
}

selectedChannel::~selectedChannel() = default;

void selectedChannel::buildChildren()
{
    // The rows name the form as the parent "window"; this local gives that name a value inside the
    // macro.
    QWidget* const window = this;
// Each row assigns its member, using the member's own name as the object name and the arguments
// after picture as designated Settings initializers. A row's parent must come from an earlier row,
// because later members are still null.
#define CHILD(name, Class, parent, x, y, w, h, picture, ...)                                                  \
    name = makeChild<Class>(parent, #name, QRect(x, y, w, h), picture, Settings {__VA_ARGS__});
#include "plugins/chanedit/selectedchannelform.inc"
#undef CHILD
}

void selectedChannel::connectChildren()
{
    struct Connection {
        QObject* sender;
        const char* signal;
        QObject* receiver;
        const char* slot;
    };
    // The SIGNAL and SLOT strings are built once and shared by the rows of the table.
    const char* const showText = SIGNAL(textualValueChange(const QString&));
    const char* const setText = SLOT(setText(const QString&));
    const char* const typed = SIGNAL(valueChanged(double));
    const char* const acceptNum = SLOT(acceptNum(double));
    QObject* const window = this;
    // A dial shows its value in its display; a number typed into an editable
    // display goes to its dial. The dynamics displays only show.
    const Connection connections[] = {
        {eqF_1, showText, eqF_1Display, setText},
        {eqF_1Display, typed, eqF_1, acceptNum},
        {eqF_2, showText, eqF_2Display, setText},
        {eqF_2Display, typed, eqF_2, acceptNum},
        {eqF_3, showText, eqF_3Display, setText},
        {eqF_3Display, typed, eqF_3, acceptNum},
        {eqF_4, showText, eqF_4Display, setText},
        {eqF_4Display, typed, eqF_4, acceptNum},
        {eqQ_1, showText, eqQ_1Display, setText},
        {eqQ_1Display, typed, eqQ_1, acceptNum},
        {eqQ_2, showText, eqQ_2Display, setText},
        {eqQ_2Display, typed, eqQ_2, acceptNum},
        {eqQ_3, showText, eqQ_3Display, setText},
        {eqQ_3Display, typed, eqQ_3, acceptNum},
        {eqQ_4, showText, eqQ_4Display, setText},
        {eqQ_4Display, typed, eqQ_4, acceptNum},
        {eqG_1, showText, eqG_1Display, setText},
        {eqG_1Display, typed, eqG_1, acceptNum},
        {eqG_2, showText, eqG_2Display, setText},
        {eqG_2Display, typed, eqG_2, acceptNum},
        {eqG_3, showText, eqG_3Display, setText},
        {eqG_3Display, typed, eqG_3, acceptNum},
        {eqG_4, showText, eqG_4Display, setText},
        {eqG_4Display, typed, eqG_4, acceptNum},
        {HPFDial, showText, HPFDisplay, setText},
        {HPFDisplay, typed, HPFDial, acceptNum},
        {eqAtt, showText, eqAttDisplay, setText},
        {eqAttDisplay, typed, eqAtt, acceptNum},
        {delayDial, showText, delayDialDisplay, setText},
        {delayDialDisplay, typed, delayDial, acceptNum},
        {delaySGain, showText, delaySGainDisplay, setText},
        {delaySGainDisplay, typed, delaySGain, acceptNum},
        {faderStereoPan, showText, faderStereoPanDisplay, setText},
        {faderBalance, showText, faderBalanceDisplay, setText},
        {stereoFader, showText, faderFaderDisplay, setText},
        {faderFaderDisplay, typed, stereoFader, acceptNum},
        {compRelease, showText, compReleaseDisplay, setText},
        {compKnee, showText, compKneeDisplay, setText},
        {compGain, showText, compGainDisplay, setText},
        {compRatio, showText, compRatioDisplay, setText},
        {gateThresholdDial, showText, gateThresholdDisplay, setText},
        {compThreshold, showText, compThresholdDisplay, setText},
        {gateRangeDial, showText, gateRangeDisplay, setText},
        {gateAttackDial, showText, gateAttackDisplay, setText},
        {compAttack, showText, compAttackDisplay, setText},
        {gateDecayDial, showText, gateDecayDisplay, setText},
        {gateHoldDial, showText, gateHoldDisplay, setText},
        {gateFIlterFreq, showText, gateFilterFreqDisplay, setText},
        {gateFIlterQ, showText, gateFilterQDisplay, setText},
        // The head-amp dial reports its value to the window instead (55).
        {HADisplay, typed, HADial, acceptNum},
        {gateFilterTypePopup, SIGNAL(selectionChanged(int)), window, SLOT(filterModeChanged(int))},
        {insertHADial, showText, insertHADisplay, setText},
        {insertHADisplay, typed, insertHADial, acceptNum},
        {delayRecall, SIGNAL(toggled(bool)), window, SLOT(delayRecallToggled(bool))},
        {HADial, SIGNAL(valueChanged(int)), window, SLOT(slotHaDisplay(int))},
    };
    // Ties the table to the count of 55 given in the header, so adding or removing a row fails to
    // compile until the number is changed.
    static_assert(std::size(connections) == 55);
    // These are string-based connections, so a misspelt signal or slot is only reported by Qt at
    // run time, and connect returns false.
    for (const Connection& c : connections)
        connect(c.sender, c.signal, c.receiver, c.slot);
}

void selectedChannel::init()
{
    channelServer = nullptr;
    // Index 0 is the panel shown while the head-amp dial is usable, and index 1 the panel shown
    // while it is not.
    haDialBackground[0] = NS_Form::picture("rx8c_slch_hagain_dial_bak.png");
    haDialBackground[1] = NS_Form::picture("rx8c_slch_hagain_dial_bak_disabled.png");
    dcaNotifier = nullptr;
    muteNotifier = nullptr;
    // The graph blocks show the first picture of their strips.
    gateBG->setValue(0);
    compBG->setValue(0);
    // No channel change is pending before the window is bound.
    pendingChannelChanges = 0;

    buildSendGrids();
    buildPatchSearch();
    connect(eqFlat, SIGNAL(clicked()), this, SLOT(resetEQ()));
    connect(HADial, SIGNAL(enabledUpdate(bool)), this, SLOT(haGainEnabledChange(bool)));
    connect(insertHADial, SIGNAL(enabledUpdate(bool)), this, SLOT(insertHaGainEnabledChange(bool)));

    // The pop-ups draw their texts in the small dot font.
    const QFont popupFont = formFont(font(), kDotFontFamily);
    // Only these twelve pop-ups get the font explicitly.
    for (CPopup* popup : {channelSelectPopup, csInPatchPopup, csOutPatchPopup, csOutPatch2Popup, insertInPopup,
                          insertOutOutPopup, insertOutInPopup, faderDirectPopup, insertPosPopup, compKeyInPopup,
                          gateFilterTypePopup, gateSourcePopup})
        popup->setFont(popupFont);
    // Frequencies typed as "1.25kHz" reach their dials as numbers.
    for (CLabelDisplay* display : {eqF_1Display, eqF_2Display, eqF_3Display, eqF_4Display})
        display->setEditTextPreprocessor(new EqFreqEditTextPreprocessor);
}

void selectedChannel::buildSendGrids()
{
    // The member pointer lets one loop store each grid's group widget in its own member.
    struct Grid {
        QWidget* selectedChannel::*member;
        QPoint origin;
        int firstCell;
        int cellCount;
    };
    // Sends 1 to 8 (an input's first MIX sends, or a bus's matrix sends),
    // then sends 9 to 24.
    const Grid grids[] = {
        {&selectedChannel::lowerSendGroup, QPoint(610, 23), 0, 8},
        {&selectedChannel::upperSendGroup, QPoint(610, 223), 8, 16},
    };
    // The layout lives for one pass of the loop, so its two connections reach the window only
    // while createGroup builds that grid.
    for (const Grid& grid : grids) {
        matrixLayout layout(this);
        layout.origin = grid.origin;
        // The lower grid covers cells 0 to 7 and the upper grid cells 8 to 23, each grid four
        // columns wide.
        layout.firstCell = grid.firstCell;
        layout.cellCount = grid.cellCount;
        layout.columns = 4;
        layout.hGap = 15;
        layout.vGap = 16;
        layout.firstNumber = 1;
        layout.secondPoint = QPoint(0, 0);
        connect(&layout, SIGNAL(pairCreated(QWidget*)), this, SLOT(OnPairCreated(QWidget*)));
        connect(&layout, SIGNAL(mixDialCreated(QWidget*)), this, SLOT(OnWidgetCreated(QWidget*)));
        // The group returned by createGroup(nullptr) is stored through the member pointer.
        this->*grid.member = layout.createGroup(nullptr);
    }
}

// Tests upper bounds in rising order, so the first bound that passes decides; 60 gives 0x04, 100
// gives 0x20, and 101 or above gives 0.
unsigned int selectedChannel::setMask(unsigned int channel)
{
    if (channel < 48)
        return 0x01;
    if (channel < 56)
        return 0x02;
    if (channel < 64)
        return 0x04;
    if (channel < 88)
        return 0x08;
    if (channel < 96)
        return 0x10;
    if (channel <= 100)
        return 0x20;
    return 0;
}

int selectedChannel::shownChannel() const
{
    // Without a channel server, channel 0 is shown.
    if (!channelServer)
        return 0;
    IMemAPI* api = channelServer->memAPI();
    // Reads the parameter straight from the memory API only when the server is active, the API is
    // ready and the API exists; in every other case it falls back to the server's stored value.
    if (channelServer->inActiveMode() && channelServer->memAPIReady() && api)
        return api->MAPI_getIndParam(channelServer->element, channelServer->parameter, channelServer->channel, false,
                                     nullptr);
    return channelServer->getValue();
}

IMemAPI* selectedChannel::memapi() const
{
    return nullptr;
}

bool selectedChannel::isLocked() const
{
    return false;
}
