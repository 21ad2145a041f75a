// The surround setup: the scene's surround mode decides how many mixes form
// the surround buses, the setup where the group starts and which bus carries
// which surround channel; the surround monitor keeps its monitor matrix, bass
// management presets, bus solo, SPL 85 reference and speaker oscillator
// consistent.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_shared.h"

#include <array>
#include <cstdint>

using namespace relaccess;
using namespace relid;

namespace {

// Mode values 0 to 3 index every per-mode table, and validMode guards those lookups. Mode m fixes
// the first 0, 4, 6 or 8 mixes of the group.
constexpr std::int32_t kSurroundModes = 4;
// Per surround mode: the mixes switched to fixed type, the monitor buses and
// the monitor matrix the mode starts with.
constexpr std::array<std::uint32_t, kSurroundModes> kFixedMixes = {0, 4, 6, 8};
// Solo keys lit per mode: buses below this count turn on and the rest turn off.
constexpr std::array<std::uint32_t, kSurroundModes> kMonitorBusCount = {2, 4, 6, 7};
// Default matrix per mode, the same values MonitorMatrixProc falls back to.
constexpr std::array<std::int32_t, kSurroundModes> kModeMatrix = {2, 1, 0, 3};
// Per surround mode: the first mix whose frame-sync pairing is cleared (up to mix 8).
constexpr std::array<std::uint32_t, kSurroundModes> kFirstPairFSCleared = {0, 4, 6, 8};
// kPairFS is cleared from the mode's entry up to mix index 7: all of 0 to 7 in mode 0, 4 to 7 in
// mode 1, 6 and 7 in mode 2, and none in mode 3.
constexpr std::uint32_t kPairFSMixes = 8;
constexpr std::uint32_t kGroupMixes = 8;
// Index 8 is mix 9 when counted from 1.
constexpr std::uint32_t kSecondGroupBase = 8; // the group starts at mix 9

// Bass management presets by pattern: HPF, LPF1, LPF2, ATT, AMP.
struct BassPreset {
    // One preset per bass-management pattern value, 0 to 4.
    std::int8_t hpf, lpf1, lpf2, att, amp;
};
// BassManageProc ignores values outside these five entries.
constexpr BassPreset kBassPresets[] = {
    {1, 1, 1, 0, 10}, {1, 3, 1, 0, 10}, {1, 1, 1, -3, 10}, {1, 3, 1, -3, 10}, {0, 0, 3, 0, 0},
};

std::int32_t surroundMode(CElement** elements) { return stored(elements, kSceneSurroundMode, 0, kSurroundMode); }

std::uint32_t groupBase(CElement** elements)
{
    // Any nonzero group setting selects the second group.
    return stored(elements, kSetupSurrBusGroup, 0, kSurrBusGroup) != 0 ? kSecondGroupBase : 0;
}

bool validMode(std::int32_t m) { return m >= 0 && m < kSurroundModes; }

// A mix (and its pair partner) becomes fixed or variable, without the offer to cascaded consoles.
void setMixType(CElement** elements, std::uint32_t mix, bool fixed, unsigned long flags)
{
    // The record holds element kMixType, channel mix, parameter kMixTypeFix and value 1 or 0.
    // Passing true suppresses the offer to cascaded consoles.
    ElemParamRec type{kMixType, mix, kMixTypeFix, fixed ? 1 : 0};
    MixTypeProcSub(elements, &type, flags, true);
}

std::int32_t monitor(CElement** elements, std::uint32_t p) { return stored(elements, kSetupSurrMonitor, 0, p); }
void setMonitor(CElement** elements, std::uint32_t p, std::int32_t v, unsigned long flags)
{
    relatedStore(elements, kSetupSurrMonitor, 0, p, v, flags);
}
std::int32_t bus(CElement** elements, std::uint32_t b, std::uint32_t p)
{
    return stored(elements, kSetupSurrMoniBus, b, p);
}
void setBus(CElement** elements, std::uint32_t b, std::uint32_t p, std::int32_t v, unsigned long flags)
{
    relatedStore(elements, kSetupSurrMoniBus, b, p, v, flags);
}
bool recalling(CElement** elements)
{
    const CElement* memory = element(elements, 0);
    // Without element 0, no recall is reported.
    return memory && memory->GetRecalling();
}
std::int32_t surroundLevel(CElement** elements) { return stored(elements, kSetupMonitor, 0, kMonitorSurrLevel); }

std::int32_t MonitorMatrixProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    const std::int32_t m = surroundMode(elements);
    std::int32_t& v = rec->value;
    // The write's value is corrected in place. Mode 0 forces 2, mode 1 allows only 1 and 2, mode 2
    // allows 0 to 2, and any other mode allows 0 to 3; each falls back to its kModeMatrix entry.
    // Example: in mode 1 a write of 0 becomes 1.
    switch (m) {
    case 0: v = 2; break;
    case 1:
        if (v != 1 && v != 2)
            v = 1;
        break;
    case 2:
        if (v < 0 || v > 2)
            v = 0;
        break;
    default:
        if (v < 0 || v > 3)
            v = 3;
        break;
    }
    return 1;
}

