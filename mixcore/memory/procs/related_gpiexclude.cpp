// The three tables that can claim the same GPI output: fader start (F), the
// GPI outputs themselves (G) and the user-defined keys (U). After an entry
// of one of them is edited, the exclusion trigger is written with the
// entry's number + 1 on the channel of its kind; its procedure removes every
// other claim on the same output and writes the edited entry back. The
// trigger itself always stays 0.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"

#include <array>
#include <vector>

using namespace relaccess;
using namespace relid;

namespace {

// Trigger channels.
constexpr std::uint32_t kTriggerGPIFader = 0;
constexpr std::uint32_t kTriggerGPIUdef = 1;
constexpr std::uint32_t kTriggerFaderStart = 2;
constexpr std::uint32_t kTriggerUserDefine = 3;

constexpr std::int32_t kByGPIOutput = 1;   // kFaderStartType: started by GPI outputs
constexpr std::int32_t kDriveGPIOutput = 27; // kUdefFunc: the key drives a GPI output
// kGPIFaderMode: the fader's first signal, its second, or both.
constexpr std::int32_t kFirstSignal = 1;
constexpr std::int32_t kSecondSignal = 2;
constexpr std::int32_t kBothSignals = 3;

// The access routines of the three tables (note the parameter-before-channel order).
std::int32_t GetFaderStartPagePrm(CElement** elements, std::uint32_t p, std::uint32_t c)
{
    // stored takes the channel before the parameter, so these routines swap the arguments back.
    return stored(elements, kSetupFaderStart, c, p);
}
std::int32_t GetGPIPagePrm(CElement** elements, std::uint32_t p, std::uint32_t c)
{
    return stored(elements, kSetupGPIOutput, c, p);
}
std::int32_t GetUdefPagePrm(CElement** elements, std::uint32_t p, std::uint32_t c)
{
    return stored(elements, kSetupUserDefine, c, p);
}
void SetFaderStartPagePrmRelated(CElement** elements, std::uint32_t p, std::uint32_t c, std::int32_t v,
                                 unsigned long flags)
{
    // Every write goes through relatedStore with the flags of the triggering record.
    relatedStore(elements, kSetupFaderStart, c, p, v, flags);
}
void SetGPIPagePrmRelated(CElement** elements, std::uint32_t p, std::uint32_t c, std::int32_t v, unsigned long flags)
{
    relatedStore(elements, kSetupGPIOutput, c, p, v, flags);
}
void SetUdefPagePrmRelated(CElement** elements, std::uint32_t p, std::uint32_t c, std::int32_t v,
                           unsigned long flags)
{
    relatedStore(elements, kSetupUserDefine, c, p, v, flags);
}

// The assignments of every entry of the three tables, so that a routine can
// tell afterwards whether an entry other than the edited one lost one.
struct Assignments {
    // type is kFaderStartType, and p1 and p2 are GPI output numbers + 1; 0 means no output.
    struct Fader {
        std::int32_t type, p1, p2;
        bool operator==(const Fader&) const = default;
    };
    // faderMode is 0 or one of the signal modes; faderCh is a 0-based fader-start entry. udefKey
    // is a key number + 1 and udefMode that key's second parameter. There is no operator==,
    // because lostBy compares the fader fields and the key fields separately.
    struct Output {
        std::int32_t faderMode, faderCh, udefMode, udefKey;
    };
    struct Key {
        // p1 is a 0-based GPI output index (UserDefineProc uses it directly), and p2 is the mode
        // copied to that output.
        std::int32_t func, p1, p2;
        bool operator==(const Key&) const = default;
    };
    std::vector<Fader> faders;
    std::vector<Output> outputs;
    std::vector<Key> keys;

