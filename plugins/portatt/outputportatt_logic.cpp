// The window logic of the output-port attenuation window: the slot pages,
// the 2TR and OMNI source pop-ups with their notifiers and name labels, the
// matrix and stereo names, and the display mode.

#include "plugins/portatt/outputportatt.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tnameobserver.h"
#include "plugins/common/bindnewvalues.h"
#include "plugins/portatt/patchconfirm.h"
#include "plugins/portatt/slotatt.h"

#include <QLabel>
#include <QStackedWidget>

using namespace OutputPortAttHelpers;

namespace {

// A font set on a widget, with its size corrected for the platform; the
// children before their parent.
void changeFontPointSize(QWidget* widget)
{
    // Walks depth first: a null widget ends the walk, and each direct child is handled before the
    // widget itself.
    if (!widget)
        return;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        changeFontPointSize(child);
    // Only a font set on the widget itself is corrected; a widget that inherits its font gets its
    // parent's corrected one, so correcting it as well would correct it twice.
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    QFont font = widget->font();
    // Qt gives pointSize() -1 for a font sized in pixels; such a font has its pixel size corrected
    // instead.
    if (font.pointSize() > 0)
        font.setPointSize(NS_Utilities::adjustFontSizeForMac(font.pointSize()));
    else
        font.setPixelSize(NS_Utilities::adjustFontSizeForMac(font.pixelSize()));
    widget->setFont(font);
}

} // namespace

// The bare form has no memory API, so postInitialize, the source pop-ups, the source handlers and
// the name observers do nothing until a subclass supplies one.
IMemAPI* OutputPortAtt::memapi() const
{
    return nullptr;
}

void OutputPortAtt::releasePostInitialize()
{
    // Deleting through a QPointer is harmless for an object already gone, since data() is then
    // null. The pop-ups keep only a plain pointer to their confirmation, so the confirm action is
    // cleared along with the confirmations, and no choice reaches this window until the pop-ups
    // are set up again.
    for (const QPointer<QObject>& made : std::as_const(m_made))
        delete made.data();
    m_made.clear();
    m_names.clear();
    for (Block block : {e2tr, eOmni}) {
        for (const PortAttForm::TPortRow& r : std::as_const(m_blocks[block])) {
            disconnect(r.patch, nullptr, this, nullptr);
            r.patch->setUserConfirmAction(nullptr);
        }
    }
}

void OutputPortAtt::postInitialize()
{
    // Without a memory API nothing is made; otherwise the last call's objects go first, so a
    // second call makes no duplicates, and the window starts in output mode.
    IMemAPI* api = memapi();
    if (!api)
        return;
    releasePostInitialize();
    setDisplayMode(0);

    const QList<QWidget*> placeholders {slotAttPlaceholder1, slotAttPlaceholder2, slotAttPlaceholder3,
                                        slotAttPlaceholder4};
    for (int slot = 0; slot < kSlots; ++slot)
        createSlotAtt(placeholders.at(slot), slot);

    for (int channel = 0; channel < k2trOutputs; ++channel) {
        // Two notifiers per output, one per side; the channel is written as two hex digits, so
        // channel 5 gives "05kPatchOutD2trSrc/kD2trOut".
        for (const char* side : {"kPatchOutD2trSrc", "kPatchInD2trSrc"})
            m_made.append(CSimpleNotifier::Create(*api, this, QString::asprintf("%02x%s/kD2trOut", channel, side), 0,
                                                  SLOT(patchOutD2trSrcChanged( int, CSimpleNotifier* ))));
        setUpSourcePopup(e2tr, channel);
    }
    for (int channel = 0; channel < kOmniOutputs; ++channel) {
        // Channel 10 gives "0akPatchOutOMNIOutSrc/kPatchOut".
        for (const char* side : {"kPatchOutOMNIOutSrc", "kPatchInOMNIOutSrc"})
            m_made.append(CSimpleNotifier::Create(*api, this, QString::asprintf("%02x%s/kPatchOut", channel, side),
                                                  -1, SLOT(patchOutOMNIOutSrcChanged( int, CSimpleNotifier* ))));
        setUpSourcePopup(eOmni, channel);
    }

    // The matrix and stereo outputs show their own short names.
    for (int k = 0; k < kMatrices; ++k)
        m_made.append(TNameObserver::CreateAndConnect(
            matrixChNameLabel(k), QString::asprintf("%02xkNameMatrixModule/kNameShort", k), false));
    for (int k = 0; k < kStereoOutputs; ++k)
        m_made.append(TNameObserver::CreateAndConnect(
            stereoOutChNameLabel(k), QString::asprintf("%02xkNameStereoOutModule/kNameShort", k), false));

    // Everything made above that is not bound yet, once.
    NS_Binding::bindNewValues(*api, this, 0);
}

SlotAtt* OutputPortAtt::createSlotAtt(QWidget* host, int slot)
{
    // A null placeholder makes no page. The page joins m_made so that releasePostInitialize
    // deletes it, and its fonts are corrected before it is shown and bound to the slot.
    if (!host)
        return nullptr;
    auto* page = new SlotAtt(host);
    m_made.append(page);
    changeFontPointSize(page);
    page->show();
    page->postInitialize(memapi(), slot);
    return page;
}