std::int32_t BassManageProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Nothing changes during a recall or for a pattern outside the table.
    if (recalling(elements) || rec->value < 0 || rec->value >= static_cast<std::int32_t>(std::size(kBassPresets)))
        return 1;
    const BassPreset& preset = kBassPresets[rec->value];
    // All three HPF settings share the preset's HPF, and both attenuations take its ATT. Example:
    // pattern 2 writes HPF 1, LPF1 1, LPF2 1, ATT -3 and AMP 10.
    for (std::uint32_t p : {kBassManageHPF, kBassManageHPF2, kBassManageHPF3})
        setMonitor(elements, p, preset.hpf, flags);
    setMonitor(elements, kBassManageLPF1, preset.lpf1, flags);
    setMonitor(elements, kBassManageLPF2, preset.lpf2, flags);
    setMonitor(elements, kBassManageATT, preset.att, flags);
    setMonitor(elements, kBassManageATT2, preset.att, flags);
    setMonitor(elements, kBassManageAMP, preset.amp, flags);
    return 1;
}

// Switching bus solo on lights the solo keys of the mode's monitor buses.
std::int32_t MonitorBusSoloProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::int32_t m = surroundMode(elements);
    // Only switching solo on outside a recall, under a valid mode, touches the keys.
    if (recalling(elements) || rec->value != 1 || !validMode(m))
        return 1;
    // Keys from the mode's count up to kMonitorBuses are switched off. Example: mode 2 lights
    // buses 0 to 5.
    for (std::uint32_t b = 0; b < kMonitorBuses; ++b)
        setBus(elements, b, kMonitorBusOnBK, b < kMonitorBusCount[m] ? 1 : 0, flags);
    return 1;
}

std::int32_t SurrMonitorSPL85Proc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Switching SPL85 off clears the snap, even during a recall.
    if (rec->value == 0) {
        setMonitor(elements, kSnapToSPL85, 0, flags);
        return 1;
    }
    if (rec->value != 1 || recalling(elements))
        return 1;
    const std::int32_t level = surroundLevel(elements);
    // Switching on with a surround level of 0 returns 0 and stores nothing.
    if (level == 0)
        return 0;
    // The current level becomes the reference, so the snap starts on.
    setMonitor(elements, kMonitorSurrSPL85Level, level, flags);
    setMonitor(elements, kSnapToSPL85, 1, flags);
    return 1;
}

std::int32_t MonitorSurrSPL85LevelProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The reference level matters only while SPL85 is 1.
    if (monitor(elements, kSurrMonitorSPL85) != 1)
        return 1;
    // A zero reference returns 0 and stores nothing.
    if (rec->value == 0)
        return 0;
    // The snap is on exactly when the new reference equals the current surround level.
    setMonitor(elements, kSnapToSPL85, rec->value == surroundLevel(elements) ? 1 : 0, flags);
    return 1;
}

std::int32_t SnapToSPL85Proc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Stores nothing. A write of 1 is accepted only while SPL85 is nonzero, 0 only while the level
    // differs from the reference, and any other value returns 0.
    if (rec->value == 1)
        return monitor(elements, kSurrMonitorSPL85) != 0 ? 1 : 0;
    if (rec->value == 0)
        return surroundLevel(elements) != monitor(elements, kMonitorSurrSPL85Level) ? 1 : 0;
    return 0;
}

std::int32_t SpeakerOscOnProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Turning the oscillator off stops a running rotation.
    if (!recalling(elements) && rec->value == 0 && monitor(elements, kSpeakerOscRotOn) == 1)
        setMonitor(elements, kSpeakerOscRotOn, 0, flags);
    return 1;
}

