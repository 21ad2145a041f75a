// Setup elements that hold assignments: the DCA fader banks, the GPI inputs,
// the channel selection of the global paste and the link to the external
// digital mixing engine (network bridge).
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

using namespace relaccess;
using namespace relid;

namespace {

// SetSelectedMachineID kinds.
constexpr std::uint32_t kMachineKindDCABank = 1;
constexpr std::uint32_t kMachineKindStInput = 2;
constexpr std::int32_t kKeepAssignment = -1; // a DCA bank entry that keeps the current assignment

// The global paste selection of the outputs: mixes, then matrices, then stereo outputs.
constexpr std::uint32_t kPasteMixes = 24;
constexpr std::uint32_t kPasteMatrixEnd = 32;

// The slot card type that carries the bridge.
constexpr std::int32_t kBridgeCard = 19;
// The bridge ports that are no slot.
constexpr std::int32_t kPortFive = 5;
constexpr std::int32_t kPortSix = 6;
constexpr std::int32_t kNoPage = -1;

bool bridgeCardIn(CElement** elements, std::int32_t port)
{
    return port != 0 && stored(elements, kBackupDIOSlot, static_cast<std::uint32_t>(port - 1), kSlotCardID)
                            == kBridgeCard;
}

// The bridge port that follows the input and output ports.
void NXBSetupProcSub(CElement** elements, unsigned long flags, std::int32_t in, std::int32_t out)
{
    std::int32_t port = 0;
    if (out == kPortFive)
        port = 6;
    else if (in == kPortFive)
        port = 5;
    else if (out == kPortSix || in == kPortSix)
        port = 7;
    else if (bridgeCardIn(elements, out))
        port = out;
    else if (bridgeCardIn(elements, in))
        port = in;
    relatedStore(elements, kNXBSetup, 0, kNXBPort, port, flags);
}

} // namespace

std::int32_t DCAAssignProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Only the bank on show reaches the current assignment.
    if (static_cast<std::int32_t>(rec->channel) != stored(elements, kBackupKeySelect, 0, kKeySelectDCA) - 1)
        return 1;
    const std::int32_t v = rec->value;
    CMixerMemory* memory = mixer(elements);
    const auto mask = static_cast<std::uint32_t>(flags);
    const auto keySelect = [&](std::uint32_t p, std::int32_t value) {
        relatedStore(elements, kBackupKeySelect, 0, p, value, flags);
    };
    if (rec->parameter < kMachineAssign) {
        if (v != kKeepAssignment)
            relatedStore(elements, kSetupDCAAssignCurrent, 0, rec->parameter, v, flags);
    } else if (rec->parameter == kMachineAssign) {
        if (v != 0 && memory)
            memory->SetSelectedMachineID(kMachineKindDCABank, static_cast<std::uint32_t>(v - 1), mask);
    } else if (rec->parameter == kInputChAssign) {
        if (v != 0)
            keySelect(kKeySelectInLayer, v - 1);
    } else if (rec->parameter == kStinFxrtnAssign) {
        // The single machine of this console is always the one selected.
        if (v == 1 || v == 2) {
            if (memory)
                memory->SetSelectedMachineID(kMachineKindStInput, 0, mask);
            keySelect(kKeySelectStLayer, (v - 1) & 1);
        } else if (v >= 3 && v <= 8) {
            if (memory)
                memory->SetSelectedMachineID(kMachineKindStInput, static_cast<std::uint32_t>((v - 3) / 2), mask);
            keySelect(kKeySelectStLayer, (v - 3) & 1);
        }
    }
    return 1;
}

std::int32_t GPIInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kGPIFunc)
        relatedStore(elements, rec->element, rec->channel, kGPIParam, 0, flags);
    return 1;
}

std::int32_t GlobalPasteChSelInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (paired(elements, kInputPair, rec->channel))
        relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t GlobalPasteChSelOutProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    bool pairedOutput = false;
    if (c < kPasteMixes)
        pairedOutput = paired(elements, kMixPair, c);
    else if (c < kPasteMatrixEnd)
        pairedOutput = paired(elements, kMatrixPair, c - kPasteMixes);
    else
        pairedOutput = paired(elements, kStereoPair, c - kPasteMatrixEnd);
    // The kinds start at even channels, so the partner is c XOR 1 here too.
    if (pairedOutput)
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t GlobalPasteChSelOthersProc(CElement**, ElemParamRec*, unsigned long)
{
    return 1;
}

std::int32_t NXBComponentProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kNXBType && stored(elements, kNXBSetup, rec->channel, kNXBPage) != kNoPage)
        relatedStore(elements, kNXBSetup, rec->channel, kNXBPage, rec->value, flags);
    return 1;
}

std::int32_t NXBMonSetupProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kNXBMonListLast) {
        relatedStore(elements, rec->element, rec->channel, kNXBMonListNow, rec->value, flags);
    } else if (rec->parameter == kNXBMonListMax) {
        relatedStore(elements, rec->element, rec->channel, kNXBMonListNow, 0, flags);
        relatedStore(elements, rec->element, rec->channel, kNXBMonListLast, 0, flags);
    }
    return 1;
}

std::int32_t NXBSceneProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kNXBLastNo)
        relatedStore(elements, rec->element, rec->channel, kNXBNowNo, rec->value, flags);
    return 1;
}

std::int32_t NXBSetupProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    switch (rec->parameter) {
    case kNXBPage:
        if (rec->value != kNoPage)
            relatedStore(elements, kNXBComponent, c, kNXBType, rec->value, flags);
        break;
    case kNXBOutPort:
        NXBSetupProcSub(elements, flags, stored(elements, kNXBSetup, c, kNXBInPort), rec->value);
        break;
    case kNXBInPort: {
        relatedStore(elements, kNXBSetup, c, kNXBInPort, rec->value, flags);
        // The monitor port's range follows the input port.
        const CElement* setup = element(elements, kNXBSetup);
        if (setup && stored(elements, kNXBSetup, c, kNXBMonitorPort) > setup->GetIndParamMax(kNXBMonitorPort, c))
            fullWrite(elements, kNXBSetup, c, kNXBMonitorPort, 0, flags);
        NXBSetupProcSub(elements, flags, rec->value, stored(elements, kNXBSetup, c, kNXBOutPort));
        break;
    }
    default: break;
    }
    return 1;
}