void OutputPortAtt::setUpSourcePopup(Block block, int index)
{
    IMemAPI* api = memapi();
    const PortAttForm::TPortRow* r = row(block, index);
    // Nothing is set up without a memory API, for an index outside the block, or for a row without
    // a pop-up.
    if (!api || !r || !r->patch)
        return;
    const bool omni = block == eOmni;
    CPopup* popup = r->patch;
    setSourceList(*popup, !omni);
    // Each pop-up gets its own confirmation made with the output's index, which PatchConfirm uses
    // to name the port.
    auto* confirm = new PatchConfirm(api, this, index);
    m_made.append(confirm);
    popup->setUserConfirmAction(confirm);
    // No parameter: the pop-up never writes by itself; the window writes
    // what it shows.
    const TSourcePort port = sourcePort(block, index);
    // The address carries the output side and the output's index as channel; sourceChosen reads
    // that channel back to find the row.
    popup->element = port.pair->outputSide;
    popup->parameter = -1;
    popup->channel = port.channel;
    if (omni)
        connect(popup, SIGNAL(rawSelectionChanged(int,CPopup*)), this,
                SLOT(mixPatchPopupRawSelectionChanged(int,CPopup*)), Qt::UniqueConnection);
    else
        connect(popup, SIGNAL(rawSelectionChanged(int,CPopup*)), this,
                SLOT(d2trOutPatchPopupRawSelectionChanged(int,CPopup*)), Qt::UniqueConnection);

    // The pop-up shows the current source; a source of 0 leaves the label without a name observer.
    const int source = currentSource(*api, port);
    popup->setRawSelection(source);
    if (source != 0)
        createChNameObserver(source, r->name);
}

TSourcePort OutputPortAtt::sourcePort(Block block, int channel)
{
    // A 2TR or OMNI output is parameter 0 of its channel on both sides.
    return {block == eOmni ? &kOmniSources : &k2trSources, 0, static_cast<short>(channel)};
}

void OutputPortAtt::patchOutD2trSrcChanged(int value, CSimpleNotifier* notifier)
{
    // Element and channel come from the notifier's own address, so one slot serves both sides of
    // every output; a null notifier is ignored.
    if (notifier)
        patchOutD2trSrcChanged(notifier->ownAddress().element, notifier->ownAddress().channel, value);
}

void OutputPortAtt::patchOutOMNIOutSrcChanged(int value, CSimpleNotifier* notifier)
{
    if (notifier)
        patchOutOMNIOutSrcChanged(notifier->ownAddress().element, notifier->ownAddress().channel, value);
}

void OutputPortAtt::patchOutD2trSrcChanged(int element, int channel, int value)
{
    sourceChanged(e2tr, element, channel, value);
}

void OutputPortAtt::patchOutOMNIOutSrcChanged(int element, int channel, int value)
{
    sourceChanged(eOmni, element, channel, value);
}

void OutputPortAtt::sourceChanged(Block block, int element, int channel, int value)
{
    IMemAPI* api = memapi();
    // The channel doubles as the row index, so a channel outside the block is ignored.
    // sourceChange decides what the pop-up shows, which need not be the reported value, and
    // whether the label needs a new name observer.
    const PortAttForm::TPortRow* r = row(block, channel);
    if (!api || !r)
        return;
    const TSourcePort port = sourcePort(block, channel);
    const TSourceChange change = sourceChange(*api, port, element, value);
    if (change.renewName)
        createChNameObserver(value, r->name);
    r->patch->setRawSelection(change.shown);
}

void OutputPortAtt::d2trOutPatchPopupRawSelectionChanged(int value, CPopup* popup)
{
    sourceChosen(e2tr, value, popup);
}

void OutputPortAtt::mixPatchPopupRawSelectionChanged(int value, CPopup* popup)
{
    sourceChosen(eOmni, value, popup);
}

void OutputPortAtt::sourceChosen(Block block, int value, CPopup* popup)
{
    IMemAPI* api = memapi();
    if (!api || !popup)
        return;
    // A pop-up that is not the own pop-up of the row named by its channel is ignored.
    const int channel = popup->ownAddress().channel;
    const PortAttForm::TPortRow* r = row(block, channel);
    if (!r || r->patch != popup)
        return;
    const TSourcePort port = sourcePort(block, channel);
    TRefusal refusal;
    // When chooseSource returns false nothing more happens; otherwise the element and value it
    // reports go through the same handler a notifier calls, so the pop-up and label update at
    // once.
    if (!chooseSource(*api, *popup, port, value, refusal))
        return;
    if (block == eOmni)
        patchOutOMNIOutSrcChanged(refusal.element, channel, refusal.stored);
    else
        patchOutD2trSrcChanged(refusal.element, channel, refusal.stored);
}

void OutputPortAtt::createChNameObserver(int value, QLabel* label)
{
    if (IMemAPI* api = memapi())
        m_names.show(*api, value, label);
}

void OutputPortAtt::setDisplayMode(int mode)
{
    // Only modes 0 and 1 exist, and each is also the page index in both stacks; setting both
    // buttons every time leaves only the current mode's button on.
    if (mode != 0 && mode != 1)
        return;
    m_displayMode = mode;
    displayModeOutput->setChecked(mode == 0);
    displayModeSlot->setChecked(mode == 1);
    pageStackL->setCurrentIndex(mode);
    pageStackR->setCurrentIndex(mode);
}

void OutputPortAtt::displayModeOutputClicked()
{
    setDisplayMode(0);
}

void OutputPortAtt::displayModeSlotClicked()
{
    setDisplayMode(1);
}