std::int32_t SpeakerOscRotProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (recalling(elements))
        return 1;
    // Rotation on also turns the oscillator on and stores the rotation flag itself. Rotation off
    // turns an active oscillator off.
    if (rec->value == 1) {
        if (monitor(elements, kSpeakerOscOn) == 0)
            setMonitor(elements, kSpeakerOscOn, 1, flags);
        setMonitor(elements, kSpeakerOscRotOn, 1, flags);
    } else if (rec->value == 0 && monitor(elements, kSpeakerOscOn) == 1) {
        setMonitor(elements, kSpeakerOscOn, 0, flags);
    }
    return 1;
}

// A solo key of a monitor bus while bus solo is on: with several buses on, the
// pressed one alone stays on; with one on, the solo moves or is released.
std::int32_t MonitorBusOnBKProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (recalling(elements))
        return 1;
    const std::int32_t m = surroundMode(elements);
    if (!validMode(m))
        return 0;
    const std::uint32_t buses = kMonitorBusCount[m];
    const std::uint32_t c = rec->channel;
    // A channel beyond the mode's buses, or bus solo off, passes with 1; an invalid mode above
    // returns 0.
    if (c >= buses || monitor(elements, kMonitorBusSolo) != 1)
        return 1;
    // Only buses inside the mode's count are counted, but the updates below reach every bus up to
    // kMonitorBuses.
    std::uint32_t on = 0;
    for (std::uint32_t b = 0; b < buses; ++b)
        if (bus(elements, b, kMonitorBusOnBK) == 1)
            ++on;
    const auto others = [&](std::int32_t v) {
        for (std::uint32_t b = 0; b < kMonitorBuses; ++b)
            if (b != c)
                setBus(elements, b, kMonitorBusOnBK, v, flags);
    };
    // With two or more on, the written value is forced to 1 and the rest are cleared. With one on,
    // a write of 1 clears the others, while any other value switches every other bus on and forces
    // 1, so all end on. With none on, nothing changes. Example: mode 1 with buses 0 and 2 on,
    // pressing bus 3 leaves only bus 3 on.
    if (on >= 2) {
        others(0);
        rec->value = 1;
    } else if (on == 1) {
        if (rec->value == 1) {
            others(0);
        } else {
            others(1);
            rec->value = 1;
        }
    }
    return 1;
}

// An oscillator bus key ends the rotation and leaves the key as it was.
std::int32_t SpeakerOscBusProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Outside a running rotation the key write passes unchanged.
    if (recalling(elements) || monitor(elements, kSpeakerOscRotOn) != 1)
        return 1;
    setMonitor(elements, kSpeakerOscRotOn, 0, flags);
    setMonitor(elements, kSpeakerOscOn, 0, flags);
    // Overwriting rec->value with the stored key is what keeps the key unchanged.
    rec->value = bus(elements, rec->channel, kSpeakerOscBus);
    return 1;
}

} // namespace

std::int32_t SurrModeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The stored mode is taken as the old one, while rec holds the new one.
    const std::int32_t o = surroundMode(elements);
    const std::int32_t v = rec->value;
    // Values outside 0 to 3 are accepted with no change.
    if (!validMode(v))
        return 1;
    // The matrix takes the mode's default, pan link is cleared in mode 0, bus solo goes off, and
    // every monitor bus is switched on.
    setMonitor(elements, kMonitorMatrix, kModeMatrix[v], flags);
    if (v == 0)
        relatedStore(elements, kBackupKeySelect, 0, kKeySelectPanLink, 0, flags);
    for (std::uint32_t mix = kFirstPairFSCleared[v]; mix < kPairFSMixes; ++mix)
        relatedStore(elements, kMixPair, mix, kPairFS, 0, flags);
    setMonitor(elements, kMonitorBusSolo, 0, flags);
    for (std::uint32_t b = 0; b < channels(elements, kSetupSurrMoniBus); ++b)
        setBus(elements, b, kMonitorBusOn, 1, flags);

    const std::uint32_t base = groupBase(elements);
    // The first kFixedMixes[v] mixes of the group become fixed, and those from there up to the old
    // mode's count become variable. Example: mode 3 to 1 fixes base+0 to 3 and frees base+4 to 7;
    // mode 1 to 3 leaves the second loop empty.
    for (std::uint32_t i = 0; i < kFixedMixes[v]; ++i)
        setMixType(elements, base + i, true, flags);
    const std::uint32_t wasFixed = validMode(o) ? kFixedMixes[o] : 0;
    for (std::uint32_t i = kFixedMixes[v]; i < wasFixed; ++i)
        setMixType(elements, base + i, false, flags);
    return 1;
}

