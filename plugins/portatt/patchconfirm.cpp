/*
 * Names the port of a patch pop-up for the "Change Patch?" question and decides when a change
 * counts as replacing a source. CUA_accept holds the asking pop-up only for the length of the base
 * class's check, so channelName names that pop-up during the check and gives an empty name outside
 * it. portName builds the name from the side element of the pop-up's address and the index the
 * confirmation was made with.
 */
#include "plugins/portatt/patchconfirm.h"

#include "mixwidgets/popup/cpopup.h"

#include <iterator>

namespace OutputPortAttHelpers {

namespace {

// The source elements of the patchable ports, both sides.
enum Element : short {
    kPatchInOMNIOutSrc = 127,
    kPatchInSlotOutSrc = 128,
    kPatchInD2trSrc = 131,
    kPatchOutOMNIOutSrc = 135,
    kPatchOutSlotOutSrc = 136,
    kPatchOutD2trSrc = 139,
};

const char* const k2trNames[] = {"2TR D1L", "2TR D1R", "2TR D2L", "2TR D2R", "2TR D3L", "2TR D3R"};
constexpr int kOmniOutputs = 24;
constexpr int kSlots = 4;
constexpr int kSlotPorts = 16;

} // namespace

PatchConfirm::PatchConfirm(IMemAPI* api, QWidget* parent, int index)
    : CPatchConfirmation(api, parent)
    , m_index(index)
{
}

int PatchConfirm::CUA_accept(QWidget* widget, int current, int requested)
{
    auto* popup = qobject_cast<CPopup*>(widget);
    // A widget that is not a pop-up is accepted without asking.
    if (!popup)
        return kOk;
    m_asking = popup;
    const int answer = CPatchConfirmation::CUA_accept(widget, current, requested);
    m_asking = nullptr;
    return answer;
}

QString PatchConfirm::portName(const CPopup* popup) const
{
    if (!popup)
        return QString();
    const IMemAPI::TSingleAddress& address = popup->ownAddress();
    switch (address.element) {
    case kPatchInOMNIOutSrc:
    case kPatchOutOMNIOutSrc:
        // For example, an OMNI element with index 2 gives "MIXOUT3", and a slot element with index
        // 1 and parameter 15 gives "S2-16"; an index or parameter out of range gives an empty
        // name.
        if (m_index >= 0 && m_index < kOmniOutputs)
            return QStringLiteral("MIXOUT%1").arg(m_index + 1);
        break;
    case kPatchInSlotOutSrc:
    case kPatchOutSlotOutSrc:
        if (m_index >= 0 && m_index < kSlots && address.parameter >= 0 && address.parameter < kSlotPorts)
            return QStringLiteral("S%1-%2").arg(m_index + 1).arg(address.parameter + 1);
        break;
    case kPatchInD2trSrc:
    case kPatchOutD2trSrc:
        if (m_index >= 0 && m_index < int(std::size(k2trNames)))
            return QString::fromLatin1(k2trNames[m_index]);
        break;
    default:
        break;
    }
    return QString();
}

QString PatchConfirm::channelName(int) const
{
    return portName(m_asking.data());
}

bool PatchConfirm::takesOver(int current, int requested, int, int) const
{
    // Adding a source where there was none, or removing one, is not a takeover.
    return current != 0 && requested != 0;
}

QString PatchConfirm::message(const TNames& names, const TPartner&, int) const
{
    // For example, "Change Patch?" followed by "[MIXOUT3] : " and the current and requested source
    // names.
    return tr("Change Patch?\n[%1] : %2 -> %3").arg(names.channel, names.current, names.requested);
}

} // namespace OutputPortAttHelpers
