// Set-up and assignment rules: values certain channels or modes do not
// offer, computed values that refuse ordinary writes, and the rules of the
// NXB link, the time code and the key-select preview.
#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/routing/operationlock.h"

#include <iterator>

using namespace excid;

namespace {

// The link set-up that limits the NXB ports: this machine's number in the
// cascade and the cascade type.
struct CascadeSetup {
    // Machine number read from parameter kDIOMachineID on channel 0 of the cascade set-up; the NXB
    // port procedures compare it with 1 and 2.
    std::int32_t machine;
    // Cascade type from the same set-up channel; which port numbers are refused depends on this
    // type together with the machine number.
    std::int32_t type;
};

// Both fields are read again on every call, so each check sees the cascade set-up as it stands
// when the write is tested.
CascadeSetup Cascade(CElement** elements)
{
    return {exc::Value(elements, kSetupDIOCascade, 0, kDIOMachineID),
            exc::Value(elements, kSetupDIOCascade, 0, kDIOCascadeType)};
}

// Inclusive at both ends: In(8, 1, 8) is true and In(9, 1, 8) is false.
bool In(std::int32_t v, std::int32_t first, std::int32_t last)
{
    return v >= first && v <= last;
}

} // namespace

// Accepts every write without looking at it.
std::int32_t DummyExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

// DCA assignment numbers that name no channel.
std::int32_t DCAAssignExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Every rule in these procedures applies only while exc::PairGroupOn is true; otherwise the
    // write is accepted at once.
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // The listed assignment values are refused with kOutOfRange, and every other value passes.
    switch (rec->value) {
    case 211: case 212: case 317: case 318: case 423: case 424:
        return MemResult::kOutOfRange;
    default:
        return MemResult::kOk;
    }
}

// Input ports 3 and 4 are refused where the cascade takes them: machine 1 with type 2 or 3, or
// machine 2 with type 6. For example, machine 1 with type 3 and value 4 gives kOutOfRange, while
// machine 1 with type 4 and value 4 passes.
std::int32_t NXBInPortExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // A nonzero code from the general mixer set-up rule is returned unchanged, so the cascade
    // check runs only on writes that rule accepts.
    if (const std::int32_t code = MixerSetupExceptionProc(elements, rec, dirty))
        return code;
    const CascadeSetup c = Cascade(elements);
    const bool cascadePorts = (c.machine == 1 && (c.type == 2 || c.type == 3)) || (c.machine == 2 && c.type == 6);
    if (cascadePorts && (rec->value == 3 || rec->value == 4))
        return MemResult::kOutOfRange;
    return MemResult::kOk;
}

// The monitor port must belong to the input port's range.
std::int32_t NXBMoniPortExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (const std::int32_t code = MixerSetupExceptionProc(elements, rec, dirty))
        return code;
    const std::int32_t v = rec->value;
    // Zero is accepted whatever input port is set.
    if (v == 0)
        return MemResult::kOk;
    bool allowed = false;
    // Input ports 1 to 4 each allow a block of eight monitor ports, and ports 5 and 6 share 33 to
    // 48. Any other input port leaves allowed false, so every nonzero monitor port is refused. For
    // example, input port 2 allows monitor port 12 but refuses 17.
    switch (exc::Value(elements, kNXBSetup, 0, kNXBInPort)) {
    case 1:
        allowed = In(v, 1, 8);
        break;
    case 2:
        allowed = In(v, 9, 16);
        break;
    case 3:
        allowed = In(v, 17, 24);
        break;
    case 4:
        allowed = In(v, 25, 32);
        break;
    case 5:
    case 6:
        allowed = In(v, 33, 48);
        break;
    default:
        break;
    }
    return allowed ? MemResult::kOk : MemResult::kOutOfRange;
}

// Out-port limits by cascade: machine 1 with type 2 refuses 3 to 5, machine 1 with types 3 to 5
// refuses 3 and 4, and machine 2 with type 6 refuses 3 and 4. So machine 1 with type 2 and value 5
// is refused, while type 3 with value 5 passes.
std::int32_t NXBOutPortExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (const std::int32_t code = MixerSetupExceptionProc(elements, rec, dirty))
        return code;
    const CascadeSetup c = Cascade(elements);
    const std::int32_t v = rec->value;
    if (c.machine == 1 && c.type == 2 && In(v, 3, 5))
        return MemResult::kOutOfRange;
    if (c.machine == 1 && In(c.type, 3, 5) && In(v, 3, 4))
        return MemResult::kOutOfRange;
    if (c.machine == 2 && c.type == 6 && In(v, 3, 4))
        return MemResult::kOutOfRange;
    return MemResult::kOk;
}

// Without a page-capable connection, a link with no page keeps none.
std::int32_t NXBPageExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // Refused only when both conditions hold: the connection on this record's channel is not 2,
    // and the value already stored for the parameter being written is -1. The stored value is
    // tested here, not rec->value.
    if (exc::Value(elements, kNXBSetup, rec->channel, kNXBConnect) != 2
        && exc::Value(elements, rec->element, rec->channel, rec->parameter) == -1)
        return MemResult::kNotAvailable;
    return MemResult::kOk;
}

// Accepts every write.
std::int32_t NXBParamExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