    static Assignments read(CElement** elements)
    {
        Assignments a;
        // Each table is read over its channel count at the time of reading, so the three vectors
        // may differ in length.
        for (std::uint32_t d = 0; d < channels(elements, kSetupFaderStart); ++d)
            a.faders.push_back({GetFaderStartPagePrm(elements, kFaderStartType, d),
                                GetFaderStartPagePrm(elements, kFaderStartParam1, d),
                                GetFaderStartPagePrm(elements, kFaderStartParam2, d)});
        for (std::uint32_t g = 0; g < channels(elements, kSetupGPIOutput); ++g)
            a.outputs.push_back({GetGPIPagePrm(elements, kGPIFaderMode, g), GetGPIPagePrm(elements, kGPIFaderCh, g),
                                 GetGPIPagePrm(elements, kGPIUdefMode, g), GetGPIPagePrm(elements, kGPIUdefKey, g)});
        for (std::uint32_t k = 0; k < channels(elements, kSetupUserDefine); ++k)
            a.keys.push_back({GetUdefPagePrm(elements, kUdefFunc, k), GetUdefPagePrm(elements, kUdefParam1, k),
                              GetUdefPagePrm(elements, kUdefParam2, k)});
        return a;
    }

    // True when an entry other than the edited one (table `kind`, entry
    // `edited`) held an assignment before and holds another one now.
    bool lostBy(const Assignments& now, std::uint32_t kind, std::uint32_t edited) const
    {
        // Only the common prefix of the two snapshots is compared. A fader counts only if it was
        // started by GPI outputs before; a change in any of its three fields counts. Example:
        // entry 3 was {1, 5, 0} and is {0, 0, 0} after another output took output 4, so the answer
        // is true.
        for (std::size_t d = 0; d < faders.size() && d < now.faders.size(); ++d)
            if (!(kind == kTriggerFaderStart && d == edited) && faders[d].type == kByGPIOutput
                && !(faders[d] == now.faders[d]))
                return true;
        // Both GPI trigger channels edit the GPI output table, so either one exempts the output
        // `edited`.
        const bool outputEdited = kind == kTriggerGPIFader || kind == kTriggerGPIUdef;
        for (std::size_t g = 0; g < outputs.size() && g < now.outputs.size(); ++g) {
            if (outputEdited && g == edited)
                continue;
            const Output& was = outputs[g];
            const Output& is = now.outputs[g];
            // The fader side counts only if the output had a fader (mode not 0), and the key side
            // only if it had a key. A change on an unassigned side is not a loss.
            if (was.faderMode != 0 && (was.faderMode != is.faderMode || was.faderCh != is.faderCh))
                return true;
            if (was.udefKey != 0 && (was.udefKey != is.udefKey || was.udefMode != is.udefMode))
                return true;
        }
        for (std::size_t k = 0; k < keys.size() && k < now.keys.size(); ++k)
            if (!(kind == kTriggerUserDefine && k == edited) && keys[k].func == kDriveGPIOutput
                && !(keys[k] == now.keys[k]))
                return true;
        return false;
    }
};

void clearFaderOfOutput(CElement** elements, std::uint32_t g, unsigned long flags)
{
    SetGPIPagePrmRelated(elements, kGPIFaderMode, g, 0, flags);
    SetGPIPagePrmRelated(elements, kGPIFaderCh, g, 0, flags);
}

void clearKeyOfOutput(CElement** elements, std::uint32_t g, unsigned long flags)
{
    SetGPIPagePrmRelated(elements, kGPIUdefKey, g, 0, flags);
    SetGPIPagePrmRelated(elements, kGPIUdefMode, g, 0, flags);
}

void writeKey(CElement** elements, std::uint32_t k, std::int32_t func, std::int32_t p1, std::int32_t p2,
              unsigned long flags)
{
    SetUdefPagePrmRelated(elements, kUdefFunc, k, func, flags);
    SetUdefPagePrmRelated(elements, kUdefParam1, k, p1, flags);
    SetUdefPagePrmRelated(elements, kUdefParam2, k, p2, flags);
}

void writeFader(CElement** elements, std::uint32_t d, std::int32_t type, std::int32_t p1, std::int32_t p2,
                unsigned long flags)
{
    SetFaderStartPagePrmRelated(elements, kFaderStartType, d, type, flags);
    SetFaderStartPagePrmRelated(elements, kFaderStartParam1, d, p1, flags);
    SetFaderStartPagePrmRelated(elements, kFaderStartParam2, d, p2, flags);
}

// Every fader started by GPI outputs gives up the outputs in `numbers` (GPI
// output number + 1; 0 entries are ignored); a fader left without outputs is
// no longer started by them.
void releaseOutputsFromFaders(CElement** elements, std::array<std::int32_t, 2> numbers, unsigned long flags)
{
    // The `n != 0` test keeps a 0 in `numbers` from matching the empty slots of a fader.
    const auto named = [&](std::int32_t n) { return n != 0 && (n == numbers[0] || n == numbers[1]); };
    const std::uint32_t faders = channels(elements, kSetupFaderStart);
    for (std::uint32_t d = 0; d < faders; ++d) {
        const std::int32_t type = GetFaderStartPagePrm(elements, kFaderStartType, d);
        if (type != kByGPIOutput)
            continue;
        std::int32_t p1 = GetFaderStartPagePrm(elements, kFaderStartParam1, d);
        std::int32_t p2 = GetFaderStartPagePrm(elements, kFaderStartParam2, d);
        if (named(p1))
            p1 = 0;
        if (named(p2))
            p2 = 0;
        // Every GPI-started fader is written back, changed or not. Example: {1, 4, 6} with numbers
        // {4, 4} becomes {1, 0, 6}, while {1, 4, 4} becomes {0, 0, 0}.
        writeFader(elements, d, p1 == 0 && p2 == 0 ? 0 : type, p1, p2, flags);
    }
}

void FaderStartProc(CElement** elements, std::int32_t v, unsigned long flags)
{
    // v is the entry number + 1. The cast of a negative v is harmless because `v <= 0` is tested
    // before c is used.
    const auto c = static_cast<std::uint32_t>(v - 1);
    if (v <= 0 || c >= channels(elements, kSetupFaderStart))
        return;
    std::int32_t t = GetFaderStartPagePrm(elements, kFaderStartType, c);
    const std::int32_t p1 = GetFaderStartPagePrm(elements, kFaderStartParam1, c);
    const std::int32_t p2 = GetFaderStartPagePrm(elements, kFaderStartParam2, c);
    const std::uint32_t outputs = channels(elements, kSetupGPIOutput);

    // Any output whose fader channel is c loses its fader claim, whatever its mode. This is
    // cleared even if the entry stays started by GPI outputs.
    for (std::uint32_t g = 0; g < outputs; ++g)
        if (GetGPIPagePrm(elements, kGPIFaderMode, g) != 0
            && GetGPIPagePrm(elements, kGPIFaderCh, g) == static_cast<std::int32_t>(c))
            clearFaderOfOutput(elements, g, flags);
    if (t == kByGPIOutput) {
        // A GPI-started entry that names no output is turned into type 0.
        if (p1 == 0 && p2 == 0) {
            t = 0;
        } else {
            releaseOutputsFromFaders(elements, {p1, p2}, flags);
            const auto assign = [&](std::int32_t number, std::int32_t mode) {
                const auto g = static_cast<std::uint32_t>(number - 1);
                if (number <= 0 || g >= outputs)
                    return;
                SetGPIPagePrmRelated(elements, kGPIFaderMode, g, mode, flags);
                SetGPIPagePrmRelated(elements, kGPIFaderCh, g, static_cast<std::int32_t>(c), flags);
            };
            // The named outputs drop any fader they started before, so that assign leaves each one
            // with a single claim.
            for (std::int32_t number : {p1, p2})
                if (number > 0 && static_cast<std::uint32_t>(number - 1) < outputs)
                    clearFaderOfOutput(elements, static_cast<std::uint32_t>(number - 1), flags);
            // Example: p1 = 3 and p2 = 5 put output 2 on the first signal and output 4 on the
            // second. p1 = p2 = 3 gives output 2 both signals. p1 = 3 and p2 = 0 sets only output
            // 2, since assign ignores 0.
            if (p1 != p2 || p2 == 0) {
                assign(p1, kFirstSignal);
                assign(p2, kSecondSignal);
            } else {
                assign(p2, kBothSignals);
            }
        }
    }
    // The edited entry is written last so that the releases above cannot leave it changed.
    writeFader(elements, c, t, p1, p2, flags);
}

void UserDefineProc(CElement** elements, std::int32_t v, unsigned long flags)
{
    const auto k = static_cast<std::uint32_t>(v - 1);
    if (v <= 0 || k >= channels(elements, kSetupUserDefine))
        return;
    const std::int32_t f = GetUdefPagePrm(elements, kUdefFunc, k);
    const std::int32_t p1 = GetUdefPagePrm(elements, kUdefParam1, k);
    const std::int32_t p2 = GetUdefPagePrm(elements, kUdefParam2, k);
    const std::uint32_t outputs = channels(elements, kSetupGPIOutput);

    for (std::uint32_t g = 0; g < outputs; ++g)
        if (GetGPIPagePrm(elements, kGPIUdefKey, g) == v)
            clearKeyOfOutput(elements, g, flags);
    if (f == kDriveGPIOutput) {
        const std::uint32_t keys = channels(elements, kSetupUserDefine);
        for (std::uint32_t j = 0; j < keys; ++j)
            if (GetUdefPagePrm(elements, kUdefFunc, j) == kDriveGPIOutput
                && GetUdefPagePrm(elements, kUdefParam1, j) == p1)
                writeKey(elements, j, 0, 0, 0, flags);
        // Here p1 is a 0-based output index, unlike the +1 numbers of the fader-start table.
        if (p1 >= 0 && static_cast<std::uint32_t>(p1) < outputs) {
            SetGPIPagePrmRelated(elements, kGPIUdefKey, static_cast<std::uint32_t>(p1), v, flags);
            SetGPIPagePrmRelated(elements, kGPIUdefMode, static_cast<std::uint32_t>(p1), p2, flags);
        }
    }
    writeKey(elements, k, f, p1, p2, flags);
}

void GpiOutUdefProc(CElement** elements, std::int32_t v, unsigned long flags)
{
    // v is the output number + 1, and g is the output's index.
    const auto g = static_cast<std::uint32_t>(v - 1);
    const std::uint32_t outputs = channels(elements, kSetupGPIOutput);
    if (v <= 0 || g >= outputs)
        return;
    const std::int32_t n = GetGPIPagePrm(elements, kGPIUdefKey, g);
    const std::int32_t m = GetGPIPagePrm(elements, kGPIUdefMode, g);

    const std::uint32_t keys = channels(elements, kSetupUserDefine);
    // Keys store the 0-based index g as their output, so every key driving this output is reset
    // before the output's own key is applied.
    for (std::uint32_t j = 0; j < keys; ++j)
        if (GetUdefPagePrm(elements, kUdefFunc, j) == kDriveGPIOutput
            && GetUdefPagePrm(elements, kUdefParam1, j) == static_cast<std::int32_t>(g))
            writeKey(elements, j, 0, 0, 0, flags);
    if (n != 0) {
        for (std::uint32_t h = 0; h < outputs; ++h)
            if (GetGPIPagePrm(elements, kGPIUdefKey, h) == n)
                clearKeyOfOutput(elements, h, flags);
        // A negative n passes `n != 0` but is not applied to any key.
        if (n > 0 && static_cast<std::uint32_t>(n - 1) < keys)
            writeKey(elements, static_cast<std::uint32_t>(n - 1), kDriveGPIOutput, static_cast<std::int32_t>(g), m,
                     flags);
    }
    SetGPIPagePrmRelated(elements, kGPIUdefKey, g, n, flags);
    SetGPIPagePrmRelated(elements, kGPIUdefMode, g, m, flags);
}

// Answers true when, for a both-signals output, another output (or the edited
// one) already started the same fader: the change is announced then.
bool GpiOutFaderProc(CElement** elements, std::int32_t v, unsigned long flags)
{
    const auto g = static_cast<std::uint32_t>(v - 1);
    const std::uint32_t outputs = channels(elements, kSetupGPIOutput);
    if (v <= 0 || g >= outputs)
        return false;
    const std::int32_t m = GetGPIPagePrm(elements, kGPIFaderMode, g);
    const std::int32_t c = GetGPIPagePrm(elements, kGPIFaderCh, g);
    bool matched = false;

    // Passing v twice makes every GPI-started fader give up this output, including the fader it
    // started before.
    releaseOutputsFromFaders(elements, {v, v}, flags);
    if (m != 0) {
        for (std::uint32_t h = 0; h < outputs; ++h) {
            const std::int32_t x = GetGPIPagePrm(elements, kGPIFaderMode, h);
            if (x == 0 || GetGPIPagePrm(elements, kGPIFaderCh, h) != c)
                continue;
            matched = true;
            // If the edited output takes both signals, every other output on fader c is cleared.
            // Otherwise an output with the same mode is cleared, and a both-signals output keeps
            // the other signal. Example: the edit has m = 1, so a both-signals output becomes 2
            // and a mode-2 output stays.
            if (m == kBothSignals || x == m)
                clearFaderOfOutput(elements, h, flags);
            else if (x == kBothSignals)
                SetGPIPagePrmRelated(elements, kGPIFaderMode, h, m == kFirstSignal ? kSecondSignal : kFirstSignal,
                                     flags);
        }
        // c is the 0-based fader-start entry. Only the parameter of the output's signal receives
        // v; the other keeps its value. Example: m = 2 and v = 5 set param2 to 5.
        if (c >= 0 && static_cast<std::uint32_t>(c) < channels(elements, kSetupFaderStart)) {
            const auto d = static_cast<std::uint32_t>(c);
            SetFaderStartPagePrmRelated(elements, kFaderStartType, d, kByGPIOutput, flags);
            if (m == kFirstSignal || m == kBothSignals)
                SetFaderStartPagePrmRelated(elements, kFaderStartParam1, d, v, flags);
            if (m == kSecondSignal || m == kBothSignals)
                SetFaderStartPagePrmRelated(elements, kFaderStartParam2, d, v, flags);
        }
    }
    SetGPIPagePrmRelated(elements, kGPIFaderMode, g, m, flags);
    SetGPIPagePrmRelated(elements, kGPIFaderCh, g, c, flags);
    return m == kBothSignals && matched;
}

} // namespace

std::int32_t ExcludeTriggerProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::int32_t v = rec->value;
    // The snapshot before the edit lets lostBy tell whether an entry other than the edited one
    // lost an assignment.
    const Assignments before = Assignments::read(elements);
    bool announce = false;
    switch (rec->channel) {
    case kTriggerGPIFader: announce = GpiOutFaderProc(elements, v, flags); break;
    case kTriggerGPIUdef: GpiOutUdefProc(elements, v, flags); break;
    case kTriggerFaderStart: FaderStartProc(elements, v, flags); break;
    case kTriggerUserDefine: UserDefineProc(elements, v, flags); break;
    default: break;
    }
    // For v = 0 the cast wraps to a value no entry has, so no entry is exempt. The callback runs
    // at most once per trigger.
    if (announce || before.lostBy(Assignments::read(elements), rec->channel, static_cast<std::uint32_t>(v - 1)))
        RelatedCgangeCallback(elements, rec, flags);
    // The value is reset only after the callback, so the callback still sees the entry number.
    rec->value = 0;
    return 1;
}