std::int32_t SetupSurrBusGroupProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::int32_t m = surroundMode(elements);
    // Mode 0 or an invalid mode leaves the mixes alone.
    if (m == 0 || !validMode(m))
        return 1;
    // A value of 1 moves the group to mix index 8; any other value moves it to 0.
    const std::uint32_t base = rec->value == 1 ? kSecondGroupBase : 0;
    const std::uint32_t oldBase = rec->value == 1 ? 0 : kSecondGroupBase;
    // The new group is set up first, then all eight mixes of the old group are made variable.
    for (std::uint32_t i = 0; i < kGroupMixes; ++i)
        setMixType(elements, base + i, i < kFixedMixes[m], flags);
    for (std::uint32_t i = 0; i < kGroupMixes; ++i)
        setMixType(elements, oldBase + i, false, flags);
    return 1;
}

// Each mode's bus assignment stays a permutation: the bus that held the new
// value takes the old one, and every input's sends to the two mixes swap.
std::int32_t SetupSurrBusAssignProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const CElement* assign = element(elements, rec->element);
    if (!assign)
        return 1;
    const std::uint32_t c = rec->channel;
    const std::uint32_t p = rec->parameter;
    // o is the channel's value before the write.
    const std::int32_t o = stored(elements, rec->element, c, p);
    // The parameter's maximum serves as the highest channel searched, since values and channels
    // share one range.
    const std::int32_t last = assign->GetIndParamMax(p, c);
    std::uint32_t k = c;
    // The first channel holding the new value takes the old one and becomes k. If none holds it, k
    // stays c and no sends swap. Example: channel 0 holds 0 and channel 2 holds 2; writing 2 to
    // channel 0 stores 0 on channel 2.
    for (std::int32_t j = 0; j <= last; ++j) {
        const auto b = static_cast<std::uint32_t>(j);
        if (stored(elements, rec->element, b, p) == rec->value) {
            relatedStore(elements, rec->element, b, p, o, flags);
            k = b;
            break;
        }
    }
    const std::uint32_t base = groupBase(elements);
    // Each mix's send switch lies kMixSendStride parameters apart, counted from kMixSendOn and
    // offset by the group base.
    const std::uint32_t a = kMixSendOn + kMixSendStride * (base + c);
    const std::uint32_t b = kMixSendOn + kMixSendStride * (base + k);
    const std::uint32_t inputs = channels(elements, kInputToMix);
    // The two send switches are exchanged for each input; when a equals b the loop does nothing.
    for (std::uint32_t i = 0; a != b && i < inputs; ++i) {
        const std::int32_t first = stored(elements, kInputToMix, i, a);
        relatedStore(elements, kInputToMix, i, a, stored(elements, kInputToMix, i, b), flags);
        relatedStore(elements, kInputToMix, i, b, first, flags);
    }
    return 1;
}

std::int32_t SetupSurrMoniBusProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Only the two bus parameters have procedures; any other parameter is accepted with 1.
    switch (rec->parameter) {
    case kMonitorBusOnBK: return MonitorBusOnBKProc(elements, rec, flags);
    case kSpeakerOscBus: return SpeakerOscBusProc(elements, rec, flags);
    default: return 1;
    }
}

std::int32_t SetupSurrMonitorProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Each monitor parameter goes to its own procedure; unlisted ones are accepted with 1.
    switch (rec->parameter) {
    case kMonitorMatrix: return MonitorMatrixProc(elements, rec, flags);
    case kBassManagePattern: return BassManageProc(elements, rec, flags);
    case kMonitorBusSolo: return MonitorBusSoloProc(elements, rec, flags);
    case kSurrMonitorSPL85: return SurrMonitorSPL85Proc(elements, rec, flags);
    case kMonitorSurrSPL85Level: return MonitorSurrSPL85LevelProc(elements, rec, flags);
    case kSnapToSPL85: return SnapToSPL85Proc(elements, rec, flags);
    case kSpeakerOscOn: return SpeakerOscOnProc(elements, rec, flags);
    case kSpeakerOscRotOn: return SpeakerOscRotProc(elements, rec, flags);
    default: return 1;
    }
}