// While kGPICalibOn is 1 on the same element and channel, the selection is refused.
std::int32_t GPICalibSelExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    return exc::Value(elements, rec->element, rec->channel, kGPICalibOn) == 1 ? MemResult::kNotAvailable
                                                                             : MemResult::kOk;
}

// Values the memory computes itself (related procedures write them).
std::int32_t InhibitExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    // Refuses every write while the pair group is on, and accepts all writes otherwise.
    return exc::PairGroupOn(elements) ? MemResult::kNotAvailable : MemResult::kOk;
}

std::int32_t MIDIMessageExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // Values 256 and 257 are refused, and the rest are accepted.
    return (rec->value == 256 || rec->value == 257) ? MemResult::kOutOfRange : MemResult::kOk;
}

// Accepts every write.
std::int32_t ParameterLockExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

// Channels 1, 3 and 32-47 of the output paste filters are not offered.
std::int32_t PasteFilterExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // For example, channel 40 with value 0 passes, and channel 40 with value 2 is refused.
    const std::uint32_t ch = rec->channel;
    const bool fixed = ch == 1 || ch == 3 || (ch >= 32 && ch <= 47);
    return (fixed && rec->value != 0) ? MemResult::kOutOfRange : MemResult::kOk;
}

// Follows the same rule as InhibitExceptionProc: writes are refused while the pair group is on.
std::int32_t PreviewExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    return exc::PairGroupOn(elements) ? MemResult::kNotAvailable : MemResult::kOk;
}

std::int32_t RecallSafeHAExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // Channels 64 to 71 inclusive are refused whatever the value.
    return (rec->channel >= 64 && rec->channel <= 71) ? MemResult::kNotAvailable : MemResult::kOk;
}

// A head-amp port is held by one unit only.
std::int32_t SetupKA316ExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Zero is never refused, so any number of units may hold no port.
    if (!exc::PairGroupOn(elements) || rec->value == 0)
        return MemResult::kOk;
    const CElement* e = exc::Element(elements, rec->element);
    // A missing element counts as zero channels, so the loop is skipped and the write is accepted.
    const std::uint32_t channels = e ? e->GetChannels() : 0;
    // The loop compares against every channel of the element, including rec->channel itself.
    for (std::uint32_t c = 0; c < channels; ++c) {
        if (exc::Value(elements, rec->element, c, rec->parameter) == rec->value)
            return MemResult::kNotAvailable;
    }
    return MemResult::kOk;
}

// Solo safe belongs to the current image also while the preview is shown.
std::int32_t SoloSafeExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // Runs only while the key-select preview flag read from the current image is 1; otherwise the
    // write continues through the normal path.
    if (exc::CurrentValue(elements, kBackupKeySelect, 0, kKeySelectPreview) != 1)
        return MemResult::kOk;
    CElement* memory = elements[0];
    CElement* own = exc::Element(elements, rec->element);
    // The previous force-current setting is saved here and restored after the store, so the
    // caller's setting is left as it was.
    const bool forceCurrent = memory->GetForceCurrent();
    memory->SetForceCurrent(true);
    // With force-current on, the value is stored and then the element's related procedure runs
    // with the same arguments. kStoredByProc is returned because the value has already been
    // written here.
    memory->SetRelatedParam(rec->element, rec->channel, rec->parameter, rec->value, static_cast<std::uint32_t>(dirty));
    if (own)
        own->DoRelatedProc(rec->element, rec->channel, rec->parameter, rec->value, static_cast<std::uint32_t>(dirty));
    memory->SetForceCurrent(forceCurrent);
    return MemResult::kStoredByProc;
}

// Surround buses 3.1, 5.1 and 6.1 have 4, 6 and 7 channels.
std::int32_t SurrBusAssignExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    // Highest allowed channel for parameters 0 to 2, which gives channels 0-3, 0-5 and 0-6.
    static constexpr std::uint32_t kLastChannel[] = {3, 5, 6};
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (const std::int32_t code = MixerSetupExceptionProc(elements, rec, dirty))
        return code;
    // Parameters past the table are not checked. For example, parameter 1 refuses channel 6 and
    // allows channel 5.
    if (rec->parameter < std::size(kLastChannel) && rec->channel > kLastChannel[rec->parameter])
        return MemResult::kOutOfRange;
    return MemResult::kOk;
}

// Accepts every write.
std::int32_t TCStatusExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

std::int32_t TrackingRecallExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // While the tracking offset lock is 1, tracking-recall writes are refused.
    return exc::Value(elements, kSetupTrackingRecallMaster, 0, kTrackingOffsetLock) == 1 ? MemResult::kNotAvailable
                                                                                           : MemResult::kOk;
}

// The source-conversion table is fixed while conversion is on; channels 0
// and 49-56 and the values 1-8 are not offered.
std::int32_t VSCTableExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // Availability is tested before range, so while conversion is on, even an out-of-range channel
    // yields kNotAvailable.
    if (exc::Value(elements, kSetupVSCOn, 0, 0) == 1)
        return MemResult::kNotAvailable;
    if (rec->channel == 0 || (rec->channel >= 49 && rec->channel <= 56))
        return MemResult::kOutOfRange;
    if (rec->value >= 1 && rec->value <= 8)
        return MemResult::kOutOfRange;
    // A write that passes every rule above still returns whatever the system-configuration lock
    // check gives.
    return operationlock::PlainLock(elements, kLockSysConfig);
}
