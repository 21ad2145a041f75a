// The use-cue assignment modes, the monitor source exclusions and the linked
// monitor and cue delays.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

using namespace relaccess;
using namespace relid;

namespace {

// Monitor assign sources 1 to 12 are of one kind, those above 12 of another;
// L and R must not mix them.
constexpr std::int32_t kLastFirstKindSource = 12;

// 0 (no source) is of neither kind, so it never conflicts.
bool firstKind(std::int32_t v) { return v >= 1 && v <= kLastFirstKindSource; }

} // namespace

// Sets the key-select group mode: 1 for mute, 2 for DCA. A zero value, or any other parameter,
// gives 0.
std::int32_t UseCueProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    std::int32_t mode = 0;
    if (rec->parameter == kUseCueMute && rec->value != 0)
        mode = 1;
    else if (rec->parameter == kUseCueDCA && rec->value != 0)
        mode = 2;
    relatedStore(elements, kBackupKeySelect, 0, kKeySelectMuteDCAGroup, mode, flags);
    // A nonzero value is exclusive: every other use-cue parameter is set to 0.
    if (rec->value != 0) {
        const CElement* useCue = element(elements, kBackupUseCue);
        for (std::uint32_t p = 0; useCue && p < useCue->GetNumParams(); ++p)
            if (p != rec->parameter)
                relatedStore(elements, kBackupUseCue, 0, p, 0, flags);
    }
    return 1;
}

std::int32_t MonitorProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t p = rec->parameter;
    const std::int32_t v = rec->value;
    // Stereo A to LCR act as radio buttons: a 1 clears the others, and a 0 leaves them as they
    // are.
    if (p >= kMonitorStereoA && p <= kMonitorStereoLCR) {
        if (v == 1)
            for (std::uint32_t other = kMonitorStereoA; other <= kMonitorStereoLCR; ++other)
                if (other != p)
                    relatedStore(elements, kSetupMonitor, 0, other, 0, flags);
    } else if (p == kMonitorDefineAssignL || p == kMonitorDefineAssignR) {
        const std::uint32_t other = p == kMonitorDefineAssignL ? kMonitorDefineAssignR : kMonitorDefineAssignL;
        const std::int32_t w = stored(elements, kSetupMonitor, 0, other);
        // L and R must be of the same kind. For example, L = 13 with R = 5 clears R.
        if ((v > kLastFirstKindSource && firstKind(w)) || (firstKind(v) && w > kLastFirstKindSource))
            relatedStore(elements, kSetupMonitor, 0, other, 0, flags);
    }
    return 1;
}

std::int32_t MonCueDelayProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // A parameter the other element lacks is refused there.
    for (std::uint32_t e : {kSetupMonitorDelay, kSetupCueDelay}) {
        // Every channel of both delay elements takes the value, the written one included.
        const std::uint32_t count = channels(elements, e);
        for (std::uint32_t c = 0; c < count; ++c)
            relatedStore(elements, e, c, rec->parameter, rec->value, flags);
    }
    return 1;
}
